/*
 * Drives a scheduler frame by frame and checks the order, timing and lifetime rules of updates and
 * timers. Most tests share one log: Recorder nodes in the running scene append their names to it,
 * and the assertions compare the resulting sequence. There, step moves time on by whole frames and
 * advance by seconds, while the last test calls update on a scheduler of its own.
 */
#include "engine/Scheduler.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Scene.h"
#include "support/EngineFixture.h"

namespace {

using engine::Node;

class Recorder : public Node {
  public:
    // The result belongs to the autorelease pool, so once that drains only a parent's or a
    // caller's reference keeps it alive. The log is borrowed and must outlive the recorder.
    static Recorder* create(std::vector<std::string>* log, std::string name) {
        auto* r = new Recorder();
        r->log_ = log;
        r->name_ = std::move(name);
        r->autorelease();
        return r;
    }
    void update(float) override {
        log_->push_back(name_);
        // The name is already logged here, so a callback that unschedules or removes nodes cannot
        // hide this call.
        if (onUpdate) {
            onUpdate();
        }
    }
    void tick(float dt) {
        log_->push_back(name_ + ".tick");
        lastTickDt = dt;
    }
    std::function<void()> onUpdate;
    float lastTickDt = 0;

  private:
    std::vector<std::string>* log_ = nullptr;
    std::string name_;
};

class SchedulerTest : public zozi_test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene_ = engine::Scene::create();
        runScene(scene_);
    }
    Recorder* add(const std::string& name) {
        Recorder* r = Recorder::create(&log_, name);
        scene_->addChild(r);
        return r;
    }
    engine::Scene* scene_ = nullptr;
    std::vector<std::string> log_;
};

TEST_F(SchedulerTest, UpdatesRunByPriorityThenSchedulingOrderAndTimersAfterThem) {
    Recorder* a = add("a");
    Recorder* b = add("b");
    Recorder* c = add("c");
    // Lower numbers run first: c at -5, then b with the default, then a at 1. The timer on a has
    // interval 0 and fires in the same frame, but after the updates.
    a->scheduleUpdateWithPriority(1);
    b->scheduleUpdate();
    c->scheduleUpdateWithPriority(-5);
    a->schedule(schedule_selector(Recorder::tick), 0.0f);
    step(1);
    EXPECT_EQ(log_, (std::vector<std::string>{"c", "b", "a", "a.tick"}));
}

TEST_F(SchedulerTest, TimersKeepTheirIntervalDelayAndRepeatCount) {
    Recorder* r = add("r");
    r->schedule(schedule_selector(Recorder::tick), 0.5f);
    // A frame is a sixtieth of a second: 29 make about 0.483 s, short of the interval, and the
    // 30th reaches 0.5 s. The callback is given the whole time since its last call, not one
    // frame's.
    step(29);
    EXPECT_TRUE(log_.empty());
    step(1);
    EXPECT_EQ(log_.size(), 1u);
    EXPECT_NEAR(r->lastTickDt, 0.5f, 1e-4f);
    step(30);
    EXPECT_EQ(log_.size(), 2u);
    r->unschedule(schedule_selector(Recorder::tick));
    step(60);
    EXPECT_EQ(log_.size(), 2u);

    // Once after a delay; then three times (repeat 2) every 0.25 s after a delay of 1 s.
    log_.clear();
    r->scheduleOnce(schedule_selector(Recorder::tick), 0.2f);
    // 0.2 s is 12 frames, so 11 leave the timer waiting.
    step(11);
    EXPECT_TRUE(log_.empty());
    step(1);
    EXPECT_EQ(log_.size(), 1u);
    EXPECT_FALSE(r->isScheduled(schedule_selector(Recorder::tick)));
    log_.clear();
    r->schedule(schedule_selector(Recorder::tick), 0.25f, 2, 1.0f);
    // The first call comes at 1 s and the repeats near 1.25 s and 1.5 s; the two seconds after
    // that add no fourth.
    advance(1.0f);
    EXPECT_EQ(log_.size(), 1u);
    advance(2.0f);
    EXPECT_EQ(log_.size(), 3u);

    // Function timers by key.
    int fired = 0;
    r->schedule([&](float) { ++fired; }, 0.0f, "every frame");
    step(3);
    r->unschedule("every frame");
    step(3);
    EXPECT_EQ(fired, 3);
}

TEST_F(SchedulerTest, RemovalsDuringTheWalkApplyAtOnceAndAdditionsNextFrame) {
    Recorder* a = add("a");
    Recorder* b = add("b");
    Recorder* c = add("c");
    a->scheduleUpdate();
    b->scheduleUpdate();
    // At equal priority a runs first, so b is gone before the walk reaches it and never logs. The
    // check stops a's second call from scheduling c twice.
    a->onUpdate = [&] {
        b->unscheduleUpdate();
        if (!director()->getScheduler()->isUpdateScheduled(c)) {
            c->scheduleUpdate();
        }
    };
    step(1);
    EXPECT_EQ(log_, (std::vector<std::string>{"a"}));
    step(1);
    EXPECT_EQ(log_, (std::vector<std::string>{"a", "a", "c"}));
}

TEST_F(SchedulerTest, AnUpdateThatRemovesAndFreesItsOwnNodeFinishesSafely) {
    Recorder* doomed = add("doomed");
    Recorder* next = add("next");
    doomed->scheduleUpdate();
    next->scheduleUpdate();
    doomed->onUpdate = [doomed] {
        doomed->removeFromParent();  // the tree held the last reference but the call's
        doomed->setTag(3);           // still alive here
    };
    // This drops the pool's references, so that removeFromParent really gives up the tree's last
    // one.
    drainPool();
    step(2);
    EXPECT_EQ(log_, (std::vector<std::string>{"doomed", "next", "next"}));
    EXPECT_EQ(director()->getScheduler()->updateCount(), 1u);
}

TEST_F(SchedulerTest, TargetsThatAreNotNodesPauseResumeAndHaveOneUpdate) {
    engine::Scheduler scheduler;
    Node* target = Node::create();
    int calls = 0;
    scheduler.scheduleUpdate(target, 0, false, [&](float) { ++calls; });
    scheduler.update(0.1f);
    scheduler.pauseTarget(target);
    EXPECT_TRUE(scheduler.isTargetPaused(target));
    scheduler.update(0.1f);
    scheduler.resumeTarget(target);
    scheduler.update(0.1f);
    EXPECT_EQ(calls, 2);

    zozi_test::LogCapture logs;
    scheduler.scheduleUpdate(target, 0, false, [&](float) { calls += 100; });
    EXPECT_TRUE(logs.contains("already has an update"));
    scheduler.unscheduleAllForTarget(target);
    scheduler.update(0.1f);
    EXPECT_EQ(calls, 2);
}

}  // namespace
