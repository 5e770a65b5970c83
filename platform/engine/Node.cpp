/*
 * Implements the scene-graph node: a sorted list of retained children, with state that flows down
 * from parent to child. Opacity and colour are pushed to children when they change, while
 * transforms are computed from the parent chain on each request. Adding a child to a running node
 * makes it enter, and removing a running child makes it exit; both change the running flag, which
 * together with the node's own pause flag decides whether the scheduler and the action manager
 * hold its timers and actions paused. Hooks may change the tree, so hook walks use retained
 * snapshots and recheck the parent before acting.
 */
#include "engine/Node.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "engine/Action.h"
#include "engine/ActionManager.h"
#include "engine/Director.h"
#include "engine/DrawVisitor.h"
#include "engine/GLProgram.h"
#include "engine/Touch.h"

namespace engine {
namespace {

// One counter serves all nodes, so a later insertion or reorder gets a higher number. It starts at
// 1, leaving the field's default 0 to nodes that were never inserted.
uint64_t gNextArrival = 1;

constexpr float kPi = 3.14159265358979323846f;

// Treats 255 as 1.0 and rounds down: 255 leaves the other factor unchanged, and 128 with 128 gives
// 16384 / 255 = 64. The product is taken as unsigned, since it does not fit in a byte.
uint8_t multiply(uint8_t a, uint8_t b) {
    return static_cast<uint8_t>(static_cast<unsigned>(a) * b / 255u);
}

Color3B multiply(const Color3B& a, const Color3B& b) {
    return Color3B(multiply(a.r, b.r), multiply(a.g, b.g), multiply(a.b, b.b));
}

}  // namespace

Node* Node::create() {
    Node* node = new Node();
    // A node that fails to initialise has not been autoreleased yet, so it is deleted directly.
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

// Both managers are fetched once and kept as plain pointers. The destructor still calls them, so
// they must outlive the node.
Node::Node()
    : scheduler_(Director::getInstance()->getScheduler()),
      actionManager_(Director::getInstance()->getActionManager()) {}

Node::~Node() {
    // Nothing may call back into a node being destroyed.
    actionManager_->removeAllActionsFromTarget(this);
    scheduler_->unscheduleAllForTarget(this);
    // Children get no exit hook and no cleanup here. The parent pointer is cleared before the
    // release because a child retained elsewhere lives on and must not point at a destroyed node.
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
    children_.clear();
    if (userObject_ != nullptr) {
        userObject_->release();
    }
    if (shaderProgram_ != nullptr) {
        shaderProgram_->release();
    }
}

void Node::setShaderProgram(GLProgram* program) {
    assignRetained(shaderProgram_, program);
}

bool Node::init() {
    return true;
}

// --- Geometry ---------------------------------------------------------------------------------

void Node::setPosition(const Vec2& position) {
    position_ = position;
}

void Node::setAnchorPoint(const Vec2& anchor) {
    anchorPoint_ = anchor;
}

Vec2 Node::getAnchorPointInPoints() const {
    return Vec2(anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height);
}

void Node::ignoreAnchorPointForPosition(bool ignore) {
    ignoreAnchorForPosition_ = ignore;
}

void Node::setContentSize(const Size& size) {
    contentSize_ = size;
}

void Node::setScale(float scale) {
    scaleX_ = scale;
    scaleY_ = scale;
}

void Node::setScaleX(float scaleX) {
    scaleX_ = scaleX;
}

void Node::setScaleY(float scaleY) {
    scaleY_ = scaleY;
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
}

void Node::setVisible(bool visible) {
    visible_ = visible;
}

// --- Opacity and colour -----------------------------------------------------------------------

void Node::setOpacity(uint8_t opacity) {
    opacity_ = opacity;
    uint8_t parentOpacity = 255;
    // The parent's displayed value counts only when it cascades; otherwise 255 stands in and the
    // node shows its own opacity.
    if (parent_ != nullptr && parent_->cascadeOpacity_) {
        parentOpacity = parent_->displayedOpacity_;
    }
    updateDisplayedOpacity(parentOpacity);
}

// Recurses through the children and stops below the first node that does not cascade. The node's
// own opacity is never changed, so the displayed value can be derived again at any time.
void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    displayedOpacity_ = multiply(opacity_, parentOpacity);
    if (cascadeOpacity_) {
        cascadeOpacityToChildren();
    }
}

void Node::cascadeOpacityToChildren() {
    for (Node* child : children_) {
        child->updateDisplayedOpacity(displayedOpacity_);
    }
}

// Children are recomputed in both directions. With a displayed opacity of 128 here, a child of 200
// shows 200 * 128 / 255 = 100 when cascading is on, and 200 again once it is off.
void Node::setCascadeOpacityEnabled(bool enabled) {
    cascadeOpacity_ = enabled;
    for (Node* child : children_) {
        child->updateDisplayedOpacity(enabled ? displayedOpacity_ : 255);
    }
}

void Node::setColor(const Color3B& color) {
    color_ = color;
    Color3B parentColor = Color3B::WHITE;
    if (parent_ != nullptr && parent_->cascadeColor_) {
        parentColor = parent_->displayedColor_;
    }
    updateDisplayedColor(parentColor);
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    displayedColor_ = multiply(color_, parentColor);
    if (cascadeColor_) {
        cascadeColorToChildren();
    }
}

void Node::cascadeColorToChildren() {
    for (Node* child : children_) {
        child->updateDisplayedColor(displayedColor_);
    }
}

void Node::setCascadeColorEnabled(bool enabled) {
    cascadeColor_ = enabled;
    for (Node* child : children_) {
        child->updateDisplayedColor(enabled ? displayedColor_ : Color3B::WHITE);
    }
}

// --- Tree -------------------------------------------------------------------------------------

void Node::addChild(Node* child) {
    // The arguments are evaluated before the three-argument overload can refuse a null child, so
    // null has to be handled here too.
    addChild(child, child != nullptr ? child->zOrder_ : 0, child != nullptr ? child->tag_ : 0);
}

void Node::addChild(Node* child, int zOrder) {
    addChild(child, zOrder, child != nullptr ? child->tag_ : 0);
}

void Node::addChild(Node* child, int zOrder, int tag) {
    if (child == nullptr) {
        log("Node::addChild: child is null");
        return;
    }
    if (child->parent_ != nullptr) {
        log("Node::addChild: child %p already has a parent %p", static_cast<void*>(child),
            static_cast<void*>(child->parent_));
        return;
    }
    // A child below itself would form a cycle, and the loops that follow parent pointers would
    // never end.
    for (const Node* n = this; n != nullptr; n = n->parent_) {
        if (n == child) {
            log("Node::addChild: node %p cannot be added to itself or below itself",
                static_cast<void*>(child));
            return;
        }
    }
    child->retain();
    child->tag_ = tag;
    child->parent_ = this;
    insertChild(child, zOrder);
    // Displayed values are settled before the child enters, so its enter hook already sees those
    // that result from this parent.
    child->updateDisplayedOpacity(cascadeOpacity_ ? displayedOpacity_ : 255);
    child->updateDisplayedColor(cascadeColor_ ? displayedColor_ : Color3B::WHITE);
    if (running_ && !child->running_) {
        child->onEnter();
        // The enter hook may have removed the child or taken this node out of the scene; the
        // second hook is then skipped.
        if (child->parent_ == this && running_) {
            child->onEnterTransitionDidFinish();
        }
    }
}

// Relies on the children being sorted by z order and on the child not being in the list yet. The
// upper bound puts it behind its equals: with z orders 0, 0, 5, a new 0 goes to index 2.
void Node::insertChild(Node* child, int zOrder) {
    child->zOrder_ = zOrder;
    child->orderOfArrival_ = gNextArrival++;
    auto at = std::upper_bound(children_.begin(), children_.end(), zOrder,
                               [](int z, const Node* n) { return z < n->zOrder_; });
    children_.insert(at, child);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (child == nullptr || child->parent_ != this) {
        return;
    }
    detachChild(child, cleanup);
}

void Node::detachChild(Node* child, bool cleanup) {
    // Held until the removal is complete, whatever the exit hooks do.
    child->retain();
    // The child is still in the list with its parent set while the hooks run, so they can reach
    // the parent.
    if (child->running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) {
        child->cleanup();
    }
    // A hook may already have removed the child, which gave up the parent's reference; releasing
    // that again would be one release too many. The last release below drops only the reference
    // taken at the top.
    if (child->parent_ == this) {
        auto it = std::find(children_.begin(), children_.end(), child);
        if (it != children_.end()) {
            children_.erase(it);
        }
        child->parent_ = nullptr;
        child->release();
    }
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    Node* child = getChildByTag(tag);
    if (child == nullptr) {
        log("Node::removeChildByTag: no child with tag %d", tag);
        return;
    }
    removeChild(child, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    std::vector<Node*> snapshot = children_;
    // All are retained before the first removal, because the hooks of one child may remove and
    // release a sibling later in the snapshot.
    for (Node* child : snapshot) {
        child->retain();
    }
    for (Node* child : snapshot) {
        if (child->parent_ == this) {
            detachChild(child, cleanup);
        }
        child->release();
    }
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_ != nullptr) {
        // The parent may hold the last reference, so this call can destroy the node; no member may
        // be touched after it.
        parent_->removeChild(this, cleanup);
    }
}

void Node::reorderChild(Node* child, int zOrder) {
    if (child == nullptr || child->parent_ != this) {
        log("Node::reorderChild: not a child");
        return;
    }
    // The child leaves the list before its z order changes, as the insertion search needs a sorted
    // list. The parent's reference stays as it is, and no enter or exit hook runs.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) {
        children_.erase(it);
    }
    insertChild(child, zOrder);
}

