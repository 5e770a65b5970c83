/*
 * Makes and runs the shop cards of the power-ups, one for each usable entry of "powerups" in the
 * configuration. setWeaponData draws a card from its entry and the inventory and records the cost
 * and lock state it showed; update compares these with the inventory and calls refill when they
 * differ. The buttons act on the inventory and end in the same refill, so the card's look is
 * derived in one place. An upgrade stops the polling while its coins fly, and the refill
 * afterwards starts it again. Cards share isFirst, which picks the slot that the next equipped
 * power-up takes.
 */
#include "frontend/PowerUpInfo.h"

#include "base/Json.h"
#include "base/Log.h"
#include "bridge/StoreProducts.h"
#include "ccb/CustomClassLoader.h"
#include "ccb/NodeLoader.h"
#include "data/Analytics.h"
#include "data/GameConfig.h"
#include "engine/LabelTTF.h"
#include "engine/Sprite.h"
#include "frontend/PopupContainer.h"
#include "frontend/SceneFile.h"
#include "ui/Pagination.h"
#include "ui/SceneBinding.h"
#include "ui/ShadowLabel.h"
#include "ui/TextImageButton.h"

namespace {

namespace json = engine::json;
using PowerUpInfoLoader = engine::ccb::CustomClassLoader<PowerUpInfo, engine::ccb::NodeLoader>;

// A duration below this counts as none.
constexpr double kNoDuration = 0.0001;

// The power-up's entry of "powerups"; null, logged, when there is none at its place.
const rapidjson::Value* powerUpEntry(Inventory::Items item) {
    // The place must lie inside the array and hold an object. For an item below the power-ups the
    // result is null as well, whatever place configIndex gives, so callers need to test for null
    // alone.
    const rapidjson::Value* powerups = json::member(GameConfig::config, "powerups");
    int place = Inventory::configIndex(item);
    if (powerups == nullptr || !powerups->IsArray() || item < Inventory::CHAPPAL_OF_DEATH ||
        place < 0 || place >= static_cast<int>(powerups->Size()) ||
        !(*powerups)[place].IsObject()) {
        engine::log("PowerUpInfo: \"powerups\" has no entry for %s",
                    Inventory::Item2Str(item).c_str());
        return nullptr;
    }
    return &(*powerups)[place];
}

// Takes an int because actionClicked passes the raw content of an equipment slot, which may be
// something other than a power-up.
bool isPowerUp(int item) {
    return item >= Inventory::CHAPPAL_OF_DEATH && item <= Inventory::POWERUP6;
}

}  // namespace

// Shared by the cards and flipped at each equip: from false, the first power-up goes to slot 2,
// the second to slot 1, the third to slot 2 again.
bool PowerUpInfo::isFirst = false;

// The position of an entry decides its item: entry 0 is CHAPPAL_OF_DEATH, entry 3 the third item
// after it. The vector holds plain pointers and no references, so the caller must give the cards a
// parent or retain them.
std::vector<PowerUpInfo*> PowerUpInfo::getWeaponsInfoList() {
    std::vector<PowerUpInfo*> cards;
    const rapidjson::Value* powerups = json::member(GameConfig::config, "powerups");
    if (powerups == nullptr || !powerups->IsArray()) {
        engine::log("PowerUpInfo::getWeaponsInfoList: the configuration has no \"powerups\"");
        return cards;
    }
    for (rapidjson::SizeType place = 0; place < powerups->Size(); ++place) {
        // Entries past the power-ups would be cast to items that are none, so the list ends here.
        if (place >= static_cast<rapidjson::SizeType>(kPowerUps)) {
            engine::log("PowerUpInfo: \"powerups\" lists %u entries; only seven are power-ups",
                        powerups->Size());
            break;
        }
        const rapidjson::Value& entry = (*powerups)[place];
        // A skipped entry leaves no gap in the result, so the cards after it sit one place lower
        // than their item's offset. actionClicked therefore checks a card's item before it
        // refreshes it.
        if (!entry.IsObject()) {
            engine::log("PowerUpInfo: \"powerups\"[%u] is no power-up; no card", place);
            continue;
        }
        auto* card = SceneFile::readAs<PowerUpInfo>(
            kFile, {{"PowerUpInfo", PowerUpInfoLoader::loader()}},
            SceneFile::TEXT_IMAGE_BUTTON | SceneFile::ANIMATED_BUTTON | SceneFile::SHADOW_LABEL);
        // The cards come from one file, so after one failed read the loop stops and returns those
        // made so far.
        if (card == nullptr) {
            engine::log("PowerUpInfo::getWeaponsInfoList: no card from %s", kFile);
            break;
        }
        card->setWeaponData(entry,
                            static_cast<Inventory::Items>(Inventory::CHAPPAL_OF_DEATH + place));
        card->setUserObject(nullptr);
        // Multiplies the scale set in the file instead of replacing it: 0.5 there and a factor of
        // 0.8 give 0.4.
        card->setScale(card->getScale() * GameConfig::ScaleFactorForUIMin);
        cards.push_back(card);
    }
    return cards;
}

