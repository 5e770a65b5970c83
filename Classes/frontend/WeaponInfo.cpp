/*
 * Builds one shop card for each usable entry of the configuration's "weapons" and keeps it in step
 * with the inventory. getWeaponsInfoList pairs an entry's place with an item, reads a card and
 * fills it through setWeaponData; later changes go through refill, which looks the entry up again
 * from item_. A card has three main states: locked, where the upgrade button buys the weapon
 * itself; upgradable with coins or a product; and at its last level. The fill records shownCost_
 * for the per-frame watch, and an upgrade stops that watch until the next fill. Equipping a weapon
 * also refills the sibling card of the one put away.
 */
#include "frontend/WeaponInfo.h"

#include "base/Json.h"
#include "base/Log.h"
#include "bridge/StoreProducts.h"
#include "ccb/CustomClassLoader.h"
#include "ccb/NodeLoader.h"
#include "data/Analytics.h"
#include "data/GameConfig.h"
#include "engine/LabelTTF.h"
#include "engine/MenuItemImage.h"
#include "engine/Sprite.h"
#include "frontend/PopupContainer.h"
#include "frontend/SceneFile.h"
#include "ui/SceneBinding.h"
#include "ui/ShadowLabel.h"
#include "ui/SoundEffects.h"
#include "ui/TextImageButton.h"

namespace {

namespace json = engine::json;
using WeaponInfoLoader = engine::ccb::CustomClassLoader<WeaponInfo, engine::ccb::NodeLoader>;

// Places run from 0 to 5; weaponAt answers NO_ITEM from 6 on, which ends the loop in
// getWeaponsInfoList.
constexpr int kWeapons = 6;
// The heading over the price of a locked weapon that the store sells.
constexpr const char* kUnlockHeading = "UNLOCK FOR";

// The weapon at a place of "weapons"; NO_ITEM past the sixth.
Inventory::Items weaponAt(int place) {
    if (place < 0 || place >= kWeapons) {
        return Inventory::NO_ITEM;
    }
    // The two groups of three are counted from their own first item, so the values need to be
    // consecutive only within a group. Place 4 gives WEAPON3 + 4 - 3, the second item of the
    // second group.
    return static_cast<Inventory::Items>(place < 3 ? Inventory::WEAPON0 + place
                                                   : Inventory::WEAPON3 + place - 3);
}

// The weapon's entry of "weapons"; null, logged, when there is none at its place.
const rapidjson::Value* weaponEntry(Inventory::Items item) {
    const rapidjson::Value* weapons = json::member(GameConfig::config, "weapons");
    // An item without a place gives a negative index, which has to be ruled out before the array
    // is read.
    int place = Inventory::configIndex(item);
    if (weapons == nullptr || !weapons->IsArray() || place < 0 ||
        place >= static_cast<int>(weapons->Size()) || !(*weapons)[place].IsObject()) {
        engine::log("WeaponInfo: \"weapons\" has no entry for %s",
                    Inventory::Item2Str(item).c_str());
        return nullptr;
    }
    return &(*weapons)[place];
}

}  // namespace

std::vector<WeaponInfo*> WeaponInfo::getWeaponsInfoList() {
    std::vector<WeaponInfo*> cards;
    const rapidjson::Value* weapons = json::member(GameConfig::config, "weapons");
    if (weapons == nullptr || !weapons->IsArray()) {
        engine::log("WeaponInfo::getWeaponsInfoList: the configuration has no \"weapons\"");
        return cards;
    }
    // A bad entry is skipped and the loop goes on, so a card's position in the result can be lower
    // than its place in "weapons". actionClicked therefore checks which card it has found.
    for (rapidjson::SizeType place = 0; place < weapons->Size(); ++place) {
        Inventory::Items item = weaponAt(static_cast<int>(place));
        if (item == Inventory::NO_ITEM) {
            engine::log("WeaponInfo: \"weapons\" lists %u entries; only six are weapons",
                        weapons->Size());
            break;
        }
        const rapidjson::Value& entry = (*weapons)[place];
        // The place decides which weapon an entry describes, and an "id" only confirms it: an
        // entry without one is accepted, while one that names another item gets no card.
        if (!entry.IsObject() ||
            (entry.HasMember("id") &&
             Inventory::Str2Item(json::getString(entry, "id", "").c_str()) != item)) {
            engine::log("WeaponInfo: \"weapons\"[%u] is not the entry of %s; no card", place,
                        Inventory::Item2Str(item).c_str());
            continue;
        }
        auto* card = SceneFile::readAs<WeaponInfo>(
            kFile, {{"WeaponInfo", WeaponInfoLoader::loader()}},
            SceneFile::ANIMATED_BUTTON | SceneFile::TEXT_IMAGE_BUTTON | SceneFile::SHADOW_LABEL);
        if (card == nullptr) {
            engine::log("WeaponInfo::getWeaponsInfoList: no card from %s", kFile);
            // Every card comes from the same file, so when one read fails there is no point in
            // trying the next.
            break;
        }
        card->setWeaponData(entry, item);
        card->setUserObject(nullptr);
        card->setScale(card->getScale() * GameConfig::ScaleFactorForUIMin);
        cards.push_back(card);
    }
    return cards;
}

