/*
 * Checks the overlay where a player picks two power-ups before a stage: its marks and locks, the
 * choice of slots, the stat rows and the sale of upgrades. The tests build a stage, take the
 * overlay from it, press its buttons through their handlers and read back the slots, labels and
 * inventory. Slots hold an index counted from 0, while the inventory holds item numbers, with
 * CHAPPAL_OF_DEATH plus the index joining the two. Inventory and configuration are shared state,
 * so a test that needs them changed does so before it opens the screen.
 */
#include "gameplay/PowerUpSelectionScreen.h"

#include <gtest/gtest.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <string>
#include <vector>

#include "Classes/gameplay/StageTest.h"
#include "engine/LabelTTF.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/Sprite.h"

namespace {

class PowerUpSelectionScreenTest : public zozi_test::StageTest {
  protected:
    void unlockAll() {
        // Relies on the power-ups having consecutive item numbers, from CHAPPAL_OF_DEATH up to
        // POWERUP6.
        for (int item = Inventory::CHAPPAL_OF_DEATH; item <= Inventory::POWERUP6; ++item) {
            Inventory::unlockItem(static_cast<Inventory::Items>(item));
        }
    }
    // Builds the stage without pressing play, so the overlay is still there. It can be null, and
    // callers assert on it.
    PowerUpSelectionScreen* open() {
        buildStage(2);
        return overlay();
    }
    engine::Node* places(PowerUpSelectionScreen* screen) {
        return screen->getChildByTag(PowerUpSelectionScreen::kPlacesTag);
    }
    // The button of power-up k.
    engine::MenuItemImage* button(PowerUpSelectionScreen* screen, int k) {
        // The search goes through the menus because tag k directly under the places node belongs
        // to the lock of power-up k, not to its button.
        for (engine::Node* child : places(screen)->getChildren()) {
            if (auto* menu = dynamic_cast<engine::Menu*>(child)) {
                if (auto* item = dynamic_cast<engine::MenuItemImage*>(menu->getChildByTag(k))) {
                    return item;
                }
            }
        }
        // Records a failure without ending the test, and the null then goes on to the caller.
        ADD_FAILURE() << "no button " << k;
        return nullptr;
    }
    // The shipped configuration with the first level of the first power-up replaced.
    void useShippedRecord(const char* record) {
        rapidjson::Document doc;
        doc.Parse(
            zozi_test::readFile(std::string(ZOZI_SOURCE_ASSETS) + "/GameConfig.json").c_str());
        // The record shares the document's allocator, so its values live in the same memory as the
        // tree they are copied into.
        rapidjson::Document level(&doc.GetAllocator());
        level.Parse(record);
        ASSERT_FALSE(level.HasParseError());
        // Just this one level changes. The rest of the configuration stays as shipped, so the
        // stage can still be built from it.
        doc["powerups"][0]["upgrades"][0].CopyFrom(level, doc.GetAllocator());
        rapidjson::StringBuffer text;
        rapidjson::Writer<rapidjson::StringBuffer> writer(text);
        doc.Accept(writer);
        // The loaded configuration is dropped, the changed text is written to the writable folder,
        // and initialize then loads it. This must happen before the screen is opened, or the old
        // numbers would be shown.
        GameConfig::reset();
        zozi_test::writeFile(writable_ + "/GameConfig.json", text.GetString());
        zozi_test::LogCapture quiet;
        GameConfig::initialize();
    }
    engine::Vec2 placeOf(PowerUpSelectionScreen* screen, int k) {
        // Place k carries tag k + 10, which keeps it apart from the lock with tag k: power-up 4
        // has its lock at 4 and its place at 14.
        const engine::Rect box = places(screen)->getChildByTag(k + 10)->boundingBox();
        return engine::Vec2(box.getMidX(), box.getMidY());
    }
};

TEST_F(PowerUpSelectionScreenTest, TheEquippedPowerUpsAreMarkedAndTheUnlockedHaveNoLock) {
    Inventory::unlockItem(Inventory::KULFI);
    PowerUpSelectionScreen* screen = open();
    ASSERT_NE(screen, nullptr);
    // A message box shown while opening counts as a failure, and its text becomes the failure
    // message.
    for (const auto& box : engine::shownMessageBoxes()) {
        ADD_FAILURE() << box.second;
    }
    EXPECT_EQ(screen->m_slot1, 0);
    EXPECT_EQ(screen->m_slot2, 1);
    EXPECT_EQ(screen->Equipped_1->getPosition(), placeOf(screen, 0));
    EXPECT_EQ(screen->Equipped_2->getPosition(), placeOf(screen, 1));
    // The info panel is scaled to nothing and its labels are hidden until a power-up is pressed.
    EXPECT_FLOAT_EQ(screen->infoNode->getScale(), 0);
    EXPECT_FALSE(screen->range->isVisible());
    EXPECT_EQ(screen->Playclicked->getZOrder(), 100);
    for (int k = 0; k < 7; ++k) {
        const bool unlocked = k <= 2;  // the starting two and KULFI
        EXPECT_EQ(places(screen)->getChildByTag(k)->isVisible(), !unlocked) << k;
    }
}

TEST_F(PowerUpSelectionScreenTest, NewChoicesTakeTheSlotsInTurn) {
    unlockAll();
    PowerUpSelectionScreen* screen = open();
    ASSERT_NE(screen, nullptr);
    // Starting from 0 and 1, choice 3 goes to slot 1, 4 to slot 2, and 5 to slot 1 again in place
    // of 3. That leaves 5 and 4.
    for (int k : {3, 4, 5}) {
        screen->actionClicked(button(screen, k));
    }
    EXPECT_EQ(screen->m_slot1, 5);
    EXPECT_EQ(screen->m_slot2, 4);
    EXPECT_EQ(screen->Equipped_1->getPosition(), placeOf(screen, 5));
    EXPECT_EQ(screen->Equipped_2->getPosition(), placeOf(screen, 4));
    // A power-up already in a slot changes nothing but what is shown.
    screen->actionClicked(button(screen, 4));
    EXPECT_EQ(screen->m_slot1, 5);
    EXPECT_EQ(screen->m_shownItem, Inventory::CHAPPAL_OF_DEATH + 4);
    screen->playCLicked(nullptr);
    // After play, slot 1 is found in entry 1 and slot 2 in entry 2, both turned into item numbers.
    // The stage's power-up 0 comes from slot 1.
    EXPECT_EQ(Inventory::EquippedItems[1], Inventory::CHAPPAL_OF_DEATH + 5);
    EXPECT_EQ(Inventory::EquippedItems[2], Inventory::CHAPPAL_OF_DEATH + 4);
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(layer()->getPowerUp(0)->getItem(), Inventory::POWERUP5);
}

TEST_F(PowerUpSelectionScreenTest, ALockedPowerUpShowsItsNumbersAndChangesNoSlot) {
    PowerUpSelectionScreen* screen = open();
    ASSERT_NE(screen, nullptr);
    // Clears the play counts so that sounds made while the stage was opening do not count below.
    audio()->reset();
    screen->actionClicked(button(screen, 4));  // SCREAM, locked
    EXPECT_EQ(screen->m_slot1, 0);
    EXPECT_EQ(screen->m_slot2, 1);
    EXPECT_EQ(screen->m_name, "Scream");
    EXPECT_EQ(audio()->effectPlayCount("Audio/powerups/p4_atk.wav"), 1u);
    screen->actionClicked(button(screen, 1));  // the dentures have their own sound
    EXPECT_EQ(audio()->effectPlayCount("Audio/powerups/Dentures_Select.wav"), 1u);
}

TEST_F(PowerUpSelectionScreenTest, TheStatRowsTakeTheirPlacesInOrder) {
    // The area is 0 and gets no row, so damage moves up to the first row and duration to the
    // second. The labels are named by position and not by content: "range" shows 30J, "damage"
    // shows 5sec, and the third label stays hidden.
    useShippedRecord(R"({"duration": 5, "damage": 30, "aoe": 0, "cost": 10, "sugar": 20,
                         "reloadtime": 12})");
    PowerUpSelectionScreen* screen = open();
    ASSERT_NE(screen, nullptr);
    screen->getInfoForIndex(0);
    EXPECT_EQ(screen->rangeHeading->getString(), "DAMAGE");
    EXPECT_EQ(screen->range->getString(), "30J");
    EXPECT_EQ(screen->damgeHeading->getString(), "DURATION");
    EXPECT_EQ(screen->damage->getString(), "5sec");
    EXPECT_TRUE(screen->range->isVisible());
    EXPECT_FALSE(screen->duration->isVisible());
    // The shown level starts at 1 for a power-up that has no upgrades yet.
    EXPECT_EQ(screen->lvlIndicator->getString(), "LVL 01");
}

