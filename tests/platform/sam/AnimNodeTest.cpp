/*
 * Drives sam::AnimNode through a running scene in fixed steps and checks which frame it shows,
 * what it reports to its listener, and how its part sprites are posed, tinted, mirrored and given
 * other images. The fixture writes one small animation to disk, runs an empty scene and hands out
 * nodes that report to a shared recorder. A test then starts a section, steps the engine and
 * compares the recorder's log as text. The test sections last whole numbers of steps, so expected
 * frames and events can be counted by hand. The last test loads the .sam files of the source
 * assets instead.
 */
#include "sam/AnimNode.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/ActionInterval.h"
#include "engine/DrawVisitor.h"
#include "engine/GLProgram.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "sam/AnimCache.h"
#include "support/EngineFixture.h"
#include "support/FixtureFiles.h"

namespace {

// Ten frames a second and steps of a tenth of a second: one frame per step.
constexpr float kStep = 0.1f;

// The numbers here are the base of the expectations below. Up is frames 0 to 3 (0.4 s at ten a
// second), Down is 4 and 5 (0.2 s), Blink is 6 alone. Face moves from x 0 to 8 and from opacity
// 255 to 55 between frames 0 and 4, so each frame adds 2 to x and takes 50 from the opacity. Back
// has no keys and stays at (20, 10).
const char kAnim[] =
    "sam 1\n"
    "fps 10\n"
    "size 40 20\n"
    "part Back.png gray.png 20 10\n"
    "part Face.png gray.png\n"
    "key Face.png 0 0 0 1 1 0 255\n"
    "key Face.png 4 8 0 1 1 0 55\n"
    "section Up 0 3\n"
    "section Down 4 5\n"
    "section Blink 6 6\n";

// Turns each callback into a line of text, "end 7 Up" or "event 7 Up 2", so that one comparison
// covers the kind, the node's id, the section and the order. The line is logged before the hook
// runs, so a hook that replays, pauses or removes the node can't hide the callback that led to it.
class Recorder : public sam::AnimListener {
  public:
    void OnAnimSectionEnd(int animId, const std::string& section) override {
        log.push_back("end " + std::to_string(animId) + " " + section);
        if (onEnd) {
            onEnd(section);
        }
    }
    void OnTimeEvent(int animId, const std::string& section, int eventId) override {
        log.push_back("event " + std::to_string(animId) + " " + section + " " +
                      std::to_string(eventId));
        // Calling an empty std::function throws, so the hooks stay optional.
        if (onEvent) {
            onEvent(eventId);
        }
        // section is a reference, so copying it only now shows whether the hook, by changing the
        // node's section, altered the text the caller passed in.
        sectionAfterEvent = section;
    }
    std::vector<std::string> log;
    // What the last event's section read once the listener had handled it.
    std::string sectionAfterEvent;
    // Optional hooks that let a test act on the node from inside a callback.
    std::function<void(const std::string&)> onEnd;
    std::function<void(int)> onEvent;
};

class AnimNodeTest : public zozi_test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The animation cache is a singleton that outlives a test. Dropping it keeps animations
        // cached by an earlier test from standing in for the files written below.
        sam::AnimCache::destroyInstance();
        // The picture goes in the same folder as a.sam because part images are looked up beside
        // the animation file.
        zozi_test::copyFixture("engine/gray_2x2.png", assets_ + "/Anim", "gray.png");
        zozi_test::writeFile(assets_ + "/Anim/a.sam", kAnim);
        scene_ = engine::Scene::create();
        // Nodes advance only inside the running scene, so it has to run before a test steps.
        runScene(scene_);
    }
    void TearDown() override {
        sam::AnimCache::destroyInstance();
        EngineTest::TearDown();
    }

    // A node of the test animation, running in the scene.
    sam::AnimNode* makeNode(int id = 7) {
        sam::AnimNode* node = sam::AnimNode::create(assets_ + "/Anim/a.sam", id, &listener_);
        // An ASSERT can't be used in a function that returns a value, so a failure is recorded
        // here and null is handed back. On success the scene holds the node, and the caller gets a
        // plain pointer.
        EXPECT_NE(node, nullptr);
        if (node != nullptr) {
            scene_->addChild(node);
        }
        return node;
    }

    engine::Scene* scene_ = nullptr;
    // Nodes are given this object's address. As a fixture member it lives until after TearDown,
    // longer than a local in a test body would.
    Recorder listener_;
};

