/*
 * Drives the director frame by frame and checks when its requests take effect. Most scenes write
 * their hooks into a journal, which the tests compare as one list, so the order of leaving,
 * entering and destruction is checked as well as its presence. Scene changes are only requested by
 * a call and happen at a frame boundary, so a step follows each request. Transitions run as scenes
 * of their own between the old scene and the new one. The remaining tests cover pausing, ending,
 * resolution, the view, the draw order and the application callbacks.
 */
#include "engine/Director.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Application.h"
#include "engine/DrawVisitor.h"
#include "engine/GLView.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/TransitionFade.h"
#include "engine/TransitionScene.h"
#include "support/EngineFixture.h"

namespace {

using engine::Scene;
using engine::Size;
using engine::Vec2;

// A scene that writes its hooks into a shared journal.
class JournalScene : public Scene {
  public:
    static JournalScene* create(std::vector<std::string>* journal, std::string name) {
        // The scene is returned autoreleased, so one that the director does not take up is freed
        // when the pool drains.
        auto* s = new JournalScene();
        s->journal_ = journal;
        s->name_ = std::move(name);
        s->init();
        s->autorelease();
        return s;
    }
    void onEnter() override {
        // Each hook notes itself before calling the base, so the journal shows the order in which
        // hooks begin.
        note("enter");
        Scene::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        note("entered");
        Scene::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        note("leaving");
        Scene::onExitTransitionDidStart();
    }
    void onExit() override {
        note("exit");
        Scene::onExit();
    }
    void cleanup() override {
        note("cleanup");
        Scene::cleanup();
    }
    // The journal is written even from the destructor, so it has to outlive the scene.
    ~JournalScene() override { note("destroyed"); }

