/*
 * Drives the touch and keypad dispatchers with simulated input and compares the exact order of
 * callbacks. Probe layers append their name and event to one log owned by the fixture, and tests
 * take that log after each step, so every expectation covers only what happened since the last.
 * Layers reach the dispatcher either by explicit registration with a priority and a swallow flag,
 * or by being touch enabled inside the running scene. Several tests change the registrations from
 * within a callback, to pin down what a dispatch already under way does then.
 */
#include "engine/TouchDispatcher.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/KeypadDispatcher.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/Touch.h"
#include "support/EngineFixture.h"

namespace {

using engine::Touch;
using engine::TouchSet;
using engine::Vec2;

// A layer that records what reaches it; began claims unless told not to.
class ProbeLayer : public engine::Layer {
  public:
    // The layer comes back autoreleased, so it must be added to a parent or retained to outlive
    // the pool. The log is borrowed and has to outlive the layer.
    static ProbeLayer* create(std::vector<std::string>* log, std::string name) {
        auto* l = new ProbeLayer();
        l->init();
        l->log_ = log;
        l->name_ = std::move(name);
        l->autorelease();
        return l;
    }
    bool ccTouchBegan(Touch* touch) override {
        log_->push_back(name_ + ".began");
        if (onBegan) {
            onBegan(touch);
        }
        // Read after onBegan has run, so a callback can decide the answer for the very touch being
        // handled.
        return claims;
    }
    void ccTouchMoved(Touch*) override { log_->push_back(name_ + ".moved"); }
    void ccTouchEnded(Touch* touch) override {
        log_->push_back(name_ + ".ended");
        lastEnd = touch->getLocation();
        lastStart = touch->getStartLocation();
    }
    void ccTouchCancelled(Touch*) override { log_->push_back(name_ + ".cancelled"); }
    void ccTouchesBegan(const TouchSet& touches) override {
        log_->push_back(name_ + ".touchesBegan" + std::to_string(touches.size()));
    }
    void ccTouchesEnded(const TouchSet& touches) override {
        log_->push_back(name_ + ".touchesEnded" + std::to_string(touches.size()));
    }
    void keyBackClicked() override {
        log_->push_back(name_ + ".back");
        if (onBack) {
            onBack();
        }
    }
    bool claims = true;
    std::function<void(Touch*)> onBegan;
    std::function<void()> onBack;
    Vec2 lastEnd;
    Vec2 lastStart;

  private:
    std::vector<std::string>* log_ = nullptr;
    std::string name_;
};

class TouchDispatcherTest : public zozi_test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene_ = engine::Scene::create();
        // The scene has to be running, because layers register themselves only while they are in a
        // running scene.
        runScene(scene_);
    }
    engine::TouchDispatcher* dispatcher() { return director()->getTouchDispatcher(); }
    // Registers by hand and leaves the layer's own touch setting alone, so the priority and
    // swallow flag given here are the ones in force.
    ProbeLayer* targeted(const std::string& name, int priority, bool swallows) {
        ProbeLayer* l = ProbeLayer::create(&log_, name);
        scene_->addChild(l);
        dispatcher()->addTargetedDelegate(l, priority, swallows);
        return l;
    }
    ProbeLayer* standard(const std::string& name) {
        ProbeLayer* l = ProbeLayer::create(&log_, name);
        // Enabling alone registers nothing yet; the layer joins the dispatcher when addChild puts
        // it into the running scene.
        l->setTouchEnabled(true);
        scene_->addChild(l);
        return l;
    }
    // Swapping hands over the events and empties the log in one go, so the next expectation starts
    // from nothing.
    std::vector<std::string> take() {
        std::vector<std::string> out;
        out.swap(log_);
        return out;
    }
    engine::Scene* scene_ = nullptr;
    std::vector<std::string> log_;
};

using Log = std::vector<std::string>;

TEST_F(TouchDispatcherTest, TargetedByAscendingPriorityThenStandardWithWhatIsLeft) {
    standard("std");
    ProbeLayer* late = targeted("late", 10, false);
    ProbeLayer* early = targeted("early", -10, false);
    ProbeLayer* ignoring = targeted("ignoring", 0, true);
    ignoring->claims = false;  // swallowing only applies to claimed touches
    tap(Vec2(5, 5));
    // Priorities -10, 0, 10 set the order, not the order of registration. The ignoring layer gets
    // no end because it refused the touch, and for the same reason the touch goes on to late and
    // std.
    EXPECT_EQ(take(), (Log{"early.began", "ignoring.began", "late.began", "std.touchesBegan1",
                           "early.ended", "late.ended", "std.touchesEnded1"}));
    (void)late;
    (void)early;
}

TEST_F(TouchDispatcherTest, ASwallowedTouchReachesNoLaterHandler) {
    standard("std");
    targeted("below", 0, false);
    // Registered last, yet first in line because -200 sorts before 0.
    ProbeLayer* swallower = targeted("swallower", -200, true);
    touchDown(Vec2(1, 2));
    touchMove(Vec2(3, 4));
    touchUp(Vec2(7, 8));
    EXPECT_EQ(take(), (Log{"swallower.began", "swallower.moved", "swallower.ended"}));
    EXPECT_EQ(swallower->lastEnd, Vec2(7, 8));
    EXPECT_EQ(swallower->lastStart, Vec2(1, 2));

    // Two fingers, one claimed: the other goes on.
    swallower->onBegan = [swallower](Touch* t) { swallower->claims = t->getID() == 0; };
    // Finger 0 is claimed and swallowed. Finger 1 is refused, so it alone goes on to below, and
    // the standard layer receives a set of one touch.
    dispatcher()->touchesBegan({{0, Vec2(1, 1)}, {1, Vec2(2, 2)}});
    EXPECT_EQ(take(),
              (Log{"swallower.began", "swallower.began", "below.began", "std.touchesBegan1"}));
}