using Log = std::vector<std::string>;

TEST_F(AnimNodeTest, SectionPlayedOnceEndsOnceAndHoldsItsLastFrame) {
    sam::AnimNode* node = makeNode();
    ASSERT_TRUE(node->playSection("Up", false));
    EXPECT_EQ(node->currentSectionName(), "Up");
    EXPECT_EQ(node->getStartFrame(), 0);
    EXPECT_EQ(node->getEndFrame(), 3);
    // After n steps the node shows frame n, so three steps reach the last frame. That frame still
    // gets its full tenth of a second, and the end comes only with the fourth step.
    step(3, kStep);
    EXPECT_EQ(node->getCurrentFrame(), 3);
    EXPECT_TRUE(listener_.log.empty());
    step(1, kStep);
    EXPECT_EQ(listener_.log, Log({"end 7 Up"}));
    EXPECT_TRUE(node->isSectionFinished());
    // A finished section neither reports again nor moves off its last frame, however long it is
    // left.
    step(10, kStep);
    EXPECT_EQ(listener_.log.size(), 1u);
    EXPECT_EQ(node->getCurrentFrame(), 3);
    EXPECT_EQ(node->currentSectionName(), "Up");
}

TEST_F(AnimNodeTest, LoopedSectionReportsEveryCycle) {
    sam::AnimNode* node = makeNode();
    node->playSection("Down", true);
    // Down has two frames, so six steps make three full cycles, each with its own end.
    step(6, kStep);
    EXPECT_EQ(listener_.log, Log({"end 7 Down", "end 7 Down", "end 7 Down"}));
    EXPECT_FALSE(node->isSectionFinished());
    // One long frame reports each cycle it covers.
    step(1, 0.4f);
    // 0.4 s covers two cycles of 0.2 s, which takes the count from 3 to 5.
    EXPECT_EQ(listener_.log.size(), 5u);
    // A one-frame section still takes a frame per cycle.
    node->playSection("Blink", true);
    step(3, kStep);
    EXPECT_EQ(listener_.log.size(), 8u);
    EXPECT_EQ(listener_.log.back(), "end 7 Blink");
}

TEST_F(AnimNodeTest, PausedNodeHoldsAPendingEndUntilResumed) {
    sam::AnimNode* node = makeNode();
    node->playSection("Up", false);
    // Stops one step short of the end: frame 3 is showing and the next step would report it.
    step(3, kStep);
    node->pause();
    step(5, kStep);
    EXPECT_TRUE(listener_.log.empty());
    EXPECT_EQ(node->getCurrentFrame(), 3);
    node->resume();
    step(1, kStep);
    EXPECT_EQ(listener_.log, Log({"end 7 Up"}));

    // Playing unpauses.
    node->pause();
    node->playSection("Down", false);
    EXPECT_FALSE(node->isPaused());
    step(2, kStep);
    EXPECT_EQ(listener_.log.back(), "end 7 Down");
}

TEST_F(AnimNodeTest, NodeOutsideTheRunningSceneDoesNotAdvance) {
    sam::AnimNode* node = sam::AnimNode::create(assets_ + "/Anim/a.sam", 1, &listener_);
    ASSERT_NE(node, nullptr);
    // No parent holds the node during the first ten steps, so the test keeps its own reference
    // until the release at the bottom.
    node->retain();
    node->playSection("Up", false);
    step(10, kStep);
    EXPECT_TRUE(listener_.log.empty());
    scene_->addChild(node);
    // The ten steps outside the scene counted for nothing: the section still needs all four of its
    // own.
    step(4, kStep);
    EXPECT_EQ(listener_.log, Log({"end 1 Up"}));
    node->release();
}

