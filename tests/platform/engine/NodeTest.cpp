/*
 * Exercises the scene graph node: timers and actions across pause, removal and re-entry, child
 * order, coordinate conversion, colour cascade, lifecycle hooks, reference counts and drawing.
 * ProbeNode counts updates and ticks and can write its hooks to a journal, while the fixture
 * supplies a running scene, since a node's timed work advances only once it has entered one.
 * Frames are driven by step(), and a move of 60 points in one second covers one point a frame, so
 * positions can be read as frame counts. Many tests compare reference counts or retain nodes by
 * hand, because the pool drains as frames pass.
 */
#include "engine/Node.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ActionInterval.h"
#include "engine/DrawPrimitives.h"
#include "engine/GLProgram.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "support/EngineFixture.h"

namespace {

using engine::Node;
using engine::Rect;
using engine::Scene;
using engine::Size;
using engine::Vec2;

// Counts its updates and records its lifecycle hooks.
class ProbeNode : public Node {
  public:
    // A null journal, the default, turns recording off, so tests that need only the counters can
    // call create() bare.
    static ProbeNode* create(std::vector<std::string>* journal = nullptr,
                             const std::string& name = "") {
        auto* node = new ProbeNode();
        node->journal_ = journal;
        node->name_ = name;
        node->autorelease();
        return node;
    }
    void update(float dt) override {
        ++updates;
        elapsed += dt;
    }
    void tick(float) { ++ticks; }
    void onEnter() override {
        // Noted before the base call, because Node::onEnter() goes on to the children; noting
        // afterwards would put the children's lines ahead of the parent's. The other two hooks
        // follow the same order.
        note("enter");
        Node::onEnter();
    }
    void onExit() override {
        note("exit");
        Node::onExit();
    }
    void cleanup() override {
        note("cleanup");
        Node::cleanup();
    }
    int updates = 0;
    int ticks = 0;
    float elapsed = 0;

  private:
    void note(const char* what) {
        if (journal_ != nullptr) {
            journal_->push_back(name_ + ":" + what);
        }
    }
    // Borrowed, not owned: the journal has to outlive the last hook of each node that writes to
    // it.
    std::vector<std::string>* journal_ = nullptr;
    std::string name_;
};

class NodeTest : public zozi_test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene_ = Scene::create();
        runScene(scene_);
    }
    Scene* scene_ = nullptr;
};

TEST_F(NodeTest, PausingANodePausesItsOwnActionsAndTimersButNotItsChildren) {
    ProbeNode* parent = ProbeNode::create();
    ProbeNode* child = ProbeNode::create();
    parent->addChild(child);
    scene_->addChild(parent);
    // Parent and child get the same three kinds of timed work, an update, a timer and an action,
    // so any difference in the results comes from the pause alone.
    for (ProbeNode* n : {parent, child}) {
        n->scheduleUpdate();
        // An interval of 0 fires on every frame, hence 30 ticks for 30 frames below.
        n->schedule(schedule_selector(ProbeNode::tick), 0.0f);
        n->runAction(engine::MoveBy::create(1.0f, Vec2(60, 0)));
    }
    parent->pauseSchedulerAndActions();
    step(30);

    EXPECT_EQ(parent->updates, 0);
    EXPECT_EQ(parent->ticks, 0);
    EXPECT_EQ(parent->getPositionX(), 0.0f);
    EXPECT_EQ(child->updates, 30);
    EXPECT_EQ(child->ticks, 30);
    // 30 frames are half a second, so a move of 60 points in one second has covered 30.
    EXPECT_NEAR(child->getPositionX(), 30.0f, 0.01f);

    // Started while paused: waits for the resume.
    parent->runAction(engine::RotateBy::create(0.5f, 90.0f));
    step(10);
    EXPECT_EQ(parent->getRotation(), 0.0f);

    parent->resumeSchedulerAndActions();
    // Half a second again: the move reaches its midpoint at 30, and the 0.5 s turn completes its
    // 90 degrees. Had time been counted during the pause, the move would be further on.
    step(30);
    EXPECT_EQ(parent->updates, 30);
    EXPECT_NEAR(parent->getPositionX(), 30.0f, 0.01f);
    EXPECT_NEAR(parent->getRotation(), 90.0f, 0.01f);
}

