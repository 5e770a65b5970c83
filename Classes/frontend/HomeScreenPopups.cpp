// The home hub's popups, prompts and back key (the scene, buttons and lives timer are in
// HomeScreen.cpp).
#include "base/Log.h"
#include "base/UserDefault.h"
#include "bridge/LeanPlumVariable.h"
#include "bridge/Quorix.h"
#include "dailybonus/DailyBonusPopUp.h"
#include "dailybonus/DailyBonusSystem.h"
#include "engine/LabelTTF.h"
#include "engine/MenuItemImage.h"
#include "frontend/BuffScreen.h"
#include "frontend/HomeScreen.h"
#include "frontend/MenuAnimator.h"
#include "frontend/PopupContainer.h"
#include "frontend/SettingScreen.h"
#include "frontend/StageEntry.h"
#include "quests/QuestBox.h"
#include "social/FacebookPopUp.h"
#include "social/GiftsReceivedPopUp.h"
#include "social/ShareScreen.h"
#include "ui/SoundEffects.h"
#include "ui/UiUtils.h"

namespace {

// The popup takes every close of its host (the host's close and the back key) through its own
// handler, and brings its own close: the host's stays hidden.
template <class T>
void adoptPopupClose(PopupContainer* host, T* popup, void (T::*handler)()) {
    host->setHideDelegate(popup, handler);
    if (host->closeButton != nullptr) {
        host->closeButton->setVisible(false);
    }
}

}  // namespace

// The counterpart of the enableMenus(false) that openers such as buffsClicked call before present:
// without it the hub's buttons would stay off after a popup. The icon and the inventory are
// refreshed first, so the menus come back with current values.
void HomeScreen::PopupCloseCallback() {
    handleGPIcon();
    updateInventory();
    enableMenus(true);
}

// The shared path of the shop tabs. The tab argument is the PopupContainer method that fills the
// host, and it runs before the host joins the scene. While another popup is open the call does
// nothing, so two hosts are never stacked from here.
void HomeScreen::openTab(void (PopupContainer::*tab)(), bool inventoryTab) {
    if (PopupContainer::isActive) {
        return;
    }
    PopupContainer* host = loadPopup();
    // With no host there is no popup whose close could turn the menus on again, so it is done
    // here.
    if (host == nullptr) {
        enableMenus(true);
        return;
    }
    // The close callback decides which menus wake up afterwards. Only callers that pass true get
    // enableInventoryMenus; for the others openTab leaves the host's callback alone.
    if (inventoryTab) {
        host->setCloseCallback(this, &HomeScreen::enableInventoryMenus);
    }
    (host->*tab)();
    addChild(host, host->getZOrder());
}

void HomeScreen::openChaiBuy(engine::Ref* /*sender*/) {
    SoundEffects::playSound("button");
    openTab(&PopupContainer::showDavuZezi, false);
}

void HomeScreen::openMarketTab(engine::Ref* /*sender*/) {
    SoundEffects::playSound("button");
    openTab(&PopupContainer::showMarket, false);
}

void HomeScreen::showWeaponsTab(engine::Ref* /*sender*/) {
    SoundEffects::playSound("button");
    openTab(&PopupContainer::showWeapons, true);
}

void HomeScreen::showWallTab(engine::Ref* /*sender*/) {
    SoundEffects::playSound("button");
    openTab(&PopupContainer::showWalls, true);
}

// Unlike the weapons and walls handlers, this one plays no button sound.
void HomeScreen::showPowerUpTab(engine::Ref* /*sender*/) {
    openTab(&PopupContainer::showPowerUps, true);
}

// Shows the same market tab as openMarketTab, but passes true, so closing it goes through
// enableInventoryMenus.
void HomeScreen::onCloseCallBuyPage() {
    openTab(&PopupContainer::showMarket, true);
}

void HomeScreen::buffsClicked(engine::Ref* /*sender*/) {
    if (PopupContainer::isActive) {
        return;
    }
    BuffScreen* buffs = BuffScreen::getLayer();
    // The content is fetched before the host, so that no host is loaded when there is nothing to
    // put in it. The other openers keep this order too.
    PopupContainer* host = buffs != nullptr ? loadPopup() : nullptr;
    if (host == nullptr) {
        return;
    }
    // The cards get their data before the layer is placed in the host and shown.
    buffs->setDataForCards();
    addOffset(host, buffs);
    enableMenus(false);
    present(host);
}