TEST_F(AnimNodeTest, TimeEventsFireInTimeOrderAndBeforeTheEnd) {
    sam::AnimNode* node = makeNode();
    // The last argument is a fraction of the section: in Up, 0.5 is 0.2 s and 1.0 is the end at
    // 0.4 s. The events are added latest first, so the log shows that they fire by time and not by
    // order of adding.
    ASSERT_TRUE(node->addTimeEvent("Up", 2, 1.0f));
    ASSERT_TRUE(node->addTimeEvent("Up", 1, 0.5f));
    ASSERT_TRUE(node->addTimeEvent("Up", 0, 0.0f));
    // Belongs to a section that is never played here, so it must not show up in the log.
    ASSERT_TRUE(node->addTimeEvent("Down", 9, 0.5f));
    node->playSection("Up", false);
    step(1, kStep);
    EXPECT_EQ(listener_.log, Log({"event 7 Up 0"}));
    step(1, kStep);
    EXPECT_EQ(listener_.log, Log({"event 7 Up 0", "event 7 Up 1"}));
    step(2, kStep);
    EXPECT_EQ(listener_.log, Log({"event 7 Up 0", "event 7 Up 1", "event 7 Up 2", "end 7 Up"}));

    // A frame covering several events fires them in time order; every pass of a looped section
    // fires them again, the one at its start as the pass begins.
    listener_.log.clear();
    node->playSection("Up", true);
    step(1, 0.4f);
    EXPECT_EQ(listener_.log,
              Log({"event 7 Up 0", "event 7 Up 1", "event 7 Up 2", "end 7 Up", "event 7 Up 0"}));

    listener_.log.clear();
    node->removeTimeEvent("Up", 1);
    // Removing an id that was never added does nothing.
    node->removeTimeEvent("Up", 42);
    EXPECT_FALSE(node->hasTimeEvent("Up", 1));
    step(4, kStep);
    // Event 0 of this pass fired in the long frame before, so the pass goes on with event 2 and
    // its end, and the last entry already belongs to the next pass.
    EXPECT_EQ(listener_.log, Log({"event 7 Up 2", "end 7 Up", "event 7 Up 0"}));
    EXPECT_FALSE(node->addTimeEvent("Nope", 1, 0.5f));
}

TEST_F(AnimNodeTest, TimeEventsInSecondsFireThereOrAtTheEnd) {
    // "Up" lasts four frames at ten a second: 0.4 s.
    sam::AnimNode* node = makeNode();
    // 0.2 s into a section of 0.4 s is the second step.
    ASSERT_TRUE(node->addTimeEventAtSeconds("Up", 1, 0.2f));
    ASSERT_TRUE(node->addTimeEventAtSeconds("Up", 2, 3.0f));
    ASSERT_TRUE(node->addTimeEventAtSeconds("Down", 3, -1.0f));
    node->playSection("Up", false);
    step(1, kStep);
    EXPECT_TRUE(listener_.log.empty());
    step(1, kStep);
    EXPECT_EQ(listener_.log, Log({"event 7 Up 1"}));
    // Past the end: fires as the section ends, before the end is reported, so a listener that
    // switches sections at the end still sees the event.
    step(2, kStep);
    EXPECT_EQ(listener_.log, Log({"event 7 Up 1", "event 7 Up 2", "end 7 Up"}));
    // Before the start counts as the start.
    listener_.log.clear();
    node->playSection("Down", false);
    step(1, kStep);
    EXPECT_EQ(listener_.log, Log({"event 7 Down 3"}));
    EXPECT_FALSE(node->addTimeEventAtSeconds("Nope", 1, 0.1f));
}