TEST_F(NodeTest, ANodeOffTheSceneStartsItsActionsAndUpdatePausedUntilItEnters) {
    ProbeNode* node = ProbeNode::create();
    node->retain();  // past the frame's autorelease drain
    node->scheduleUpdate();
    node->runAction(engine::MoveBy::create(1.0f, Vec2(60, 0)));
    step(10);
    EXPECT_EQ(node->updates, 0);
    EXPECT_EQ(node->getPositionX(), 0.0f);

    scene_->addChild(node);
    // Released only after the scene has taken its own reference; the other way round the node
    // could be destroyed before it is added.
    node->release();
    step(10);
    EXPECT_EQ(node->updates, 10);
    // 10 frames at one point each; the 10 frames spent off the scene are not made up.
    EXPECT_NEAR(node->getPositionX(), 10.0f, 0.01f);
}

TEST_F(NodeTest, AnExplicitPauseSurvivesLeavingAndReenteringTheScene) {
    ProbeNode* node = ProbeNode::create();
    scene_->addChild(node);
    node->scheduleUpdate();
    node->pauseSchedulerAndActions();
    // Holds the node between leaving and re-entering, when the scene no longer owns it.
    node->retain();
    node->removeFromParentAndCleanup(false);
    scene_->addChild(node);
    node->release();
    step(5);
    // Entering the scene starts a node's waiting work, but it must not undo a pause that was asked
    // for explicitly.
    EXPECT_EQ(node->updates, 0);
    node->resumeSchedulerAndActions();
    step(5);
    EXPECT_EQ(node->updates, 5);
}