void HomeScreen::facebookClicked(engine::Ref* /*sender*/) {
    // The order matters: the connection check can show a toast, so it is reached only when no
    // popup is open.
    if (PopupContainer::isActive || !UiUtils::checkAndDisplayToastMsgForNetConnection()) {
        return;
    }
    // This tap only starts the login. The popup needs a later tap, made once isLoggedInFB answers
    // true.
    if (!Quorix::isLoggedInFB()) {
        Quorix::doFacebookLogin();
        return;
    }
    FacebookPopUp* popup = FacebookPopUp::getNode();
    PopupContainer* host = popup != nullptr ? loadPopup() : nullptr;
    if (host == nullptr) {
        return;
    }
    popup->setType("FB");
    addOffset(host, popup);
    enableMenus(false);
    present(host);
}

void HomeScreen::showTokkoConnectDialog() {
    engine::log("+HomeScreen::showTokkoConnectDialog()");
    // An open popup gives a null popup here, and that gives a null host below, so one test covers
    // every failure and the closing log line is still reached.
    FacebookPopUp* popup = PopupContainer::isActive ? nullptr : FacebookPopUp::getNode();
    PopupContainer* host = popup != nullptr ? loadPopup() : nullptr;
    if (host != nullptr) {
        popup->setType(FacebookPopUp::kTokkoType);
        // Set after setType, so this title replaces any that setType may have given.
        if (popup->heading != nullptr) {
            popup->heading->setString("TOKKO CONNECT");
        }
        addOffset(host, popup);
        enableMenus(false);
        present(host);
    }
    engine::log("-HomeScreen::showTokkoConnectDialog()");
}

void HomeScreen::tokkoClicked(engine::Ref* /*sender*/) {
    SoundEffects::playSound("button");
    if (!TokkoConnected) {
        Quorix::doTokkoLogin();
    } else {
        showTokkoConnectDialog();
    }
}

void HomeScreen::friendsClicked(engine::Ref* /*sender*/) {
    SoundEffects::playSound("button");
    sendGiftsCallBack();
}

void HomeScreen::questModeClicked(engine::Ref* /*sender*/) {
    // Tested before the sound, so a tap while a popup is open is silent as well as without effect.
    if (PopupContainer::isActive) {
        return;
    }
    SoundEffects::playSound("button");
    QuestBox* quests = QuestBox::getQuestBox();
    PopupContainer* host = quests != nullptr ? loadPopup() : nullptr;
    if (host == nullptr) {
        enableMenus(true);
        return;
    }
    quests->updateQuestData();
    addCentred(host, quests);
    adoptPopupClose(host, quests, &QuestBox::KeyBackHandler);
    present(host);
}

void HomeScreen::endlessModeClicked(engine::Ref* /*sender*/) {
    if (PopupContainer::isActive) {
        return;
    }
    SoundEffects::playSound("button");
    StageEntry::enterStage(0, true, StageEntry::Transition::ANIMATED);
}

// Offers at most one popup. A ready bonus with an unfinished task and showTaskPopup set gives the
// task; a finished task with showRewardPopup and giftPending both set gives the reward. Otherwise,
// or with a popup already open, LifeUpdated takes over, which still refreshes the lives before its
// own popup test.
void HomeScreen::showDailBonusScreen() {
    DailyBonusSystem* daily = DailyBonusSystem::sharedDailyBonusSystem();
    bool ready = daily->isDailyBonusReady();
    // Without a task list there is no task to show (isTaskCompleted is false then too).
    bool task = ready && daily->getAllTasks() != nullptr && daily->showTaskPopup &&
                !daily->isTaskCompleted();
    bool reward = !task && daily->isTaskCompleted() && daily->showRewardPopup && daily->giftPending;
    if ((!task && !reward) || PopupContainer::isActive) {
        LifeUpdated();
        return;
    }
    DailyBonusPopUp* popup = DailyBonusPopUp::getNode();
    PopupContainer* host = popup != nullptr ? loadPopup() : nullptr;
    if (host == nullptr) {
        enableMenus(true);
        return;
    }
    addCentred(host, popup);
    present(host);
    if (task) {
        popup->createDailyTaskPopUp();
        // Cleared only after the popup was made: the early return on a failed load leaves the flag
        // set, so a later call can offer it again. The reward flag below follows the same rule.
        daily->showTaskPopup = false;
    } else {
        popup->createDailyRewardPopUp();
        daily->showRewardPopup = false;
    }
    adoptPopupClose(host, popup, &DailyBonusPopUp::KeyBackHandler);
}

