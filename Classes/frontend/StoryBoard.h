#pragma once
// The intro story between the splash and the title screen ("MainScene.ccbi"): one sequence,
// "Storyboard", with its own music; it leaves for the title screen when the sequence ends or
// when the player presses skip, whichever comes first, and only once. While it runs it asks the
// host for the player's Facebook friend lists when the player has logged in to Facebook before.

#include <string>

#include "ccb/MemberBinding.h"
#include "ccb/MenuSelectorResolver.h"
#include "engine/Layer.h"

namespace engine {
namespace ccb {
class AnimationManager;
}
}  // namespace engine

class StoryBoard : public engine::Layer,
                   public engine::ccb::MemberBinding,
                   public engine::ccb::MenuSelectorResolver {
  public:
    static constexpr const char* kFile = "MainScene.ccbi";
    static constexpr const char* kMusic = "Audio/StoryMusic.ogg";
    static constexpr const char* kSequence = "Storyboard";

    // Reads the story and starts it; null, logged, when the file cannot be read.
    static StoryBoard* getLayer();
    static StoryBoard* create();
    ~StoryBoard() override;
    bool init() override;

    // Takes every name and binds nothing.
    bool onAssignMember(engine::Ref*, const std::string&, engine::Node*) override { return true; }
    engine::SEL_MenuHandler onResolveMenuSelector(engine::Ref* target,
                                                  const std::string& name) override;

    // Keeps the manager (one reference), listens to its ends and starts "Storyboard".
    void setAnimationManager(engine::ccb::AnimationManager* manager);
    void animFinished();
    void skipClicked(engine::Ref* sender);
    // The friend-list requests and the scale of the story's pictures (children with a tag above
    // 0).
    void handleScale();
    void listenBackToForeground(engine::Ref* object = nullptr);

    bool hasLeft() const { return left_; }

  private:
    StoryBoard() = default;
    void leave();

    engine::ccb::AnimationManager* animationManager_ = nullptr;  // retained until leaving
    bool left_ = false;
};