PowerUpInfo* PowerUpInfo::create() {
    auto* card = new PowerUpInfo();
    if (!card->init()) {
        delete card;
        return nullptr;
    }
    // The autorelease pool holds the first reference, so a card that nobody retains is freed when
    // the pool is drained.
    card->autorelease();
    return card;
}

// Releases what onAssignMember has bound. A member added there needs its release here too.
PowerUpInfo::~PowerUpInfo() {
    for (TextImageButton** member :
         {&upgradeButton, &upgradeButtonnew, &directbuy, &actionButton, &closeButton}) {
        SceneBinding::releaseMember(*member);
    }
    for (engine::LabelTTF** member : {&weaponName, &upgardeFor, &UnlockInfo}) {
        SceneBinding::releaseMember(*member);
    }
    SceneBinding::releaseMember(upgradePrice);
    SceneBinding::releaseMember(upgradePricenew);
    for (engine::Sprite** member :
         {&weaponImage, &rangeInfo, &rangeUpgrade, &timeInfo, &timeUpgrade, &damageInfo,
          &damageUpgrade, &coinImage, &coinImagenew}) {
        SceneBinding::releaseMember(*member);
    }
    SceneBinding::releaseMember(upgradeNode);
    SceneBinding::releaseMember(upgradeNodeNew);
}

// An empty result means that the item cannot be bought: setWeaponData then shows the locked text,
// and upgradeClicked does not start observing the foreground.
std::string PowerUpInfo::getSkuForPowerUpId(Inventory::Items item) {
    return isPowerUp(item) ? StoreProducts::unlockProductFor(item) : "";
}

// The names must equal those in the card's file letter by letter, "upgardeFor" included. A member
// the file lacks stays null, which is why the code below tests its members before using them.
bool PowerUpInfo::onAssignMember(engine::Ref* target, const std::string& memberName,
                                 engine::Node* node) {
    if (target != this) {
        return false;
    }
    ZOZI_BIND_MEMBER("upgradeButton", upgradeButton);
    ZOZI_BIND_MEMBER("upgradeButtonnew", upgradeButtonnew);
    ZOZI_BIND_MEMBER("directbuy", directbuy);
    ZOZI_BIND_MEMBER("actionButton", actionButton);
    ZOZI_BIND_MEMBER("closeButton", closeButton);
    ZOZI_BIND_MEMBER("weaponName", weaponName);
    ZOZI_BIND_MEMBER("upgradePrice", upgradePrice);
    ZOZI_BIND_MEMBER("upgradePricenew", upgradePricenew);
    ZOZI_BIND_MEMBER("weaponImage", weaponImage);
    ZOZI_BIND_MEMBER("upgardeFor", upgardeFor);
    ZOZI_BIND_MEMBER("rangeInfo", rangeInfo);
    ZOZI_BIND_MEMBER("rangeUpgrade", rangeUpgrade);
    ZOZI_BIND_MEMBER("timeInfo", timeInfo);
    ZOZI_BIND_MEMBER("timeUpgrade", timeUpgrade);
    ZOZI_BIND_MEMBER("damageInfo", damageInfo);
    ZOZI_BIND_MEMBER("damageUpgrade", damageUpgrade);
    ZOZI_BIND_MEMBER("upgradeNode", upgradeNode);
    ZOZI_BIND_MEMBER("upgradeNodeNew", upgradeNodeNew);
    ZOZI_BIND_MEMBER("UnlockInfo", UnlockInfo);
    ZOZI_BIND_MEMBER("coinImage", coinImage);
    ZOZI_BIND_MEMBER("coinImagenew", coinImagenew);
    return false;
}

