/*
 * Runs the shop card of the wall: reads it from its scene file, fills it from the wall's current,
 * next and best levels, and answers its buttons. setWallData is the centre: the first fill, the
 * end of the upgrade animation, the return to the foreground and the per-frame watch go through
 * it. It leaves behind shownCost_, which update compares with the present cost, and sku_, which
 * the buying handlers read. An upgrade stops the watch before it charges, and the next fill starts
 * it again. The scene reader has to bind the members before the first fill.
 */
#include "frontend/WallInfo.h"

#include <algorithm>

#include "base/Json.h"
#include "base/Log.h"
#include "bridge/Quorix.h"
#include "ccb/CustomClassLoader.h"
#include "ccb/NodeLoader.h"
#include "data/Analytics.h"
#include "data/GameConfig.h"
#include "engine/LabelTTF.h"
#include "engine/MenuItemImage.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "frontend/HomeScreen.h"
#include "frontend/PopupContainer.h"
#include "frontend/SceneFile.h"
#include "ui/SceneBinding.h"
#include "ui/ShadowLabel.h"
#include "ui/SoundEffects.h"
#include "ui/TextImageButton.h"
#include "ui/UiUtils.h"

namespace {

namespace json = engine::json;
using WallInfoLoader = engine::ccb::CustomClassLoader<WallInfo, engine::ccb::NodeLoader>;

}  // namespace

WallInfo* WallInfo::getWallInfo() {
    // The loader registered under "WallInfo" makes the file's custom root an instance of this
    // class; the flags name the further custom node kinds the file needs.
    auto* card = SceneFile::readAs<WallInfo>(
        kFile, {{"WallInfo", WallInfoLoader::loader()}},
        SceneFile::TEXT_IMAGE_BUTTON | SceneFile::ANIMATED_BUTTON | SceneFile::SHADOW_LABEL);
    if (card == nullptr) {
        engine::log("WallInfo::getWallInfo: no card from %s", kFile);
        return nullptr;
    }
    // The fill comes after the read because it works on the members the reader has bound.
    card->setWallData();
    card->setUserObject(nullptr);
    // Multiplied, not assigned, so that a scale set in the scene file is kept.
    card->setScale(card->getScale() * GameConfig::ScaleFactorForUIMin);
    return card;
}

WallInfo* WallInfo::create() {
    auto* card = new WallInfo();
    // A card whose init fails is not yet in the autorelease pool, so it is deleted here directly.
    if (!card->init()) {
        delete card;
        return nullptr;
    }
    card->autorelease();
    return card;
}

WallInfo::~WallInfo() {
    // The loops go over the addresses of the members, so that releaseMember gets the member itself
    // and not a copy of the pointer. Each list holds one pointer type; a member added to
    // onAssignMember belongs in the list of its type as well.
    for (engine::LabelTTF** member : {&upgradeCost, &wallName, &upcostHeading}) {
        SceneBinding::releaseMember(*member);
    }
    SceneBinding::releaseMember(closeButton);
    for (TextImageButton** member :
         {&upgradeButton, &upgradeButtonnew, &directBuyButton, &actionButton}) {
        SceneBinding::releaseMember(*member);
    }
    for (engine::Sprite** member :
         {&wallImage, &healthInfo, &healthUpgrade, &shieldInfo, &shieldUpgrade, &coin, &coinnew}) {
        SceneBinding::releaseMember(*member);
    }
    SceneBinding::releaseMember(cost);
    SceneBinding::releaseMember(costnew);
}

bool WallInfo::onAssignMember(engine::Ref* target, const std::string& memberName,
                              engine::Node* node) {
    // Names meant for another target are refused, so that a nested object's member of the same
    // name cannot land in this card.
    if (target != this) {
        return false;
    }
    ZOZI_BIND_MEMBER("upgradeCost", upgradeCost);
    ZOZI_BIND_MEMBER("closeButton", closeButton);
    ZOZI_BIND_MEMBER("upgradeButton", upgradeButton);
    ZOZI_BIND_MEMBER("upgradeButtonnew", upgradeButtonnew);
    ZOZI_BIND_MEMBER("directBuyButton", directBuyButton);
    ZOZI_BIND_MEMBER("actionButton", actionButton);
    ZOZI_BIND_MEMBER("wallName", wallName);
    ZOZI_BIND_MEMBER("wallImage", wallImage);
    ZOZI_BIND_MEMBER("healthInfo", healthInfo);
    ZOZI_BIND_MEMBER("healthUpgrade", healthUpgrade);
    ZOZI_BIND_MEMBER("shieldInfo", shieldInfo);
    ZOZI_BIND_MEMBER("shieldUpgrade", shieldUpgrade);
    ZOZI_BIND_MEMBER("cost", cost);
    ZOZI_BIND_MEMBER("costnew", costnew);
    ZOZI_BIND_MEMBER("upcostHeading", upcostHeading);
    ZOZI_BIND_MEMBER("coin", coin);
    ZOZI_BIND_MEMBER("coinnew", coinnew);
    return false;
}

