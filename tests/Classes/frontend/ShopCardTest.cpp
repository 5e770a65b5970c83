// The shop's three upgrade cards (weapon, wall, power-up) as the hub's tabs show them: prices,
// layouts, upgrades with their coins, counters and rows, the coin shop when coins are short,
// purchases of locked items, the equip and "Use" buttons and the guards against a configuration
// or an inventory that does not fit.
#include "frontend/ShopCard.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Classes/frontend/FrontendTest.h"
#include "base/NotificationCenter.h"
#include "bridge/Purchases.h"
#include "bridge/Quorix.h"
#include "bridge/StoreProducts.h"
#include "data/Analytics.h"
#include "engine/Application.h"
#include "engine/LabelTTF.h"
#include "engine/MenuItemImage.h"
#include "engine/Sprite.h"
#include "frontend/BuyPage.h"
#include "frontend/PowerUpInfo.h"
#include "frontend/WallInfo.h"
#include "frontend/WeaponInfo.h"
#include "social/FriendsMFS.h"
#include "ui/Pagination.h"
#include "ui/ShadowLabel.h"
#include "ui/TextImageButton.h"

namespace {

using Strings = std::vector<std::string>;
using I = Inventory;

enum class Tab { WEAPON, WALL, POWER_UP };

class ShopTest : public zozi_test::FrontendTest {
  protected:
    void SetUp() override {
        FrontendTest::SetUp();
        PowerUpInfo::isFirst = false;
        // The starting items.
        for (I::Items item : {I::WEAPON0, I::CHAPPAL_OF_DEATH, I::DOG}) {
            Inventory::unlockItem(item);
        }
        Inventory::EquippedItems[0] = I::WEAPON0;
        Inventory::EquippedItems[1] = I::CHAPPAL_OF_DEATH;
        Inventory::EquippedItems[2] = I::DOG;
        for (const std::string& id : StoreProducts::priceListIds()) {
            Quorix::skuPriceMap[id] = "\u20b9" + id.substr(8) + ".00";
        }
        hub_ = enterHub();
        host_.clear();
    }

    // Opens the tab from the hub and lets the host finish showing.
    PopupContainer* openTab(Tab tab) {
        switch (tab) {
            case Tab::WEAPON:
                hub_->showWeaponsTab(nullptr);
                break;
            case Tab::WALL:
                hub_->showWallTab(nullptr);
                break;
            case Tab::POWER_UP:
                hub_->showPowerUpTab(nullptr);
                break;
        }
        advance(0.35f);
        return hub_->getCurrentPopup();
    }
    // The card on screen in the tab's host.
    ShopCard* cardOf(PopupContainer* host) {
        if (host == nullptr || host->content()->getChildren().empty()) {
            return nullptr;
        }
        engine::Node* shown = host->content()->getChildren()[0];
        if (auto* pages = dynamic_cast<Pagination*>(shown)) {
            return dynamic_cast<ShopCard*>(
                pages->getContainer()->getChildren().at(pages->getCurrentIndex()));
        }
        return dynamic_cast<ShopCard*>(shown);
    }
    // A card alone in a host over the hub, for weapons the tab does not show.
    WeaponInfo* weaponCard(int place) {
        std::vector<WeaponInfo*> cards = WeaponInfo::getWeaponsInfoList();
        PopupContainer* host = hub_->loadPopup();
        host->addPopup(cards.at(place));
        hub_->addChild(host, host->getZOrder());
        host->setPosition(160, 240);
        host->show();
        advance(0.35f);
        return cards[place];
    }

    // The single layout's button and price of any card.
    static TextImageButton* upgradeButtonOf(ShopCard* card) {
        if (auto* weapon = dynamic_cast<WeaponInfo*>(card)) {
            return weapon->upgradeButton;
        }
        if (auto* wall = dynamic_cast<WallInfo*>(card)) {
            return wall->upgradeButton;
        }
        return dynamic_cast<PowerUpInfo*>(card)->upgradeButton;
    }
    static ShadowLabel* priceOf(ShopCard* card) {
        if (auto* weapon = dynamic_cast<WeaponInfo*>(card)) {
            return weapon->cost;
        }
        if (auto* wall = dynamic_cast<WallInfo*>(card)) {
            return wall->cost;
        }
        return dynamic_cast<PowerUpInfo*>(card)->upgradePrice;
    }
    static bool isRed(ShadowLabel* price) {
        return price->getFaceLabel()->getColor() == engine::Color3B(255, 93, 23);
    }