TEST_F(NodeTest, RemovalWithCleanupStopsEverythingWithoutCleanupKeepsItPaused) {
    ProbeNode* kept = ProbeNode::create();
    ProbeNode* keptChild = ProbeNode::create();
    ProbeNode* cleaned = ProbeNode::create();
    ProbeNode* cleanedChild = ProbeNode::create();
    kept->addChild(keptChild);
    cleaned->addChild(cleanedChild);
    // Only the two parents are added here; the children enter the scene through them.
    for (ProbeNode* n : {kept, cleaned}) {
        scene_->addChild(n);
    }
    for (ProbeNode* n : {kept, keptChild, cleaned, cleanedChild}) {
        // These references keep the four nodes readable while they are off the scene and the pool
        // drains. They are given back at the end of the test.
        n->retain();
        n->scheduleUpdate();
        n->runAction(engine::MoveBy::create(1.0f, Vec2(60, 0)));
    }
    step(10);

    kept->removeFromParentAndCleanup(false);
    cleaned->removeFromParentAndCleanup(true);
    // An action that is merely paused still counts as running here, which is how keeping is told
    // apart from cleaning.
    EXPECT_EQ(kept->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(keptChild->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(cleaned->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(cleanedChild->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(director()->getScheduler()->isUpdateScheduled(cleanedChild));
    step(10);
    // Still 10 from before the removal: the 10 frames off the scene added nothing.
    EXPECT_EQ(kept->updates, 10);
    EXPECT_EQ(keptChild->updates, 10);
    EXPECT_NEAR(kept->getPositionX(), 10.0f, 0.01f);

    // Added again: what was kept goes on where it stopped; what was cleaned stays stopped.
    scene_->addChild(kept);
    scene_->addChild(cleaned);
    step(10);
    EXPECT_EQ(kept->updates, 20);
    EXPECT_EQ(keptChild->updates, 20);
    EXPECT_NEAR(kept->getPositionX(), 20.0f, 0.01f);
    EXPECT_NEAR(keptChild->getPositionX(), 20.0f, 0.01f);
    // Cleanup dropped the update and the action for good, so re-entering leaves the count and the
    // position where they stood at removal.
    EXPECT_EQ(cleaned->updates, 10);
    EXPECT_NEAR(cleanedChild->getPositionX(), 10.0f, 0.01f);
    for (ProbeNode* n : {kept, keptChild, cleaned, cleanedChild}) {
        n->release();
    }
}

TEST_F(NodeTest, AddingANodeThatHasAParentIsRefusedWithALogLine) {
    Node* a = Node::create();
    Node* b = Node::create();
    Node* child = Node::create();
    a->addChild(child, 0, 7);
    scene_->addChild(a);
    scene_->addChild(b);
    zozi_test::LogCapture logs;

    // Uses another z order and tag than the first call, so a refused call that still changed the
    // node would show in the tag check.
    b->addChild(child, 3, 9);

    EXPECT_TRUE(logs.contains("already has a parent"));
    EXPECT_EQ(child->getParent(), a);
    EXPECT_EQ(child->getTag(), 7);
    EXPECT_EQ(a->getChildrenCount(), 1u);
    EXPECT_EQ(b->getChildrenCount(), 0u);
    EXPECT_EQ(child->getReferenceCount(), 2u);  // the pool's and a's

    // Cycles and nulls are refused the same way.
    child->addChild(a);
    a->addChild(a);
    a->addChild(nullptr);
    // One line from the attempt through b and three from the calls just above: a parent added to
    // its own child, a node added to itself, and null.
    EXPECT_EQ(logs.count("Node::addChild"), 4u);
    EXPECT_EQ(a->getParent(), scene_);
    EXPECT_EQ(child->getChildrenCount(), 0u);
}

TEST_F(NodeTest, ChildrenAreOrderedByZOrderThenArrivalAndTagsFindTheFirstInThatOrder) {
    Node* parent = Node::create();
    auto add = [&](int z, int tag) {
        Node* n = Node::create();
        parent->addChild(n, z, tag);
        return n;
    };
    Node* a = add(0, 1);
    Node* b = add(-1, 2);
    Node* c = add(0, 1);
    Node* d = add(5, 3);
    Node* e = add(-1, 4);
    // z -1 comes first with b before e, as they arrived in that order; then a and c at 0, and d at
    // 5.
    EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{b, e, a, c, d}));
    EXPECT_EQ(parent->getChildByTag(1), a);
    EXPECT_EQ(parent->getChildByTag(99), nullptr);
    EXPECT_EQ(parent->getChildByTag(Node::INVALID_TAG), nullptr);
    EXPECT_EQ(Node::create()->getTag(), Node::INVALID_TAG);

    // Reordering puts the node after the others of its new z order.
    a->setZOrder(5);
    EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{b, e, c, d, a}));
    // Tag 1 belongs to both a and c. With a moved to the end, c is now the first match.
    EXPECT_EQ(parent->getChildByTag(1), c);
    // Removes only the first match, c, so a can still be found by the same tag.
    parent->removeChildByTag(1);
    EXPECT_EQ(parent->getChildByTag(1), a);
}

// One row of the bounding box table. The content size is not part of it: every row uses 40 x 20.
// Rotation is in degrees, clockwise, and expected is in the parent's coordinates.
struct BoxCase {
    const char* name;
    Vec2 position;
    Vec2 anchor;
    float scaleX;
    float scaleY;
    float rotation;
    bool ignoreAnchor;
    Rect expected;
};