void Node::setZOrder(int zOrder) {
    // With a parent, the change must go through it; writing the field alone would leave the
    // parent's list unsorted.
    if (parent_ != nullptr) {
        parent_->reorderChild(this, zOrder);
    } else {
        zOrder_ = zOrder;
    }
}

Node* Node::getChildByTag(int tag) const {
    if (tag == INVALID_TAG) {
        return nullptr;
    }
    for (Node* child : children_) {
        if (child->tag_ == tag) {
            return child;
        }
    }
    return nullptr;
}

void Node::setUserObject(Ref* object) {
    assignRetained(userObject_, object);
}

void Node::forEachChild(const std::function<void(Node*)>& fn) {
    if (children_.empty()) {
        return;
    }
    std::vector<Node*> snapshot = children_;
    for (Node* child : snapshot) {
        child->retain();
    }
    // A child removed by an earlier call is skipped but still released, which balances the retain
    // above. Children added during the walk are not visited.
    for (Node* child : snapshot) {
        if (child->parent_ == this) {
            fn(child);
        }
        child->release();
    }
}

// --- Transforms -------------------------------------------------------------------------------

AffineTransform Node::nodeToParentTransform() const {
    float radians = rotation_ * kPi / 180.0f;
    float cosR = std::cos(radians);
    float sinR = std::sin(radians);
    AffineTransform t;
    t.a = cosR * scaleX_;
    t.b = -sinR * scaleX_;
    t.c = sinR * scaleY_;
    t.d = cosR * scaleY_;
    Vec2 anchor = getAnchorPointInPoints();
    Vec2 at = position_;
    if (ignoreAnchorForPosition_) {
        at += anchor;
    }
    // Chooses the translation so that the anchor lands on the position. For size 100 x 50, anchor
    // (0.5, 0.5), scale 2 and position (200, 100), the anchor is (50, 25) in points and the
    // translation is (200 - 100, 100 - 50) = (100, 50).
    t.tx = at.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = at.y - (t.b * anchor.x + t.d * anchor.y);
    return t;
}

