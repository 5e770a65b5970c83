/*
 * Runs the settings panel from opening to closing. The hub calls adoptAnimationManager() after the
 * read, then appear(); a click on a switch flips the stored state and redraws the button from it,
 * and dissapper() plays "hide", whose end leads through animFinished() to finishHiding(). The flag
 * busy marks a running panel sequence and makes dissapper() ignore further calls until it ends.
 * The restart dialog is a second, inner cycle: while confirmationDialog is set the panel's own
 * menus are off, and confirmationHidden() ends that cycle whether the player cancels or has no
 * life left.
 */
#include "frontend/SettingScreen.h"

#include "base/Log.h"
#include "base/UserDefault.h"
#include "bridge/LeanPlumVariable.h"
#include "bridge/Quorix.h"
#include "ccb/AnimationManager.h"
#include "ccb/CustomClassLoader.h"
#include "ccb/NodeLoader.h"
#include "data/GameConfig.h"
#include "data/StagesSystem.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/Menu.h"
#include "frontend/DavuZeziBuy.h"
#include "frontend/HomeScreen.h"
#include "frontend/Links.h"
#include "frontend/PopupContainer.h"
#include "frontend/StageEntry.h"
#include "ui/AnimatedButtons.h"
#include "ui/SceneBinding.h"
#include "ui/SoundEffects.h"
#include "ui/SoundHandler.h"
#include "ui/TextImageButton.h"
#include "ui/TouchSwallower.h"
#include "ui/UiUtils.h"

namespace {

using SettingScreenLoader = engine::ccb::CustomClassLoader<SettingScreen, engine::ccb::NodeLoader>;

engine::UserDefault& settings() {
    return engine::UserDefault::getInstance();
}

// The panel's own buttons, which must not take the touches meant for its dialog.
void enableMenusIn(engine::Node* node, bool enable) {
    // Goes down through plain nodes, so menus nested at any depth are switched. A DavuZeziBuy is
    // passed over with everything below it: its buttons must keep working while the panel's are
    // off.
    for (engine::Node* child : node->getChildren()) {
        if (auto* menu = dynamic_cast<engine::Menu*>(child)) {
            menu->setEnabled(enable);
        } else if (dynamic_cast<DavuZeziBuy*>(child) == nullptr) {
            enableMenusIn(child, enable);
        }
    }
}

// Shrinks to 0.4 and ends at 0.5, in 0.2 seconds. Both are absolute scales, so the text is left at
// 0.5 whatever it had before.
void pulse(engine::Node* text) {
    if (text != nullptr) {
        text->runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, 0.4f),
                                                 engine::ScaleTo::create(0.1f, 0.5f)));
    }
}

}  // namespace