WeaponInfo* WeaponInfo::create() {
    auto* card = new WeaponInfo();
    // Until autorelease is called the card belongs to this method, which has to delete it when
    // init fails.
    if (!card->init()) {
        delete card;
        return nullptr;
    }
    card->autorelease();
    return card;
}

WeaponInfo::~WeaponInfo() {
    // Grouped by pointer type, because a loop over member addresses can hold only one type. A
    // member newly bound in onAssignMember has to be released here too.
    for (TextImageButton** member :
         {&upgradeButton, &upgradeButtonnew, &directbuyButton, &closeButton}) {
        SceneBinding::releaseMember(*member);
    }
    SceneBinding::releaseMember(actionButton);
    for (engine::LabelTTF** member : {&weaponName, &upcostHeading, &UnlockInfo}) {
        SceneBinding::releaseMember(*member);
    }
    for (engine::Sprite** member :
         {&weaponImage, &speedInfo, &speedUpgrade, &damageInfo, &damageUpgrade, &agilityInfo,
          &agilityUpgrade, &coin, &coinnew}) {
        SceneBinding::releaseMember(*member);
    }
    SceneBinding::releaseMember(cost);
    SceneBinding::releaseMember(costnew);
}

std::string WeaponInfo::getSkuForWapeonId(Inventory::Items item) {
    // Items outside the weapon range have no unlock product. The empty string means "not sold",
    // and setWeaponData then shows a locked weapon as kLockedText with its button off.
    if (item < Inventory::WEAPON0 || item > Inventory::WEAPON5) {
        return "";
    }
    return StoreProducts::unlockProductFor(item);
}

bool WeaponInfo::onAssignMember(engine::Ref* target, const std::string& memberName,
                                engine::Node* node) {
    // The card binds only names addressed to itself; for others it answers false.
    if (target != this) {
        return false;
    }
    ZOZI_BIND_MEMBER("upgradeButton", upgradeButton);
    ZOZI_BIND_MEMBER("upgradeButtonnew", upgradeButtonnew);
    ZOZI_BIND_MEMBER("directbuyButton", directbuyButton);
    ZOZI_BIND_MEMBER("actionButton", actionButton);
    ZOZI_BIND_MEMBER("closeButton", closeButton);
    ZOZI_BIND_MEMBER("weaponName", weaponName);
    ZOZI_BIND_MEMBER("weaponImage", weaponImage);
    ZOZI_BIND_MEMBER("speedInfo", speedInfo);
    ZOZI_BIND_MEMBER("speedUpgrade", speedUpgrade);
    ZOZI_BIND_MEMBER("damageInfo", damageInfo);
    ZOZI_BIND_MEMBER("damageUpgrade", damageUpgrade);
    ZOZI_BIND_MEMBER("agilityInfo", agilityInfo);
    ZOZI_BIND_MEMBER("agilityUpgrade", agilityUpgrade);
    ZOZI_BIND_MEMBER("cost", cost);
    ZOZI_BIND_MEMBER("costnew", costnew);
    ZOZI_BIND_MEMBER("upcostHeading", upcostHeading);
    ZOZI_BIND_MEMBER("coin", coin);
    ZOZI_BIND_MEMBER("coinnew", coinnew);
    ZOZI_BIND_MEMBER("UnlockInfo", UnlockInfo);
    return false;
}

engine::SEL_MenuHandler WeaponInfo::onResolveMenuSelector(engine::Ref* target,
                                                          const std::string& name) {
    if (target != this) {
        return nullptr;
    }
    ZOZI_BIND_SELECTOR("upgradeClicked", WeaponInfo::upgradeClicked);
    ZOZI_BIND_SELECTOR("actionClicked", WeaponInfo::actionClicked);
    // "hide" and "directClicked" are the scene file's names and differ from the methods they lead
    // to; renaming a method must not change the strings.
    ZOZI_BIND_SELECTOR("hide", WeaponInfo::hideClicked);
    ZOZI_BIND_SELECTOR("directClicked", WeaponInfo::buyDirectClicked);
    return nullptr;
}