// The names are the file's and differ from the methods in places: "hide" leads to hideClicked and
// "directClicked" to buyDirectClicked.
engine::SEL_MenuHandler PowerUpInfo::onResolveMenuSelector(engine::Ref* target,
                                                           const std::string& name) {
    if (target != this) {
        return nullptr;
    }
    ZOZI_BIND_SELECTOR("upgradeClicked", PowerUpInfo::upgradeClicked);
    ZOZI_BIND_SELECTOR("actionClicked", PowerUpInfo::actionClicked);
    ZOZI_BIND_SELECTOR("hide", PowerUpInfo::hideClicked);
    ZOZI_BIND_SELECTOR("directClicked", PowerUpInfo::buyDirectClicked);
    return nullptr;
}

// --- filling ------------------------------------------------------------------------------------

void PowerUpInfo::placePrice(float times) {
    // The shift is a share of the label's present width, so the text has to be set first. At a
    // width of 40, 0.7 gives x = 28, -0.5 gives -20 and 0 gives 0.
    if (upgradePrice != nullptr) {
        upgradePrice->setPosition(times * upgradePrice->boundingBox().size.width, 0);
    }
}

// Works in layers, each overriding the one before: the file's look, then the price or "Max", then
// the locked state or red prices, then the in-use state, and last the layout and bars. It may run
// many times on one card, so whatever a later step hides or disables has to be put back at the
// top.
void PowerUpInfo::setWeaponData(const rapidjson::Value& powerUp, Inventory::Items item) {
    item_ = item;
    // The cost and lock state kept here are what update compares with; taking them before drawing
    // ties them to what the card shows.
    shownCost_ = costOf(item);
    shownUnlocked_ = Inventory::isItemUnlocked(item);
    sku_.clear();
    single_.bind(upgradeButton, upgradePrice, coinImage);
    dualRow_.bind(upgradeButtonnew, upgradePricenew, coinImagenew);
    // The file's look first: an earlier fill may have shown "Max", red prices or a store price.
    single_.restore();
    dualRow_.restore();
    if (directbuy != nullptr) {
        directbuy->setEnabled(true);
    }
    if (upgradeNode != nullptr) {
        upgradeNode->setVisible(true);
    }
    if (upgardeFor != nullptr) {
        upgardeFor->setVisible(true);
    }

    // A cost of 0 or less stands for no further level: both price rows show the "Max" text without
    // a coin, and the three buying buttons are disabled.
    if (shownCost_ > 0) {
        const std::string text = std::to_string(shownCost_);
        single_.setText(text);
        placePrice(0.7f);
        dualRow_.setText(text);
    } else {
        single_.setText(kMaxText);
        placePrice(-0.5f);
        single_.setEnabled(false);
        single_.hideCoin();
        dualRow_.setText(kMaxText);
        dualRow_.setEnabled(false);
        dualRow_.hideCoin();
        if (directbuy != nullptr) {
            directbuy->setEnabled(false);
        }
    }

    if (actionButton != nullptr) {
        actionButton->setEnabled(true);
        setFittedText(actionButton, kUseText, TextImageButton::kTextScale);
    }
    if (UnlockInfo != nullptr) {
        UnlockInfo->setVisible(false);
    }
    // Must follow the price step, since a locked card replaces the upgrade price and may enable
    // the button that the "Max" case has disabled.
    if (!shownUnlocked_) {
        // The upgrade button buys the power-up when the store sells it.
        if (actionButton != nullptr) {
            actionButton->setEnabled(false);
        }
        std::string product = getSkuForPowerUpId(item);
        if (!product.empty()) {
            std::string price = storePrice(product);
            // The store may not have supplied a price yet; the button then shows the buy text and
            // stays usable.
            single_.setText(price.empty() ? kBuyText : price);
            single_.setEnabled(true);
        } else {
            single_.setText(kLockedText);
            single_.setEnabled(false);
        }
        // No coin beside it: a store price or a word, centred on the button, stays on the card.
        placePrice(0.0f);
        single_.hideCoin();
        if (UnlockInfo != nullptr) {
            // Without an "unlockinfo" text the label keeps the string it already has and is still
            // shown.
            if (json::hasString(powerUp, "unlockinfo")) {
                UnlockInfo->setString(json::getString(powerUp, "unlockinfo", ""));
            }
            UnlockInfo->setVisible(true);
        }
        if (upgardeFor != nullptr) {
            upgardeFor->setVisible(false);
        }
    } else if (shownCost_ > 0 &&
               Inventory::getItemCount(Inventory::COINS) < static_cast<uint32_t>(shownCost_)) {
        // The cast is sound because the cost was just found to be above 0. With 300 coins and a
        // cost of 500 the prices turn red, with exactly 500 they do not, which agrees with the
        // test in upgradeClicked. The buttons stay enabled, as a tap then leads to the coin shop.
        single_.setRedText();
        dualRow_.setRedText();
    }

    // Comes after the "Use" text and the lock handling, so the in-use look wins over both.
    if (Inventory::isPowerUpEquipped(item) && actionButton != nullptr) {
        actionButton->setEnabled(false);
        setFittedText(actionButton, kInUseText, TextImageButton::kTextScale);
    }
    if (weaponName != nullptr) {
        weaponName->setString(json::getString(powerUp, "name", ""));
    }

    Levels levels;
    if (levelsOf(json::member(powerUp, "upgrades"), item, &levels)) {
        // The second row offers the next level for direct purchase, so it needs an unlocked
        // power-up and a product id. sku_ was cleared above and is set only here, which lets the
        // button handlers tell from it which row is showing.
        if (shownUnlocked_ && json::hasString(*levels.next, "skuid")) {
            sku_ = json::getString(*levels.next, "skuid", "");
            changeLayoutDualButton();
        } else {
            changeLayoutSingleButton();
        }
        setBars(*levels.current, *levels.next, *levels.best);
    } else {
        changeLayoutSingleButton();
    }
    setIcon(powerUp);
    // Starts the polling again that upgradeClicked or update may have stopped.
    scheduleUpdate();
}