    Strings sinkRow() {
        for (const auto& call : host_.callsOf("logCounter")) {
            if (call.args.at(0) == "currency_sink") {
                return call.args;
            }
        }
        return {};
    }
    uint32_t accum(Counters counter) {
        return Analytics::sharedAnalytics()->getAccumValue(counter);
    }
    std::vector<std::string> buys() {
        std::vector<std::string> out;
        for (const auto& call : host_.callsOf("buyJni")) {
            out.push_back(call.args.at(0));
        }
        return out;
    }

    HomeScreen* hub_ = nullptr;
};

TEST_F(ShopTest, UpgradingChargesTheCoinsCountsAndRefillsOrSendsThePlayerToTheCoinShop) {
    struct Case {
        const char* name;
        Tab tab;
        I::Items item;
        int level;
        uint32_t coins;
        const char* shown;  // the price on the card
        bool red;
        bool enabled;      // the upgrade button
        uint32_t cost;     // charged; 0: nothing charged
        Counters counter;  // the item's upgrade counter
        bool coinShop;     // the coin shop follows the closing host
    };
    const Case cases[] = {
        {"weapon", Tab::WEAPON, I::WEAPON0, 0, 900, "250", false, true, 250, WEAPON_UPGRADE, false},
        {"weapon, exactly its price", Tab::WEAPON, I::WEAPON0, 0, 250, "250", false, true, 250,
         WEAPON_UPGRADE, false},
        {"weapon, too few coins", Tab::WEAPON, I::WEAPON0, 0, 249, "250", true, true, 0,
         WEAPON_UPGRADE, true},
        {"weapon, last level", Tab::WEAPON, I::WEAPON0, 4, 90000, "Max", false, false, 0,
         WEAPON_UPGRADE, false},
        {"wall", Tab::WALL, I::WALL, 0, 900, "400", false, true, 400, WALL_UPGRADE, false},
        {"wall, exactly its price", Tab::WALL, I::WALL, 0, 400, "400", false, true, 400,
         WALL_UPGRADE, false},
        {"wall, too few coins", Tab::WALL, I::WALL, 0, 100, "400", true, true, 0, WALL_UPGRADE,
         true},
        {"wall, last level", Tab::WALL, I::WALL, 4, 90000, "Max", false, false, 0, WALL_UPGRADE,
         false},
        {"power-up", Tab::POWER_UP, I::CHAPPAL_OF_DEATH, 0, 900, "300", false, true, 300,
         POWERUP_UPGRADE, false},
        {"power-up, exactly its price", Tab::POWER_UP, I::CHAPPAL_OF_DEATH, 0, 300, "300", false,
         true, 300, POWERUP_UPGRADE, false},
        {"power-up, too few coins", Tab::POWER_UP, I::CHAPPAL_OF_DEATH, 0, 299, "300", true, true,
         0, POWERUP_UPGRADE, true},
        {"power-up, last level", Tab::POWER_UP, I::CHAPPAL_OF_DEATH, 3, 90000, "Max", false, false,
         0, POWERUP_UPGRADE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hub_ = enterHub();
        Analytics::shutdown();
        Inventory::UpgradeList[c.item] = static_cast<uint8_t>(c.level);
        Inventory::setItemCount(I::COINS, c.coins);
        host_.clear();
        ShopCard* card = cardOf(openTab(c.tab));
        ASSERT_NE(card, nullptr);
        ASSERT_EQ(card->getItem(), c.item);
        // The last levels are sold too: both buttons show, neither can be pressed.
        EXPECT_EQ(card->isDualLayout(), !c.enabled);
        TextImageButton* button = upgradeButtonOf(card);
        EXPECT_EQ(priceOf(card)->getString(), c.shown);
        EXPECT_EQ(isRed(priceOf(card)), c.red);
        EXPECT_EQ(button->isEnabled(), c.enabled);

        tapNode(button);

        const bool charged = c.cost > 0;
        EXPECT_EQ(Inventory::getItemCount(I::COINS), c.coins - c.cost);
        // A refused upgrade sends the player to the coin shop, whose host frees this card: the
        // row stops here rather than going on with it.
        ASSERT_EQ(Inventory::getUpgrade(c.item), c.level + (charged ? 1 : 0));
        // Coins spent on a power-up are not counted as COINS_SPENT; the weapon's and wall's are.
        EXPECT_EQ(accum(COINS_SPENT), c.tab == Tab::POWER_UP ? 0u : c.cost);
        EXPECT_EQ(accum(c.counter), charged ? 1u : 0u);
        if (charged) {
            EXPECT_EQ(sinkRow(), (Strings{"currency_sink", Inventory::Item2Str(c.item),
                                          std::to_string(c.level + 1), "COINS",
                                          std::to_string(c.cost), "", "", "", "", ""}));
            EXPECT_EQ(hub_->CoinsText->getString(), std::to_string(c.coins - c.cost));
            EXPECT_FALSE(button->isEnabled());
            advance(1.5f);  // the coins fly, then the card shows the next level
            EXPECT_EQ(card->getShownCost(), ShopCard::costOf(c.item));
            EXPECT_NE(priceOf(card)->getString(), c.shown);
        } else {
            EXPECT_TRUE(sinkRow().empty());
        }
        advance(0.3f);
        PopupContainer* now = hub_->getCurrentPopup();
        bool coinShopOpen = now != nullptr && now->getParent() != nullptr &&
                            !now->content()->getChildren().empty() &&
                            dynamic_cast<BuyPage*>(now->content()->getChildren()[0]) != nullptr;
        EXPECT_EQ(coinShopOpen, c.coinShop);
        EXPECT_EQ(PopupContainer::isActive, true);  // the tab, or the coin shop after it
        EXPECT_TRUE(buys().empty());
        PopupContainer::isActive = false;
    }
}

TEST_F(ShopTest, CoinsSpentAboveSixteenBitsAreCountedWhole) {
    ShopCard::countCoinsSpent(150000);
    EXPECT_EQ(accum(COINS_SPENT), 150000u);
    ShopCard::countCoinsSpent(0);
    EXPECT_EQ(accum(COINS_SPENT), 150000u);
}

TEST_F(ShopTest, TheCoinsFlyForOverASecondAndTheLastOneRefillsTheCard) {
    Inventory::setItemCount(I::COINS, 5000);
    auto* card = dynamic_cast<WeaponInfo*>(cardOf(openTab(Tab::WEAPON)));
    ASSERT_NE(card, nullptr);
    const size_t before = card->getChildrenCount();
    card->upgradeClicked(nullptr);
    EXPECT_EQ(card->getChildrenCount(), before + ShopCard::kFlightCoins);
    advance(1.3f);  // nine coins are there, the tenth is still on its way
    EXPECT_EQ(card->getShownCost(), 250);
    EXPECT_EQ(card->getChildrenCount(), before + 1);
    advance(0.15f);
    EXPECT_EQ(card->getShownCost(), 500);
    EXPECT_EQ(card->getChildrenCount(), before);
    EXPECT_EQ(card->cost->getString(), "500");
}

TEST_F(ShopTest, TheSecondToLastLevelFillsTheBarsAndPutsMaxOnTheCoin) {
    Inventory::UpgradeList[I::WEAPON0] = 3;
    Inventory::setItemCount(I::COINS, 1000);
    auto* card = dynamic_cast<WeaponInfo*>(cardOf(openTab(Tab::WEAPON)));
    ASSERT_NE(card, nullptr);
    EXPECT_LT(card->speedUpgrade->getScaleX(), ShopCard::kFullBar);
    EXPECT_FLOAT_EQ(card->speedInfo->getScaleX(), ShopCard::kFullBar);
    card->upgradeClicked(nullptr);
    advance(1.5f);
    for (engine::Sprite* bar : {card->speedInfo, card->speedUpgrade, card->damageInfo,
                                card->damageUpgrade, card->agilityInfo, card->agilityUpgrade}) {
        EXPECT_FLOAT_EQ(bar->getScaleX(), ShopCard::kFullBar);
    }
    EXPECT_EQ(card->cost->getString(), "Max");
    EXPECT_EQ(card->costnew->getString(), "Max");
    EXPECT_EQ(card->cost->getPosition(), card->coin->getPosition());
    EXPECT_FALSE(card->coin->isVisible());
    EXPECT_FALSE(card->upcostHeading->isVisible());
    // The last level is sold too: its direct purchase reads "Max" and nothing can be pressed.
    EXPECT_TRUE(card->isDualLayout());
    EXPECT_EQ(card->directbuyButton->getTextLabel()->getString(), "Max");
    for (TextImageButton* button :
         {card->upgradeButton, card->upgradeButtonnew, card->directbuyButton}) {
        EXPECT_FALSE(button->isEnabled());
    }
}

TEST_F(ShopTest, ALevelSoldForMoneyShowsBothButtonsAndTheStoreBuysIt) {
    Inventory::UpgradeList[I::WEAPON0] = 1;  // the next level is sold as "SKU_VNT_0016"
    Inventory::setItemCount(I::COINS, 600);
    auto* card = dynamic_cast<WeaponInfo*>(cardOf(openTab(Tab::WEAPON)));
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->isDualLayout());
    EXPECT_EQ(card->getSku(), "SKU_VNT_0016");
    EXPECT_FALSE(card->upgradeButton->isVisible());
    EXPECT_TRUE(card->upgradeButtonnew->isVisible());
    EXPECT_TRUE(card->directbuyButton->isVisible());
    EXPECT_EQ(card->directbuyButton->getTextLabel()->getString(), "\u20b90016.00");
    EXPECT_EQ(card->costnew->getString(), "500");

    tapNode(card->directbuyButton);
    EXPECT_EQ(buys(), Strings{"SKU_VNT_0016"});
    EXPECT_EQ(Inventory::getItemCount(I::COINS), 600u);
    // The store's credit: the card follows by itself.
    Purchases::onConsumed("SKU_VNT_0016");
    step(1);
    EXPECT_EQ(card->getShownCost(), 750);
    EXPECT_FALSE(card->isDualLayout());

    // Without a price from the store the purchase reads "Buy".
    Quorix::skuPriceMap.clear();
    Inventory::UpgradeList[I::WEAPON0] = 1;
    step(1);
    EXPECT_EQ(card->directbuyButton->getTextLabel()->getString(), "Buy");
}

TEST_F(ShopTest, ALockedWeaponShowsWhatItCostsAndOnlyAProductTheStoreSellsIsBought) {
    WeaponInfo* sold = weaponCard(1);  // WEAPON1, "SKU_VNT_008"
    EXPECT_FALSE(sold->isDualLayout());
    EXPECT_TRUE(sold->upgradeButton->isVisible());
    EXPECT_TRUE(sold->upgradeButton->isEnabled());
    EXPECT_EQ(sold->cost->getString(), "\u20b9008.00");
    EXPECT_FALSE(sold->coin->isVisible());
    EXPECT_EQ(sold->upcostHeading->getString(), "UNLOCK FOR");
    EXPECT_TRUE(sold->UnlockInfo->isVisible());
    EXPECT_FALSE(sold->actionButton->isEnabled());

    engine::NotificationCenter& centre = engine::NotificationCenter::getInstance();
    const size_t observers = centre.observerCount(engine::APP_FOREGROUND);
    // A second tap while the store's dialog is on its way buys nothing more.
    tapNode(sold->upgradeButton);
    tapNode(sold->upgradeButton);
    EXPECT_EQ(buys(), Strings{"SKU_VNT_008"});
    EXPECT_EQ(Inventory::getItemCount(I::COINS), 0u);
    EXPECT_FALSE(Inventory::isItemUnlocked(I::WEAPON1));
    // One per card, and the purchase's own until it is over.
    EXPECT_EQ(centre.observerCount(engine::APP_FOREGROUND), observers + 2);

    Purchases::onConsumed("SKU_VNT_008");
    EXPECT_EQ(centre.observerCount(engine::APP_FOREGROUND), observers + 1);
    step(1);
    EXPECT_EQ(sold->cost->getString(), "500");
    EXPECT_TRUE(sold->coin->isVisible());
    EXPECT_EQ(sold->upcostHeading->getString(), "UPGRADE");
    EXPECT_FALSE(sold->UnlockInfo->isVisible());
    EXPECT_TRUE(sold->actionButton->isEnabled());

    WeaponInfo* unsold = weaponCard(3);  // WEAPON3: no product
    EXPECT_FALSE(unsold->upgradeButton->isEnabled());
    EXPECT_EQ(unsold->cost->getString(), "Locked");
    EXPECT_TRUE(unsold->UnlockInfo->isVisible());
    EXPECT_EQ(unsold->UnlockInfo->getString(), "Finish area 6 to unlock");
    host_.clear();
    unsold->upgradeClicked(nullptr);
    unsold->buyDirectClicked(nullptr);
    EXPECT_TRUE(buys().empty());
    EXPECT_EQ(host_.countOf("logCounter"), 0u);

    // Owned (a reward of the areas), a weapon past the third upgrades like the others.
    Inventory::unlockItem(I::WEAPON3);
    step(1);
    EXPECT_TRUE(unsold->upgradeButton->isEnabled());
    EXPECT_EQ(unsold->cost->getString(), "1000");
    EXPECT_FALSE(unsold->UnlockInfo->isVisible());

    // The cards leave with the scene, and their observers with them.
    director()->replaceScene(engine::Scene::create());
    step(1);
    drainPool();
    EXPECT_EQ(centre.observerCount(engine::APP_FOREGROUND), observers - 1);  // the hub's too
}

TEST_F(ShopTest, APowerUpBoughtFromTheStoreShowsUseAndItsCoinPriceWithoutReopening) {
    PopupContainer* host = openTab(Tab::POWER_UP);
    auto* pages = dynamic_cast<Pagination*>(host->content()->getChildren().at(0));
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(pages->getPageCount(), 7u);
    auto* pickle = dynamic_cast<PowerUpInfo*>(pages->getContainer()->getChildren().at(5));
    auto* tornado = dynamic_cast<PowerUpInfo*>(pages->getContainer()->getChildren().at(6));
    ASSERT_EQ(tornado->getItem(), I::POWERUP6);
    EXPECT_EQ(PowerUpInfo::getSkuForPowerUpId(I::POWERUP6), "SKU_VNT_0015");
    EXPECT_EQ(tornado->upgradePrice->getString(), "\u20b90015.00");
    EXPECT_FALSE(tornado->actionButton->isEnabled());
    EXPECT_FALSE(tornado->upgardeFor->isVisible());
    EXPECT_TRUE(tornado->UnlockInfo->isVisible());

    tornado->upgradeClicked(nullptr);
    EXPECT_EQ(buys(), Strings{"SKU_VNT_0015"});
    Purchases::onConsumed("SKU_VNT_0015");
    EXPECT_TRUE(Inventory::isItemUnlocked(I::POWERUP6));
    step(1);
    EXPECT_TRUE(tornado->getShownUnlocked());
    EXPECT_TRUE(tornado->actionButton->isEnabled());
    EXPECT_EQ(tornado->actionButton->getTextLabel()->getString(), "Use");
    EXPECT_EQ(tornado->upgradePrice->getString(), "2100");
    EXPECT_TRUE(tornado->coinImage->isVisible());
    EXPECT_TRUE(tornado->upgardeFor->isVisible());

    // A power-up the store does not sell is never bought.
    host_.clear();
    EXPECT_EQ(pickle->upgradePrice->getString(), "Locked");
    EXPECT_FALSE(pickle->upgradeButton->isEnabled());
    pickle->upgradeClicked(nullptr);
    EXPECT_TRUE(buys().empty());
}

TEST_F(ShopTest, TwoUsePressesFillBothSlotsSecondSlotFirstAndTheCardsPutAwayShowUseAgain) {
    Inventory::unlockItem(I::KULFI);
    Inventory::unlockItem(I::CRACKER);
    PopupContainer* host = openTab(Tab::POWER_UP);
    auto* pages = dynamic_cast<Pagination*>(host->content()->getChildren().at(0));
    auto card = [&](int i) {
        return dynamic_cast<PowerUpInfo*>(pages->getContainer()->getChildren().at(i));
    };
    EXPECT_EQ(card(1)->actionButton->getTextLabel()->getString(), "In use");
    card(2)->actionClicked(nullptr);  // KULFI takes the second slot, DOG's
    EXPECT_EQ(Inventory::EquippedItems[2], I::KULFI);
    EXPECT_EQ(card(1)->actionButton->getTextLabel()->getString(), "Use");
    EXPECT_TRUE(card(1)->actionButton->isEnabled());
    EXPECT_EQ(card(2)->actionButton->getTextLabel()->getString(), "In use");
    card(3)->actionClicked(nullptr);  // CRACKER takes the first, CHAPPAL_OF_DEATH's
    EXPECT_EQ(Inventory::EquippedItems[1], I::CRACKER);
    EXPECT_EQ(card(0)->actionButton->getTextLabel()->getString(), "Use");
    EXPECT_FALSE(card(3)->actionButton->isEnabled());
    card(5)->actionClicked(nullptr);  // not owned: nothing
    EXPECT_EQ(Inventory::EquippedItems[2], I::KULFI);

    // The close button leaves only the page on screen while the host shrinks.
    card(0)->hideClicked(nullptr);
    for (size_t i = 1; i < pages->getPageCount(); ++i) {
        EXPECT_FALSE(card(static_cast<int>(i))->isVisible());
    }
    EXPECT_TRUE(card(0)->isVisible());
    advance(0.25f);
    EXPECT_EQ(host->getParent(), nullptr);
    EXPECT_FALSE(PopupContainer::isActive);
}

TEST_F(ShopTest, EquippingAWeaponGivesThePreviousCardItsEquipButtonBack) {
    Inventory::unlockItem(I::WEAPON1);
    std::vector<WeaponInfo*> cards = WeaponInfo::getWeaponsInfoList();
    ASSERT_EQ(cards.size(), 6u);
    engine::Node* row = engine::Node::create();
    for (WeaponInfo* card : cards) {
        row->addChild(card);
    }
    show(row);
    EXPECT_FALSE(cards[0]->actionButton->isEnabled());
    cards[1]->actionClicked(nullptr);
    EXPECT_EQ(Inventory::getEquippedWeapon(), I::WEAPON1);
    EXPECT_FALSE(cards[1]->actionButton->isEnabled());
    EXPECT_TRUE(cards[0]->actionButton->isEnabled());

    // Another card where the previous weapon's card would be: nothing to refresh.
    row->removeChild(cards[1]);
    zozi_test::LogCapture logs;
    cards[2]->actionClicked(nullptr);  // locked: nothing at all
    Inventory::unlockItem(I::WEAPON2);
    cards[2]->actionClicked(nullptr);
    EXPECT_EQ(Inventory::getEquippedWeapon(), I::WEAPON2);
    EXPECT_TRUE(logs.contains("no card of WEAPON1 beside this one"));
}

TEST_F(ShopTest, UsingAPowerUpRefreshesOnlyAPowerUpCardOfTheItemPutAway) {
    enum class Beside { CARD, PLAIN_NODE, OTHER_CARD, NOTHING };
    struct Case {
        Beside beside;  // what holds the place of DOG's card
        bool logged;
    };
    const Case cases[] = {{Beside::CARD, false},
                          {Beside::PLAIN_NODE, true},
                          {Beside::OTHER_CARD, true},
                          {Beside::NOTHING, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.beside));
        Inventory::EquippedItems[1] = I::CHAPPAL_OF_DEATH;
        Inventory::EquippedItems[2] = I::DOG;
        PowerUpInfo::isFirst = false;
        Inventory::unlockItem(I::KULFI);
        std::vector<PowerUpInfo*> cards = PowerUpInfo::getWeaponsInfoList();
        ASSERT_EQ(cards.size(), 7u);
        engine::Node* row = engine::Node::create();
        // CHAPPAL_OF_DEATH's card, what stands where DOG's card belongs, KULFI's card; or
        // KULFI's card alone. The cards left out are freed at the next frame.
        if (c.beside != Beside::NOTHING) {
            row->addChild(cards[0]);
        }
        if (c.beside == Beside::CARD) {
            row->addChild(cards[1]);
        } else if (c.beside == Beside::PLAIN_NODE) {
            row->addChild(engine::Node::create());
        } else if (c.beside == Beside::OTHER_CARD) {
            row->addChild(cards[3]);
        }
        row->addChild(cards[2]);
        show(row);
        if (c.beside == Beside::CARD) {
            EXPECT_EQ(cards[1]->actionButton->getTextLabel()->getString(), "In use");
        }
        zozi_test::LogCapture logs;
        cards[2]->actionClicked(nullptr);  // KULFI takes DOG's slot
        EXPECT_EQ(Inventory::EquippedItems[2], I::KULFI);
        EXPECT_EQ(cards[2]->actionButton->getTextLabel()->getString(), "In use");
        EXPECT_EQ(logs.contains("no card of DOG beside this one"), c.logged);
        if (c.beside == Beside::CARD) {
            EXPECT_EQ(cards[1]->actionButton->getTextLabel()->getString(), "Use");
        }
    }
}

