#pragma once
// The game's scene transition: a full-screen ".sam" animation covers the running screen
// (section "in"), the new screen is entered behind it, and the animation uncovers it ("in_out",
// or, with a hint, "wait" while a tip shows for the transition's 3 s and then "wait_out").
//
// Run: on enter only the transition itself enters (the new scene is not entered yet) and "in"
// plays with the new scene hidden. When "in" ends the new scene is entered and shown and the
// old one hidden (at once, or 3 s later with a hint); when a section whose name holds "out"
// ends, the transition finishes and at the next frame the new scene becomes the running one.
// So the new scene's own entry runs only once the screen is covered. While the transition runs
// no new touch and no back key is dispatched (the old screen keeps its handlers until the end),
// and no second transition starts: a press that still reaches the old screen (its finger went
// down before the cover, or its button fires after a release animation) starts none. A section
// the animation file lacks counts as ended at once (logged), so the transition always finishes.

#include <string>

#include "engine/TransitionScene.h"
#include "sam/AnimListener.h"

namespace engine {
class LabelTTF;
}
namespace sam {
class AnimNode;
}

class AnimTransition : public engine::TransitionScene, public sam::AnimListener {
  public:
    static constexpr int kAnimationId = 100;
    static constexpr int kHintCount = 22;
    static constexpr float kHintDuration = 3.0f;
    static constexpr const char* kAnimationFile = "ZoziAnimations/transition.sam";

    // The tips, in order (index 0 to 21).
    static const char* const kHints[kHintCount];

    // A transition to scene through the animation file (asset path), without a hint; null
    // (logged) when the file cannot be read, scene cannot be transitioned to, or a transition is
    // already running or waiting for the frame boundary.
    static AnimTransition* create(const std::string& file, engine::Scene* scene);
    // The same with the game's transition animation.
    static AnimTransition* create(engine::Scene* scene);
    // The game's animation, holding the covered screen for 3 s with a random tip; null (logged)
    // on the same failures.
    static AnimTransition* createWithHint(engine::Scene* scene);
    // Replaces the running scene through a new transition (with or without a hint), or
    // directly when the transition cannot be made. A null scene is logged and ignored, and so
    // is a call while a transition is already running or waiting: the first one wins.
    static void replaceScene(engine::Scene* scene, bool withHint);

    ~AnimTransition() override;

    bool initWithAnimation(const std::string& file, engine::Scene* scene, float duration);

    // Enters and shows the new scene, hides the old one and plays "wait_out".
    void startOutAnimation();

    void onEnter() override;
    void OnAnimSectionEnd(int animId, const std::string& section) override;

    sam::AnimNode* getAnimation() const { return animation_; }
    // The tip's label, or null without a hint.
    engine::LabelTTF* getHintLabel() const { return hint_; }

  private:
    AnimTransition() = default;
    // True (logged) while the director runs a transition or has one waiting.
    static bool transitionUnderWay();
    void addHint();
    void enterIncoming();
    // Plays the section once; one the file lacks is logged and counts as ended at once.
    void play(const char* section);

    sam::AnimNode* animation_ = nullptr;  // a child, also retained here
    engine::LabelTTF* hint_ = nullptr;    // a grandchild, also retained here
};