engine::SEL_MenuHandler WallInfo::onResolveMenuSelector(engine::Ref* target,
                                                        const std::string& name) {
    if (target != this) {
        return nullptr;
    }
    ZOZI_BIND_SELECTOR("upgradeClicked", WallInfo::upgradeClicked);
    ZOZI_BIND_SELECTOR("actionClicked", WallInfo::actionClicked);
    ZOZI_BIND_SELECTOR("hide", WallInfo::hide);
    // The name in the scene file differs from the method's; the string has to stay as the file
    // spells it even when the method is renamed.
    ZOZI_BIND_SELECTOR("directClicked", WallInfo::buyDirectClicked);
    return nullptr;
}

// --- filling ------------------------------------------------------------------------------------

void WallInfo::setWallData() {
    item_ = Inventory::WALL;
    // update compares the present cost with this value, so it is taken anew at every fill.
    shownCost_ = costOf(Inventory::WALL);
    if (actionButton != nullptr && actionButton->getTextLabel() != nullptr) {
        // Sets the label's own text again, this time fitted to the button.
        setFittedText(actionButton, actionButton->getTextLabel()->getString(),
                      TextImageButton::kTextScale);
    }
    // Cleared first so that a product of an earlier level cannot outlive it: buyDirectClicked buys
    // whatever is in here.
    sku_.clear();
    single_.bind(upgradeButton, cost, coin);
    dualRow_.bind(upgradeButtonnew, costnew, coinnew);
    // Refills start from the look of the file, since an earlier fill may have left red prices, a
    // hidden coin or disabled buttons. The rows have to be bound before they can be restored.
    single_.restore();
    dualRow_.restore();
    if (directBuyButton != nullptr) {
        directBuyButton->setEnabled(true);
    }
    if (upcostHeading != nullptr) {
        upcostHeading->setVisible(true);
    }

    // With a cost of 500 and 300 coins both rows read "500" in red, yet stay enabled: a click then
    // leads to the coin shop. A cost of 0 or less means that there is no further level, and the
    // card shows kMaxText with its buying buttons off.
    if (shownCost_ > 0) {
        const std::string text = std::to_string(shownCost_);
        single_.setText(text);
        dualRow_.setText(text);
        if (Inventory::getItemCount(Inventory::COINS) < static_cast<uint32_t>(shownCost_)) {
            single_.setRedText();
            dualRow_.setRedText();
        }
    } else {
        single_.hideCoin();
        dualRow_.hideCoin();
        if (upcostHeading != nullptr) {
            upcostHeading->setVisible(false);
        }
        single_.setText(kMaxText);
        dualRow_.setText(kMaxText);
        single_.setEnabled(false);
        dualRow_.setEnabled(false);
        if (directBuyButton != nullptr) {
            directBuyButton->setEnabled(false);
        }
    }

    Levels levels;
    // Without usable levels the name, bars and picture stay as they are, and only the single
    // layout is chosen.
    if (levelsOf(Inventory::upgradeLevels(Inventory::WALL), Inventory::WALL, &levels)) {
        if (wallName != nullptr) {
            wallName->setString(json::getString(*levels.current, "name", ""));
        }
        // A product on the next level means it can also be bought for money, which takes the dual
        // layout with the direct button.
        if (json::hasString(*levels.next, "skuid")) {
            sku_ = json::getString(*levels.next, "skuid", "");
            changeLayoutDualButton();
        } else {
            changeLayoutSingleButton();
        }
        setBars(*levels.current, *levels.next, *levels.best);
        if (wallImage != nullptr && json::hasString(*levels.current, "icon")) {
            std::string icon = json::getString(*levels.current, "icon", "");
            // A picture that cannot be loaded leaves the sprite's present texture in place.
            if (engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(icon)) {
                wallImage->setTexture(texture);
                wallImage->setOpacity(255);
            } else {
                engine::log("WallInfo: no picture %s", icon.c_str());
            }
        }
    } else {
        changeLayoutSingleButton();
    }
    // The watch starts last, once shownCost_ and the card agree.
    scheduleUpdate();
}