TEST_F(ShopTest, TheWeaponCounterGrowsOnlyPastTheBestLevelYetReached) {
    Inventory::unlockItem(I::WEAPON1);
    Inventory::setItemCount(I::COINS, 90000);
    std::vector<WeaponInfo*> cards = WeaponInfo::getWeaponsInfoList();
    engine::Node* row = engine::Node::create();
    row->addChild(cards[0]);
    row->addChild(cards[1]);
    show(row);
    cards[0]->upgradeClicked(nullptr);
    EXPECT_EQ(accum(WEAPON_UPGRADE), 1u);
    cards[1]->upgradeClicked(nullptr);  // WEAPON1 to level 1: reached before
    EXPECT_EQ(accum(WEAPON_UPGRADE), 1u);
    cards[1]->upgradeClicked(nullptr);  // not refilled yet, and still the same card
    EXPECT_EQ(Inventory::getUpgrade(I::WEAPON1), 2);
    EXPECT_EQ(accum(WEAPON_UPGRADE), 2u);
}

TEST_F(ShopTest, TheWallsShieldCountsFriendsWhoPlayUpToTheMostAndInvitingNeedsALogin) {
    Inventory::UpgradeList[I::WALL] = 1;
    for (int i = 0; i < 14; ++i) {
        Quorix::inAppFbFriends.push_back(friendInAppPerson());
    }
    auto* wall = dynamic_cast<WallInfo*>(cardOf(openTab(Tab::WALL)));
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->wallName->getString(), "Wall level 2");
    // 14 friends, 10 counted: next spf 4, current 3, best 6.
    EXPECT_FLOAT_EQ(wall->shieldInfo->getScaleX(), 4.0f / 6.0f * ShopCard::kFullBar);
    EXPECT_FLOAT_EQ(wall->shieldUpgrade->getScaleX(), 3.0f / 6.0f * ShopCard::kFullBar);
    EXPECT_FLOAT_EQ(wall->healthInfo->getScaleX(), 200.0f / 300.0f * ShopCard::kFullBar);
    Quorix::inAppFbFriends.clear();

    wall->actionClicked(nullptr);  // offline
    EXPECT_EQ(host_.callsOf("showToastMsg").at(0).args.at(0), "No Active Net Connection!!");
    host_.answerBool("isNetworkConnected", true);
    wall->actionClicked(nullptr);  // logged out: the login and the friend lists
    for (const char* call : {"doFacebookLogin", "getAllFbFriends", "getInAppFbFriends"}) {
        EXPECT_EQ(host_.countOf(call), 1u) << call;
    }
    host_.answerBool("isLoggedInFB", true);
    PopupContainer* host = hub_->getCurrentPopup();
    ASSERT_NE(host, nullptr);
    // Held to look at it once closed: the picker's new host takes its place on the hub, and
    // nothing else keeps the shop's host once it has left the screen.
    host->retain();
    wall->actionClicked(nullptr);
    EXPECT_EQ(host->closeCallback,
              static_cast<engine::SEL_CallFunc>(&HomeScreen::sendInviteCallBackClosed));
    advance(0.25f);
    EXPECT_EQ(host->getParent(), nullptr);
    // The invite picker, in a new host on the hub.
    PopupContainer* pickerHost = hub_->getCurrentPopup();
    EXPECT_NE(pickerHost, host);
    FriendsMFS* picker = nullptr;
    if (pickerHost != nullptr && !pickerHost->content()->getChildren().empty()) {
        EXPECT_EQ(pickerHost->getParent(), hub_);
        picker = dynamic_cast<FriendsMFS*>(pickerHost->content()->getChildren().front());
    }
    host->release();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->getHeading()->getString(), "Invite friends");
}