  private:
    void note(const char* what) { journal_->push_back(name_ + ":" + what); }
    std::vector<std::string>* journal_ = nullptr;
    std::string name_;
};

class DirectorTest : public zozi_test::EngineTest {
  protected:
    std::vector<std::string> journal_;
    // Hands over the entries so far and leaves the journal empty, so each comparison covers only
    // what happened since the last one.
    std::vector<std::string> take() {
        std::vector<std::string> out;
        out.swap(journal_);
        return out;
    }
};

using Journal = std::vector<std::string>;

TEST_F(DirectorTest, ReplacingASceneWaitsForTheFrameBoundary) {
    director()->runWithScene(JournalScene::create(&journal_, "a"));
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    step(1);
    EXPECT_EQ(take(), (Journal{"a:enter", "a:entered"}));

    Scene* b = JournalScene::create(&journal_, "b");
    Scene* c = JournalScene::create(&journal_, "c");
    // From an update of the running scene: the scene stays until the frame's scheduler is done.
    director()->getRunningScene()->schedule(
        [&](float) {
            director()->replaceScene(b);
            director()->replaceScene(c);  // the later call wins
            journal_.push_back("asked");
        },
        0.0f, "swap");
    step(1);
    // "asked" comes first, which proves that neither call switched the scene on the spot. The old
    // scene leaves completely before "c" enters, and "b" is destroyed without ever having been
    // entered, because the second request replaced it.
    EXPECT_EQ(take(), (Journal{"asked", "a:leaving", "a:exit", "a:cleanup", "c:enter", "c:entered",
                               "a:destroyed", "b:destroyed"}));
    EXPECT_EQ(director()->getRunningScene(), c);

    zozi_test::LogCapture logs;
    // A null scene and the scene that is already running are both refused, each with a log line.
    director()->replaceScene(nullptr);
    director()->replaceScene(c);
    EXPECT_EQ(logs.count("Director::replaceScene"), 2u);
}

TEST_F(DirectorTest, ThePoolIsDrainedAtTheEndOfEveryFrame) {
    engine::Node* loose = engine::Node::create();
    loose->retain();
    // One reference is the pool's and one is this test's. The frame's end drops the first, and the
    // release below frees the node.
    EXPECT_EQ(loose->getReferenceCount(), 2u);
    step(1);
    EXPECT_EQ(loose->getReferenceCount(), 1u);
    loose->release();
}

TEST_F(DirectorTest, PausingStopsActionsAndTimersButFramesStillSwitchScenes) {
    Scene* a = Scene::create();
    runScene(a);
    a->runAction(engine::MoveBy::create(1, Vec2(60, 0)));
    // Pausing makes the frame's delta 0, so 30 frames move nothing. The frames themselves still
    // run, and that is what lets the replacement below take effect while paused.
    director()->pause();
    step(30);
    EXPECT_EQ(a->getPositionX(), 0.0f);
    EXPECT_EQ(director()->getDeltaTime(), 0.0f);
    Scene* b = Scene::create();
    director()->replaceScene(b);
    step(1);
    EXPECT_EQ(director()->getRunningScene(), b);
    director()->resume();
    b->runAction(engine::MoveBy::create(1, Vec2(60, 0)));
    step(30);
    EXPECT_NEAR(b->getPositionX(), 30.0f, 0.01f);
}

TEST_F(DirectorTest, EndExitsTheSceneAndStopsFramesUntilReset) {
    runScene(JournalScene::create(&journal_, "a"));
    take();
    director()->end();
    // end() acts at once: the scene is left, cleaned up and destroyed with no step in between.
    // Later steps must not even raise the frame count.
    EXPECT_EQ(take(), (Journal{"a:leaving", "a:exit", "a:cleanup", "a:destroyed"}));
    EXPECT_TRUE(director()->hasEnded());
    uint64_t frames = director()->getTotalFrames();
    step(3);
    EXPECT_EQ(director()->getTotalFrames(), frames);
}

struct ResolutionCase {
    Size window;
    bool wantsDesign;  // the start-up rule: only when smaller than 320 x 480 both ways
    float scale;
    Size winSize;
};

TEST_F(DirectorTest, DesignResolutionWithShowAllScalesEvenlyAndLetterboxes) {
    const ResolutionCase cases[] = {
        {{300, 460}, true, 300.0f / 320.0f, {320, 480}},
        {{320, 400}, false, 1.0f, {320, 400}},
        {{1080, 1920}, false, 1.0f, {1080, 1920}},
    };
    for (const ResolutionCase& c : cases) {
        SCOPED_TRACE(c.window.width);
        // Setting the frame size must also drop the design resolution of the case before, since
        // the second case expects none after the first has set one.
        director()->setFrameSize(c.window);
        float sx = c.window.width / 320, sy = c.window.height / 480;
        // For 300 x 460 the ratios are 0.9375 and 0.958, both below 1, so the design applies and
        // the smaller ratio is used both ways. For 320 x 400 they are 1 and 0.83, and a largest
        // ratio of exactly 1 keeps the window's own size.
        if (std::max(sx, sy) < 1) {
            director()->setDesignResolutionSize(320, 480, engine::ResolutionPolicy::SHOW_ALL);
        }
        EXPECT_EQ(director()->hasDesignResolution(), c.wantsDesign);
        EXPECT_FLOAT_EQ(director()->getScaleX(), c.scale);
        EXPECT_FLOAT_EQ(director()->getScaleY(), c.scale);
        EXPECT_EQ(director()->getWinSize(), c.winSize);
        EXPECT_EQ(director()->getVisibleSize(), c.winSize);
        EXPECT_EQ(director()->getVisibleOrigin(), Vec2());
    }
    // 300 x 460 shows the design 300 x 450 pixels large, with 5 pixels above and below.
    director()->setFrameSize(Size(300, 460));
    director()->setDesignResolutionSize(320, 480, engine::ResolutionPolicy::SHOW_ALL);
    engine::Rect viewport = director()->getViewport();
    EXPECT_FLOAT_EQ(viewport.origin.y, 5.0f);
    EXPECT_FLOAT_EQ(viewport.size.height, 450.0f);
    // Screen y runs downwards and the engine's y upwards, so the first row below the 5 pixel bar
    // is the top of the design, y = 480.
    Vec2 topLeft = director()->convertToGL(Vec2(0, 5));
    EXPECT_NEAR(topLeft.x, 0.0f, 1e-3f);
    EXPECT_NEAR(topLeft.y, 480.0f, 1e-3f);
}

TEST_F(DirectorTest, TheViewAndTheDrawingSettingsAreKeptUntilReset) {
    EXPECT_EQ(director()->getProjection(), engine::Projection::PERSPECTIVE_3D);
    EXPECT_TRUE(director()->isDepthTestEnabled());
    engine::GLView* view = engine::GLView::create(Size(480, 800));
    director()->setOpenGLView(view);
    director()->setProjection(engine::Projection::ORTHOGRAPHIC_2D);
    director()->setDepthTest(false);
    EXPECT_EQ(director()->getOpenGLView(), view);
    EXPECT_EQ(director()->getFrameSize(), Size(480, 800));
    EXPECT_EQ(director()->getWinSize(), Size(480, 800));
    {
        zozi_test::LogCapture logs;
        director()->setOpenGLView(nullptr);
        EXPECT_EQ(logs.lines().size(), 1u);
    }
    EXPECT_EQ(director()->getOpenGLView(), view);
    // Draining drops the creation reference, so the count that remains shows that the director
    // holds the view itself.
    drainPool();
    EXPECT_EQ(view->getReferenceCount(), 1u);  // the director's reference
    director()->reset();
    EXPECT_EQ(director()->getOpenGLView(), nullptr);
    EXPECT_EQ(director()->getProjection(), engine::Projection::PERSPECTIVE_3D);
    EXPECT_TRUE(director()->isDepthTestEnabled());
}

TEST_F(DirectorTest, ATransitionEntersTheIncomingSceneAndHandsOverAfterFinishing) {
    runScene(JournalScene::create(&journal_, "out"));
    take();
    Scene* in = JournalScene::create(&journal_, "in");
    auto* fade = engine::TransitionFade::create(1.0f, in);
    ASSERT_NE(fade, nullptr);
    director()->replaceScene(fade);
    step(1);
    // In its first frame the transition enters the new scene and tells the old one it is leaving,
    // but "out:exit" must wait until the transition is over. Touches are switched off in the
    // meantime.
    EXPECT_EQ(take(), (Journal{"out:leaving", "in:enter"}));
    EXPECT_FALSE(director()->getTouchDispatcher()->isDispatchEvents());
    EXPECT_FALSE(in->isVisible());

    advance(0.5f);
    EXPECT_TRUE(in->isVisible());  // the halfway swap
    EXPECT_FALSE(fade->getOutScene()->isVisible());
    advance(0.5f);
    EXPECT_TRUE(fade->isFinished());
    // Finishing only asks for the change, so the fade is still the running scene. The next frame
    // exits the old scene, tells the new one it has entered fully and turns touches on again.
    EXPECT_EQ(director()->getRunningScene(), fade);  // the switch waits for the next frame
    step(1);
    EXPECT_EQ(director()->getRunningScene(), in);
    EXPECT_EQ(take(), (Journal{"out:exit", "in:entered", "out:cleanup", "out:destroyed"}));
    EXPECT_TRUE(director()->getTouchDispatcher()->isDispatchEvents());
    EXPECT_TRUE(in->isRunning());
}

// A transition in the manner of the game's own: it skips the stock entry (so touches keep
// flowing to the outgoing scene), enters the incoming scene itself later, and finishes.
class CoverTransition : public engine::TransitionScene {
  public:
    static CoverTransition* create(Scene* in) {
        auto* t = new CoverTransition();
        // The duration is 0 because the timing comes from the sequence in onEnter, 0.2 s up to the
        // swap and 0.2 s more up to the finish.
        t->initWithDuration(0, in);
        t->autorelease();
        return t;
    }
    void onEnter() override {
        // Going straight to Node leaves out the steps of the stock entry, so the new scene is not
        // entered, the old one is not told and touches are not switched off. The sequence below
        // therefore has to call the new scene's onEnter itself before showing it.
        Node::onEnter();  // not the transition's own entry
        inScene_->setVisible(false);
        runAction(engine::Sequence::create(
            engine::DelayTime::create(0.2f), engine::CallFunc::create([this] {
                inScene_->onEnter();
                hideOutShowIn();
            }),
            engine::DelayTime::create(0.2f), engine::CallFunc::create([this] { finish(); })));
    }
};

TEST_F(DirectorTest, ATransitionThatSkipsTheStockEntryKeepsTouchesAndEntersLater) {
    runScene(JournalScene::create(&journal_, "out"));
    take();
    Scene* in = JournalScene::create(&journal_, "in");
    director()->replaceScene(CoverTransition::create(in));
    step(1);
    EXPECT_TRUE(take().empty());
    EXPECT_TRUE(director()->getTouchDispatcher()->isDispatchEvents());
    advance(0.2f);
    EXPECT_EQ(take(), (Journal{"in:enter"}));
    advance(0.2f);
    step(1);
    EXPECT_EQ(director()->getRunningScene(), in);
    // The old scene's list has no "out:leaving", since that note belongs to the stock entry
    // skipped here. The rest of the handover is the same as for a stock transition.
    EXPECT_EQ(take(), (Journal{"out:exit", "in:entered", "out:cleanup", "out:destroyed"}));
}

TEST_F(DirectorTest, ReplacingARunningTransitionExitsBothOfItsScenes) {
    runScene(JournalScene::create(&journal_, "out"));
    director()->replaceScene(
        engine::TransitionFadeTR::create(1.0f, JournalScene::create(&journal_, "in")));
    step(1);
    take();
    // The fade has run for a single frame, so both of its scenes are entered and both need an exit
    // and a cleanup.
    director()->replaceScene(JournalScene::create(&journal_, "other"));
    step(1);
    Journal j = take();
    // Only the presence of each entry is checked, not the order among the three scenes.
    for (const char* expected : {"out:exit", "in:exit", "out:cleanup", "in:cleanup",
                                 "out:destroyed", "in:destroyed", "other:enter"}) {
        EXPECT_NE(std::find(j.begin(), j.end(), expected), j.end()) << expected;
    }
    // The fade had switched touches off and will never finish, so being replaced has to switch
    // them on again.
    EXPECT_EQ(director()->getTouchDispatcher()->isDispatchEvents(), true);
}

TEST_F(DirectorTest, ATransitionRefusesTheRunningSceneOrNone) {
    Scene* a = Scene::create();
    runScene(a);
    zozi_test::LogCapture logs;
    EXPECT_EQ(engine::TransitionFade::create(1, a), nullptr);
    EXPECT_EQ(engine::TransitionScene::create(1, nullptr), nullptr);
    EXPECT_EQ(logs.count("TransitionScene::initWithDuration"), 2u);
}

// Counts the nodes the draw pass reaches.
class CountingVisitor : public engine::DrawVisitor {
  public:
    void drawNode(engine::Node& node, const engine::AffineTransform&, uint8_t) override {
        order.push_back(node.getTag());
    }
    std::vector<int> order;
};

TEST_F(DirectorTest, TheDrawPassVisitsVisibleNodesInDrawingOrder) {
    Scene* scene = Scene::create();
    scene->setTag(0);
    // Tags are 10 + z, so the children get 11, 9 and 10 in the order they are added, which differs
    // from the drawing order.
    for (int z : {1, -1, 0}) {
        engine::Node* n = engine::Node::create();
        scene->addChild(n, z, 10 + z);
    }
    engine::Node* hidden = engine::Node::create();
    hidden->setVisible(false);
    scene->addChild(hidden, 2, 99);
    CountingVisitor visitor;
    director()->setDrawVisitor(&visitor);
    runScene(scene);
    // The child with negative z comes before the scene itself, tag 0, and the others follow by
    // rising z. The hidden node's 99 is absent although its z is the highest.
    EXPECT_EQ(visitor.order, (std::vector<int>{9, 0, 10, 11}));
}

class RecordingApp : public engine::Application {
  public:
    bool applicationDidFinishLaunching() override {
        calls.push_back("launch");
        return true;
    }
    void applicationDidEnterBackground() override {
        calls.push_back("background");
        // Pausing here gives the observer something to check: it finds the director paused only if
        // this callback ran before the notification was posted.
        engine::Director::getInstance()->pause();
    }
    void applicationWillEnterForeground() override {
        calls.push_back("foreground");
        engine::Director::getInstance()->resume();
    }
    std::vector<std::string> calls;
};

TEST_F(DirectorTest, AppCallbacksRunBeforeTheirNotifications) {
    RecordingApp app;
    EXPECT_EQ(engine::Application::getInstance(), &app);
    int observer = 0;
    auto& center = engine::NotificationCenter::getInstance();
    // The address of the local integer serves only as the key under which both observers are
    // registered and later removed.
    center.addObserverFunction(&observer, engine::APP_BACKGROUND, [&](engine::Ref*) {
        app.calls.push_back(std::string("posted ") + engine::APP_BACKGROUND);
        EXPECT_TRUE(director()->isPaused());
    });
    center.addObserverFunction(&observer, engine::APP_FOREGROUND, [&](engine::Ref*) {
        app.calls.push_back(std::string("posted ") + engine::APP_FOREGROUND);
    });
    EXPECT_TRUE(app.launch());
    // A second launch is refused without calling the callback again, which is why "launch" appears
    // once in the list.
    EXPECT_FALSE(app.launch());
    app.enterBackground();
    app.enterForeground();
    // The observers capture the local app by reference, so they must be gone from the shared
    // centre before the test returns.
    center.removeAllObservers(&observer);
    EXPECT_EQ(app.calls, (std::vector<std::string>{"launch", "background", "posted APP_BACKGROUND",
                                                   "foreground", "posted APP_FOREGROUND"}));
    EXPECT_FALSE(director()->isPaused());
}

}  // namespace