TEST_F(NodeTest, BoundingBoxIsAnAxisAlignedBoxInTheParentWithScaleAndRotation) {
    // Scaling by 2 and 3 about the centre gives 80 x 60, so the origin is (100 - 40, 100 - 30) =
    // (60, 70). The clockwise quarter turn maps (x, y) to (y, -x), which sends the far corner (40,
    // 20) to (20, -40) and the box to x 100..120, y 60..100. At 45 degrees both sides become (40 +
    // 20) * 0.7071 = 42.4264, centred on the origin. Mirroring must still yield a positive width.
    const BoxCase cases[] = {
        {"plain", {10, 20}, {0, 0}, 1, 1, 0, false, {10, 20, 40, 20}},
        {"centred anchor", {100, 100}, {0.5f, 0.5f}, 1, 1, 0, false, {80, 90, 40, 20}},
        {"scaled about the anchor", {100, 100}, {0.5f, 0.5f}, 2, 3, 0, false, {60, 70, 80, 60}},
        {"mirrored", {100, 100}, {0, 0}, -1, 1, 0, false, {60, 100, 40, 20}},
        {"quarter turn clockwise", {100, 100}, {0, 0}, 1, 1, 90, false, {100, 60, 20, 40}},
        {"ignoring the anchor", {100, 100}, {0.5f, 0.5f}, 1, 1, 0, true, {100, 100, 40, 20}},
        {"eighth turn",
         {0, 0},
         {0.5f, 0.5f},
         1,
         1,
         45,
         false,
         {-21.2132f, -21.2132f, 42.4264f, 42.4264f}},
    };
    for (const BoxCase& c : cases) {
        // Names the row in a failure message, since all rows share the same four checks.
        SCOPED_TRACE(c.name);
        Node* n = Node::create();
        n->setContentSize(Size(40, 20));
        n->setPosition(c.position);
        n->setAnchorPoint(c.anchor);
        n->setScaleX(c.scaleX);
        n->setScaleY(c.scaleY);
        n->setRotation(c.rotation);
        n->ignoreAnchorPointForPosition(c.ignoreAnchor);
        Rect box = n->boundingBox();
        EXPECT_NEAR(box.origin.x, c.expected.origin.x, 1e-3f);
        EXPECT_NEAR(box.origin.y, c.expected.origin.y, 1e-3f);
        EXPECT_NEAR(box.size.width, c.expected.size.width, 1e-3f);
        EXPECT_NEAR(box.size.height, c.expected.size.height, 1e-3f);
    }
}

TEST_F(NodeTest, PointConversionGoesThroughEveryAncestorAndBack) {
    Node* outer = Node::create();
    outer->setPosition(Vec2(100, 50));
    outer->setScale(2.0f);
    Node* inner = Node::create();
    inner->setContentSize(Size(10, 10));
    inner->setAnchorPoint(Vec2(0.5f, 0.5f));
    inner->setPosition(Vec2(20, 0));
    inner->setRotation(90);
    outer->addChild(inner);
    scene_->addChild(outer);

    // inner's (0, 0) sits 5 left and 5 below its anchor; a clockwise quarter turn sends that
    // offset to (-5, +5); outer doubles it and moves it.
    Vec2 world = inner->convertToWorldSpace(Vec2(0, 0));
    EXPECT_NEAR(world.x, 100 + 2 * (20 - 5), 1e-3f);
    EXPECT_NEAR(world.y, 50 + 2 * 5, 1e-3f);
    Vec2 back = inner->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, 0, 1e-3f);
    EXPECT_NEAR(back.y, 0, 1e-3f);
    // A round trip with an offset from the anchor point instead of the corner. It checks the two
    // conversions against each other, not against a fixed world point.
    Vec2 ar = inner->convertToNodeSpaceAR(inner->convertToWorldSpaceAR(Vec2(3, 4)));
    EXPECT_NEAR(ar.x, 3, 1e-3f);
    EXPECT_NEAR(ar.y, 4, 1e-3f);
}

TEST_F(NodeTest, OpacityAndColourCascadeOnlyWhereEnabled) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    parent->setColor(engine::Color3B(255, 0, 0));
    // Cascading is off on a plain node until asked for, so the parent's 128 does not reach the
    // child.
    EXPECT_EQ(child->getDisplayedOpacity(), 255);

    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    child->setOpacity(128);
    EXPECT_EQ(child->getOpacity(), 128);
    // 128 * 128 / 255 is 64.25, stored as 64. The child's own opacity stays 128; only the
    // displayed value is combined.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(child->getDisplayedColor(), engine::Color3B(255, 0, 0));
    parent->setOpacity(255);
    // The displayed value is worked out again from the child's own 128, not from the earlier 64,
    // so nothing is lost when the parent changes back.
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
}