// In each pair the Info bar takes the next level and the Upgrade bar the current one, both
// measured against the best level. With damage 20 now, 30 next and 60 at best, damageInfo is set
// from 30 and 60, damageUpgrade from 20 and 60.
void PowerUpInfo::setBars(const rapidjson::Value& current, const rapidjson::Value& next,
                          const rapidjson::Value& best) {
    // A power-up without a value of a kind (no damage, no range, no duration) shows that bar
    // full.
    if (json::getDouble(current, "damage", 0) > 0) {
        const double most = json::getDouble(best, "damage", 0);
        setBarScale(damageInfo, bar(json::getDouble(next, "damage", 0), most, "damage"));
        setBarScale(damageUpgrade, bar(json::getDouble(current, "damage", 0), most, "damage"));
    } else {
        setBarScale(damageInfo, kFullBar);
        setBarScale(damageUpgrade, kFullBar);
    }
    // Judged by the next level, so a range that grows from 0 to 2 still gets measured bars instead
    // of full ones.
    if (json::getDouble(next, "aoe", 0) > 0) {
        const double most = json::getDouble(best, "aoe", 0);
        setBarScale(rangeInfo, bar(json::getDouble(next, "aoe", 0), most, "aoe"));
        setBarScale(rangeUpgrade, bar(json::getDouble(current, "aoe", 0), most, "aoe"));
    } else {
        setBarScale(rangeInfo, kFullBar);
        setBarScale(rangeUpgrade, kFullBar);
    }
    if (json::getDouble(next, "duration", 0) < kNoDuration) {
        setBarScale(timeInfo, kFullBar);
        setBarScale(timeUpgrade, kFullBar);
    } else {
        const double most = json::getDouble(best, "duration", 0);
        setBarScale(timeInfo, bar(json::getDouble(next, "duration", 0), most, "duration"));
        setBarScale(timeUpgrade, bar(json::getDouble(current, "duration", 0), most, "duration"));
    }
}