// The overlay sells the next level at the shop's price: Chappal's levels 1 to 3 cost 300, 600
// and 900. Coins equal to the price are not enough; one more buys it and leaves 1.
TEST_F(PowerUpSelectionScreenTest, AnUpgradeCostsTheShopsPriceOfTheNextLevelAndNeedsMoreCoins) {
    PowerUpSelectionScreen* screen = open();
    ASSERT_NE(screen, nullptr);
    screen->upgradeClicked(nullptr);  // nothing shown yet: nothing happens
    EXPECT_EQ(Inventory::getUpgrade(Inventory::CHAPPAL_OF_DEATH), 0);
    // An upgrade applies to the power-up last shown, so pressing the button first is what chooses
    // the item to buy.
    screen->actionClicked(button(screen, 0));
    for (int level = 0; level < 3; ++level) {
        SCOPED_TRACE(level);
        const uint32_t price = 300u * static_cast<uint32_t>(level + 1);
        // The inventory's price is asserted first, so a changed price table is reported here
        // rather than as a fault in the screen. Level 0 asks 300, level 1 asks 600 and level 2
        // asks 900.
        ASSERT_EQ(Inventory::getUpgradeCost(Inventory::CHAPPAL_OF_DEATH), price);
        EXPECT_EQ(screen->m_cost, price);
        // Cleared in every pass, so the single logged row below belongs to this purchase.
        host_.clear();
        Inventory::setItemCount(Inventory::COINS, price);
        screen->upgradeClicked(nullptr);
        // With coins exactly equal to the price the press is refused: the level and coins stay as
        // they were and nothing is logged.
        EXPECT_EQ(Inventory::getUpgrade(Inventory::CHAPPAL_OF_DEATH), level);
        EXPECT_EQ(coins(), price);
        EXPECT_EQ(host_.countOf("logCounter"), 0u);
        Inventory::setItemCount(Inventory::COINS, price + 1);
        screen->upgradeClicked(nullptr);
        EXPECT_EQ(Inventory::getUpgrade(Inventory::CHAPPAL_OF_DEATH), level + 1);
        EXPECT_EQ(coins(), 1u);
        const auto rows = host_.callsOf("logCounter");
        ASSERT_EQ(rows.size(), 1u);
        // The row names the level reached, not the one left: the first purchase logs level 1 and a
        // price of 300.
        EXPECT_EQ(rows[0].args, (std::vector<std::string>{
                                    "currency_sink", "CHAPPAL_OF_DEATH", std::to_string(level + 1),
                                    "COINS", std::to_string(price), "", "", "", "", ""}));
    }
    // Three purchases were made. The refused presses in between did not add to the count.
    EXPECT_EQ(run(POWERUP_UPGRADE), 3);
    // At the last configured level there is nothing left to buy, whatever the coins.
    Inventory::setItemCount(Inventory::COINS, 100000);
    // Must exist before the presses, since the refusal at the last level is seen through its log
    // message.
    zozi_test::LogCapture log;
    screen->upgradeClicked(nullptr);
    screen->upgradeClicked(nullptr);
    EXPECT_EQ(Inventory::getUpgrade(Inventory::CHAPPAL_OF_DEATH), 3);
    EXPECT_EQ(coins(), 100000u);
    EXPECT_TRUE(log.contains("is at its last level"));

    // A power-up the player does not own is not for sale here: the shop sells it.
    ASSERT_FALSE(Inventory::isItemUnlocked(Inventory::SCREAM));
    screen->actionClicked(button(screen, 4));
    screen->upgradeClicked(nullptr);
    EXPECT_EQ(Inventory::getUpgrade(Inventory::SCREAM), 0);
    EXPECT_EQ(coins(), 100000u);
}