TEST_F(TouchDispatcherTest, AHandlerRemovedDuringDispatchIsNotCalledAgain) {
    ProbeLayer* first = targeted("first", 0, false);
    ProbeLayer* second = targeted("second", 1, false);
    // Second is still waiting its turn in this dispatch when it is removed, so it must be skipped
    // for the began as well as for the end.
    first->onBegan = [&](Touch*) { dispatcher()->removeDelegate(second); };
    tap(Vec2(1, 1));
    EXPECT_EQ(take(), (Log{"first.began", "first.ended"}));

    // Removing itself while claiming: the touch is still swallowed, and its end goes nowhere.
    ProbeLayer* self = targeted("self", -5, true);
    self->onBegan = [&](Touch*) { dispatcher()->removeDelegate(self); };
    tap(Vec2(1, 1));
    // First is still registered at priority 0, so its absence from the log shows that the
    // swallowing held although the handler had gone.
    EXPECT_EQ(take(), (Log{"self.began"}));
}

TEST_F(TouchDispatcherTest, AHandlerAddedDuringDispatchServesFromTheNextTouch) {
    ProbeLayer* first = targeted("first", 0, false);
    ProbeLayer* added = ProbeLayer::create(&log_, "added");
    scene_->addChild(added);
    first->onBegan = [&](Touch*) {
        // The callback runs again for the second touch, when the layer is already registered; the
        // check keeps it from being added twice.
        if (!dispatcher()->isRegistered(added)) {
            dispatcher()->addTargetedDelegate(added, -100, false);
        }
    };
    touchDown(Vec2(1, 1));
    EXPECT_EQ(take(), (Log{"first.began"}));
    // The touch with the default ID is still down, so this tap uses ID 1. Now the added layer
    // takes part, and comes first because of its priority of -100.
    tap(Vec2(1, 1), 1);
    EXPECT_EQ(take(), (Log{"added.began", "first.began", "added.ended", "first.ended"}));
}

TEST_F(TouchDispatcherTest, AHandlerFreedByItsOwnCallbackFinishesTheCallSafely) {
    ProbeLayer* doomed = targeted("doomed", 0, true);
    targeted("next", 1, false);
    // The layer swallows only what it claims, and here it refuses, so the touch must still reach
    // next after the layer has left the scene.
    doomed->onBegan = [doomed](Touch*) {
        doomed->removeFromParent();  // its last owner: destroyed once the call returns
        doomed->claims = false;
    };
    // Empties the pool so that the scene is the only owner left; otherwise the removal in the
    // callback would not free the layer.
    drainPool();
    tap(Vec2(1, 1));
    EXPECT_EQ(take(), (Log{"doomed.began", "next.began", "next.ended"}));
    EXPECT_EQ(dispatcher()->handlerCount(), 1u);
}

TEST_F(TouchDispatcherTest, LayersRegisterWhileRunningAndTouchEnabled) {
    ProbeLayer* layer = ProbeLayer::create(&log_, "layer");
    layer->setTouchEnabled(true);
    EXPECT_FALSE(dispatcher()->isRegistered(layer));
    scene_->addChild(layer);
    EXPECT_TRUE(dispatcher()->isRegistered(layer));
    layer->setTouchEnabled(false);
    EXPECT_FALSE(dispatcher()->isRegistered(layer));
    // Changed while touch is disabled, so the next enabling registers the layer in the new mode.
    // The log then shows single began and ended calls rather than the touchesBegan form.
    layer->setTouchMode(engine::TouchMode::ONE_BY_ONE);
    layer->setTouchEnabled(true);
    tap(Vec2(3, 3));
    EXPECT_EQ(take(), (Log{"layer.began", "layer.ended"}));
    layer->removeFromParent();
    EXPECT_EQ(dispatcher()->handlerCount(), 0u);
}

TEST_F(TouchDispatcherTest, TheBackKeyReachesEveryEnabledRunningLayerInOrder) {
    ProbeLayer* a = ProbeLayer::create(&log_, "a");
    ProbeLayer* b = ProbeLayer::create(&log_, "b");
    ProbeLayer* off = ProbeLayer::create(&log_, "off");
    a->setKeypadEnabled(true);
    b->setKeypadEnabled(true);
    // The layers are called in the order they are added here; off never enables its keypad.
    for (ProbeLayer* l : {a, b, off}) {
        scene_->addChild(l);
    }
    // The first layer's handler removes the second: it is not called for this press.
    a->onBack = [&] { b->removeFromParent(); };
    pressBack();
    EXPECT_EQ(take(), (Log{"a.back"}));
    a->onBack = nullptr;
    // With a disabled, b removed and off never enabled, no layer is left to take the key.
    a->setKeypadEnabled(false);
    pressBack();
    EXPECT_TRUE(take().empty());
}

TEST_F(TouchDispatcherTest, TouchesThatGoDownWhileDispatchIsOffAreNeverDelivered) {
    targeted("t", 0, false);
    touchDown(Vec2(1, 1), 0);
    dispatcher()->setDispatchEvents(false);
    // Touch 1 goes down and up while dispatch is off, so neither event may show in the log, not
    // even after dispatch is on again.
    touchDown(Vec2(2, 2), 1);
    touchUp(Vec2(2, 2), 1);
    touchUp(Vec2(1, 1), 0);  // began before: its end still comes
    dispatcher()->setDispatchEvents(true);
    EXPECT_EQ(take(), (Log{"t.began", "t.ended"}));
    // Neither the ignored touch nor the one that ended while dispatch was off may be left behind
    // as active.
    EXPECT_EQ(dispatcher()->activeTouchCount(), 0u);
}

}  // namespace