void PowerUpInfo::setIcon(const rapidjson::Value& powerUp) {
    if (weaponImage == nullptr) {
        return;
    }
    // Refills reuse the frame, so the earlier icon must go first or icons would pile up. If the
    // new one cannot be loaded, the frame stays without an icon.
    weaponImage->removeChildByTag(kIconTag);
    std::string file = json::getString(powerUp, "icon", "");
    engine::Sprite* icon = file.empty() ? nullptr : engine::Sprite::create(file);
    if (icon == nullptr) {
        engine::log("PowerUpInfo: no icon \"%s\" for %s", file.c_str(),
                    Inventory::Item2Str(item_).c_str());
        return;
    }
    icon->setScale(0.9f);
    const engine::Size& frame = weaponImage->getContentSize();
    icon->setPosition(frame.width * 0.5f, frame.height * 0.5f);
    weaponImage->addChild(icon, 0, kIconTag);
}

void PowerUpInfo::changeLayoutSingleButton() {
    changeLayout(false, single_, dualRow_, directbuy);
}

void PowerUpInfo::changeLayoutDualButton() {
    changeLayout(true, single_, dualRow_, directbuy);
}

// Looks the entry up again instead of keeping a pointer to it. Without an entry the card keeps its
// present look.
void PowerUpInfo::refill() {
    if (const rapidjson::Value* entry = powerUpEntry(item_)) {
        setWeaponData(*entry, item_);
    }
}

// --- buttons ------------------------------------------------------------------------------------

void PowerUpInfo::upgradeClicked(engine::Ref* /*sender*/) {
    const uint32_t coins = Inventory::getItemCount(Inventory::COINS);
    const uint32_t price = Inventory::getUpgradeCost(item_);
    // The lock is tested first because the same button has two jobs: on a locked card it buys the
    // power-up from the store, otherwise it spends coins on a level.
    if (!Inventory::isItemUnlocked(item_)) {
        const std::string product = getSkuForPowerUpId(item_);
        if (!product.empty()) {
            observeForeground();
        }
        buy(product, "the power-up");
        return;
    }
    // kNoUpgrade is a marker and not a price, so it has to be caught before the coins are compared
    // or charged.
    if (price == Inventory::kNoUpgrade) {
        engine::log("PowerUpInfo: %s has no further level", Inventory::Item2Str(item_).c_str());
        return;
    }
    if (coins < price) {
        closeForCoinShop();
        return;
    }
    // The charge changes the cost, and a running update would refill the card on the next frame,
    // while the coins still fly. Disabling both buttons keeps a second tap from charging again.
    // upgradeAnimationFinished brings back the polling and the buttons through refill.
    unscheduleUpdate();
    single_.setEnabled(false);
    dualRow_.setEnabled(false);
    // Unlike the weapon's and the wall's, a power-up's upgrade counts no COINS_SPENT.
    chargeAndUpgrade(price);
    Analytics* analytics = Analytics::sharedAnalytics();
    // Counts the highest level reached by a power-up, not the number of upgrades. At a count of 2,
    // an item reaching level 3 raises it to 3; another item then reaching level 2 leaves it there.
    // The level is read after the upgrade for this reason.
    if (analytics->getAccumValue(POWERUP_UPGRADE) < Inventory::getUpgrade(item_)) {
        analytics->addValue(POWERUP_UPGRADE, 1);
    }
    reportUpgrade(price);
    // A set sku_ means that the dual row is showing, so the coins start from the price node the
    // player sees.
    engine::Node* from = !sku_.empty() ? upgradeNodeNew : upgradeNode;
    flyCoins(from != nullptr ? from->getPosition() : engine::Vec2(),
             weaponImage != nullptr ? weaponImage->getPosition() : engine::Vec2());
}

