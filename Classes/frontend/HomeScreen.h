#pragma once
// The home hub: the screen between stages, read from "HomeScreen/HomeScreen.ccbi". It shows the
// stage map in a vertical scroll view, the lives with the countdown to the next one, the coins,
// the freed children, the two pop-out menus (inventory: the weapon, wall and power-up tabs;
// settings: the music, sound and notification switches), the settings panel and the buttons
// that open the popups (the shop's tabs, the coin shop, the lives dialog, the buffs, the social
// popups, the quests) in popup hosts. Entering it starts the daily bonus and raises at most one
// prompt (the day's daily bonus popup, else received gifts; rating; the daily social prompt);
// its back key closes what is open, or asks to quit.

#include <string>

#include "ccb/MemberBinding.h"
#include "ccb/MenuSelectorResolver.h"
#include "engine/Scene.h"
#include "engine/ScrollView.h"
#include "frontend/LivesTimer.h"
#include "frontend/PopupScreen.h"
#include "sam/AnimListener.h"

namespace engine {
class LabelTTF;
class Menu;
class MenuItemImage;
class Sprite;
namespace ccb {
class AnimationManager;
}
}  // namespace engine
class MapHandler;
class MenuAnimator;
class SettingScreen;
class ShareScreen;

// The hub's scene: it holds the hub and the animation manager of its file.
class HomeScene : public engine::Scene {
  public:
    static HomeScene* create();
    ~HomeScene() override;
    void keepAnimationManager(engine::ccb::AnimationManager* manager);

  private:
    HomeScene() = default;
    engine::ccb::AnimationManager* animationManager_ = nullptr;  // retained
};