TEST_F(AnimNodeTest, FlipMirrorsThePartsAboutTheAnchor) {
    sam::AnimNode* node = makeNode();
    engine::Sprite* face = node->getPartSprite("Face.png");
    engine::Sprite* back = node->getPartSprite("Back.png");
    node->playSection("Down", false);  // Face at (8, 0), Back at (20, 10)
    // Taken before the flip, because mirroring the parts must leave the node's own box unchanged.
    const engine::Rect box = node->boundingBox();

    node->setFlipX(true);
    EXPECT_TRUE(node->isFlipX());
    // The anchor is at half of the width 40, so x becomes 2 x 20 - 8 = 32. Back sits on the axis
    // itself and keeps its place.
    EXPECT_EQ(face->getPosition(), engine::Vec2(32, 0));  // mirrored about x = 20
    EXPECT_EQ(back->getPosition(), engine::Vec2(20, 10));
    EXPECT_TRUE(face->isFlipX());
    EXPECT_EQ(node->boundingBox(), box);
    // The mirror holds while the section plays and follows the anchor.
    node->playSection("Up", false);
    step(2, kStep);
    // Frame 2 puts Face at x 4, mirrored to 40 - 4 = 36.
    EXPECT_FLOAT_EQ(face->getPositionX(), 36);
    node->setAnchorPoint(engine::Vec2(0, 0));
    // With the anchor at 0 the axis is x = 0, so 4 becomes -4 at once, without a step.
    EXPECT_FLOAT_EQ(face->getPositionX(), -4);

    node->setFlipX(false);
    EXPECT_FLOAT_EQ(face->getPositionX(), 4);
    EXPECT_FALSE(face->isFlipX());
}

TEST_F(AnimNodeTest, RemovedWithoutCleanupPausesAndResumesWhenAddedAgain) {
    sam::AnimNode* node = makeNode();
    // The scene is the node's other owner, so without this reference taking the node out below
    // could destroy it.
    node->retain();
    node->playSection("Up", false);
    node->runAction(engine::MoveBy::create(0.4f, engine::Vec2(40, 0)));
    step(1, kStep);
    // Without cleanup the running action and the section are kept but stand still: one step of
    // four has moved the node 10 of its 40 points, and ten more steps change nothing.
    node->removeFromParentAndCleanup(false);
    step(10, kStep);
    EXPECT_EQ(node->getCurrentFrame(), 1);
    EXPECT_FLOAT_EQ(node->getPositionX(), 10);
    EXPECT_TRUE(listener_.log.empty());

    scene_->addChild(node);
    // The three steps left of both the section and the move finish them together.
    step(3, kStep);
    EXPECT_EQ(listener_.log, Log({"end 7 Up"}));
    EXPECT_FLOAT_EQ(node->getPositionX(), 40);
    node->release();
}

TEST_F(AnimNodeTest, CurrentFrameCanBeSetWithinTheSection) {
    sam::AnimNode* node = makeNode();
    // In a section of four frames 0.25 is the start of frame 1 and 0.75 the start of frame 3, so
    // setting frame 2 lands between the two events.
    node->addTimeEvent("Up", 1, 0.25f);
    node->addTimeEvent("Up", 2, 0.75f);
    node->playSection("Up", false);
    node->setCurrentFrame(2);
    EXPECT_EQ(node->getCurrentFrame(), 2);
    // The event before the new frame counts as passed.
    step(2, kStep);
    EXPECT_EQ(listener_.log, Log({"event 7 Up 2", "end 7 Up"}));
    // A finished section plays on from a frame set afterwards.
    // The event at the new frame itself is still ahead.
    listener_.log.clear();
    node->setCurrentFrame(3);
    step(1, kStep);
    EXPECT_EQ(listener_.log, Log({"event 7 Up 2", "end 7 Up"}));
    // Out of range is clamped.
    node->setCurrentFrame(99);
    // Frames are clamped to the current section, here 0 to 3, and not to the whole animation.
    EXPECT_EQ(node->getCurrentFrame(), 3);
    node->setCurrentFrame(-4);
    EXPECT_EQ(node->getCurrentFrame(), 0);
    int first = -1;
    int last = -1;
    EXPECT_TRUE(node->getSectionFrames("Down", &first, &last));
    EXPECT_EQ(first, 4);
    EXPECT_EQ(last, 5);
    EXPECT_FALSE(node->getSectionFrames("Nope", &first, &last));
    // An unknown name is refused and leaves the current section as it was.
    EXPECT_FALSE(node->playSection("Nope", true));
    EXPECT_EQ(node->currentSectionName(), "Up");
}