// The Info bars show the next level and the Upgrade bars the current one, both measured against
// the best level. The shield is friends times "spf", with friends capped at the best level's
// "maxs". With "maxs" 10 and "spf" 5 at best, a full bar is 50; 4 friends at a next "spf" of 3
// give 12 of those 50.
void WallInfo::setBars(const rapidjson::Value& current, const rapidjson::Value& next,
                       const rapidjson::Value& best) {
    const double bestHealth = json::getDouble(best, "health", 0);
    setBarScale(healthInfo, bar(json::getDouble(next, "health", 0), bestHealth, "health"));
    setBarScale(healthUpgrade, bar(json::getDouble(current, "health", 0), bestHealth, "health"));
    const double most = json::getDouble(best, "maxs", 0);
    const double friends = std::min(static_cast<double>(Quorix::inAppFbFriends.size()), most);
    const double full = most * json::getDouble(best, "spf", 0);
    setBarScale(shieldInfo, bar(friends * json::getDouble(next, "spf", 0), full, "shield"));
    setBarScale(shieldUpgrade, bar(friends * json::getDouble(current, "spf", 0), full, "shield"));
}

void WallInfo::changeLayoutSingleButton() {
    changeLayout(false, single_, dualRow_, directBuyButton);
}

void WallInfo::changeLayoutDualButton() {
    changeLayout(true, single_, dualRow_, directBuyButton);
}

// --- buttons ------------------------------------------------------------------------------------

void WallInfo::upgradeClicked(engine::Ref* /*sender*/) {
    // The price is asked for again at the click and not taken from shownCost_. kNoUpgrade is a
    // marker, so it is ruled out before the price is compared with the coins.
    const uint32_t price = Inventory::getUpgradeCost(Inventory::WALL);
    engine::log("+WallInfo::upgradeClicked()");
    if (price == Inventory::kNoUpgrade) {
        engine::log("WallInfo: the wall has no further level");
    } else if (Inventory::getItemCount(Inventory::COINS) < price) {
        closeForCoinShop();
    } else {
        SoundEffects::playSound("button");
        // Both rows go off before the charge, so that a second tap during the coin flight cannot
        // buy another level; the refill after the animation turns them on again.
        single_.setEnabled(false);
        dualRow_.setEnabled(false);
        countCoinsSpent(price);
        Analytics::sharedAnalytics()->addValue(WALL_UPGRADE, 1);
        // The charge changes the cost, which update would answer with a refill on the next frame,
        // in the middle of the animation.
        unscheduleUpdate();
        chargeAndUpgrade(price);
        reportUpgrade(price);
        // A filled sku_ goes with the dual layout, so the coins start from the coin of the row on
        // screen. They fly to the picture's parent; a missing node gives the origin.
        engine::Node* from = !sku_.empty() ? coinnew : coin;
        engine::Node* frame = wallImage != nullptr ? wallImage->getParent() : nullptr;
        flyCoins(from != nullptr ? from->getPosition() : engine::Vec2(),
                 frame != nullptr ? frame->getPosition() : engine::Vec2());
    }
    engine::log("-WallInfo::upgradeClicked()");
}

void WallInfo::actionClicked(engine::Ref* /*sender*/) {
    if (!UiUtils::checkAndDisplayToastMsgForNetConnection()) {
        return;
    }
    if (!Quorix::isLoggedInFB()) {
        // The login and both friend lists are only requested here. This click ends without an
        // invitation; the player has to press again once logged in.
        Quorix::doFacebookLogin();
        Quorix::getAllFbFriends();
        Quorix::getInAppFbFriends();
        return;
    }
    PopupContainer* popupHost = host();
    if (popupHost == nullptr) {
        engine::log("WallInfo::actionClicked: the card is in no popup host");
        return;
    }
    // The callback is a HomeScreen method, so it may be set only when the host's target really is
    // a HomeScreen. It is set before the host is told to hide, so that it is in place when the
    // closing ends.
    if (dynamic_cast<HomeScreen*>(popupHost->closeCallbackTarget) != nullptr) {
        popupHost->closeCallback =
            static_cast<engine::SEL_CallFunc>(&HomeScreen::sendInviteCallBackClosed);
    } else {
        engine::log("WallInfo::actionClicked: not opened by the hub; no invite picker");
    }
    popupHost->hide(nullptr);
}

void WallInfo::hide(engine::Ref* /*sender*/) {
    SoundEffects::playSound("button");
    hideHost("WallInfo::hide");
    unscheduleUpdate();
}

void WallInfo::buyDirectClicked(engine::Ref* /*sender*/) {
    buy(sku_, "the next level");
}

// --- refreshes ----------------------------------------------------------------------------------

void WallInfo::showParticles() {
    addParticles(wallImage);
}

void WallInfo::upgradeAnimationFinished() {
    setWallData();
}

void WallInfo::listenBackToForeground(engine::Ref* /*object*/) {
    setWallData();
}

void WallInfo::update(float /*dt*/) {
    // A changed cost stands for a changed level, however it came about. The watch is stopped first
    // because setWallData schedules it again.
    if (costOf(Inventory::WALL) != shownCost_) {
        unscheduleUpdate();
        setWallData();
    }
}
