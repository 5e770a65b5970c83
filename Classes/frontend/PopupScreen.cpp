/*
 * Builds a screen's popups in shared steps: loadPopup reads a host, keeps it in currentPopup,
 * disables the screen's buttons and sets the default close callback; an opener then fills and
 * places the host and hands it to present. The order of making host and content decides the
 * clean-up. Content made before the host needs none when it fails, because the buttons are still
 * enabled, while content made after it has to enable them again. The prompts, the quit dialog and
 * the promotion box take the second way, the pickers and GplusClicked the first.
 */
#include "frontend/PopupScreen.h"

#include <cstdlib>

#include "base/Log.h"
#include "base/UserDefault.h"
#include "bridge/LeanPlumVariable.h"
#include "bridge/Quorix.h"
#include "ccb/AnimationManager.h"
#include "data/Analytics.h"
#include "data/GameConfig.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/Touch.h"
#include "engine/TouchDispatcher.h"
#include "frontend/DavuZeziBuy.h"
#include "frontend/HelloWorld.h"
#include "frontend/Links.h"
#include "frontend/PopupContainer.h"
#include "social/FriendsMFS.h"
#include "social/GooglePopUp.h"
#include "social/PromoMessageBox.h"
#include "ui/TextImageButton.h"
#include "ui/UiUtils.h"

// Both members are retained, so assigning null gives up the screen's references to the last host
// and its manager.
PopupScreen::~PopupScreen() {
    engine::assignRetained(currentPopup, static_cast<PopupContainer*>(nullptr));
    engine::assignRetained(popupAnimationManager,
                           static_cast<engine::ccb::AnimationManager*>(nullptr));
}

// When no host can be read the screen is unchanged: the buttons stay enabled and currentPopup
// still names the earlier host.
PopupContainer* PopupScreen::loadPopup() {
    PopupContainer* host = PopupContainer::load(popupAnimationManager);
    if (host == nullptr) {
        return nullptr;
    }
    // This reference outlasts the host's removal from the screen, so currentPopup stays a valid
    // pointer until the next loadPopup or the destructor replaces it.
    engine::assignRetained(currentPopup, host);
    onPopupLoading();
    PopupPreLaunch(host);
    return host;
}

void PopupScreen::PopupPreLaunch(PopupContainer* host) {
    enableMenus(false);
    // Set while the host is being loaded, so an opener that wants another follow-up can replace it
    // afterwards, as showPromoBoxOnce does for two of its actions.
    host->setCloseCallback(this, &PopupScreen::PopupCloseCallback);
}

void PopupScreen::addCentred(PopupContainer* host, engine::Node* popup, int zOrder) {
    engine::Size window = engine::Director::getInstance()->getWinSize();
    host->setPosition(window.width * 0.5f, window.height * 0.5f);
    // With the anchor counted, position (0, 0) puts the popup's anchor point, not its lower left
    // corner, on the content node's origin.
    popup->ignoreAnchorPointForPosition(false);
    popup->setPosition(0, 0);
    host->addPopup(popup, zOrder);
}

void PopupScreen::addOffset(PopupContainer* host, engine::Node* popup) {
    engine::Size window = engine::Director::getInstance()->getWinSize();
    host->setPosition(window.width * 0.5f, window.height * 0.5f);
    // Undoes the host's shift. In an 800 x 480 window the host stands at (400, 240), so the popup
    // goes to (-400, -240) and its origin falls on the window's origin.
    popup->setPosition(-host->getPositionX(), -host->getPositionY());
    host->addPopup(popup);
}

void PopupScreen::present(PopupContainer* host) {
    addChild(host, host->getZOrder());
    // show() marks a popup active, so from here on the openers that test isActive turn requests
    // away.
    host->show();
}

void PopupScreen::GplusClicked(engine::Ref* /*sender*/) {
    engine::log("+HomeScreen::GplusClicked()");
    if (PopupContainer::isActive) {
        engine::log("-HomeScreen::GplusClicked()");
        return;
    }
    if (!UiUtils::checkAndDisplayToastMsgForNetConnection()) {
        engine::log("-HomeScreen::GplusClicked()");
        return;
    }
    if (!Quorix::isLoggedInGoogle()) {
        engine::log("Calling the JavaSide");
        Quorix::doGooglePlusLogin();
        engine::log("-HomeScreen::GplusClicked()");
        return;
    }
    // The popup is made before the host: if it is missing, loadPopup is not called and the buttons
    // stay enabled.
    engine::Node* popup = GooglePopUp::getNode();
    PopupContainer* host = popup != nullptr ? loadPopup() : nullptr;
    if (host != nullptr) {
        // The host must be placed first, since the popup's offset on the next line is read from
        // the host's position.
        UiUtils::placeAtScreenCenter(host);
        popup->setPosition(-host->getPositionX(), -host->getPositionY());
        host->addPopup(popup);
        present(host);
    }
    engine::log("-HomeScreen::GplusClicked()");
}