SettingScreen* SettingScreen::create() {
    auto* panel = new SettingScreen();
    if (!panel->init()) {
        delete panel;
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

engine::ccb::NodeLoader* SettingScreen::loader() {
    return SettingScreenLoader::loader();
}

bool SettingScreen::init() {
    return Node::init();
}

SettingScreen::~SettingScreen() {
    // A manager can outlive the panel if something else still retains it, so its callback into
    // this object and its root pointer are cleared before the panel's reference is given up.
    if (panelAnimationManager != nullptr) {
        panelAnimationManager->clearAnimationCompletedCallback();
        panelAnimationManager->setRootNode(nullptr);
    }
    if (dialogAnimationManager != nullptr) {
        dialogAnimationManager->clearAnimationCompletedCallback();
    }
    SceneBinding::releaseMember(panelAnimationManager);
    SceneBinding::releaseMember(dialogAnimationManager);
    SceneBinding::releaseMember(confirmationDialog);
    SceneBinding::releaseMember(music);
    SceneBinding::releaseMember(sound);
    SceneBinding::releaseMember(notification);
    SceneBinding::releaseMember(tosText);
    SceneBinding::releaseMember(privacyText);
}

bool SettingScreen::onAssignMember(engine::Ref* target, const std::string& memberName,
                                   engine::Node* node) {
    if (target != this) {
        return false;
    }
    ZOZI_BIND_MEMBER_AT("music", music, 29);
    ZOZI_BIND_MEMBER_AT("sound", sound, 30);
    ZOZI_BIND_MEMBER_AT("notification", notification, 31);
    ZOZI_BIND_MEMBER_AT("privacyText", privacyText, 32);
    ZOZI_BIND_MEMBER_AT("tosText", tosText, 33);
    return false;
}

engine::SEL_MenuHandler SettingScreen::onResolveMenuSelector(engine::Ref* target,
                                                             const std::string& name) {
    if (target != this) {
        return nullptr;
    }
    ZOZI_BIND_SELECTOR("restartClicked", SettingScreen::restartClicked);
    ZOZI_BIND_SELECTOR("musicClicked", SettingScreen::musicClicked);
    ZOZI_BIND_SELECTOR("soundClicked", SettingScreen::soundClicked);
    // The notification switch carries this name.
    ZOZI_BIND_SELECTOR("homeClicked", SettingScreen::notificationsClicked);
    ZOZI_BIND_SELECTOR("linkClicked", SettingScreen::linkClicked);
    ZOZI_BIND_SELECTOR("closeClicked", SettingScreen::closeClicked);
    return nullptr;
}

void SettingScreen::adoptAnimationManager() {
    // Without a manager the panel still works: the switches are set below, and appear() and
    // dissapper() do without their animations.
    if (engine::ccb::AnimationManager* manager =
            SceneBinding::takeManager(this, panelAnimationManager)) {
        manager->setAnimationCompletedCallback(this, &SettingScreen::animFinished);
    }
    setStateForMusic();
    setStateForSound();
    setStateForNotifications();
}

HomeScreen* SettingScreen::hub() const {
    // The search starts at the parent and climbs, so the panel may be nested at any depth in the
    // hub's file. Callers must expect null, as when the panel is not attached to a hub.
    for (engine::Node* up = getParent(); up != nullptr; up = up->getParent()) {
        if (auto* home = dynamic_cast<HomeScreen*>(up)) {
            return home;
        }
    }
    return nullptr;
}

// --- switches and links -------------------------------------------------------------------------

void SettingScreen::showSwitch(AnimatedButtons* button, const char* frame) {
    if (button == nullptr) {
        return;
    }
    // The frame is brought in from the sheet before the button is told to show it, and
    // replacementFrame is set first because replaceSpriteFrame() takes no name of its own.
    UiUtils::addFrameFromPlist(frame, kSheet);
    button->replacementFrame = frame;
    button->replaceSpriteFrame();
}

void SettingScreen::setStateForMusic() {
    showSwitch(music, settings().getBoolForKey("isVolumeOn", true) ? "Btn_Music_On.png"
                                                                   : "Btn_Music_Off.png");
}

void SettingScreen::setStateForSound() {
    showSwitch(sound, settings().getBoolForKey("isSoundOn", true) ? "Btn_Sound_On.png"
                                                                  : "Btn_Sound_Off.png");
}

void SettingScreen::setStateForNotifications() {
    showSwitch(notification,
               Quorix::getNotifications() ? "Btn_Notification_On.png" : "Btn_Notification_Off.png");
}

void SettingScreen::musicClicked(engine::Ref* /*sender*/) {
    // The default must match the one in setStateForMusic(). With nothing saved yet, both read
    // true: the switch shows on, and the first click stores false and mutes.
    bool on = !settings().getBoolForKey("isVolumeOn", true);
    settings().setBoolForKey("isVolumeOn", on);
    SoundHandler::MuteBgMusic(!on);
    if (music != nullptr) {
        showSwitch(music, on ? "Btn_Music_On.png" : "Btn_Music_Off.png");
        Quorix::showToastWithMsg(on ? "Music On" : "Music Off");
    }
    if (on) {
        SoundEffects::playSound("button");
    }
}

void SettingScreen::soundClicked(engine::Ref* /*sender*/) {
    bool on = !settings().getBoolForKey("isSoundOn", true);
    settings().setBoolForKey("isSoundOn", on);
    SoundHandler::MuteEffects(!on);
    if (sound != nullptr) {
        showSwitch(sound, on ? "Btn_Sound_On.png" : "Btn_Sound_Off.png");
        Quorix::showToastWithMsg(on ? "Sound On" : "Sound Off");
    }
    // Comes after MuteEffects(false), so the click is heard when effects are turned on; turning
    // them off stays silent.
    if (on) {
        SoundEffects::playSound("button");
    }
}

void SettingScreen::notificationsClicked(engine::Ref* /*sender*/) {
    SoundEffects::playSound("button");
    // This state is kept by Quorix, not under a key in the user defaults as the other two are.
    bool on = !Quorix::getNotifications();
    Quorix::setNotifications(on);
    showSwitch(notification, on ? "Btn_Notification_On.png" : "Btn_Notification_Off.png");
    Quorix::showToastWithMsg(on ? "Notifications On" : "Notifications Off");
}

void SettingScreen::linkClicked(engine::Ref* sender) {
    if (!UiUtils::checkAndDisplayToastMsgForNetConnection()) {
        return;
    }
    auto* button = dynamic_cast<engine::Node*>(sender);
    // Any other sender, null included, opens the privacy policy.
    if (button != nullptr && button->getTag() == kTermsTag) {
        Quorix::openURL(Links::kTermsOfService);
        pulse(tosText);
    } else {
        Quorix::openURL(Links::kPrivacyPolicy);
        pulse(privacyText);
    }
}

// --- the restart dialog -------------------------------------------------------------------------

void SettingScreen::restartClicked(engine::Ref* /*sender*/) {
    // The dialog pointer doubles as the "open" flag, so a second tap cannot stack another dialog.
    // It is cleared in confirmationHidden().
    if (confirmationDialog != nullptr) {
        return;
    }
    SoundEffects::playSound("button");
    DavuZeziBuy* dialog = DavuZeziBuy::getDavuZeziBuy(DavuZeziBuy::kConfirmationFile);
    if (dialog == nullptr) {
        return;
    }
    // The panel's own reference keeps the pointer valid after the dialog is taken out of the child
    // list, until confirmationHidden() releases it.
    engine::assignRetained(confirmationDialog, dialog);
    leaving = false;
    // Takes the interface factor back out of the dialog's scale: 1.5 with a factor of 1.5 becomes
    // 1. A factor of 0 is skipped, since it cannot be divided by.
    if (GameConfig::ScaleFactorForUI > 0) {
        dialog->setScale(dialog->getScale() / GameConfig::ScaleFactorForUI);
    }
    if (dialog->LeftButton != nullptr) {
        dialog->LeftButton->setTarget(this, menu_selector(SettingScreen::goToGameScreen));
    }
    for (TextImageButton* button : {dialog->RightButton, dialog->closeButton}) {
        if (button != nullptr) {
            button->setTarget(this, menu_selector(SettingScreen::resumeGameClicked));
        }
    }
    if (engine::ccb::AnimationManager* manager =
            SceneBinding::takeManager(dialog, dialogAnimationManager)) {
        manager->runAnimationsForSequenceNamed("show");
    }
    // The middle of the window, wherever the hub has placed and scaled the panel.
    engine::Size window = engine::Director::getInstance()->getWinSize();
    dialog->setPosition(
        convertToNodeSpace(engine::Vec2(window.width * 0.5f, window.height * 0.5f)));
    // Done once nothing can fail any more; an earlier return would otherwise leave the panel with
    // its buttons off and no dialog to turn them on again.
    enableMenusIn(this, false);
    addChild(dialog, 10);
}

void SettingScreen::resumeGameClicked(engine::Ref* /*sender*/) {
    if (confirmationDialog == nullptr) {
        return;
    }
    if (dialogAnimationManager == nullptr) {
        confirmationHidden();
        return;
    }
    // The callback is set just before "hide" runs, so the end of "show" does not remove the
    // dialog.
    dialogAnimationManager->setAnimationCompletedCallback(this, &SettingScreen::confirmationHidden);
    dialogAnimationManager->runAnimationsForSequenceNamed("hide");
}

// Can be called with or without a dialog. The callback is cleared before the manager is released,
// and the dialog leaves the tree before the panel's reference goes; the panel's menus come back
// last.
void SettingScreen::confirmationHidden() {
    if (dialogAnimationManager != nullptr) {
        dialogAnimationManager->clearAnimationCompletedCallback();
    }
    SceneBinding::releaseMember(dialogAnimationManager);
    if (confirmationDialog != nullptr) {
        confirmationDialog->removeFromParentAndCleanup(true);
    }
    SceneBinding::releaseMember(confirmationDialog);
    enableMenusIn(this, true);
}

void SettingScreen::goToGameScreen(engine::Ref* /*sender*/) {
    if (leaving) {
        return;  // one tap, one life
    }
    if (LeanPlumVariable::getLifes() < 1) {
        // As a map's stage does with no life left: the lives dialog instead.
        confirmationHidden();
        // Both calls skip the "hide" animations, so the dialog and the panel are already gone when
        // the hub opens its own dialog.
        finishHiding();
        if (HomeScreen* home = hub()) {
            home->openChaiBuy(nullptr);
        }
        return;
    }
    leaving = true;
    if (confirmationDialog != nullptr && confirmationDialog->LeftButton != nullptr) {
        confirmationDialog->LeftButton->setEnabled(false);
    }
    // The stage is read before the setting is overwritten and is the one entered: with 27 saved in
    // an area that starts at 21, the setting becomes 21 and stage 27 starts. With no area found,
    // the setting stays as it was.
    int stage = settings().getIntegerForKey("currentStage", 0);
    if (Areas* area = StagesSystem::getAreaForStage(static_cast<int16_t>(stage))) {
        settings().setIntegerForKey("currentStage", area->start);
    }
    LeanPlumVariable::consumeLife();
    StageEntry::enterStage(stage, false, StageEntry::Transition::TILED_FADE);
}

// --- showing and hiding -------------------------------------------------------------------------

void SettingScreen::takeTouches(bool take) {
    if (!take) {
        if (swallower != nullptr) {
            swallower->removeFromParentAndCleanup(true);
            swallower = nullptr;
        }
        return;
    }
    // Calling this twice adds no second swallower, and without a box none is made, since there
    // would be no hole for the panel's own buttons.
    engine::Node* box = getChildByTag(kPanelBoxTag);
    if (swallower != nullptr || box == nullptr) {
        return;
    }
    swallower = TouchSwallower::create();
    engine::Node* hole = engine::Node::create();
    // The box is a direct child, so its bounding box is already in the panel's coordinates. A 400
    // by 300 box anchored at its middle and placed at (300, 200) gives a hole with its origin at
    // (100, 50).
    engine::Rect area = box->boundingBox();
    hole->setPosition(area.origin);
    hole->setContentSize(area.size);
    swallower->addChild(hole);
    addChild(swallower, -100);
}

void SettingScreen::appear() {
    setStateForMusic();
    setStateForSound();
    setStateForNotifications();
    setVisible(true);
    takeTouches(true);
    busy = true;
    // If "appear" cannot run, no completion will come to clear busy, and the panel could never be
    // closed; so it is cleared here.
    if (panelAnimationManager == nullptr ||
        !panelAnimationManager->runAnimationsForSequenceNamed("appear")) {
        busy = false;
    }
}

void SettingScreen::dissapper() {
    if (busy) {
        return;
    }
    SoundEffects::playSound("close");
    // With the dialog open, closing goes one level at a time: this call hides the dialog, and the
    // panel stays until the next one.
    if (confirmationDialog != nullptr) {
        resumeGameClicked(nullptr);
        busy = false;
        return;
    }
    busy = true;
    if (panelAnimationManager == nullptr ||
        !panelAnimationManager->runAnimationsForSequenceNamed("hide")) {
        finishHiding();
    }
}

// One callback serves both sequences, so the name of the ended one decides. After "appear" just
// busy is cleared, which allows closing. The manager is not null here, as it is the one that makes
// the call.
void SettingScreen::animFinished() {
    busy = false;
    const std::string& ended = panelAnimationManager->getLastCompletedSequenceName();
    engine::log("%s", ended.c_str());
    if (ended == "hide") {
        finishHiding();
    }
}

void SettingScreen::finishHiding() {
    busy = false;
    setVisible(false);
    takeTouches(false);
    HomeScreen* home = hub();
    // While a popup is active the hub's menus are left as they are, so that hiding the panel does
    // not wake the buttons behind the popup.
    if (home != nullptr && !PopupContainer::isActive) {
        home->enableMenus(true);
    }
}
