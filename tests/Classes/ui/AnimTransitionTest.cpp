/*
 * Drives AnimTransition on two scenes read from layout files, where the first scene's button asks
 * for a change to the second. A test taps that button, steps frames, and follows the run by the
 * name of the section being played, by which scene is visible or running, and by what the director
 * runs in the end. With a hint the sections go "in", "wait", "wait_out"; without one they go "in",
 * "in_out". The fixture holds its own reference to both scenes, so a test can reset the director
 * and run them again.
 */
#include "ui/AnimTransition.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "ccb/CustomClassLoader.h"
#include "ccb/LayerLoader.h"
#include "ccb/MemberBinding.h"
#include "ccb/MenuSelectorResolver.h"
#include "ccb/NodeLoaderLibrary.h"
#include "ccb/SceneReader.h"
#include "data/GameConfig.h"
#include "engine/KeypadDispatcher.h"
#include "engine/LabelTTF.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/TouchDispatcher.h"
#include "sam/AnimCache.h"
#include "sam/AnimNode.h"
#include "support/EngineFixture.h"
#include "support/FixtureFiles.h"

namespace {

using engine::Vec2;

// A fixture screen: counts its entries; its button goes to `next` through the transition.
class TransitionScreen : public engine::Layer,
                         public engine::ccb::MemberBinding,
                         public engine::ccb::MenuSelectorResolver {
  public:
    static TransitionScreen* create() {
        auto* screen = new TransitionScreen();
        screen->init();
        screen->autorelease();
        return screen;
    }
    // The loader is registered before the file is read, because the reader finds the custom class
    // by name in the library. A file that cannot be read gives null, which SetUp tells apart from
    // a good scene.
    static engine::Scene* sceneOf(const std::string& file) {
        auto* library = engine::ccb::NodeLoaderLibrary::library();
        library->registerNodeLoader(
            "TransitionScreen",
            engine::ccb::CustomClassLoader<TransitionScreen, engine::ccb::LayerLoader>::loader());
        engine::ccb::SceneReader reader(library);
        engine::Node* root = reader.readNodeGraphFromFile(file);
        if (root == nullptr) {
            return nullptr;
        }
        root->setUserObject(nullptr);
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(root);
        return scene;
    }
    // Relies on sceneOf having added the screen as the scene's first child. The result is null if
    // the root of the file is of another class.
    static TransitionScreen* in(engine::Scene* scene) {
        return dynamic_cast<TransitionScreen*>(scene->getChildren().at(0));
    }

    // Claims the file's "goButton" without keeping the node, since the tests press it by position.
    bool onAssignMember(engine::Ref*, const std::string& name, engine::Node*) override {
        return name == "goButton";
    }
    engine::SEL_MenuHandler onResolveMenuSelector(engine::Ref* target,
                                                  const std::string& name) override {
        if (target == this && name == "goClicked") {
            return menu_selector(TransitionScreen::goClicked);
        }
        return nullptr;
    }
    // The press is counted before the transition is requested, so a press whose transition is
    // refused still shows in the count.
    void goClicked(engine::Ref*) {
        ++presses;
        AnimTransition::replaceScene(next, withHint);
    }
    // Lets a test prove that the new screen is entered exactly once, although it enters under the
    // transition and later becomes the running scene itself.
    void onEnter() override {
        ++entries;
        Layer::onEnter();
    }

    engine::Scene* next = nullptr;  // the test keeps it alive
    bool withHint = true;
    int presses = 0;
    int entries = 0;
};

class AnimTransitionTest : public zozi_test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameConfig::ScaleFactorForUI = 1.0f;
        GameConfig::ScaleFactorForUIMin = 1.0f;
        zozi_test::copyFixture("engine/gray_2x2.png", assets_);
        zozi_test::copyFixture("engine/gray_2x2.png", assets_ + "/ZoziAnimations");
        zozi_test::copyFixture("ccb/transition_fixture.sam", assets_ + "/ZoziAnimations",
                               "transition.sam");
        zozi_test::copyFixture("ccb/TransitionFrom.ccbi", assets_);
        zozi_test::copyFixture("ccb/TransitionTo.ccbi", assets_);
        from_ = TransitionScreen::sceneOf("TransitionFrom.ccbi");
        to_ = TransitionScreen::sceneOf("TransitionTo.ccbi");
        // sceneOf returns scenes that nothing else holds yet. They are retained before the
        // assertions below, so that when one file fails to load, TearDown's releases still match
        // the references taken here.
        for (engine::Scene* scene : {from_, to_}) {
            if (scene != nullptr) {
                scene->retain();
            }
        }
        ASSERT_NE(from_, nullptr);
        ASSERT_NE(to_, nullptr);
        TransitionScreen::in(from_)->next = to_;
        runScene(from_);
    }
    void TearDown() override {
        // The director lets go of its scenes first, while the fixture's references still keep them
        // alive.
        director()->reset();
        if (from_ != nullptr) {
            from_->release();
        }
        if (to_ != nullptr) {
            to_->release();
        }
        GameConfig::reset();
        EngineTest::TearDown();
    }
    // Null whenever the running scene is not a transition, so it also serves as the test for one
    // being in progress.
    AnimTransition* transition() const {
        return dynamic_cast<AnimTransition*>(director()->getRunningScene());
    }
    // Valid only while a transition runs; check transition() first.
    std::string section() const { return transition()->getAnimation()->currentSectionName(); }
    // Steps frames until the running transition plays another section; returns the frames.
    int stepUntilSectionChanges(int limit = 400) {
        const std::string start = section();
        int frames = 0;
        // The order of the conditions matters: section() may be called only after transition() is
        // known to be there. The limit ends the loop if the section never changes, and is then the
        // value returned.
        while (frames < limit && transition() != nullptr && section() == start) {
            step(1);
            ++frames;
        }
        return frames;
    }

    engine::Scene* from_ = nullptr;
    engine::Scene* to_ = nullptr;
};

