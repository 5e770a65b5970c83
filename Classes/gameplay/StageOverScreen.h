#pragma once
// The stage-over screen, a whole scene read from "StageOverScreen.ccbi": a heading that its
// creator sets and a home button. Like the game-over screen (GameOverScreen.h) it is ready for a
// caller; nothing in the stage flow opens it. A file without its heading is tolerated.

#include <string>

#include "ccb/MemberBinding.h"
#include "ccb/MenuSelectorResolver.h"
#include "engine/Node.h"

namespace engine {
class LabelTTF;
class Scene;
namespace ccb {
class NodeLoader;
}
}  // namespace engine

class StageOverScreen : public engine::Node,
                        public engine::ccb::MemberBinding,
                        public engine::ccb::MenuSelectorResolver {
  public:
    static constexpr const char* kAssertBoxFile = "jni/../../Classes/StageOver.cpp";
    static constexpr const char* kFile = "StageOverScreen.ccbi";
    static constexpr const char* kClassName = "StageOverScreen";
    static constexpr int kTag = 10;

    // As GameOverScreen::getScene, with this screen's file.
    static engine::Scene* getScene();
    static StageOverScreen* screenOf(engine::Scene* scene);
    static StageOverScreen* create();
    static engine::ccb::NodeLoader* loader();
    ~StageOverScreen() override;
    bool init() override;

    bool onAssignMember(engine::Ref* target, const std::string& memberName,
                        engine::Node* node) override;
    engine::SEL_MenuHandler onResolveMenuSelector(engine::Ref* target,
                                                  const std::string& name) override;

    void setHeading(const std::string& text);
    void handleScale();
    // The hub, without a transition.
    void homeClicked(engine::Ref* sender);

    engine::LabelTTF* heading = nullptr;

  private:
    StageOverScreen() = default;
    bool leaving = false;
};