TEST_F(AnimNodeTest, ListenerMayTakeOverTheNodeFromItsCallbacks) {
    sam::AnimNode* node = makeNode();
    // Replaying from the end callback: the rest of the frame is dropped, the new section runs.
    listener_.onEnd = [&](const std::string& section) {
        if (section == "Down") {
            node->playSection("Up", true);
        }
    };
    node->playSection("Down", false);
    // Down ends after 0.2 s of this 0.5 s frame. The other 0.3 s would take Up to frame 3 if it
    // were carried over, but Up starts at frame 0.
    step(1, 0.5f);
    EXPECT_EQ(listener_.log, Log({"end 7 Down"}));
    EXPECT_EQ(node->currentSectionName(), "Up");
    EXPECT_EQ(node->getCurrentFrame(), 0);

    // Pausing from an event at the end keeps the end from firing.
    listener_.log.clear();
    listener_.onEnd = nullptr;
    node->addTimeEvent("Up", 5, 1.0f);
    listener_.onEvent = [&](int) { node->pause(); };
    // Event 5 sits at the very end of Up, so it fires in the fourth step just before the end
    // would. The pause stops that end, and the last two steps add nothing.
    step(6, kStep);
    EXPECT_EQ(listener_.log, Log({"event 7 Up 5"}));

    // Playing another section from an event leaves the section the event was told as it was.
    listener_.log.clear();
    listener_.onEvent = [&](int) { node->playSection("Down", false); };
    node->playSection("Up", false);
    step(4, kStep);
    EXPECT_EQ(listener_.log, Log({"event 7 Up 5"}));
    EXPECT_EQ(listener_.sectionAfterEvent, "Up");
    EXPECT_EQ(node->currentSectionName(), "Down");
    node->playSection("Up", false);

    // Removing the node (its last owner) from a callback is safe.
    listener_.log.clear();
    listener_.onEvent = [&](int) { node->removeFromParent(); };
    node->resume();
    node->setCurrentFrame(0);
    // The event comes in the fourth step and the node leaves the scene there, so no end follows.
    // The pointer must not be used after this, which is why the check below asks the scene.
    step(5, kStep);
    EXPECT_EQ(listener_.log, Log({"event 7 Up 5"}));
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
}

TEST_F(AnimNodeTest, PartsFollowTheirKeysAndTakeTints) {
    sam::AnimNode* node = makeNode();
    EXPECT_EQ(node->getContentSize(), engine::Size(40, 20));
    EXPECT_EQ(node->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    engine::Sprite* face = node->getPartSprite("Face.png");
    engine::Sprite* back = node->getPartSprite("Back.png");
    ASSERT_NE(face, nullptr);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getPosition(), engine::Vec2(20, 10));
    node->playSection("Down", false);
    // No step has run since playSection: starting a section poses the parts at its first frame
    // straight away. Frame 4 is Face's second key.
    EXPECT_EQ(face->getPosition(), engine::Vec2(8, 0));
    EXPECT_EQ(face->getOpacity(), 55);

    node->playSection("Up", false);
    step(2, kStep);
    EXPECT_FLOAT_EQ(face->getPositionX(), 4);
    // Frame 2 is halfway between the keys: 255 - 2 x 50 = 155.
    EXPECT_EQ(face->getOpacity(), 155);
    ASSERT_TRUE(node->recolorPart("Face.png", engine::Color4B(255, 0, 0, 128)));
    EXPECT_EQ(face->getColor(), engine::Color3B(255, 0, 0));
    // The tint's alpha scales the animated opacity and does not replace it: 155 x 128 / 255 is
    // 77.8, rounded to 78.
    EXPECT_EQ(face->getOpacity(), 78);  // 155 x 128 / 255
    EXPECT_TRUE(face->isVisible());
    // The tint stays while the part moves on.
    step(1, kStep);
    EXPECT_EQ(face->getColor(), engine::Color3B(255, 0, 0));
    // A tint with alpha 0 hides the part, and only that part.
    ASSERT_TRUE(node->recolorPart("Face.png", engine::Color4B(10, 20, 30, 0)));
    EXPECT_FALSE(face->isVisible());
    EXPECT_TRUE(back->isVisible());
    EXPECT_FALSE(node->recolorPart("Nose.png", engine::Color4B()));
}

// Remembers the program each drawn node was drawn with.
class ProgramRecorder : public engine::DrawVisitor {
  public:
    // Nodes are kept by address only, to be compared with a known sprite afterwards.
    void drawNode(engine::Node& node, const engine::AffineTransform&, uint8_t) override {
        drawn.emplace_back(&node, node.getShaderProgram());
    }
    std::vector<std::pair<engine::Node*, engine::GLProgram*>> drawn;
};