TEST_F(ShopTest, ACardFitsAConfigurationThatDoesNotFitIt) {
    zozi_test::LogCapture logs;
    // A stored level past the list, levels whose best values are 0, no picture.
    GameConfig::config.Parse(R"({
      "weapons":[{"id":"WEAPON0","name":"W","upgrades":[
          {"cost":0,"bulletspeed":0,"damage":0,"reloadtime":0},
          {"cost":5,"bulletspeed":0,"damage":0,"reloadtime":0}]},
        {"id":"WEAPON0","upgrades":[]}],
      "walls":[{"cost":0,"health":0,"spf":0,"maxs":0}],
      "powerups":[{"name":"P","upgrades":[]}]})");
    Inventory::UpgradeList[I::WEAPON0] = 9;
    std::vector<WeaponInfo*> cards = WeaponInfo::getWeaponsInfoList();
    ASSERT_EQ(cards.size(), 1u);  // the second entry names another weapon than its place
    EXPECT_TRUE(logs.contains("\"weapons\"[1] is not the entry of WEAPON1"));
    EXPECT_TRUE(logs.contains("WEAPON0 is at level 9 of 2; the last is shown"));
    EXPECT_FLOAT_EQ(cards[0]->speedInfo->getScaleX(), 0.0f);
    EXPECT_FLOAT_EQ(cards[0]->agilityUpgrade->getScaleX(), 0.0f);
    EXPECT_EQ(cards[0]->cost->getString(), "Max");

    WallInfo* wall = WallInfo::getWallInfo();
    ASSERT_NE(wall, nullptr);
    EXPECT_FLOAT_EQ(wall->shieldInfo->getScaleX(), 0.0f);
    std::vector<PowerUpInfo*> powerUps = PowerUpInfo::getWeaponsInfoList();
    ASSERT_EQ(powerUps.size(), 1u);
    EXPECT_TRUE(logs.contains("CHAPPAL_OF_DEATH has no upgrade levels"));

    // No weapons at all: the tab shows its empty host.
    GameConfig::config.Parse(R"({"weapons":[]})");
    PopupContainer* host = openTab(Tab::WEAPON);
    ASSERT_NE(host, nullptr);
    EXPECT_TRUE(host->content()->getChildren().empty());
    EXPECT_TRUE(PopupContainer::isActive);
}

TEST_F(ShopTest, APowerUpWithoutADurationShowsFullDurationBars) {
    GameConfig::config.Parse(R"({"powerups":[{"name":"Still","icon":"PowerUps/p0.png",
      "upgrades":[{"cost":0,"damage":0,"aoe":0,"duration":0},
                  {"cost":9,"damage":0,"aoe":0,"duration":0}]}]})");
    std::vector<PowerUpInfo*> cards = PowerUpInfo::getWeaponsInfoList();
    ASSERT_EQ(cards.size(), 1u);
    for (engine::Sprite* bar : {cards[0]->timeInfo, cards[0]->timeUpgrade, cards[0]->damageInfo,
                                cards[0]->rangeUpgrade}) {
        EXPECT_FLOAT_EQ(bar->getScaleX(), ShopCard::kFullBar);
    }
    EXPECT_NE(cards[0]->weaponImage->getChildByTag(PowerUpInfo::kIconTag), nullptr);
}

}  // namespace