class HomeScreen : public PopupScreen,
                   public engine::ccb::MemberBinding,
                   public engine::ccb::MenuSelectorResolver,
                   public sam::AnimListener,
                   public engine::ScrollViewDelegate {
  public:
    static constexpr const char* kFile = "HomeScreen/HomeScreen.ccbi";
    static constexpr const char* kAssertBoxFile = "jni/../../Classes/HomeScreen.cpp";
    static constexpr const char* kMapMusic = "Audio/Wnq-MapSound.ogg";
    static constexpr int kTopBarTag = 1423;
    // The menus of the hub's other buttons (the buffs, gifts, offers, play, endless mode and
    // settings panel), which enableMenus also covers so that nothing under a popup takes their
    // touches.
    static constexpr int kSideMenuTag = 1424;
    // The social login popup, a child of the hub below the popup hosts.
    static constexpr int kShareScreenTag = 1425;
    static constexpr int kShareScreenZOrder = 20;

    // The way home from every screen: a new hub in a new scene; null, logged, when the hub's file
    // cannot be read. The first hub of the process sends the start-of-run rows.
    static HomeScene* getScene();
    static HomeScreen* create();
    ~HomeScreen() override;
    bool init() override;

    // The messaging app is connected (set once its connection has been shown).
    static bool TokkoConnected;
    // The promotion box has been shown in this process.
    static bool isPromoShown;
    // The start-of-run rows have been sent in this process.
    static bool sessionDataLogged;

    bool onAssignMember(engine::Ref* target, const std::string& memberName,
                        engine::Node* node) override;
    engine::SEL_MenuHandler onResolveMenuSelector(engine::Ref* target,
                                                  const std::string& name) override;

    // The set-up after the read: labels, music, button images, menus, the map.
    void intialSetUp();

    // --- labels and markers
    // The coin label, then the tab markers.
    void updateInventory();
    void setCoinCount(const std::string& text);
    void setChaiCupCount(const std::string& text);
    // The countdown to the next life as shown, or "FULL".
    std::string getTimerString() const;
    // The lives count last read from the host.
    int getCachedLives() const { return livesTimer_.lives(); }
    void updateKidsText();
    void addMarkersToInventoryTab();
    // Grows the call-to-action marker of the most wanted affordable upgrade.
    void showCTA();
    void hideCta(engine::Ref* sender = nullptr);
    void handleGPIcon();
    void setUpSettingsScreen();

    // --- buttons
    void enableMenus(bool enable) override;
    // The shop tabs' close callback: closes the open pop-out menu and enables its buttons.
    void enableInventoryMenus();
    void PlayClicked(engine::Ref* sender);
    void SettingsClicked(engine::Ref* sender);
    void inventoryClicked(engine::Ref* sender);
    void settingsSubMenuClicked(engine::Ref* sender);
    void offersClicked(engine::Ref* sender);
    // Opens the settings panel (restart, links, switches).
    void settingsPanelClicked(engine::Ref* sender);
    // The social login popup (Google, Facebook, the player service): shown over the hub, whose
    // buttons it takes until its close button or the back key hides it. The hub keeps it once
    // made.
    void loginClicked(engine::Ref* sender);
    void closeShareScreen(engine::Ref* sender);
    ShareScreen* getShareScreen() const;

    // --- popups
    void PopupCloseCallback() override;
    void openChaiBuy(engine::Ref* sender);
    void openMarketTab(engine::Ref* sender);
    void showWeaponsTab(engine::Ref* sender);
    void showWallTab(engine::Ref* sender);
    void showPowerUpTab(engine::Ref* sender);
    void onCloseCallBuyPage();
    void buffsClicked(engine::Ref* sender);
    void facebookClicked(engine::Ref* sender) override;
    void tokkoClicked(engine::Ref* sender);
    void friendsClicked(engine::Ref* sender);
    void showTokkoConnectDialog();
    // The lives dialog's ask button: the ask-friends picker once the dialog has closed.
    void chaiCupClosed() { showAskFriendsPopUp(); }
    void sendInviteCallBackClosed() { sendInviteCallBack(); }
    // The quest popup, unless a popup is shown; the popup closes through its own close.
    void questModeClicked(engine::Ref* sender);
    void endlessModeClicked(engine::Ref* sender);
    // The chooser of the daily popups: the task popup once per run while today's task is under
    // way and the daily bonus is on, else the reward popup once per run while a completed day's
    // reward waits, else LifeUpdated.
    void showDailBonusScreen();
    void showPromoBox() { showPromoBoxOnce(&isPromoShown); }

    // --- prompts and notifications
    // LIFE_UPDATED: the lives are read again; pending gifts open the received-gifts popup.
    void LifeUpdated(engine::Ref* object = nullptr);
    void showRateUs();
    void listenBackToForeground(engine::Ref* object = nullptr);

    // --- engine hooks
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void update(float dt) override;
    void keyBackClicked() override;
    void ccTouchesBegan(const engine::TouchSet& touches) override;
    void scrollViewDidScroll(engine::ScrollView*) override {}
    void scrollViewDidZoom(engine::ScrollView*) override {}

    MapHandler* getMap() const;
    engine::ScrollView* getMapScrollView() const { return mapScrollView; }
    SettingScreen* getSettingPanel() const;
    const LivesTimer& getLivesTimer() const { return livesTimer_; }

    // Bound members.
    engine::Node* ChainNode = nullptr;
    engine::Node* CoinNode = nullptr;
    engine::LabelTTF* ChaiText = nullptr;
    engine::LabelTTF* CoinsText = nullptr;
    engine::LabelTTF* KidsText = nullptr;
    engine::LabelTTF* Timer = nullptr;
    engine::MenuItemImage* settingsButton = nullptr;
    engine::MenuItemImage* gplusButton = nullptr;
    engine::MenuItemImage* chaiBuyButton = nullptr;
    engine::MenuItemImage* coinsBuyButton = nullptr;
    engine::MenuItemImage* offersButton = nullptr;
    engine::MenuItemImage* fbButton = nullptr;
    engine::MenuItemImage* tokkoButton = nullptr;
    engine::MenuItemImage* powerButton = nullptr;
    engine::MenuItemImage* gunButton = nullptr;
    engine::MenuItemImage* wallButton = nullptr;
    engine::Node* wallCTA = nullptr;
    engine::Node* powerCTA = nullptr;
    engine::Node* zoziCTA = nullptr;
    engine::MenuItemImage* inventoryButton = nullptr;
    MenuAnimator* inventoryMenu = nullptr;
    MenuAnimator* settingsMenu = nullptr;
    engine::MenuItemImage* musicButton = nullptr;
    engine::MenuItemImage* soundButton = nullptr;
    engine::MenuItemImage* notificationButton = nullptr;

  protected:
    void onPopupLoading() override { hideCta(); }

  private:
    HomeScreen() = default;
    void tokkoAppConnected(engine::Ref*) { tokkoConnectPending = true; }
    // Opens a shop tab in a new host, with the close callback of the tabs.
    void openTab(void (PopupContainer::*tab)(), bool inventoryTab);
    void buildMap();
    static void sendSessionRows();

    bool tokkoConnectPending = false;
    LivesTimer livesTimer_;
    engine::Sprite* mapCloud0 = nullptr;  // children
    engine::Sprite* mapCloud1 = nullptr;
    engine::ScrollView* mapScrollView = nullptr;  // a child, also retained here
    engine::Menu* stagesMenu = nullptr;           // the map's, retained here
};