// --- prompts ------------------------------------------------------------------------------------

void HomeScreen::LifeUpdated(engine::Ref* /*object*/) {
    Quorix::Log("LifeUpdated", "in life Updated");
    // Comes before the gift tests, so the lives are read again even when no gift popup opens. It
    // only marks the timer; the host is read at the timer's next update.
    livesTimer_.refresh();
    if (Quorix::m_fbGiftUser.empty() && Quorix::tokkoGiftName.empty()) {
        return;
    }
    // When both names are set, TOKKO wins and this call does not show the FB gift.
    const char* type = !Quorix::tokkoGiftName.empty() ? "TOKKO" : "FB";
    if (PopupContainer::isActive) {
        return;
    }
    GiftsReceivedPopUp* gifts = GiftsReceivedPopUp::getGiftsLayer();
    PopupContainer* host = gifts != nullptr ? loadPopup() : nullptr;
    if (host == nullptr) {
        return;
    }
    host->setAnchorPoint(engine::Vec2(0, 0));
    // In the middle of the window like every other popup, so that its backdrop covers it.
    addOffset(host, gifts);
    // The type must be in place before doinitalSetUp runs.
    gifts->setType(type);
    gifts->doinitalSetUp();
    present(host);
}

void HomeScreen::showRateUs() {
    showRateUsPrompt(10, "Rate Us", "Rate Us on Google Play?", "Later", "Yes", false);
}

void HomeScreen::onEnter() {
    PopupScreen::onEnter();
    // The daily bonus is on once stopped in any run (which isDailyBonusReady turns into its
    // flag), so that init runs the day logic before the chooser reads the day; then the chooser
    // offers today's popup, or else the received gifts (LifeUpdated). Its play time runs in
    // stages only (GameScene), not here.
    DailyBonusSystem* daily = DailyBonusSystem::sharedDailyBonusSystem();
    daily->isDailyBonusReady();
    daily->init();
    showDailBonusScreen();
    showRateUs();
    showSocialPerDay();
    // Last in line: openAbPopUp is called only if none of the steps above left a popup open.
    if (!PopupContainer::isActive) {
        Quorix::openAbPopUp();
    }
}

// Each press goes to the first open layer in this order, and the quit dialog comes only when none
// is open. With the setting panel visible over an open inventory menu, one press dismisses the
// panel and a later one toggles the menu.
void HomeScreen::keyBackClicked() {
    engine::log("+HomeScreen::keyBackClicked()");
    SettingScreen* panel = getSettingPanel();
    if (passBackToSpeechBubble()) {
        // the bubble has it
    } else if (PopupContainer::isActive) {
        // If a popup is active but currentPopup is null, the press is used up here and does not
        // fall through to the quit dialog.
        if (currentPopup != nullptr) {
            currentPopup->hide(nullptr);
        }
    } else if (panel != nullptr && panel->isVisible()) {
        panel->dissapper();
    } else if (ShareScreen* logins = getShareScreen(); logins != nullptr && logins->isVisible()) {
        closeShareScreen(nullptr);
    } else if (inventoryMenu != nullptr && inventoryMenu->isOpen) {
        // A press during the animation is swallowed, so the menu is not toggled halfway through
        // its move.
        if (!inventoryMenu->isAnimating) {
            inventoryMenu->toggle();
        }
    } else if (settingsMenu != nullptr && settingsMenu->isOpen) {
        if (!settingsMenu->isAnimating) {
            settingsMenu->toggle();
        }
    } else {
        showQuitDialog("The Monsters will be up to no good in your absence!");
    }
    engine::log("-HomeScreen::keyBackClicked()");
}
