/*
 * Checks how an AnimationManager plays named sequences of keyframe tracks on nodes and reports
 * their end. The fixture builds a root with one child and two sequences, "move" (1 s) and "fade"
 * (0.5 s); tests start one by name and advance time with step. When a sequence ends, the manager
 * calls the Listener, which records what it saw and may start another sequence or release the
 * manager from inside that call.
 */
#include "ccb/AnimationManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Node.h"
#include "support/EngineFixture.h"

namespace {

using engine::Node;
using engine::Vec2;
using engine::ccb::AnimatedProperty;
using engine::ccb::AnimationManager;
using engine::ccb::Easing;
using engine::ccb::Keyframe;
using engine::ccb::KeyframeTrack;

// Sets only the vector value, for position and scale tracks; the other values keep their defaults.
Keyframe key(float time, Vec2 vec, Easing easing = Easing::Linear) {
    Keyframe k;
    k.time = time;
    k.vec = vec;
    k.easing = easing;
    return k;
}

// The counterpart for tracks with a single number, such as rotation and opacity.
Keyframe numberKey(float time, float number, Easing easing = Easing::Linear) {
    Keyframe k;
    k.time = time;
    k.number = number;
    k.easing = easing;
    return k;
}

KeyframeTrack track(const std::string& sequence, AnimatedProperty property,
                    std::vector<Keyframe> keys) {
    KeyframeTrack t;
    t.sequence = sequence;
    t.property = property;
    t.keyframes = std::move(keys);
    return t;
}

// The screen side of a manager: its completion callback records what had just ended.
class Listener : public engine::Ref {
  public:
    Listener() = default;
    // The order matters: names are recorded before a new sequence can change them, and chaining
    // comes before the release because the manager pointer is null afterwards.
    void animFinished() {
        ended.push_back(manager->getLastCompletedSequenceName());
        running.push_back(manager->getRunningSequenceName());
        if (!next.empty()) {
            manager->runAnimationsForSequenceNamed(next);
            // Cleared so that the chained sequence does not start itself again when it ends.
            next.clear();
        }
        if (releaseManager) {
            releaseManager = false;
            manager->release();
            // Tells TearDown that the test's reference is already given up.
            manager = nullptr;
            // Reached only if the call gets past the release.
            returned = true;
        }
    }
    AnimationManager* manager = nullptr;
    std::vector<std::string> ended;
    std::vector<std::string> running;
    std::string next;
    bool releaseManager = false;
    bool returned = false;
};

class AnimationManagerTest : public zozi_test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        root_ = Node::create();
        root_->retain();
        // Not retained by the test: the root keeps the child alive.
        child_ = Node::create();
        root_->addChild(child_);
        manager_ = AnimationManager::create();
        manager_->retain();
        manager_->setRootNode(root_);
        manager_->addSequence("move", 1.0f);
        manager_->addSequence("fade", 0.5f);
        manager_->addTrack(child_, track("move", AnimatedProperty::Position,
                                         {key(0, Vec2(0, 0)), key(1, Vec2(100, 40))}));
        manager_->addTrack(child_, track("fade", AnimatedProperty::Opacity,
                                         {numberKey(0, 0), numberKey(0.5f, 255)}));
        listener_.manager = manager_;
        manager_->setAnimationCompletedCallback(&listener_, &Listener::animFinished);
    }
    void TearDown() override {
        // The listener's pointer, not manager_, tells whether the test still owns a reference,
        // since the callback may have released it.
        if (listener_.manager != nullptr) {
            listener_.manager->release();
        }
        root_->release();
        EngineTest::TearDown();
    }

    Node* root_ = nullptr;
    Node* child_ = nullptr;
    AnimationManager* manager_ = nullptr;
    Listener listener_;
};

TEST_F(AnimationManagerTest, AppliesKeyframesFrameByFrameWithTheirEasing) {
    manager_->addSequence("all", 1.0f);
    manager_->addTrack(child_, track("all", AnimatedProperty::Scale,
                                     {key(0, Vec2(1, 1), Easing::EaseIn), key(1, Vec2(3, 5))}));
    // A keyframe's easing governs the stretch from it to the next one: rotation holds 0 until 0.5
    // s, then eases out from 90 to 180.
    manager_->addTrack(child_, track("all", AnimatedProperty::Rotation,
                                     {numberKey(0, 0, Easing::Instant),
                                      numberKey(0.5f, 90, Easing::EaseOut), numberKey(1, 180)}));
    Keyframe hidden;
    hidden.time = 0.5f;
    hidden.check = false;
    Keyframe shown = hidden;
    shown.time = 0;
    shown.check = true;
    manager_->addTrack(child_, track("all", AnimatedProperty::Visible, {shown, hidden}));
    Keyframe red;
    red.color = engine::Color3B(255, 0, 0);
    // The red keyframe keeps the default time, and the blend expected at 0.25 s relies on that
    // being 0.
    Keyframe blue = red;
    blue.time = 1;
    blue.color = engine::Color3B(0, 0, 255);
    manager_->addTrack(child_, track("all", AnimatedProperty::Color, {red, blue}));
    // The root's own keyframes follow the root node.
    manager_->addTrack(root_, track("all", AnimatedProperty::Position,
                                    {key(0.5f, Vec2(10, 10)), key(1, Vec2(20, 10))}));

    // The first values are applied at the start, before any frame has passed.
    ASSERT_TRUE(manager_->runAnimationsForSequenceNamed("all"));
    EXPECT_FLOAT_EQ(child_->getScaleX(), 1);
    EXPECT_TRUE(child_->isVisible());
    EXPECT_EQ(root_->getPosition(), Vec2(10, 10));  // before the first keyframe: its value

    step(1, 0.25f);
    EXPECT_FLOAT_EQ(child_->getScaleX(), 1.125f);  // ease in: 2 x 0.25^2
    // Each axis is eased on its own: 1 + 4 x 0.0625 = 1.25.
    EXPECT_FLOAT_EQ(child_->getScaleY(), 1.25f);
    EXPECT_FLOAT_EQ(child_->getRotation(), 0);  // instant holds until the next keyframe
    // Channels are rounded, not cut: 255 x 0.75 = 191.25 gives 191, and 255 x 0.25 = 63.75 gives
    // 64.
    EXPECT_EQ(child_->getColor(), engine::Color3B(191, 0, 64));

    step(1, 0.25f);
    EXPECT_FLOAT_EQ(child_->getRotation(), 90);
    EXPECT_FALSE(child_->isVisible());

    step(1, 0.25f);
    EXPECT_FLOAT_EQ(child_->getRotation(), 157.5f);  // ease out: 90 + 90 x 0.75
    // At 0.75 s the root is halfway between its keyframes at 0.5 s and 1 s.
    EXPECT_EQ(root_->getPosition(), Vec2(15, 10));

    // Brings the time to 1.05 s, past the end, where values must stop at their last keyframe.
    step(1, 0.3f);
    EXPECT_FLOAT_EQ(child_->getScaleX(), 3);
    EXPECT_FLOAT_EQ(child_->getRotation(), 180);
    EXPECT_EQ(child_->getColor(), engine::Color3B(0, 0, 255));
    EXPECT_EQ(listener_.ended, std::vector<std::string>{"all"});
}