TEST_F(AnimTransitionTest, CoversWaitsWithAHintThenUncoversTheNewScreen) {
    TransitionScreen* fromScreen = TransitionScreen::in(from_);
    TransitionScreen* toScreen = TransitionScreen::in(to_);
    // The tap only queues the change of scene; the frame stepped after it makes the transition the
    // running scene.
    tap(Vec2(160, 100));
    step(1);
    ASSERT_NE(transition(), nullptr);
    EXPECT_EQ(section(), "in");
    EXPECT_FALSE(to_->isRunning());
    EXPECT_FALSE(to_->isVisible());
    EXPECT_TRUE(from_->isVisible());

    engine::LabelTTF* hint = transition()->getHintLabel();
    ASSERT_NE(hint, nullptr);
    const std::string text = hint->getString();
    ASSERT_EQ(text[0], '\n');
    // The tip is chosen at run time, so the text is accepted if it equals any one of kHints behind
    // a leading line break.
    bool known = false;
    for (const char* tip : AnimTransition::kHints) {
        known = known || text == std::string("\n") + tip;
    }
    EXPECT_TRUE(known) << text;
    EXPECT_EQ(hint->getOpacity(), 0);
    EXPECT_EQ(hint->getColor(), engine::Color3B(255, 100, 155));

    // The old screen cannot start a second transition while this one runs.
    tap(Vec2(160, 100));
    step(1);
    // The count stays at 1 because the tap did not reach the old button at all, not because a
    // second request was turned down.
    EXPECT_EQ(fromScreen->presses, 1);
    EXPECT_EQ(director()->getNextScene(), nullptr);

    // "in" lasts 0.5 s; the new screen is still out of the scene after it.
    EXPECT_NEAR(stepUntilSectionChanges(), 29, 1);
    // The 29 frames counted above are the 30 that 0.5 s takes at 60 a second, less the one stepped
    // after the tap.
    EXPECT_EQ(section(), "wait");
    EXPECT_FALSE(to_->isRunning());
    advance(0.25f);
    EXPECT_EQ(hint->getOpacity(), 255);

    // The hold is 3 s from the end of "in", whatever the length of "wait".
    advance(2.6f);
    EXPECT_EQ(section(), "wait");
    EXPECT_FALSE(to_->isRunning());
    // The 3 s hold is 180 frames. The two advances above used 15 (0.25 s) and 156 (2.6 s), which
    // leaves 9.
    EXPECT_NEAR(stepUntilSectionChanges(), 9, 1);
    EXPECT_EQ(section(), "wait_out");
    // The new screen enters as the uncovering starts, while the transition is still the director's
    // running scene.
    EXPECT_TRUE(to_->isRunning());
    EXPECT_EQ(toScreen->entries, 1);
    EXPECT_TRUE(to_->isVisible());
    EXPECT_FALSE(from_->isVisible());
    EXPECT_EQ(hint->getOpacity(), 0);

    // "wait_out" ends: at the next frame the new screen is the running scene.
    advance(0.3f);
    step(1);
    EXPECT_EQ(director()->getRunningScene(), to_);
    EXPECT_FALSE(from_->isRunning());
    // Still 1: becoming the director's running scene does not enter the screen a second time.
    EXPECT_EQ(toScreen->entries, 1);
    EXPECT_TRUE(director()->getTouchDispatcher()->isDispatchEvents());
}