TEST_F(AnimNodeTest, PartsDrawWithTheNodesProgram) {
    sam::AnimNode* node = makeNode();
    engine::GLProgram* program = engine::GLProgram::create();
    node->setShaderProgram(program);
    ProgramRecorder recorder;
    director()->setDrawVisitor(&recorder);
    step(1, kStep);
    // The recorder is a local, so the director must let go of it before it goes out of scope.
    director()->setDrawVisitor(nullptr);
    engine::Sprite* face = node->getPartSprite("Face.png");
    int faces = 0;
    for (const auto& d : recorder.drawn) {
        if (d.first == face) {
            EXPECT_EQ(d.second, program);
            ++faces;
        }
    }
    // Guards the check inside the loop, which would pass unnoticed if Face were never drawn. It
    // also shows that Face is drawn once per frame.
    EXPECT_EQ(faces, 1);
    node->setShaderProgram(nullptr);
    // Clearing the node's program reaches its parts too, checked once another frame has been
    // drawn.
    step(1, kStep);
    EXPECT_EQ(face->getShaderProgram(), nullptr);
}

TEST_F(AnimNodeTest, PartImagesAreReplacedAndRestored) {
    zozi_test::copyFixture("engine/red_blue_3x2.png", assets_ + "/Anim", "other.png");
    zozi_test::copyFixture("engine/spark_8x8.png", assets_ + "/Shared", "spark.png");
    zozi_test::copyFixture("engine/sheet.plist", assets_ + "/Sheets");
    zozi_test::copyFixture("engine/sheet_64x32.png", assets_ + "/Sheets");
    ASSERT_TRUE(
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Sheets/sheet.plist"));
    sam::AnimNode* node = makeNode();
    engine::Sprite* face = node->getPartSprite("Face.png");
    engine::Texture2D* own = face->getTexture();

    // An image name may be a frame of a loaded sheet, a file beside the animation, or a path from
    // the assets folder. The three replacements here try one of each, told apart by their sizes.
    ASSERT_TRUE(node->replacePartImage("Face.png", "Coins_Icon.png"));
    EXPECT_EQ(face->getContentSize(), engine::Size(20, 10));
    ASSERT_TRUE(node->replacePartImage("Face.png", "other.png"));
    EXPECT_EQ(face->getContentSize(), engine::Size(3, 2));
    ASSERT_TRUE(node->replacePartImage("Face.png", "Shared/spark.png"));
    EXPECT_EQ(face->getContentSize(), engine::Size(8, 8));
    zozi_test::LogCapture log;
    EXPECT_FALSE(node->replacePartImage("Face.png", "missing.png"));
    EXPECT_TRUE(log.contains("no image \"missing.png\""));
    // A failed replacement leaves the image that was there, here the 8 x 8 one.
    EXPECT_EQ(face->getContentSize(), engine::Size(8, 8));
    EXPECT_FALSE(node->replacePartImage("Nose.png", "other.png"));

    ASSERT_TRUE(node->restorePartImage("Face.png"));
    // Restoring goes back to the part's first texture, not to the replacement before the last.
    EXPECT_EQ(face->getTexture(), own);
    EXPECT_EQ(face->getContentSize(), engine::Size(2, 2));
    EXPECT_FALSE(node->restorePartImage("Nose.png"));

    // A trimmed, rotated frame of a sheet leaves nothing of itself behind: the part's own image,
    // or an image file, shows whole and in place.
    ASSERT_TRUE(node->replacePartImage("Face.png", "hudProgress.png"));
    EXPECT_TRUE(face->isTextureRectRotated());
    EXPECT_EQ(face->getOffsetPosition(), engine::Vec2(3, 0));
    ASSERT_TRUE(node->replacePartImage("Face.png", "other.png"));
    EXPECT_EQ(face->getOffsetPosition(), engine::Vec2(0, 0));
    ASSERT_TRUE(node->replacePartImage("Face.png", "hudProgress.png"));
    // The rotation, the offset and the texture rectangle all have to be reset. If the sheet
    // frame's values stayed, the 2 x 2 image would be drawn turned, shifted or cut.
    ASSERT_TRUE(node->restorePartImage("Face.png"));
    EXPECT_FALSE(face->isTextureRectRotated());
    EXPECT_EQ(face->getOffsetPosition(), engine::Vec2(0, 0));
    EXPECT_EQ(face->getTextureRect(), engine::Rect(0, 0, 2, 2));
}

TEST_F(AnimNodeTest, FactoryRefusesWhatItCannotPlay) {
    zozi_test::writeFile(assets_ + "/Anim/bad.sam", "sam 1\nfps 10\nsection Up 3 1\n");
    zozi_test::writeFile(assets_ + "/Anim/noimage.sam",
                         "sam 1\nfps 10\npart p.png nowhere.png\nsection Up 0 1\n");
    zozi_test::LogCapture log;
    // Three ways to fail, each giving null: no file, a section whose last frame is before its
    // first, and a part whose picture does not exist.
    EXPECT_EQ(sam::AnimNode::create(assets_ + "/Anim/none.sam", 1, nullptr), nullptr);
    EXPECT_EQ(sam::AnimNode::create(assets_ + "/Anim/bad.sam", 1, nullptr), nullptr);
    EXPECT_TRUE(log.contains("bad.sam: line 3: section \"Up\" ends before it starts"));
    EXPECT_EQ(sam::AnimNode::create(assets_ + "/Anim/noimage.sam", 1, nullptr), nullptr);
    EXPECT_TRUE(log.contains("the image " + assets_ + "/Anim/nowhere.png of part p.png"));
    // A node without a listener plays silently.
    sam::AnimNode* quiet = sam::AnimNode::create(assets_ + "/Anim/a.sam", 1, nullptr);
    ASSERT_NE(quiet, nullptr);
    scene_->addChild(quiet);
    quiet->addTimeEvent("Up", 1, 0.5f);
    quiet->playSection("Up", true);
    step(9, kStep);
    // Both the event and the ends fall due with no listener to take them. Nine steps are two
    // passes of four and one more, so frame 1 is showing.
    EXPECT_EQ(quiet->getCurrentFrame(), 1);
}

}  // namespace

