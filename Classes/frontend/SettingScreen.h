#pragma once
// The settings panel of the home hub, its own scene file ("HomeScreen/SettingScreen.ccbi")
// nested in the hub's: three switches (music, sound effects, notifications) drawn as animated
// buttons whose picture shows the state, the terms-of-service and privacy links, and a restart
// button that, behind the two-button dialog, spends a life and starts the stage last played
// again. The hub opens it with appear(); it closes with dissapper() (its close button, the back
// key) and gives the hub its buttons back. While shown it takes every touch outside its box.

#include <string>

#include "ccb/MemberBinding.h"
#include "ccb/MenuSelectorResolver.h"
#include "engine/Node.h"

namespace engine {
class LabelTTF;
namespace ccb {
class AnimationManager;
class NodeLoader;
}  // namespace ccb
}  // namespace engine
class AnimatedButtons;
class DavuZeziBuy;
class HomeScreen;
class TouchSwallower;

class SettingScreen : public engine::Node,
                      public engine::ccb::MemberBinding,
                      public engine::ccb::MenuSelectorResolver {
  public:
    static constexpr const char* kAssertBoxFile = "jni/../../Classes/SettingScreen.cpp";
    static constexpr const char* kSheet = "Buttons/SmallBtn.plist";
    static constexpr int kTermsTag = 20;
    // The child whose box is the panel (touches outside it are taken while it is shown).
    static constexpr int kPanelBoxTag = 1;

    static SettingScreen* create();
    // The loader registered under "SettingScreen".
    static engine::ccb::NodeLoader* loader();
    ~SettingScreen() override;
    bool init() override;

    bool onAssignMember(engine::Ref* target, const std::string& memberName,
                        engine::Node* node) override;
    engine::SEL_MenuHandler onResolveMenuSelector(engine::Ref* target,
                                                  const std::string& name) override;

    // Takes the animation manager its file attached to it (sequences "appear" and "hide") and
    // shows the current states on the switches; the hub calls it after the read.
    void adoptAnimationManager();

    void restartClicked(engine::Ref* sender);
    void musicClicked(engine::Ref* sender);
    void soundClicked(engine::Ref* sender);
    void notificationsClicked(engine::Ref* sender);
    void linkClicked(engine::Ref* sender);
    void closeClicked(engine::Ref* /*sender*/) { dissapper(); }

    // The restart dialog: its confirm button (one tap, one life; with no life left the lives
    // dialog opens instead), and its other buttons, which close it.
    void goToGameScreen(engine::Ref* sender);
    void resumeGameClicked(engine::Ref* sender);
    void confirmationHidden();

    void setStateForMusic();
    void setStateForSound();
    void setStateForNotifications();

    void appear();
    void dissapper();
    void animFinished();

    bool isBusy() const { return busy; }
    DavuZeziBuy* getConfirmationDialog() const { return confirmationDialog; }

    AnimatedButtons* music = nullptr;
    AnimatedButtons* sound = nullptr;
    AnimatedButtons* notification = nullptr;
    engine::LabelTTF* tosText = nullptr;
    engine::LabelTTF* privacyText = nullptr;

  private:
    SettingScreen() = default;
    HomeScreen* hub() const;
    void showSwitch(AnimatedButtons* button, const char* frame);
    void takeTouches(bool take);
    void finishHiding();

    engine::ccb::AnimationManager* panelAnimationManager = nullptr;  // retained
    bool busy = false;
    DavuZeziBuy* confirmationDialog = nullptr;                        // a child, retained
    engine::ccb::AnimationManager* dialogAnimationManager = nullptr;  // retained
    TouchSwallower* swallower = nullptr;                              // a child while shown
    bool leaving = false;
};