TEST_F(AnimTransitionTest, WithoutAHintUncoversRightAfterCovering) {
    TransitionScreen::in(from_)->withHint = false;
    tap(Vec2(160, 100));
    step(1);
    ASSERT_NE(transition(), nullptr);
    EXPECT_EQ(transition()->getHintLabel(), nullptr);
    // A zero duration means no hold between covering and uncovering.
    EXPECT_FLOAT_EQ(transition()->getDuration(), 0.0f);
    stepUntilSectionChanges();
    EXPECT_EQ(section(), "in_out");
    EXPECT_TRUE(to_->isRunning());
    EXPECT_FALSE(from_->isVisible());
    advance(0.35f);
    step(1);
    EXPECT_EQ(director()->getRunningScene(), to_);
    EXPECT_EQ(TransitionScreen::in(to_)->entries, 1);
}

TEST_F(AnimTransitionTest, APressThatEndsUnderTheCoverStartsNoSecondTransition) {
    TransitionScreen* fromScreen = TransitionScreen::in(from_);
    tap(Vec2(160, 100));
    // A second finger goes down before the frame that starts the transition and lifts under the
    // cover: its release still reaches the old screen's button.
    touchDown(Vec2(160, 100), 1);
    step(1);
    AnimTransition* first = transition();
    ASSERT_NE(first, nullptr);
    zozi_test::LogCapture log;
    touchUp(Vec2(160, 100), 1);
    // This press did run goClicked, so here the refusal comes from the transition code and not
    // from blocked touches.
    EXPECT_EQ(fromScreen->presses, 2);
    EXPECT_EQ(director()->getNextScene(), nullptr);
    EXPECT_EQ(AnimTransition::create(to_), nullptr);
    EXPECT_TRUE(log.contains("a scene transition is under way"));

    // Long enough for the whole run: 0.5 s of "in", the 3 s hold and the uncovering.
    advance(4.0f);
    EXPECT_EQ(director()->getRunningScene(), to_);
    EXPECT_EQ(TransitionScreen::in(to_)->entries, 1);
}