bool PopupScreen::openPicker(FriendsMFS* (*makePicker)()) {
    if (PopupContainer::isActive) {
        return false;
    }
    FriendsMFS* popup = makePicker();
    // A factory that returns null stops here, before loadPopup can disable the buttons, so
    // returning false needs no clean-up.
    PopupContainer* host = popup != nullptr ? loadPopup() : nullptr;
    if (host == nullptr) {
        return false;
    }
    addCentred(host, popup);
    present(host);
    return true;
}

bool PopupScreen::sendGiftsCallBack() {
    return openPicker(&FriendsMFS::createGiftPopUp);
}

bool PopupScreen::sendInviteCallBack() {
    return openPicker(&FriendsMFS::createInvitePopUp);
}

bool PopupScreen::showAskFriendsPopUp() {
    return openPicker(&FriendsMFS::createAskPopUp);
}

void PopupScreen::showSocialPerDay() {
    long draw = lrand48();
    engine::UserDefault& settings = engine::UserDefault::getInstance();
    int today = LeanPlumVariable::getDayOfYear();
    // The default of -1 matches no day of the year, so a player without a stored day passes this
    // test.
    if (today == settings.getIntegerForKey("dayValueHomeScreenRandSocial", -1) ||
        !Quorix::isLoggedInFB() || PopupContainer::isActive || !Quorix::isNetworkConnected()) {
        return;
    }
    bool shown = false;
    // An even draw with nobody to invite falls through to the gift picker. An odd draw goes
    // straight to the gift test, and with inAppFbFriends empty it shows nothing.
    if (!Quorix::inviteFbFriends.empty() && draw % 2 == 0) {
        shown = sendInviteCallBack();
    } else if (!Quorix::inAppFbFriends.empty()) {
        shown = sendGiftsCallBack();
    }
    // The day is stored only after a picker was really shown; a call that showed none leaves the
    // day open for a later try.
    if (shown) {
        settings.setIntegerForKey("dayValueHomeScreenRandSocial", today);
        settings.flush();
    }
}

void PopupScreen::rateUsClicked(engine::Ref* /*sender*/) {
    engine::UserDefault& settings = engine::UserDefault::getInstance();
    settings.setBoolForKey("isRated", true);
    settings.flush();
    Quorix::openURL(Links::kStorePage);
    // The prompt's own host was the last one loaded, so currentPopup is the host to close. The
    // rating is flushed before the store page opens, so it is stored even if the player does not
    // come back.
    if (currentPopup != nullptr) {
        currentPopup->hide(nullptr);
    }
}

void PopupScreen::quitClicked(engine::Ref* /*sender*/) {
    HelloWorld::quitGame();
}

DavuZeziBuy* PopupScreen::openConfirmation(const char* heading, const char* message,
                                           const char* leftText, engine::Ref* leftTarget,
                                           engine::SEL_MenuHandler left, const char* rightText,
                                           engine::Ref* rightTarget, engine::SEL_MenuHandler right,
                                           bool keepManager) {
    PopupContainer* host = loadPopup();
    DavuZeziBuy* dialog =
        host != nullptr ? DavuZeziBuy::getDavuZeziBuy(DavuZeziBuy::kConfirmationFile) : nullptr;
    // Reached when either the host or the dialog is missing. A loaded host has already disabled
    // the buttons, and as it is not added to the screen, no close callback will follow to react to
    // that.
    if (dialog == nullptr) {
        engine::log("PopupScreen: no confirmation dialog");
        enableMenus(true);
        return nullptr;
    }
    dialog->setScale(GameConfig::ScaleFactorForUIMin);
    // Buttons aimed at the host hide it; the others call the screen.
    engine::Ref* leftAt = leftTarget != nullptr ? leftTarget : host;
    engine::Ref* rightAt = rightTarget != nullptr ? rightTarget : host;
    // Stands in for a null handler, so a null target and a null handler belong together: the pair
    // closes the dialog. showQuitDialog passes it for the right button, while its left button
    // calls quitClicked on the screen.
    engine::SEL_MenuHandler hide = menu_selector(PopupContainer::hide);
    if (dialog->LeftButton != nullptr) {
        dialog->LeftButton->setTarget(leftAt, left != nullptr ? left : hide);
        if (*leftText != '\0') {
            dialog->LeftButton->setText(leftText);
        }
    }
    if (dialog->RightButton != nullptr) {
        dialog->RightButton->setTarget(rightAt, right != nullptr ? right : hide);
        if (*rightText != '\0') {
            dialog->RightButton->setText(rightText);
        }
    }
    if (dialog->closeButton != nullptr) {
        dialog->closeButton->setTarget(host, hide);
    }
    if (dialog->Timer != nullptr && *message != '\0') {
        dialog->Timer->setString(message);
    }
    if (dialog->Heading != nullptr && *heading != '\0') {
        dialog->Heading->setString(heading);
    }
    if (!keepManager) {
        dialog->setUserObject(nullptr);
    }
    addCentred(host, dialog, 260);
    present(host);
    return dialog;
}