void PowerUpInfo::actionClicked(engine::Ref* /*sender*/) {
    if (!Inventory::isItemUnlocked(item_)) {
        return;
    }
    const int slot = isFirst ? 1 : 2;
    isFirst = !isFirst;
    // The former item must be read before the slot is overwritten, as its card is looked up below.
    const int old = Inventory::EquippedItems[slot];
    Inventory::EquippedItems[slot] = static_cast<uint8_t>(item_);
    // The card of the power-up taken out of the slot shows "Use" again, when it is this card's
    // sibling.
    engine::Node* holder = getParent();
    const int place = old - Inventory::CHAPPAL_OF_DEATH;
    // isPowerUp is tested before the place is used, because another item in the slot could give a
    // negative index. The cards are expected in item order: the item three after CHAPPAL_OF_DEATH
    // is looked for at child 3, and getItem confirms the match.
    if (isPowerUp(old) && old != item_ && holder != nullptr &&
        place < static_cast<int>(holder->getChildrenCount())) {
        auto* other = dynamic_cast<PowerUpInfo*>(holder->getChildren()[place]);
        if (other != nullptr && other->getItem() == old) {
            other->refill();
        } else {
            engine::log("PowerUpInfo: no card of %s beside this one; nothing to refresh",
                        Inventory::Item2Str(static_cast<Inventory::Items>(old)).c_str());
        }
    }
    // Redraws this card from the changed slots, which disables its button and shows the in-use
    // text.
    refill();
}

// Polling ends first, so the card is not refilled by update while its host closes. The walk up the
// parents stops at the nearest Pagination, however deep the card is nested, and a card outside one
// goes straight on to hideHost.
void PowerUpInfo::hideClicked(engine::Ref* /*sender*/) {
    unscheduleUpdate();
    for (engine::Node* node = getParent(); node != nullptr; node = node->getParent()) {
        if (auto* pages = dynamic_cast<Pagination*>(node)) {
            pages->hideNodesExceptTheHighlighted();
            break;
        }
    }
    hideHost("PowerUpInfo::hideClicked");
}

// Uses the product id of the last fill, which belongs to the level that the card is offering.
void PowerUpInfo::buyDirectClicked(engine::Ref* /*sender*/) {
    buy(sku_, "the next level");
}

// --- refreshes ----------------------------------------------------------------------------------

void PowerUpInfo::showParticles() {
    addParticles(weaponImage);
}

// Completes upgradeClicked: the refill shows the new level and cost, restores the buttons and
// schedules update again.
void PowerUpInfo::upgradeAnimationFinished() {
    refill();
}

void PowerUpInfo::listenBackToForeground(engine::Ref* /*object*/) {
    refill();
}

// Catches changes made outside the card's own handlers, such as an unlock or a new level arriving
// from a purchase. Polling stops before the refill because setWeaponData schedules it anew.
void PowerUpInfo::update(float /*dt*/) {
    const bool unlocked = Inventory::isItemUnlocked(item_);
    if (costOf(item_) != shownCost_ || unlocked != shownUnlocked_) {
        shownUnlocked_ = unlocked;
        unscheduleUpdate();
        refill();
    }
}