AffineTransform Node::parentToNodeTransform() const {
    return nodeToParentTransform().inverted();
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    // Each ancestor's transform goes on the left, so a point passes through the node's own
    // transform first and the root's last.
    for (const Node* p = parent_; p != nullptr; p = p->parent_) {
        t = p->nodeToParentTransform().concat(t);
    }
    return t;
}

AffineTransform Node::worldToNodeTransform() const {
    return nodeToWorldTransform().inverted();
}

Rect Node::boundingBox() const {
    return nodeToParentTransform().apply(Rect(0, 0, contentSize_.width, contentSize_.height));
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return worldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return nodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    if (touch == nullptr) {
        return Vec2();
    }
    return convertToNodeSpace(touch->getLocation());
}

Vec2 Node::convertTouchToNodeSpaceAR(const Touch* touch) const {
    if (touch == nullptr) {
        return Vec2();
    }
    return convertToNodeSpaceAR(touch->getLocation());
}

// --- Lifecycle --------------------------------------------------------------------------------

void Node::onEnter() {
    // Set before the pause state is applied, which reads it, and before the children are walked,
    // so that a child added by a hook enters at once.
    running_ = true;
    applyPauseState();
    forEachChild([](Node* child) {
        // A sibling's hook may have removed this child and added it again, in which case it has
        // already entered.
        if (!child->running_) {
            child->onEnter();
        }
    });
}

void Node::onEnterTransitionDidFinish() {
    forEachChild([](Node* child) { child->onEnterTransitionDidFinish(); });
}

void Node::onExitTransitionDidStart() {
    forEachChild([](Node* child) { child->onExitTransitionDidStart(); });
}