// --- filling ------------------------------------------------------------------------------------

void WeaponInfo::setWeaponData(const rapidjson::Value& weapon, Inventory::Items item) {
    // refill and the button handlers rely on item_, so it is set before anything else.
    item_ = item;
    shownCost_ = costOf(item);
    // Stays empty for a locked weapon or a next level without a product, so that no product of an
    // earlier fill is left for buyDirectClicked.
    sku_.clear();
    const bool unlocked = Inventory::isItemUnlocked(item);
    single_.bind(upgradeButton, cost, coin);
    dualRow_.bind(upgradeButtonnew, costnew, coinnew);
    // The file's heading is saved on the first fill only. Later fills may find kUnlockHeading in
    // the label, and saving that would lose the original text for good.
    if (upcostHeading != nullptr && !headingKept_) {
        heading_ = upcostHeading->getString();
        headingKept_ = true;
    }

    // The file's look first: an earlier fill may have shown "Max", red prices or a locked item.
    single_.restore();
    dualRow_.restore();
    if (directbuyButton != nullptr) {
        directbuyButton->setEnabled(true);
    }
    if (upcostHeading != nullptr) {
        upcostHeading->setString(heading_);
        upcostHeading->setVisible(true);
    }

    // No positive cost means the last level is reached: coins and heading disappear, kMaxText
    // replaces the price and the buying buttons go off. The locked branch further down may
    // override parts of this.
    if (shownCost_ > 0) {
        const std::string text = std::to_string(shownCost_);
        single_.setText(text);
        dualRow_.setText(text);
    } else {
        single_.hideCoin();
        dualRow_.hideCoin();
        if (upcostHeading != nullptr) {
            upcostHeading->setVisible(false);
        }
        single_.setText(kMaxText);
        dualRow_.setText(kMaxText);
        if (cost != nullptr && coin != nullptr) {
            // The coin is hidden, so the text moves into its place instead of standing beside a
            // gap.
            cost->setPosition(coin->getPosition());
        }
        single_.setEnabled(false);
        dualRow_.setEnabled(false);
        if (directbuyButton != nullptr) {
            directbuyButton->setEnabled(false);
        }
    }

    if (actionButton != nullptr) {
        // The equip button starts enabled and is turned off below for a locked weapon or the one
        // already equipped. That is how the card of a weapon just put away becomes selectable
        // again.
        actionButton->setEnabled(true);
    }
    if (UnlockInfo != nullptr) {
        UnlockInfo->setVisible(false);
    }
    if (!unlocked) {
        // The upgrade button buys the weapon when the store sells it; its price and what it
        // buys are shown where the coins would be.
        if (actionButton != nullptr) {
            actionButton->setEnabled(false);
        }
        std::string product = getSkuForWapeonId(item);
        if (cost != nullptr) {
            // Undoes the move to the coin's place, which the branch for the last level may just
            // have made.
            cost->setPosition(single_.pricePosition);
        }
        if (!product.empty()) {
            std::string price = storePrice(product);
            // When the store gives no price text, the button shows kBuyText and can still be
            // pressed.
            single_.setText(price.empty() ? kBuyText : price);
            // The branch without a further cost may have turned the row off, but buying the weapon
            // does not depend on a further level.
            single_.setEnabled(true);
            if (upcostHeading != nullptr) {
                upcostHeading->setString(kUnlockHeading);
                upcostHeading->setVisible(true);
            }
        } else {
            single_.setText(kLockedText);
            single_.setEnabled(false);
        }
        if (UnlockInfo != nullptr) {
            UnlockInfo->setVisible(true);
        }
    } else if (shownCost_ > 0 &&
               Inventory::getItemCount(Inventory::COINS) < static_cast<uint32_t>(shownCost_)) {
        // Red is only a warning about coins, so a locked weapon, whose price is not in coins, does
        // not get it. A cost of 800 with 500 coins turns the price red and leaves the button on,
        // since the click opens the coin shop.
        single_.setRedText();
        dualRow_.setRedText();
    }

    if (unlocked && item == Inventory::getEquippedWeapon() && actionButton != nullptr) {
        actionButton->setEnabled(false);
    }
    if (weaponName != nullptr) {
        weaponName->setString(json::getString(weapon, "name", ""));
    }
    if (UnlockInfo != nullptr && json::hasString(weapon, "unlockinfo")) {
        UnlockInfo->setString(json::getString(weapon, "unlockinfo", ""));
    }

    Levels levels;
    // When the levels cannot be read, the bars and the picture keep their present state and the
    // single layout is used.
    if (levelsOf(json::member(weapon, "upgrades"), item, &levels)) {
        // A locked weapon is bought whole, never a level of it: the single layout shows the
        // one button that buys it.
        if (unlocked && json::hasString(*levels.next, "skuid")) {
            sku_ = json::getString(*levels.next, "skuid", "");
            changeLayoutDualButton();
        } else {
            changeLayoutSingleButton();
        }
        setBars(*levels.current, *levels.next, *levels.best);
        setPicture(*levels.current);
    } else {
        changeLayoutSingleButton();
    }
    // From here update compares the cost every frame; upgradeClicked, hideClicked and update
    // itself turn this off.
    scheduleUpdate();
}