namespace {

// Collects the paths of the .sam files under dir, going down into its folders, in whatever order
// the system lists them. A folder that can't be opened adds nothing and reports nothing, so the
// caller has to check for an empty result.
void findAnimations(const std::string& dir, std::vector<std::string>* out) {
    DIR* listing = opendir(dir.c_str());
    if (listing == nullptr) {
        return;
    }
    while (dirent* entry = readdir(listing)) {
        const std::string name = entry->d_name;
        // These entries are the folder itself and its parent, and following them would recurse
        // without end.
        if (name == "." || name == "..") {
            continue;
        }
        // Entries carry only their name, so the folder is put in front for both the recursion and
        // the result.
        const std::string path = dir + "/" + name;
        if (entry->d_type == DT_DIR) {
            findAnimations(path, out);
        } else if (name.size() > 4 && name.substr(name.size() - 4) == ".sam") {
            out->push_back(path);
        }
    }
    closedir(listing);
}

TEST_F(AnimNodeTest, EveryShippedAnimationPlays) {
    std::vector<std::string> files;
    findAnimations(ZOZI_SOURCE_ASSETS, &files);
    // With a wrong or unreadable folder the loop below would have nothing to check and the test
    // would pass.
    ASSERT_FALSE(files.empty());
    for (const std::string& file : files) {
        sam::AnimNode* node = sam::AnimNode::create(file, 1, nullptr);
        // An EXPECT with the path in its message, so one run names every file that fails to load
        // and doesn't stop at the first.
        EXPECT_NE(node, nullptr) << file;
    }
    sam::AnimNode* transition = sam::AnimNode::create(
        std::string(ZOZI_SOURCE_ASSETS) + "/ZoziAnimations/transition.sam", 100, nullptr);
    ASSERT_NE(transition, nullptr);
    // Sections are found by name, so renaming one of these four in the file fails here.
    for (const char* section : {"in", "wait", "wait_out", "in_out"}) {
        EXPECT_TRUE(transition->hasSection(section)) << section;
    }
}

}  // namespace