TEST_F(NodeTest, EnterAndExitHooksRunParentFirstAndToleratesChangesInsideThem) {
    std::vector<std::string> journal;
    ProbeNode* parent = ProbeNode::create(&journal, "parent");
    parent->addChild(ProbeNode::create(&journal, "a"));
    parent->addChild(ProbeNode::create(&journal, "b"));
    scene_->addChild(parent);
    EXPECT_EQ(journal, (std::vector<std::string>{"parent:enter", "a:enter", "b:enter"}));

    journal.clear();
    // Removes with cleanup. The journal shows the whole subtree exiting before the first cleanup
    // begins.
    parent->removeFromParent();
    EXPECT_EQ(journal, (std::vector<std::string>{"parent:exit", "a:exit", "b:exit",
                                                 "parent:cleanup", "a:cleanup", "b:cleanup"}));
}

// A child that, on exit, removes its sibling and itself from the parent being walked.
class SiblingRemover : public Node {
  public:
    static SiblingRemover* create() {
        auto* n = new SiblingRemover();
        n->autorelease();
        return n;
    }
    void onExit() override {
        // The base call comes first, so this node has finished its own exit before it changes the
        // child list.
        Node::onExit();
        if (sibling != nullptr && sibling->getParent() != nullptr) {
            sibling->removeFromParent();
        }
        // Checked again just before use, as removeFromParent() is meant for a node that still has
        // a parent.
        if (getParent() != nullptr) {
            removeFromParent();
        }
    }
    // Not retained; the test has to keep the sibling alive until this node has exited.
    Node* sibling = nullptr;
};

TEST_F(NodeTest, ChangingTheChildrenWhileTheyAreBeingExitedIsSafe) {
    Node* parent = Node::create();
    SiblingRemover* first = SiblingRemover::create();
    Node* second = Node::create();
    first->sibling = second;
    parent->addChild(first);
    parent->addChild(second);
    scene_->addChild(parent);

    // Exiting walks the children; first takes second and then itself out during that walk. No
    // frame runs in between, so the pool's references keep the nodes readable for the checks
    // below.
    parent->removeFromParent();
    EXPECT_FALSE(second->isRunning());
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST_F(NodeTest, UserObjectIsRetainedWhileSet) {
    Node* holder = Node::create();
    Node* object = Node::create();
    holder->setUserObject(object);
    // One reference from the pool and one from the holder.
    EXPECT_EQ(object->getReferenceCount(), 2u);
    // Setting the same object again must neither add a reference nor drop the one held.
    holder->setUserObject(object);
    EXPECT_EQ(object->getReferenceCount(), 2u);
    holder->setUserObject(nullptr);
    EXPECT_EQ(object->getReferenceCount(), 1u);
}

}  // namespace

// --- draw hook and shader slot -------------------------------------------------------------

namespace {

// Issues exactly one drawing command per draw() call, so the number of recorded commands equals
// the number of nodes drawn.
struct DotNode : engine::Node {
    void draw() override { engine::DrawPrimitives::drawCircle(engine::Vec2(1, 2), 3, 0, 8, false); }
};

}  // namespace

class NodeDrawTest : public zozi_test::EngineTest {};

TEST_F(NodeDrawTest, TheDrawPassCallsEachVisibleNodesHookEveryFrame) {
    auto* scene = engine::Scene::create();
    auto* shown = new DotNode();
    auto* hidden = new DotNode();
    hidden->setVisible(false);
    scene->addChild(shown);
    scene->addChild(hidden);
    // new gave each node one reference and the scene has added its own, so the test's share is
    // given back here.
    shown->release();
    hidden->release();
    runScene(scene);
    step(3);
    // Cleared at the start of each pass, so one frame's circle only.
    EXPECT_EQ(engine::DrawPrimitives::recordedCommands().size(), 1u);
}

TEST_F(NodeDrawTest, ANodeHoldsItsShaderProgram) {
    auto* program = engine::GLProgram::create();
    program->retain();
    // Takes away the pool's reference, leaving the test's own, so the counts below start from 1.
    drainPool();
    auto* node = engine::Node::create();
    node->retain();
    node->setShaderProgram(program);
    EXPECT_EQ(program->getReferenceCount(), 2u);
    node->setShaderProgram(program);
    EXPECT_EQ(program->getReferenceCount(), 2u);
    node->release();
    // The node was held by the test and by the pool. With both gone it is destroyed and must let
    // go of the program.
    drainPool();
    EXPECT_EQ(program->getReferenceCount(), 1u);
    program->release();
}