void Node::onExit() {
    running_ = false;
    applyPauseState();
    forEachChild([](Node* child) {
        if (child->running_) {
            child->onExit();
        }
    });
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllSelectors();
    forEachChild([](Node* child) { child->cleanup(); });
}

// Has to run after each change of the running or paused flag. Resuming a node outside the running
// scene therefore leaves its timers and actions paused until it enters.
void Node::applyPauseState() {
    bool paused = effectivelyPaused();
    scheduler_->setTargetPaused(this, paused);
    actionManager_->setTargetPaused(this, paused);
}

// --- Scheduling -------------------------------------------------------------------------------

void Node::scheduleUpdateWithPriority(int priority) {
    // The callback holds a plain pointer to the node and does not retain it, which is why the
    // destructor unschedules everything.
    scheduler_->scheduleUpdate(this, priority, effectivelyPaused(),
                               [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() {
    scheduler_->unscheduleUpdate(this);
}

void Node::update(float) {}

void Node::schedule(SEL_SCHEDULE selector, float interval) {
    schedule(selector, interval, Scheduler::REPEAT_FOREVER, 0.0f);
}

void Node::schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay) {
    if (selector == nullptr) {
        log("Node::schedule: no selector");
        return;
    }
    scheduler_->schedule(
        this, TimerKey(selector), [this, selector](float dt) { (this->*selector)(dt); }, interval,
        repeat, delay, effectivelyPaused());
}

void Node::scheduleOnce(SEL_SCHEDULE selector, float delay) {
    // A repeat count of 0 means a single call, made after the delay.
    schedule(selector, 0.0f, 0, delay);
}

void Node::unschedule(SEL_SCHEDULE selector) {
    scheduler_->unschedule(this, TimerKey(selector));
}

bool Node::isScheduled(SEL_SCHEDULE selector) const {
    return scheduler_->isScheduled(this, TimerKey(selector));
}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    scheduler_->schedule(this, TimerKey(key), std::move(callback), interval,
                         Scheduler::REPEAT_FOREVER, 0.0f, effectivelyPaused());
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    scheduler_->schedule(this, TimerKey(key), std::move(callback), 0.0f, 0, delay,
                         effectivelyPaused());
}

void Node::unschedule(const std::string& key) {
    scheduler_->unschedule(this, TimerKey(key));
}

bool Node::isScheduled(const std::string& key) const {
    return scheduler_->isScheduled(this, TimerKey(key));
}

void Node::unscheduleAllSelectors() {
    scheduler_->unscheduleAllForTarget(this);
}

void Node::pauseSchedulerAndActions() {
    paused_ = true;
    applyPauseState();
}

void Node::resumeSchedulerAndActions() {
    paused_ = false;
    applyPauseState();
}

// --- Actions ----------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (action == nullptr) {
        log("Node::runAction: action is null");
        return nullptr;
    }
    actionManager_->addAction(action, this, effectivelyPaused());
    return action;
}

void Node::stopAllActions() {
    actionManager_->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    // An action started on another node is ignored, even when it is passed in here.
    if (action != nullptr && action->getOriginalTarget() == this) {
        actionManager_->removeAction(action);
    }
}

void Node::stopActionByTag(int tag) {
    if (tag == Action::INVALID_TAG) {
        log("Node::stopActionByTag: invalid tag");
        return;
    }
    actionManager_->removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    if (tag == Action::INVALID_TAG) {
        return nullptr;
    }
    return actionManager_->getActionByTag(tag, this);
}

unsigned int Node::getNumberOfRunningActions() const {
    return actionManager_->numberOfRunningActionsInTarget(this);
}

// --- Draw pass --------------------------------------------------------------------------------

void Node::visit(DrawVisitor& visitor, const AffineTransform& parentToWorld) {
    if (!visible_) {
        return;
    }
    AffineTransform toWorld = parentToWorld.concat(nodeToParentTransform());
    size_t i = 0;
    // The children are sorted, so those with negative z order come first and are drawn behind the
    // node. With z orders -1, 0 and 2, the first child is visited, then the node draws, then the
    // other two follow on top.
    for (; i < children_.size() && children_[i]->zOrder_ < 0; ++i) {
        children_[i]->visit(visitor, toWorld);
    }
    draw();
    visitor.drawNode(*this, toWorld, displayedOpacity_);
    for (; i < children_.size(); ++i) {
        children_[i]->visit(visitor, toWorld);
    }
}

}  // namespace engine