// The Info bars show the next level and the Upgrade bars the current one, so the difference
// between them is what an upgrade would bring. With a "bulletspeed" of 200 now, 300 next and 400
// at best, speedInfo gets 300 of 400 and speedUpgrade 200 of 400.
void WeaponInfo::setBars(const rapidjson::Value& current, const rapidjson::Value& next,
                         const rapidjson::Value& best) {
    const double bestSpeed = json::getDouble(best, "bulletspeed", 0);
    const double bestDamage = json::getDouble(best, "damage", 0);
    // For the reload the best value is the part and the level's value the whole: a best of 2
    // against a level's 4 fills half the bar, and the best level fills it.
    const double bestReload = json::getDouble(best, "reloadtime", 0);
    setBarScale(speedInfo, bar(json::getDouble(next, "bulletspeed", 0), bestSpeed, "bulletspeed"));
    setBarScale(speedUpgrade,
                bar(json::getDouble(current, "bulletspeed", 0), bestSpeed, "bulletspeed"));
    setBarScale(damageInfo, bar(json::getDouble(next, "damage", 0), bestDamage, "damage"));
    setBarScale(damageUpgrade, bar(json::getDouble(current, "damage", 0), bestDamage, "damage"));
    // A shorter reload is a longer bar: the best reload over the level's.
    setBarScale(agilityInfo,
                bar(bestReload, json::getDouble(next, "reloadtime", 0), "level's reloadtime"));
    setBarScale(agilityUpgrade,
                bar(bestReload, json::getDouble(current, "reloadtime", 0), "level's reloadtime"));
}

// The picture is a child of weaponImage, which itself serves only as the frame. The child of the
// earlier fill is removed by its tag first, or pictures would pile up with each refill; a level
// without "GunImg" then shows the bare frame.
void WeaponInfo::setPicture(const rapidjson::Value& current) {
    if (weaponImage == nullptr) {
        return;
    }
    weaponImage->removeChildByTag(kPictureTag);
    if (!json::hasString(current, "GunImg")) {
        return;
    }
    engine::Sprite* picture = engine::Sprite::create(json::getString(current, "GunImg", ""));
    if (picture == nullptr) {
        engine::log("WeaponInfo: no picture %s", json::getString(current, "GunImg", "").c_str());
        return;
    }
    const engine::Size& frame = weaponImage->getContentSize();
    // Half the frame's size centres the picture: a frame of 100 by 60 puts it at 50, 30.
    picture->setPosition(frame.width * 0.5f, frame.height * 0.5f);
    weaponImage->addChild(picture, 0, kPictureTag);
}

void WeaponInfo::changeLayoutSingleButton() {
    changeLayout(false, single_, dualRow_, directbuyButton);
}

void WeaponInfo::changeLayoutDualButton() {
    changeLayout(true, single_, dualRow_, directbuyButton);
}

// Fills the card again from the configuration entry of its own item. Without an entry the card
// stays as it is, and weaponEntry has logged the reason.
void WeaponInfo::refill() {
    if (const rapidjson::Value* entry = weaponEntry(item_)) {
        setWeaponData(*entry, item_);
    }
}

// --- buttons ------------------------------------------------------------------------------------