TEST_F(PowerUpSelectionScreenTest, AnEquippedItemThatIsNoPowerUpLeavesItsSlotEmpty) {
    // Neither value is a power-up. They are set before opening because the screen takes its slots
    // from these entries.
    Inventory::EquippedItems[1] = Inventory::WEAPON2;
    Inventory::EquippedItems[2] = 3;
    zozi_test::LogCapture log;
    PowerUpSelectionScreen* screen = open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->m_slot1, PowerUpSelectionScreen::kEmptySlot);
    EXPECT_EQ(screen->m_slot2, PowerUpSelectionScreen::kEmptySlot);
    EXPECT_FALSE(screen->Equipped_1->isVisible());
    // The first choice fills slot 1 and makes its mark visible again, while slot 2 stays empty.
    screen->actionClicked(button(screen, 0));
    EXPECT_EQ(screen->m_slot1, 0);
    EXPECT_TRUE(screen->Equipped_1->isVisible());
    screen->playCLicked(nullptr);
    EXPECT_EQ(Inventory::EquippedItems[1], Inventory::CHAPPAL_OF_DEATH);
    // An empty slot is written back as NO_ITEM, so the unusable 3 does not remain in the
    // inventory.
    EXPECT_EQ(Inventory::EquippedItems[2], Inventory::NO_ITEM);
    EXPECT_NE(layer()->getPowerUp(0), nullptr);
    EXPECT_EQ(layer()->getPowerUp(1), nullptr);
    // Runs frames with the second power-up null, to show that the stage plays on with just one.
    step(30);
    EXPECT_EQ(layer()->state, GameScene::PLAYING);
}

}  // namespace