TEST_F(AnimationManagerTest, CompletesOnceAndChainsThroughTheCallback) {
    // An unknown name is refused with false and starts nothing.
    EXPECT_FALSE(manager_->runAnimationsForSequenceNamed("nope"));
    listener_.next = "fade";
    manager_->runAnimationsForSequenceNamed("move");
    step(1, 0.5f);
    EXPECT_EQ(child_->getPosition(), Vec2(50, 20));
    EXPECT_TRUE(listener_.ended.empty());
    step(1, 0.5f);
    EXPECT_EQ(child_->getPosition(), Vec2(100, 40));
    ASSERT_EQ(listener_.ended, std::vector<std::string>{"move"});
    // The finished sequence is no longer running when the callback is called, so one started there
    // is not cleared afterwards.
    EXPECT_EQ(listener_.running, std::vector<std::string>{""});
    EXPECT_EQ(manager_->getRunningSequenceName(), "fade");
    // "fade" has applied its first keyframe but has not advanced yet; it needs the whole next step
    // of 0.5 s.
    EXPECT_EQ(child_->getOpacity(), 0);
    step(1, 0.5f);
    EXPECT_EQ(listener_.ended, (std::vector<std::string>{"move", "fade"}));
    EXPECT_EQ(manager_->getLastCompletedSequenceName(), "fade");
    EXPECT_EQ(manager_->getRunningSequenceName(), "");
    // Idle frames must not report the end a second time.
    step(10, 0.5f);
    EXPECT_EQ(listener_.ended.size(), 2u);
}

TEST_F(AnimationManagerTest, RunningASequenceReplacesTheRunningOne) {
    manager_->runAnimationsForSequenceNamed("move");
    step(1, 0.5f);
    manager_->runAnimationsForSequenceNamed("fade");
    // One full second is enough for "fade" and for the remaining half of "move", so the missing
    // "move" was dropped and is not just late.
    step(4, 0.25f);
    EXPECT_EQ(listener_.ended, std::vector<std::string>{"fade"});
    EXPECT_EQ(child_->getPosition(), Vec2(50, 20));  // "move" stopped where it was
}

TEST_F(AnimationManagerTest, TicksWhileItsRootIsPausedOrOutOfEveryScene) {
    // The manager's clock must not depend on the root's paused state or on a running scene.
    root_->pauseSchedulerAndActions();
    root_->setUserObject(manager_);
    root_->setUserObject(nullptr);  // detached, held by the test alone
    manager_->runAnimationsForSequenceNamed("move");
    step(4, 0.25f);
    EXPECT_EQ(child_->getPosition(), Vec2(100, 40));
    EXPECT_EQ(listener_.ended, std::vector<std::string>{"move"});
}

TEST_F(AnimationManagerTest, StaysAliveUntilTheCallbackThatReleasesItReturns) {
    listener_.releaseManager = true;
    listener_.next = "fade";  // even asks for more before letting go
    manager_->runAnimationsForSequenceNamed("move");
    // The callback will drop the last reference, so the fixture's pointer must not be used after
    // this.
    manager_ = nullptr;
    // The fourth step reaches 1 s, so the callback and the release both happen inside that frame.
    step(4, 0.25f);
    EXPECT_TRUE(listener_.returned);
    EXPECT_EQ(listener_.ended, std::vector<std::string>{"move"});
    step(4, 0.25f);  // the released manager no longer ticks
}

TEST_F(AnimationManagerTest, AClearedCallbackOrRootIsNotTouched) {
    // Gives the root a track whose effect would show if the manager still reached it.
    manager_->addTrack(
        root_, track("move", AnimatedProperty::Rotation, {numberKey(0, 0), numberKey(1, 90)}));
    manager_->clearAnimationCompletedCallback();
    EXPECT_EQ(manager_->getCompletedCallbackTarget(), nullptr);
    manager_->setRootNode(nullptr);
    manager_->runAnimationsForSequenceNamed("move");
    step(5, 0.25f);
    EXPECT_TRUE(listener_.ended.empty());
    EXPECT_FLOAT_EQ(root_->getRotation(), 0);
    // Only the root's track goes without effect; the child's keeps playing to the end.
    EXPECT_EQ(child_->getPosition(), Vec2(100, 40));
}

}  // namespace