void WeaponInfo::upgradeClicked(engine::Ref* /*sender*/) {
    SoundEffects::playSound("button");
    engine::log("+WeaponInfo::upgradeClicked()");
    const uint32_t price = Inventory::getUpgradeCost(item_);
    // The lock is tested before the price, because on a locked card the same button buys the
    // weapon and the coin price does not matter.
    if (!Inventory::isItemUnlocked(item_)) {
        const std::string product = getSkuForWapeonId(item_);
        if (!product.empty()) {
            // The card asks to hear of the return to the foreground before the purchase starts,
            // because listenBackToForeground refills it. The watch in update would not do: it
            // compares only the upgrade cost, not whether the weapon is unlocked.
            observeForeground();
        }
        buy(product, "the weapon");
    } else if (price == Inventory::kNoUpgrade) {
        engine::log("WeaponInfo: %s has no further level", Inventory::Item2Str(item_).c_str());
    } else if (Inventory::getItemCount(Inventory::COINS) < price) {
        closeForCoinShop();
    } else {
        // Both rows are turned off so that another tap cannot charge again while the coins fly;
        // the refill at the end of the animation sets them anew.
        single_.setEnabled(false);
        dualRow_.setEnabled(false);
        countCoinsSpent(price);
        // Stopped ahead of the charge: the new cost would otherwise make update refill the card at
        // once, under the running animation.
        unscheduleUpdate();
        chargeAndUpgrade(price);
        Analytics* analytics = Analytics::sharedAnalytics();
        // The total rises only while it is below this weapon's level, read after the upgrade. With
        // a total of 2, a weapon reaching level 3 makes it 3; another weapon then reaching level 1
        // leaves it at 3. It thus follows the highest level and does not count purchases.
        if (analytics->getAccumValue(WEAPON_UPGRADE) < Inventory::getUpgrade(item_)) {
            analytics->addValue(WEAPON_UPGRADE, 1);
        }
        reportUpgrade(price);
        // The coins leave from the row on screen, the dual one when the next level has a product,
        // and fly to weaponImage.
        engine::Node* from = !sku_.empty() ? coinnew : coin;
        flyCoins(from != nullptr ? from->getPosition() : engine::Vec2(),
                 weaponImage != nullptr ? weaponImage->getPosition() : engine::Vec2());
    }
    engine::log("-WeaponInfo::upgradeClicked()");
}

void WeaponInfo::actionClicked(engine::Ref* /*sender*/) {
    SoundEffects::playSound("button");
    if (!Inventory::isItemUnlocked(item_)) {
        return;
    }
    if (actionButton != nullptr) {
        actionButton->setEnabled(false);
    }
    // Read before the slot is overwritten, since the old weapon's card has to be found afterwards.
    const Inventory::Items previous = Inventory::getEquippedWeapon();
    // This has to be written before the sibling is refilled: setWeaponData asks for the equipped
    // weapon and would otherwise turn that card's equip button off again.
    Inventory::EquippedItems[0] = static_cast<uint8_t>(item_);
    // The card of the weapon put away shows "equip" again, when it is this card's sibling.
    const int place = Inventory::configIndex(previous);
    engine::Node* holder = getParent();
    if (previous == item_ || holder == nullptr || place < 0 ||
        place >= static_cast<int>(holder->getChildrenCount())) {
        return;
    }
    // The configuration place is used as the child index, which fits only when the holder's
    // children are the cards in that order. The cast and the item check catch a holder with other
    // children or with a card left out.
    auto* other = dynamic_cast<WeaponInfo*>(holder->getChildren()[place]);
    if (other == nullptr || other->getItem() != previous) {
        engine::log("WeaponInfo: no card of %s beside this one; nothing to refresh",
                    Inventory::Item2Str(previous).c_str());
        return;
    }
    other->refill();
}

void WeaponInfo::hideClicked(engine::Ref* /*sender*/) {
    SoundEffects::playSound("button");
    hideHost("WeaponInfo::hideClicked");
    // A hidden card needs no watch; the next fill schedules it again.
    unscheduleUpdate();
}

void WeaponInfo::buyDirectClicked(engine::Ref* /*sender*/) {
    // sku_ holds the product of the next level; the product that unlocks the weapon itself goes
    // through upgradeClicked instead.
    buy(sku_, "the next level");
}

// --- refreshes ----------------------------------------------------------------------------------

void WeaponInfo::showParticles() {
    addParticles(weaponImage);
}

void WeaponInfo::upgradeAnimationFinished() {
    // Shows the new level and brings back the buttons and the watch that upgradeClicked turned
    // off.
    refill();
}

void WeaponInfo::listenBackToForeground(engine::Ref* /*object*/) {
    refill();
}

void WeaponInfo::update(float /*dt*/) {
    // Catches a level that changed by another way than this card's own upgrade. The watch is
    // stopped before the refill because setWeaponData schedules it again at its end.
    if (costOf(item_) != shownCost_) {
        unscheduleUpdate();
        refill();
    }
}
