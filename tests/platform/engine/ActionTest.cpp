/*
 * Runs actions on nodes of a live scene and checks where the nodes stand after a counted number of
 * frames. The fixture puts one node into a running scene; a test starts actions on it, steps the
 * frames, at 60 a second unless a step is given its own length, and reads back position, opacity
 * or a list of calls. The later tests turn to lifetime: callbacks that stop, remove or release the
 * very objects that are running them. Factories hand out autoreleased objects, so whatever must
 * outlive a frame needs an owner such as a parent, a running action or a retain.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/Action.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/ActionManager.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "support/EngineFixture.h"

namespace {

using engine::Action;
using engine::CallFunc;
using engine::DelayTime;
using engine::FiniteTimeAction;
using engine::MoveBy;
using engine::Node;
using engine::Sequence;
using engine::Vec2;

// Gives each test a running scene with one child node. Both pointers are borrowed: the scene is
// held by the engine and the node by the scene, so nothing is released here.
class ActionTest : public zozi_test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene_ = engine::Scene::create();
        runScene(scene_);
        node_ = Node::create();
        scene_->addChild(node_);
    }
    // Steps until the node has no running action; returns the number of frames (capped).
    int framesUntilDone(Node* node, int cap = 1000) {
        // The cap turns an action that never ends into a wrong frame count instead of a hanging
        // test.
        int frames = 0;
        while (node->getNumberOfRunningActions() > 0 && frames < cap) {
            step(1);
            ++frames;
        }
        return frames;
    }
    engine::Scene* scene_ = nullptr;
    Node* node_ = nullptr;
};

// Holds a factory and not an action, because an autoreleased action built along with the table
// would be freed by the pool during the frames of an earlier case.
struct TimingCase {
    const char* name;
    std::function<Action*()> make;
    int frames;  // at 60 frames a second
};

TEST_F(ActionTest, ActionsFinishOnTheFrameTheirDurationIsReached) {
    // The frame count is the duration times 60, rounded up, and at least 1. For example, 0.51 s is
    // 30.6 frames and ends on frame 31, and three rounds of 0.25 s take 45. Zero, negative and
    // instant actions still need one frame to run.
    const TimingCase cases[] = {
        {"zero duration", [] { return MoveBy::create(0, Vec2(5, 0)); }, 1},
        {"negative duration", [] { return DelayTime::create(-1); }, 1},
        {"instant", [] { return CallFunc::create([] {}); }, 1},
        {"one second", [] { return DelayTime::create(1.0f); }, 60},
        {"half a second", [] { return engine::FadeOut::create(0.5f); }, 30},
        {"between frames", [] { return DelayTime::create(0.51f); }, 31},
        {"sequence adds up",
         [] { return Sequence::create(DelayTime::create(0.5f), DelayTime::create(0.25f)); }, 45},
        {"spawn takes the longest",
         [] { return engine::Spawn::create(DelayTime::create(0.5f), DelayTime::create(1.0f)); },
         60},
        {"repeat multiplies", [] { return engine::Repeat::create(DelayTime::create(0.25f), 3); },
         45},
        {"ease keeps the duration",
         [] { return engine::EaseIn::create(MoveBy::create(0.5f, Vec2(1, 0)), 3); }, 30},
        {"sequence of instants",
         [] { return Sequence::create(engine::Show::create(), engine::Hide::create()); }, 1},
    };
    for (const TimingCase& c : cases) {
        SCOPED_TRACE(c.name);
        node_->runAction(c.make());
        // Besides counting, this leaves the shared node without actions, so the next case's count
        // starts clean.
        EXPECT_EQ(framesUntilDone(node_), c.frames);
    }
}

TEST_F(ActionTest, IntervalActionsReachTheirEndValues) {
    node_->setPosition(Vec2(10, 10));
    node_->setOpacity(200);
    node_->runAction(engine::Spawn::create(
        {engine::MoveTo::create(0.5f, Vec2(110, 10)), engine::ScaleTo::create(0.5f, 2.0f, 3.0f),
         engine::RotateBy::create(0.5f, 450.0f), engine::FadeTo::create(0.5f, 100),
         engine::TintTo::create(0.5f, 255, 0, 128)}));
    // 15 frames are 0.25 s, half of each action: x goes from 10 to 110 and stands at 60, the y
    // scale from 1 to 3 stands at 2, and the opacity from 200 to 100 stands at 150.
    step(15);
    EXPECT_NEAR(node_->getPositionX(), 60.0f, 0.01f);
    EXPECT_NEAR(node_->getScaleY(), 2.0f, 0.01f);
    EXPECT_EQ(node_->getOpacity(), 150);
    step(15);
    // The end values are compared exactly, since an action must land on its target without
    // rounding error. The rotation stays 450 and is not wrapped into one turn.
    EXPECT_EQ(node_->getPosition(), Vec2(110, 10));
    EXPECT_EQ(node_->getScaleX(), 2.0f);
    EXPECT_EQ(node_->getScaleY(), 3.0f);
    EXPECT_EQ(node_->getRotation(), 450.0f);
    EXPECT_EQ(node_->getOpacity(), 100);
    EXPECT_EQ(node_->getColor(), engine::Color3B(255, 0, 128));

    // RotateTo goes the short way round; ScaleBy multiplies; JumpBy lands on its delta.
    node_->setRotation(350);
    // From 350 to 10 the direct difference is -340, so the short way is +20 and the angle ends at
    // 370, not at 10. The scale ends at 2 x 0.5 = 1 and x at 110 + 20 = 130.
    node_->runAction(engine::RotateTo::create(0.2f, 10));
    node_->runAction(engine::ScaleBy::create(0.2f, 0.5f));
    node_->runAction(engine::JumpBy::create(0.2f, Vec2(20, 0), 50, 2));
    // Three of twelve frames is a quarter of the time, which with two jumps is the middle of the
    // first one.
    step(3);
    EXPECT_GT(node_->getPositionY(), 10.0f);  // in the air
    EXPECT_GT(node_->getRotation(), 350.0f);
    step(9);
    EXPECT_NEAR(node_->getRotation(), 370.0f, 0.01f);
    EXPECT_NEAR(node_->getScaleX(), 1.0f, 1e-4f);
    EXPECT_NEAR(node_->getPositionX(), 130.0f, 1e-3f);
    EXPECT_NEAR(node_->getPositionY(), 10.0f, 1e-3f);
}

TEST_F(ActionTest, BezierAndEasesFollowTheirCurves) {
    node_->setPosition(Vec2(0, 0));
    // The order is first control point, second control point, end. Halfway, the cubic's weights
    // are 1/8, 3/8, 3/8 and 1/8, so x is 37.5 + 12.5 = 50 and y is 37.5 + 37.5 = 75.
    engine::BezierConfig config{Vec2(0, 100), Vec2(100, 100), Vec2(100, 0)};
    node_->runAction(engine::BezierTo::create(1.0f, config));
    step(30);
    EXPECT_NEAR(node_->getPositionX(), 50.0f, 0.01f);
    EXPECT_NEAR(node_->getPositionY(), 75.0f, 0.01f);
    step(30);
    EXPECT_EQ(node_->getPosition(), Vec2(100, 0));

    Node* in = Node::create();
    Node* out = Node::create();
    Node* elastic = Node::create();
    Node* expIn = Node::create();
    Node* expOut = Node::create();
    for (Node* n : {in, out, elastic, expIn, expOut}) {
        scene_->addChild(n);
    }
    // All five share one move of 100 and differ only in the curve. At half time, a rate of 2 gives
    // 0.5 squared for the ease in, so 25, and the square root of 0.5 for the ease out, so 70.71.
    // The exponential pair stands 1/32 from its start and its end, at 3.125 and 96.875.
    in->runAction(engine::EaseIn::create(MoveBy::create(1.0f, Vec2(100, 0)), 2));
    out->runAction(engine::EaseOut::create(MoveBy::create(1.0f, Vec2(100, 0)), 2));
    elastic->runAction(engine::EaseElasticOut::create(MoveBy::create(1.0f, Vec2(100, 0))));
    expIn->runAction(engine::EaseExponentialIn::create(MoveBy::create(1.0f, Vec2(100, 0))));
    expOut->runAction(engine::EaseExponentialOut::create(MoveBy::create(1.0f, Vec2(100, 0))));
    step(1);
    // After one frame the exponential ease in has moved only about 0.11, so it starts without a
    // visible jump.
    EXPECT_NEAR(expIn->getPositionX(), 100.0f * std::pow(2.0f, 10.0f * (1 / 60.0f - 1)), 0.001f);
    step(29);
    EXPECT_NEAR(expIn->getPositionX(), 100.0f / 32.0f, 0.01f);
    EXPECT_NEAR(expOut->getPositionX(), 100.0f * (1.0f - std::pow(2.0f, -5.0f)), 0.01f);
    EXPECT_NEAR(in->getPositionX(), 25.0f, 0.01f);
    EXPECT_NEAR(out->getPositionX(), 70.71f, 0.01f);
    // The curve is 1 + 2^(-10t) * sin((t - p/4) * 2 * pi / p) with a period p of 0.3, which is
    // where 0.075 comes from.
    EXPECT_NEAR(
        elastic->getPositionX(),
        100.0f + 100.0f * std::pow(2.0f, -5.0f) * std::sin((0.5f - 0.075f) * 6.2831853f / 0.3f),
        0.01f);
    step(30);
    EXPECT_EQ(elastic->getPositionX(), 100.0f);
    // Both exponential eases end exactly at the target.
    EXPECT_EQ(expIn->getPositionX(), 100.0f);
    EXPECT_EQ(expOut->getPositionX(), 100.0f);
}

TEST_F(ActionTest, SequenceRunsInstantsInOrderInTheStepThatReachesThem) {
    std::vector<std::string> calls;
    node_->runAction(
        Sequence::create({CallFunc::create([&] { calls.push_back("a"); }), DelayTime::create(0.1f),
                          CallFunc::create([&] { calls.push_back("b"); }),
                          CallFunc::create([&] { calls.push_back("c"); }), DelayTime::create(0.1f),
                          CallFunc::create([&] { calls.push_back("d"); })}));
    step(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
    // Five frames have passed and the delay of 0.1 s takes six, so "b" must not have run yet.
    step(4);
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
    step(1);  // six frames: the first delay is over
    // Instants take no time, so the step that ends the delay runs "b" and "c" together and then
    // enters the next delay.
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c"}));
    step(100);  // one long frame would cover everything as well
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c", "d"}));

    calls.clear();
    node_->runAction(Sequence::create(CallFunc::create([&] { calls.push_back("x"); }),
                                      DelayTime::create(1.0f),
                                      CallFunc::create([&] { calls.push_back("y"); }), nullptr));
    // A single frame of 5 s covers the whole sequence. Both calls must still run, in order, with
    // the delay between them passed over in the same step.
    step(1, 5.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"x", "y"}));
}

TEST_F(ActionTest, RepeatForeverRestartsFromTheNodesStateAndBlinkRestoresVisibility) {
    // Each round turns by 60 from wherever the node stands, so three rounds add up to 180.
    // Restarting from the first angle would leave it at 60.
    node_->runAction(engine::RepeatForever::create(engine::RotateBy::create(0.5f, 60)));
    step(90);  // 1.5 s: three rounds
    EXPECT_NEAR(node_->getRotation(), 180.0f, 0.01f);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 1u);
    node_->stopAllActions();

    int blinkFramesHidden = 0;
    node_->runAction(engine::Blink::create(1.0f, 3));
    // Three blinks hide the node for about half of the 60 frames; the bounds of 20 and 40 leave
    // room for where the switches fall. The last frame is stepped separately because it must show
    // the node again.
    for (int i = 0; i < 59; ++i) {
        step(1);
        blinkFramesHidden += node_->isVisible() ? 0 : 1;
    }
    EXPECT_GT(blinkFramesHidden, 20);
    EXPECT_LT(blinkFramesHidden, 40);
    step(1);
    EXPECT_TRUE(node_->isVisible());
    node_->runAction(engine::Blink::create(1.0f, 3));
    step(10);
    node_->stopAllActions();  // stopped part-way: visible again
    EXPECT_TRUE(node_->isVisible());
}

TEST_F(ActionTest, AMoveAndItsReverseWalkThereAndBackForEver) {
    node_->setPosition(10, 20);
    auto* there = MoveBy::create(1.0f, Vec2(30, -6));
    FiniteTimeAction* back = there->reverse();
    // Checked with ASSERT since the pointer is used right after, and reverse() can return null, as
    // the end of this test shows.
    ASSERT_NE(back, nullptr);
    EXPECT_FLOAT_EQ(back->getDuration(), 1.0f);
    node_->runAction(engine::RepeatForever::create(Sequence::create(there, back)));
    step(60);
    EXPECT_NEAR(node_->getPositionX(), 40.0f, 0.01f);
    EXPECT_NEAR(node_->getPositionY(), 14.0f, 0.01f);
    step(60);
    EXPECT_NEAR(node_->getPositionX(), 10.0f, 0.01f);
    EXPECT_NEAR(node_->getPositionY(), 20.0f, 0.01f);
    step(30);
    EXPECT_NEAR(node_->getPositionX(), 25.0f, 0.01f);  // the third round runs

    zozi_test::LogCapture logs;
    // MoveTo and FadeIn give no reverse here: each returns null and logs one line, which makes the
    // two lines expected.
    EXPECT_EQ(engine::MoveTo::create(1.0f, Vec2(5, 5))->reverse(), nullptr);
    EXPECT_EQ(engine::FadeIn::create(1.0f)->reverse(), nullptr);
    EXPECT_EQ(logs.lines().size(), 2u);
    EXPECT_FLOAT_EQ(DelayTime::create(0.5f)->reverse()->getDuration(), 0.5f);
}

TEST_F(ActionTest, TagsFindStopAndCountRunningActions) {
    Action* first = node_->runAction(DelayTime::create(1));
    first->setTag(5);
    Action* second = node_->runAction(DelayTime::create(1));
    second->setTag(5);
    node_->runAction(DelayTime::create(2));
    EXPECT_EQ(node_->getNumberOfRunningActions(), 3u);
    EXPECT_EQ(node_->getActionByTag(5), first);
    EXPECT_EQ(node_->getActionByTag(6), nullptr);
    // The third action was never given a tag, and a search for the invalid tag must not find it.
    EXPECT_EQ(node_->getActionByTag(Action::INVALID_TAG), nullptr);

    // Stopping by tag removes just the first match, so the second action with tag 5 is still
    // running and is found next.
    node_->stopActionByTag(5);
    EXPECT_EQ(node_->getActionByTag(5), second);
    node_->stopAction(second);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 1u);
    step(60);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 1u);
    step(60);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, AnActionAlreadyRunningIsNotStartedTwice) {
    Action* move = MoveBy::create(1, Vec2(60, 0));
    node_->runAction(move);
    Node* other = Node::create();
    scene_->addChild(other);
    zozi_test::LogCapture logs;
    // An action keeps the progress and target of one run, so a second start is refused with a log
    // line and the first run goes on undisturbed.
    other->runAction(move);
    EXPECT_TRUE(logs.contains("already running"));
    EXPECT_EQ(other->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTest, ASequenceWhoseRemoveSelfFreesItsNodeStillRunsTheCallAtTheSamePoint) {
    // The node's only owner is its parent: RemoveSelf frees it as far as the tree goes; the step
    // must finish on a live node, and the call right after the removal still runs.
    Node* sign = Node::create();
    scene_->addChild(sign);
    int loaded = 0;
    Node* seenByCall = nullptr;
    // The removal comes after 0.1 s of delay and 0.1 s of blinking, about frame 12, well within
    // the 30 frames stepped. The last call adds 100 and not 1, so a sequence that ran on would
    // show up plainly as 101.
    sign->runAction(
        Sequence::create({DelayTime::create(0.1f), engine::Blink::create(0.1f, 1),
                          engine::RemoveSelf::create(), engine::CallFuncN::create([&](Node* n) {
                              ++loaded;
                              seenByCall = n;
                              // The node is already detached here yet still valid, because the
                              // running step holds it until it is done.
                              EXPECT_EQ(n->getParent(), nullptr);
                          }),
                          DelayTime::create(1.0f), CallFunc::create([&] { loaded += 100; })}));
    step(30);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(seenByCall, sign);  // address only: the node is gone now
    EXPECT_EQ(scene_->getChildrenCount(), 1u);
    step(100);
    EXPECT_EQ(loaded, 1);  // the cleanup stopped the sequence
}

// A manager that owns a node and frees itself from the node's animation callback.
class SelfReleasingManager : public engine::Ref {
  public:
    // The counter lives outside the object, so the test can read it after the manager has been
    // freed.
    explicit SelfReleasingManager(int* doneCount) : doneCount_(doneCount) {}
    void animationDone() {
        release();      // the owner's reference: the last but the action's
        ++*doneCount_;  // still alive: the call holds it
        // Writing a member after the release is the point of the class: without the reference held
        // by the call, this would touch freed memory.
        value_ = 42;
    }
    int value_ = 0;

  private:
    int* doneCount_;
};

TEST_F(ActionTest, ACallFuncThatReleasesItsOwnTargetKeepsItAliveUntilTheCallReturns) {
    int done = 0;
    auto* manager = new SelfReleasingManager(&done);
    node_->runAction(Sequence::create(
        DelayTime::create(0.05f), CallFunc::create(manager, &SelfReleasingManager::animationDone)));
    // One reference comes from new and one from the CallFunc, which keeps its target. The callback
    // drops the first and the end of the action drops the second.
    EXPECT_EQ(manager->getReferenceCount(), 2u);
    step(10);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
    // The action is gone; with it the last reference. ASan reports a use after free otherwise.
}

TEST_F(ActionTest, ANodeKeptAliveOnlyByItsOwnActionIsFreedCleanlyWhenTheActionsAreRemoved) {
    // A node that never joined a running scene, whose reload callback holds it: removing its
    // actions frees it from inside the removal, which then asks for its actions again.
    for (int how = 0; how < 3; ++how) {
        Node* orphan = Node::create();
        orphan->retain();
        // This makes a ring: the action holds the callback, the callback holds the node, and the
        // node's actions live in the manager. The delay of 5 s keeps the callback from ever
        // running, so only the removal can break the ring.
        engine::Action* action = orphan->runAction(Sequence::create(
            DelayTime::create(5.0f), engine::CallFuncN::createWithTarget(orphan, [](Node*) {})));
        action->setTag(7);
        orphan->release();  // only the action holds it now
        // The pool's references to the node and the action must go first, or the removal below
        // would not be what frees the node.
        drainPool();
        engine::ActionManager* actions = director()->getActionManager();
        if (how == 0) {
            actions->removeAllActions();
        } else if (how == 1) {
            actions->removeActionByTag(7, orphan);
        } else {
            actions->removeAction(action);
        }
        EXPECT_EQ(actions->numberOfRunningActions(), 0u) << how;
        // A further frame makes the manager walk its actions again, so an entry left behind for
        // the freed node would be used here.
        step(1);
    }
}

TEST_F(ActionTest, ACallbackThatStopsOrRemovesItsOwnNodeIsSafe) {
    Node* victim = Node::create();
    scene_->addChild(victim);
    int after = 0;
    // The callback stops the sequence it belongs to and detaches its node in the middle of the
    // step. The move started next on the same node must go too, which is why the manager's total
    // has to be 0.
    victim->runAction(Sequence::create(CallFunc::create([&] {
                                           victim->stopAllActions();
                                           victim->removeFromParent();
                                       }),
                                       DelayTime::create(0.1f),
                                       CallFunc::create([&] { ++after; })));
    victim->runAction(MoveBy::create(1, Vec2(10, 0)));
    step(20);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(scene_->getChildrenCount(), 1u);
    EXPECT_EQ(director()->getActionManager()->numberOfRunningActions(), 0u);
}

TEST_F(ActionTest, AnActionStartedFromACallbackTakesItsFirstStepNextFrame) {
    Node* other = Node::create();
    scene_->addChild(other);
    node_->runAction(
        CallFunc::create([&] { other->runAction(MoveBy::create(0.5f, Vec2(30, 0))); }));
    step(1);
    // Had the new action already stepped in the frame that started it, x would be 1 here. Starting
    // on the next frame, it needs exactly 30 more frames for its 0.5 s.
    EXPECT_EQ(other->getPositionX(), 0.0f);
    step(30);
    EXPECT_NEAR(other->getPositionX(), 30.0f, 1e-4f);
    EXPECT_EQ(other->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, FactoriesRefuseInvalidArguments) {
    // Seven refusals follow, and each must both return null and log. The count is a lower bound,
    // so a refusal may log more than one line.
    zozi_test::LogCapture logs;
    EXPECT_EQ(Sequence::create(std::vector<FiniteTimeAction*>{}), nullptr);
    EXPECT_EQ(engine::Spawn::create({nullptr}), nullptr);
    EXPECT_EQ(engine::Repeat::create(DelayTime::create(1), 0), nullptr);
    EXPECT_EQ(engine::RepeatForever::create(nullptr), nullptr);
    EXPECT_EQ(engine::EaseOut::create(nullptr, 3), nullptr);
    EXPECT_EQ(CallFunc::create(std::function<void()>()), nullptr);
    EXPECT_EQ(node_->runAction(nullptr), nullptr);
    EXPECT_GE(logs.lines().size(), 7u);
}

}  // namespace