TEST_F(AnimTransitionTest, WithoutItsAnimationThereIsNoTransitionAndTheCallerGoesStraightOn) {
    zozi_test::LogCapture log;
    EXPECT_EQ(AnimTransition::create("ZoziAnimations/none.sam", to_), nullptr);
    EXPECT_EQ(AnimTransition::create(nullptr), nullptr);
    // The file goes before any transition in this test has loaded it, so the animation cannot come
    // from the cache.
    std::remove((assets_ + "/ZoziAnimations/transition.sam").c_str());
    EXPECT_EQ(AnimTransition::createWithHint(to_), nullptr);
    EXPECT_TRUE(log.contains("cannot read the transition animation"));

    // With no transition to show, replaceScene hands the new scene directly to the director, and
    // one frame is enough to switch.
    tap(Vec2(160, 100));
    step(1);
    EXPECT_EQ(director()->getRunningScene(), to_);
}

TEST_F(AnimTransitionTest, ASectionTheFileLacksCountsAsEndedAtOnce) {
    const std::string full = zozi_test::readFile(assets_ + "/ZoziAnimations/transition.sam");
    for (const char* missing : {"in", "wait", "wait_out", "in_out"}) {
        for (bool withHint : {true, false}) {
            // Each round starts over: the director drops the last run's scenes, and the cached
            // animation is unloaded so that the file altered below is the one read.
            director()->reset();
            sam::AnimCache::getInstance()->unload(AnimTransition::kAnimationFile);
            std::string text = full;
            // The trailing space keeps "section in " from matching "section in_out", and "section
            // wait " from matching "section wait_out".
            const std::string line = std::string("section ") + missing + " ";
            // Cuts from the start of the line through its line break, hence the + 1. The cut is
            // made in a fresh copy of the full text, so only one section is missing per round.
            text.erase(text.find(line), text.find('\n', text.find(line)) - text.find(line) + 1);
            zozi_test::writeFile(assets_ + "/ZoziAnimations/transition.sam", text);
            runScene(from_);
            TransitionScreen::in(from_)->withHint = withHint;
            zozi_test::LogCapture log;
            tap(Vec2(160, 100));
            advance(4.0f);
            step(1);
            EXPECT_EQ(director()->getRunningScene(), to_) << missing << withHint;
            EXPECT_TRUE(director()->getTouchDispatcher()->isDispatchEvents()) << missing;
            // A section the run does not reach is never asked for.
            const bool asked =
                std::string(missing) == "in" || (withHint ? std::string(missing).find("wait") == 0
                                                          : std::string(missing) == "in_out");
            // A missing "wait_out", for example, is reported with a hint and must go unreported
            // without one, where the run goes from "in" to "in_out".
            EXPECT_EQ(log.contains(std::string("no section \"") + missing + "\""), asked)
                << missing << withHint;
        }
    }
    // The last round leaves a shortened animation in the cache, which must not reach later tests.
    sam::AnimCache::getInstance()->unload(AnimTransition::kAnimationFile);
}

TEST_F(AnimTransitionTest, TheBackKeyWaitsForTheTransitionAsTouchesDo) {
    struct BackKey : engine::KeypadDelegate {
        int presses = 0;
        void keyBackClicked() override { ++presses; }
    } oldScreensBack;
    // Registered before the transition starts, as a handler of the old screen would be.
    director()->getKeypadDispatcher()->addDelegate(&oldScreensBack);
    tap(Vec2(160, 100));
    step(1);
    ASSERT_NE(transition(), nullptr);
    pressBack();
    // Moves on into the hold, so the second press falls in another section than the first.
    advance(1.0f);
    pressBack();
    EXPECT_EQ(oldScreensBack.presses, 0);
    // The old screen still has its handler; it hears the key again once the transition is over.
    EXPECT_TRUE(director()->getKeypadDispatcher()->hasDelegate(&oldScreensBack));
    advance(3.0f);
    ASSERT_EQ(director()->getRunningScene(), to_);
    pressBack();
    EXPECT_EQ(oldScreensBack.presses, 1);
    // The delegate is a local object, so the dispatcher must forget it before the test returns.
    director()->getKeypadDispatcher()->removeDelegate(&oldScreensBack);
}

}  // namespace