void PopupScreen::showRateUsPrompt(int every, const char* heading, const char* message,
                                   const char* later, const char* yes, bool keepManager) {
    Analytics* analytics = Analytics::sharedAnalytics();
    uint32_t won = analytics->getAccumValue(STAGES_COMPLETED);
    // With every = 5 the prompt comes at 5, 10 and 15 wins, not at 4 or 7. The "less than" test is
    // needed for 0 wins, since 0 % 5 is 0 too. The caller must pass a positive number, because it
    // is used as a divisor.
    if (engine::UserDefault::getInstance().getBoolForKey("isRated", false) ||
        analytics->getValue(STAGES_FAILED) != 0 || won < static_cast<uint32_t>(every) ||
        won % static_cast<uint32_t>(every) != 0 || PopupContainer::isActive) {
        return;
    }
    openConfirmation(heading, message, later, nullptr, nullptr, yes, this,
                     menu_selector(PopupScreen::rateUsClicked), keepManager);
}

void PopupScreen::showQuitDialog(const char* message) {
    openConfirmation("", message, "", this, menu_selector(PopupScreen::quitClicked), "", nullptr,
                     nullptr);
}

void PopupScreen::showPromoBoxOnce(bool* shownFlag) {
    if (LeanPlumVariable::promoLocation.find("main") == std::string::npos || *shownFlag ||
        PopupContainer::isActive || !LeanPlumVariable::isPromoReady) {
        return;
    }
    *shownFlag = true;
    // The flag is set by now, so a host or box that cannot be read is not tried again with the
    // same flag.
    PopupContainer* host = loadPopup();
    PromoMessageBox* box = host != nullptr ? PromoMessageBox::loadFromCCBI() : nullptr;
    if (box == nullptr) {
        enableMenus(true);
        return;
    }
    box->setText(LeanPlumVariable::promoTitle.c_str(), LeanPlumVariable::promoInfo.c_str(),
                 LeanPlumVariable::ctaText.c_str());
    const std::string& action = LeanPlumVariable::ctaAction;
    CTA cta;
    // "link" may stand anywhere in the action and is tested first, whereas the other names must
    // match exactly. Without a match the default close callback from loadPopup stays in force.
    if (action.find("link") != std::string::npos) {
        // The box keeps its own copy: a reload of the remote variables may replace the text.
        cta.target = box;
        cta.handler = static_cast<CTA::Handler>(&PromoMessageBox::openLink);
        cta.hasArgument = true;
        cta.argument = action;
    } else if (action == "facebook") {
        // The button calls nothing itself; the host's close starts the Facebook flow.
        cta.target = this;
        host->setCloseCallback(this, &PopupScreen::showFB);
    } else if (action == "googleplus") {
        cta.target = this;
        host->setCloseCallback(this, &PopupScreen::showGP);
    }
    // "donothing", and names that match no action, close back to the screen.
    box->setCTA(cta);
    box->setPosition(box->getContentSize().width * 0.5f, box->getContentSize().height * 0.5f);
    box->setScale(GameConfig::ScaleFactorForUIMin);
    box->container = host;
    host->addPopup(box);
    UiUtils::placeAtScreenCenter(host);
    present(host);
}

bool PopupScreen::passBackToSpeechBubble() {
    // The cast of a null pointer gives null, so a missing child and a child that takes no touches
    // both end in false.
    auto* bubble = dynamic_cast<engine::TouchDelegate*>(getChildByTag(kSpeechBubbleTag));
    if (bubble == nullptr) {
        return false;
    }
    // A real touch, outside the window, never a missing one.
    auto* touch = new engine::Touch(-1, engine::Vec2(-10000.0f, -10000.0f));
    // The autorelease pool frees the touch later, so it is valid throughout the call below.
    touch->autorelease();
    bubble->ccTouchBegan(touch);
    return true;
}
