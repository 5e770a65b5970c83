#pragma once
// The title screen ("HomeScreen/HomeScreenNew.ccbi"), between the intro story and the home hub:
// the play button, the Google Play Games, Facebook, messaging-app and friends buttons, and the
// privacy, terms and more-games links. It shows the remote promotion box once when it enters
// (when the remote variables ask for it), re-reports the unlocked achievements to Google Play
// Games when the player signs in, and leads to the hub. It opens its popups in popup hosts as
// the hub does.

#include <string>

#include "ccb/MemberBinding.h"
#include "ccb/MenuSelectorResolver.h"
#include "engine/Scene.h"
#include "frontend/PopupScreen.h"

namespace engine {
class MenuItemImage;
namespace ccb {
class AnimationManager;
}
}  // namespace engine

// The title screen's scene: it holds the screen and the animation manager of its file.
class LoadScene : public engine::Scene {
  public:
    static LoadScene* create();
    ~LoadScene() override;
    void keepAnimationManager(engine::ccb::AnimationManager* manager);

  private:
    LoadScene() = default;
    engine::ccb::AnimationManager* animationManager_ = nullptr;  // retained
};

class LoadScreen : public PopupScreen,
                   public engine::ccb::MemberBinding,
                   public engine::ccb::MenuSelectorResolver {
  public:
    static constexpr const char* kFile = "HomeScreen/HomeScreenNew.ccbi";
    static constexpr const char* kAssertBoxFile = "jni/../../Classes/LoadScreen.cpp";

    // A new title screen in a new scene; null, logged, when its file cannot be read.
    static LoadScene* getScene();
    static LoadScreen* create();
    ~LoadScreen() override;
    bool init() override;

    // Nothing sets it: the messaging-app button always asks for the login.
    static bool TokkoConnected;

    bool onAssignMember(engine::Ref* target, const std::string& memberName,
                        engine::Node* node) override;
    engine::SEL_MenuHandler onResolveMenuSelector(engine::Ref* target,
                                                  const std::string& name) override;

    void intialSetUp();
    // The Google button shows "Connect_Play.png" while signed in, else "Connect_Google.png";
    // every frame follows the sign-in state.
    void handleGPIcon();
    // The Google and Facebook buttons, and the menu of all the title's buttons, so that a popup's
    // buttons over them are the only ones a tap reaches.
    void enableMenus(bool enable) override;
    void PopupCloseCallback() override;

    // Goes to the hub at once, without a lives check (the hub's own play button has one).
    void PlayClicked(engine::Ref* sender);
    void facebookClicked(engine::Ref* sender) override;
    void tokkoClicked(engine::Ref* sender);
    void friendsClicked(engine::Ref* sender);
    void privacyClicked(engine::Ref* sender);
    void termsClicked(engine::Ref* sender);
    void moreGameClicked(engine::Ref* sender);
    void showTokkoConnectDialog();
    void showRateUs();
    void showPromoBox() { showPromoBoxOnce(&promoShown); }
    // "GPUSERDATA_JSON": every achievement unlocked while signed out is reported again.
    void onGpLogin(engine::Ref* object = nullptr);
    // "SHOW_TOKKO_PLAY": the install prompt of the messaging app.
    void wannaDownloadTokko(engine::Ref* object = nullptr);
    void takeMeToTokkoPage(engine::Ref* sender);
    void listenBackToForeground(engine::Ref* object = nullptr);

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void update(float dt) override;
    void keyBackClicked() override;

    bool hasShownPromo() const { return promoShown; }

    engine::MenuItemImage* m_playButton = nullptr;
    engine::MenuItemImage* gplusButton = nullptr;
    engine::MenuItemImage* fbButton = nullptr;
    engine::MenuItemImage* tokkoButton = nullptr;
    engine::MenuItemImage* termsButton = nullptr;
    engine::MenuItemImage* privacyButton = nullptr;
    engine::MenuItemImage* moreGameButton = nullptr;

  private:
    LoadScreen() = default;
    void tokkoAppConnected(engine::Ref*) { tokkoConnectPending = true; }

    bool tokkoConnectPending = false;
    bool promoShown = false;
};
