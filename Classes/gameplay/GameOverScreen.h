#pragma once
// Two small end-of-play screens, each a whole scene read from its own file: the game-over screen
// ("GameOverScreen.ccbi": a heading, a creature's picture, a restart button and a home button)
// and the stage-over screen (StageOverScreen.h). Stages end with the result popups instead;
// these are ready for a caller, which sets the heading after getScene().
//
// Both tolerate a file without a heading: setHeading then logs and writes nothing.

#include <string>

#include "ccb/MemberBinding.h"
#include "ccb/MenuSelectorResolver.h"
#include "engine/Node.h"

namespace engine {
class LabelTTF;
class MenuItemImage;
class Scene;
class Sprite;
namespace ccb {
class NodeLoader;
}
}  // namespace engine

class GameOverScreen : public engine::Node,
                       public engine::ccb::MemberBinding,
                       public engine::ccb::MenuSelectorResolver {
  public:
    static constexpr const char* kAssertBoxFile = "jni/../../Classes/GameOver.cpp";
    static constexpr const char* kFile = "GameOverScreen.ccbi";
    static constexpr const char* kClassName = "GameOverScreen";
    static constexpr int kTag = 10;

    // A new scene holding the screen at the window's centre (tag kTag, children scaled by
    // ScaleFactorForUI); the settings are flushed. The scene is empty (logged) when the file
    // cannot be read; null only when no scene can be made.
    static engine::Scene* getScene();
    // The screen of a scene made by getScene(); null for any other scene.
    static GameOverScreen* screenOf(engine::Scene* scene);
    static GameOverScreen* create();
    static engine::ccb::NodeLoader* loader();
    ~GameOverScreen() override;
    bool init() override;

    bool onAssignMember(engine::Ref* target, const std::string& memberName,
                        engine::Node* node) override;
    engine::SEL_MenuHandler onResolveMenuSelector(engine::Ref* target,
                                                  const std::string& name) override;

    // The heading shows text.
    void setHeading(const std::string& text);
    // Every direct child's scale times ScaleFactorForUI.
    void handleScale();
    // A new stage scene through the tiled fade towards the top right (1 s), set up with the
    // story stage last played (setting "currentStage").
    void restartClicked(engine::Ref* sender);
    // The hub, without a transition.
    void homeClicked(engine::Ref* sender);

    engine::LabelTTF* heading = nullptr;
    engine::MenuItemImage* restartButton = nullptr;
    engine::Sprite* globbo = nullptr;
    engine::MenuItemImage* m_homeButton = nullptr;

  private:
    GameOverScreen() = default;
    bool leaving = false;
};
