#pragma once
// The scene-graph node: geometry, the child tree, enter/exit hooks, per-frame updates, timers and
// actions.
//
// Coordinates are points with y up. A node's position is where its anchor point sits in its
// parent's space (unless it ignores the anchor for its position, as layers and scenes do, which
// puts its origin there). Scale applies about the anchor point; a negative x scale mirrors.
// Rotation is in degrees, clockwise. Children are ordered by z order, then by arrival.
//
// Ownership: the parent retains its children. A node's timers and actions pause while it is not
// part of the running scene and while it is paused itself; pausing a node never pauses its
// children. Removing a node with cleanup stops its actions and timers for good; without cleanup
// they survive, paused, and resume when the node is added again. A node destroyed with timers or
// actions still scheduled removes them itself.
//
// Changing the tree from inside an enter or exit hook, an update, a timer, an action or a touch
// callback is safe: walks run over a retained snapshot of the children.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "engine/Geometry.h"
#include "engine/Scheduler.h"

namespace engine {

class Action;
class ActionManager;
class DrawVisitor;
class GLProgram;
class Touch;

class Node : public Ref {
  public:
    // The tag of a node that has none.
    static constexpr int INVALID_TAG = -1;

    // A new autoreleased plain node, or null when init fails.
    static Node* create();

    Node();
    ~Node() override;

    // Initialisation hook of derived kinds; a plain node always succeeds.
    virtual bool init();

    // --- Geometry -------------------------------------------------------------------------------
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }

    // The anchor as a fraction of the content size; (0, 0) for a plain node.
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchorPoint_; }
    // The anchor in points of the content.
    Vec2 getAnchorPointInPoints() const;
    virtual void ignoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorForPosition_; }

    virtual void setContentSize(const Size& size);
    // Virtual so that nodes whose visible size is not their own (the scroll view) answer the
    // same through a Node pointer.
    virtual const Size& getContentSize() const { return contentSize_; }

    virtual void setScale(float scale);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    // The x scale (the common scale when both are equal).
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    // Degrees, clockwise.
    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_; }

    virtual void setVisible(bool visible);
    bool isVisible() const { return visible_; }

    // --- Opacity and colour ---------------------------------------------------------------------
    // The displayed values are the node's own, multiplied by the parent's displayed values when
    // cascading is enabled on the parent. Plain nodes do not cascade; menus and menu items do.
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return opacity_; }
    uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return color_; }
    const Color3B& getDisplayedColor() const { return displayedColor_; }
    void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    // Recomputes the displayed value from the parent's and passes it on when cascading.
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void updateDisplayedColor(const Color3B& parentColor);

    // --- Tree -----------------------------------------------------------------------------------
    // Adds the child (retained) at the z order, with the tag. Refused with a log line, leaving
    // both trees as they were, when the child is null, is this node or one of its ancestors, or
    // already has a parent. A child added to a running node enters at once.
    virtual void addChild(Node* child, int zOrder, int tag);
    void addChild(Node* child, int zOrder);
    void addChild(Node* child);

    // Removes the child: exits it when this node runs, cleans it up (stops its actions and timers,
    // and its descendants') when asked, then releases it. Not a child: nothing happens.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);

    // Moves the child to the z order, after the children already there.
    virtual void reorderChild(Node* child, int zOrder);
    // Moves this node within its parent (or just records the z order when it has none).
    virtual void setZOrder(int zOrder);
    int getZOrder() const { return zOrder_; }

    virtual void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    // The first child in child order with the tag, or null (also for INVALID_TAG).
    Node* getChildByTag(int tag) const;

    const std::vector<Node*>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }

    // Any reference-counted object, retained while set.
    void setUserObject(Ref* object);
    Ref* getUserObject() const { return userObject_; }
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }

    // --- Transforms -----------------------------------------------------------------------------
    AffineTransform nodeToParentTransform() const;
    AffineTransform parentToNodeTransform() const;
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const;
    // The content rectangle as an axis-aligned box in the parent's space, scale and rotation
    // applied.
    Rect boundingBox() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The same, relative to the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    Vec2 convertTouchToNodeSpaceAR(const Touch* touch) const;

    // --- Lifecycle ------------------------------------------------------------------------------
    // Entering the running scene: runs on the node, then on its children; resumes its timers and
    // actions unless the node is paused.
    virtual void onEnter();
    // The transition into the scene has ended (right after onEnter without a transition).
    virtual void onEnterTransitionDidFinish();
    // A transition away from the scene has started.
    virtual void onExitTransitionDidStart();
    // Leaving the running scene: pauses the node's timers and actions, then exits the children.
    virtual void onExit();
    // Stops the node's actions and timers and those of its descendants.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // --- Scheduling -----------------------------------------------------------------------------
    // Calls update(dt) every frame; lower priorities first.
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt);

    // Member timers: schedule(schedule_selector(MyLayer::tick), 0.5f).
    void schedule(SEL_SCHEDULE selector, float interval = 0.0f);
    void schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay);
    void scheduleOnce(SEL_SCHEDULE selector, float delay);
    void unschedule(SEL_SCHEDULE selector);
    bool isScheduled(SEL_SCHEDULE selector) const;
    // Function timers, named by key.
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    // Stops every timer and the update of this node (not its children's).
    void unscheduleAllSelectors();

    // Pauses this node's timers, update and actions; children keep running. Actions and timers
    // started while paused start paused. Survives leaving and re-entering the scene.
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();
    bool isSchedulerAndActionsPaused() const { return paused_; }

    // --- Actions --------------------------------------------------------------------------------
    // Starts the action on this node and returns it; it starts paused when the node is paused or
    // not running.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    unsigned int getNumberOfRunningActions() const;

    // --- Draw pass ------------------------------------------------------------------------------
    // Walks the visible subtree in drawing order, calling the visitor for each visible node.
    virtual void visit(DrawVisitor& visitor, const AffineTransform& parentToWorld);
    // Called by the draw pass for this node, just before the visitor draws it: custom nodes
    // issue their draw primitives here. The default draws nothing.
    virtual void draw() {}

    // The shader program the renderer draws this node with (null: the renderer's default).
    // The node holds a reference to it.
    void setShaderProgram(GLProgram* program);
    GLProgram* getShaderProgram() const { return shaderProgram_; }

    Scheduler* getScheduler() const { return scheduler_; }
    ActionManager* getActionManager() const { return actionManager_; }

  protected:
    // The pause state the scheduler and the action manager should hold for this node.
    bool effectivelyPaused() const { return paused_ || !running_; }
    void applyPauseState();
    // Calls the function on each child of a retained snapshot that is still a child.
    void forEachChild(const std::function<void(Node*)>& fn);
    void insertChild(Node* child, int zOrder);
    void detachChild(Node* child, bool cleanup);
    void cascadeOpacityToChildren();
    void cascadeColorToChildren();

    GLProgram* shaderProgram_ = nullptr;
    Vec2 position_;
    Vec2 anchorPoint_;
    Size contentSize_;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    float rotation_ = 0.0f;
    bool ignoreAnchorForPosition_ = false;
    bool visible_ = true;
    uint8_t opacity_ = 255;
    uint8_t displayedOpacity_ = 255;
    Color3B color_;
    Color3B displayedColor_;
    bool cascadeOpacity_ = false;
    bool cascadeColor_ = false;

    int zOrder_ = 0;
    int tag_ = INVALID_TAG;
    uint64_t orderOfArrival_ = 0;
    std::vector<Node*> children_;
    Node* parent_ = nullptr;
    Ref* userObject_ = nullptr;
    void* userData_ = nullptr;

    bool running_ = false;
    bool paused_ = false;
    Scheduler* scheduler_;
    ActionManager* actionManager_;
};

}  // namespace engine
