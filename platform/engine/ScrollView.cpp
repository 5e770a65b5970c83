/*
 * Scrolls and zooms a container child behind a fixed view. The scroll offset is the container's
 * position, whose range on each axis runs from view size minus scaled content size up to 0; a
 * bounceable view may leave it for a while. A one-finger drag goes through setContentOffset, which
 * tells the delegate, and lifting the finger starts a per-frame glide that ends by pulling the
 * content back into range. Two fingers zoom instead. An animated scroll pairs an action on the
 * container with a scheduled callback, and both have to stop together.
 */
#include "engine/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/DrawVisitor.h"
#include "engine/Touch.h"

namespace engine {
namespace {

constexpr int kAnimatedScrollTag = 0x5c011;
const char* const kAnimatedScrollKey = "ScrollView::performedAnimatedScroll";
const char* const kDecelerateKey = "ScrollView::deaccelerateScrolling";

// With a view of 200 and content of 100 the range runs from 100 to 0, and whatever v is, max(100,
// min(0, v)) gives 100.
float clampTo(float v, float low, float high) {
    // A range turned over (content smaller than the view) resolves to its low end.
    return std::max(low, std::min(high, v));
}

}  // namespace

ScrollView* ScrollView::create() {
    return create(Size(200, 200), nullptr);
}

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    ScrollView* view = new ScrollView();
    if (!view->initWithViewSize(viewSize, container)) {
        view->release();
        return nullptr;
    }
    view->autorelease();
    return view;
}

ScrollView::~ScrollView() {
    // The action's callback captures this, and the container may be kept alive by another owner,
    // so the action must not outlive the view.
    if (container_ != nullptr) {
        container_->stopActionByTag(kAnimatedScrollTag);
    }
    for (Touch* touch : touches_) {
        touch->release();
    }
    touches_.clear();
}

bool ScrollView::init() {
    return initWithViewSize(Size(200, 200), nullptr);
}

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container) {
    if (!Node::init()) {
        return false;
    }
    Node* content = container != nullptr ? container : Node::create();
    if (content == nullptr) {
        return false;
    }
    setContainer(content);
    setViewSize(viewSize);
    direction_ = Direction::BOTH;
    bounceable_ = true;
    clippingToBounds_ = true;
    touchEnabled_ = true;
    return true;
}

void ScrollView::setContainer(Node* container) {
    if (container == nullptr) {
        log("ScrollView: no container given");
        return;
    }
    if (container == container_) {
        return;
    }
    if (container_ != nullptr) {
        container_->stopActionByTag(kAnimatedScrollTag);
        removeChild(container_, true);
    }
    // Cleared before the new child is tried: if addChild refuses it, the view has no container
    // instead of a pointer to the removed one.
    container_ = nullptr;
    // With the anchor ignored and at the origin, the position is the offset itself and scaling
    // grows the content from its lower left corner, as minContainerOffset assumes.
    container->ignoreAnchorPointForPosition(true);
    container->setAnchorPoint(Vec2());
    container->setPosition(Vec2());
    addChild(container);
    if (container->getParent() != this) {
        return;  // refused (it has another parent); addChild logged why
    }
    container_ = container;
    updateInset();
}

void ScrollView::setViewSize(const Size& size) {
    viewSize_ = size;
    // The call is qualified because this class's own setContentSize resizes the container, not the
    // view.
    Node::setContentSize(size);
    updateInset();
}

void ScrollView::setContentSize(const Size& size) {
    if (container_ == nullptr) {
        return;
    }
    container_->setContentSize(size);
    updateInset();
}

const Size& ScrollView::getContentSize() const {
    static const Size kNone;
    return container_ != nullptr ? container_->getContentSize() : kNone;
}

// The insets are the scroll range widened on each side by a share of the view size. They are
// cached, so a change of view size, content size, zoom or container has to be followed by this
// call.
void ScrollView::updateInset() {
    Vec2 maxOffset = maxContainerOffset();
    Vec2 minOffset = minContainerOffset();
    maxInset_ = Vec2(maxOffset.x + viewSize_.width * kInsetRatio,
                     maxOffset.y + viewSize_.height * kInsetRatio);
    minInset_ = Vec2(minOffset.x - viewSize_.width * kInsetRatio,
                     minOffset.y - viewSize_.height * kInsetRatio);
}

// The lowest offset puts the content's far edge on the view's far edge: a view of 200 over content
// of 500 gives -300 at scale 1 and -800 at scale 2. Content smaller than the view makes it
// positive, above the maximum of 0.
Vec2 ScrollView::minContainerOffset() const {
    if (container_ == nullptr) {
        return Vec2();
    }
    const Size& content = container_->getContentSize();
    return Vec2(viewSize_.width - content.width * container_->getScaleX(),
                viewSize_.height - content.height * container_->getScaleY());
}

Vec2 ScrollView::maxContainerOffset() const {
    return Vec2();
}

Vec2 ScrollView::clampedOffset(const Vec2& offset) const {
    Vec2 low = minContainerOffset();
    Vec2 high = maxContainerOffset();
    return Vec2(clampTo(offset.x, low.x, high.x), clampTo(offset.y, low.y, high.y));
}

Vec2 ScrollView::getContentOffset() const {
    return container_ != nullptr ? container_->getPosition() : Vec2();
}

void ScrollView::setContentOffset(const Vec2& offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, kAnimationDuration);
        return;
    }
    if (container_ == nullptr) {
        return;
    }
    // A bounceable view takes the offset unclamped here; dragging and gliding clamp to the insets
    // before they call, and relocateContainer brings the content back.
    container_->setPosition(bounceable_ ? offset : clampedOffset(offset));
    if (delegate_ != nullptr) {
        delegate_->scrollViewDidScroll(this);
    }
}

void ScrollView::setContentOffsetInDuration(const Vec2& offset, float dt) {
    if (container_ == nullptr) {
        return;
    }
    // An earlier scroll has to go first: its closing callback would unschedule the new scroll's
    // progress callback and jump to the new target.
    stopAnimatedScroll();
    Vec2 target = bounceable_ ? offset : clampedOffset(offset);
    animatedTarget_ = target;
    Action* move = Sequence::create(MoveTo::create(dt, target),
                                    CallFunc::create([this]() { stoppedAnimatedScroll(); }));
    move->setTag(kAnimatedScrollTag);
    animating_ = true;
    container_->runAction(move);
    schedule([this](float step) { performedAnimatedScroll(step); }, 0.0f, kAnimatedScrollKey);
}

void ScrollView::stopAnimatedScroll() {
    if (container_ != nullptr) {
        container_->stopActionByTag(kAnimatedScrollTag);
    }
    unschedule(kAnimatedScrollKey);
    animating_ = false;
}

// The move action changes the container's position directly, past setContentOffset, so the
// delegate is told from here on each step. A drag begun in the meantime ends the animation.
void ScrollView::performedAnimatedScroll(float) {
    if (dragging_) {
        stopAnimatedScroll();
        return;
    }
    if (delegate_ != nullptr) {
        delegate_->scrollViewDidScroll(this);
    }
}

void ScrollView::stoppedAnimatedScroll() {
    unschedule(kAnimatedScrollKey);
    animating_ = false;
    // The last step of the move and this call can fall in one frame: the final offset goes
    // through the (overridable) setter, which tells the delegate.
    setContentOffset(animatedTarget_, false);
}

void ScrollView::setZoomScale(float scale) {
    // NaN is refused here because the clamp below would turn it into maxScale_.
    if (container_ == nullptr || !std::isfinite(scale)) {
        return;
    }
    scale = std::max(minScale_, std::min(maxScale_, scale));
    if (container_->getScale() == scale) {
        return;
    }
    // Keep the point at the view's centre where it is.
    Vec2 centre(viewSize_.width / 2, viewSize_.height / 2);
    // before is the content point under the view's centre, and after is where scaling moved it.
    // With a view of 200, offset 0 and scale 1 going to 2, before is 100 and after is 200, so the
    // offset changes by 100 - 200 to -100, and the point is back at -100 + 2 * 100 = 100.
    Vec2 before = container_->convertToNodeSpace(convertToWorldSpace(centre));
    container_->setScale(scale);
    Vec2 after = convertToNodeSpace(container_->convertToWorldSpace(before));
    updateInset();
    setContentOffset(getContentOffset() + (centre - after));
    if (delegate_ != nullptr) {
        delegate_->scrollViewDidZoom(this);
    }
}

void ScrollView::setZoomScale(float scale, bool) {
    setZoomScale(scale);
}

float ScrollView::getZoomScale() const {
    return container_ != nullptr ? container_->getScale() : 1.0f;
}

void ScrollView::relocateContainer(bool animated) {
    Vec2 old = getContentOffset();
    Vec2 low = minContainerOffset();
    Vec2 high = maxContainerOffset();
    Vec2 clamped = old;
    // An axis the direction does not allow keeps its offset, even one out of range. On an allowed
    // axis with a range of -300 to 0, an offset of 40 goes back to 0 and -350 to -300.
    if (direction_ == Direction::BOTH || direction_ == Direction::HORIZONTAL) {
        clamped.x = clampTo(old.x, low.x, high.x);
    }
    if (direction_ == Direction::BOTH || direction_ == Direction::VERTICAL) {
        clamped.y = clampTo(old.y, low.y, high.y);
    }
    if (clamped != old) {
        setContentOffset(clamped, animated);
    }
}

Rect ScrollView::getViewRect() const {
    Vec2 origin = convertToWorldSpace(Vec2());
    Vec2 corner = convertToWorldSpace(Vec2(viewSize_.width, viewSize_.height));
    return Rect(std::min(origin.x, corner.x), std::min(origin.y, corner.y),
                std::fabs(corner.x - origin.x), std::fabs(corner.y - origin.y));
}

bool ScrollView::isNodeVisible(const Node* node) const {
    if (node == nullptr) {
        return false;
    }
    Rect box = node->boundingBox();
    Node* parent = node->getParent();
    // The bounding box is in the parent's space, so it is lifted to world space to match the
    // view's rectangle. The test is geometric only and does not read the node's visible flag.
    if (parent != nullptr) {
        box = parent->nodeToWorldTransform().apply(box);
    }
    return getViewRect().intersectsRect(box);
}

void ScrollView::visit(DrawVisitor& visitor, const AffineTransform& parentToWorld) {
    if (!visible_ || !clippingToBounds_) {
        Node::visit(visitor, parentToWorld);
        return;
    }
    AffineTransform toWorld = parentToWorld.concat(nodeToParentTransform());
    // The clip is in world coordinates and has to be pushed before the children are visited and
    // popped after, or it would also cut what is drawn later.
    visitor.pushClip(toWorld.apply(Rect(0, 0, viewSize_.width, viewSize_.height)));
    Node::visit(visitor, parentToWorld);
    visitor.popClip();
}

// --- Touches ------------------------------------------------------------------------------------

void ScrollView::setTouchEnabled(bool enabled) {
    if (enabled == touchEnabled_) {
        return;
    }
    touchEnabled_ = enabled;
    if (!enabled) {
        // A gesture in progress is dropped here, because after unregistering the view cannot count
        // on an end or cancel call to release its touches.
        dragging_ = false;
        touchMoved_ = false;
        for (Touch* touch : touches_) {
            touch->release();
        }
        touches_.clear();
        unregisterTouches();
    } else if (running_) {
        // A view that is not running registers later, in onEnter.
        registerTouches();
    }
}

void ScrollView::registerTouches() {
    if (touchRegistered_) {
        return;
    }
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, 0, false);
    touchRegistered_ = true;
}

void ScrollView::unregisterTouches() {
    if (!touchRegistered_) {
        return;
    }
    Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
    touchRegistered_ = false;
}

void ScrollView::onEnter() {
    Node::onEnter();
    if (touchEnabled_) {
        registerTouches();
    }
}

void ScrollView::onExit() {
    unregisterTouches();
    dragging_ = false;
    touchMoved_ = false;
    for (Touch* touch : touches_) {
        touch->release();
    }
    touches_.clear();
    Node::onExit();
}

bool ScrollView::hasTouch(const Touch* touch) const {
    return std::find(touches_.begin(), touches_.end(), touch) != touches_.end();
}

void ScrollView::removeTouch(const Touch* touch) {
    auto found = std::find(touches_.begin(), touches_.end(), touch);
    if (found != touches_.end()) {
        Touch* held = *found;
        touches_.erase(found);
        held->release();
    }
}

bool ScrollView::ccTouchBegan(Touch* touch) {
    if (!isVisible() || !touchEnabled_ || touch == nullptr || container_ == nullptr) {
        return false;
    }
    // A third finger is refused, and so is a second one once the first has moved: a drag under way
    // does not turn into a pinch.
    if (touches_.size() >= 2 || touchMoved_ || !getViewRect().containsPoint(touch->getLocation())) {
        return false;
    }
    if (!hasTouch(touch)) {
        touch->retain();
        touches_.push_back(touch);
    }
    if (touches_.size() == 1) {
        touchPoint_ = convertTouchToNodeSpace(touch);
        touchMoved_ = false;
        dragging_ = true;
        scrollDistance_ = Vec2();
        touchLength_ = 0.0f;
        // Putting a finger down stops the glide left from an earlier drag.
        unschedule(kDecelerateKey);
    } else if (touches_.size() == 2) {
        Vec2 a = container_->convertTouchToNodeSpace(touches_[0]);
        Vec2 b = container_->convertTouchToNodeSpace(touches_[1]);
        touchPoint_ =
            (convertTouchToNodeSpace(touches_[0]) + convertTouchToNodeSpace(touches_[1])) / 2;
        // The starting distance is measured in the container's space, so it already accounts for
        // the current zoom; ccTouchMoved relies on that.
        touchLength_ = a.distance(b);
        // With dragging_ off, a finger left over after a pinch scrolls nothing until it is lifted
        // and put down again.
        dragging_ = false;
    }
    return true;
}

void ScrollView::ccTouchMoved(Touch* touch) {
    if (!isVisible() || !hasTouch(touch) || container_ == nullptr) {
        return;
    }
    if (touches_.size() == 1 && dragging_) {
        touchMoved_ = true;
        Vec2 newPoint = convertTouchToNodeSpace(touch);
        Vec2 moveDistance = newPoint - touchPoint_;
        // The point is stored before the test for leaving the view, so a finger that comes back in
        // does not add the distance it travelled outside.
        touchPoint_ = newPoint;
        if (!getViewRect().containsPoint(convertToWorldSpace(newPoint))) {
            return;
        }
        switch (direction_) {
            case Direction::HORIZONTAL:
                moveDistance.y = 0;
                break;
            case Direction::VERTICAL:
                moveDistance.x = 0;
                break;
            case Direction::NONE:
                moveDistance = Vec2();
                break;
            case Direction::BOTH:
                break;
        }
        Vec2 position = container_->getPosition() + moveDistance;
        // A bounceable view may be dragged past its range as far as the insets; otherwise
        // setContentOffset clamps to the range itself.
        if (bounceable_) {
            position = Vec2(clampTo(position.x, minInset_.x, maxInset_.x),
                            clampTo(position.y, minInset_.y, maxInset_.y));
        }
        // The last step of the drag becomes the starting speed of the glide, in distance per
        // frame.
        scrollDistance_ = moveDistance;
        setContentOffset(position);
    } else if (touches_.size() == 2 && !dragging_ && touchLength_ > 0.0f) {
        Vec2 a = container_->convertTouchToNodeSpace(touches_[0]);
        Vec2 b = container_->convertTouchToNodeSpace(touches_[1]);
        // Distances in container space shrink as the zoom grows, which makes the product follow
        // the fingers. Start 100 apart at scale 1: at 150 the scale becomes 1 * 150 / 100 = 1.5.
        // At 180 the container distance is 180 / 1.5 = 120, and 1.5 * 120 / 100 = 1.8. The test of
        // touchLength_ above keeps two fingers on one spot from dividing by zero.
        setZoomScale(getZoomScale() * a.distance(b) / touchLength_);
    }
}

void ScrollView::ccTouchEnded(Touch* touch) {
    if (!isVisible() || !hasTouch(touch)) {
        return;
    }
    // This has to come before the touch is removed and touchMoved_ is cleared, as it reads both. A
    // tap without movement starts no glide.
    if (touches_.size() == 1 && touchMoved_) {
        schedule([this](float dt) { deaccelerateScrolling(dt); }, 0.0f, kDecelerateKey);
    }
    removeTouch(touch);
    if (touches_.empty()) {
        dragging_ = false;
        touchMoved_ = false;
    }
}

void ScrollView::ccTouchCancelled(Touch* touch) {
    if (!isVisible() || !hasTouch(touch)) {
        return;
    }
    removeTouch(touch);
    if (touches_.empty()) {
        dragging_ = false;
        touchMoved_ = false;
    }
}

void ScrollView::deaccelerateScrolling(float) {
    if (dragging_ || container_ == nullptr) {
        unschedule(kDecelerateKey);
        return;
    }
    Vec2 before = container_->getPosition();
    Vec2 moved = before + scrollDistance_;
    Vec2 position = bounceable_ ? Vec2(clampTo(moved.x, minInset_.x, maxInset_.x),
                                       clampTo(moved.y, minInset_.y, maxInset_.y))
                                : clampedOffset(moved);
    // What the clamp cut off is taken from the speed before it is damped: with a speed of 30,
    // moved at 45 and a limit of 35, (30 - 10) = 20 is left to be multiplied.
    scrollDistance_ = (scrollDistance_ - (moved - position)) * kDeceleration;
    setContentOffset(position);

    bool settled = std::fabs(scrollDistance_.x) <= 1.0f && std::fabs(scrollDistance_.y) <= 1.0f;
    bool atEnd = position != moved;  // the content ran into its end
    // The glide ends when both axes are down to 1 or less per frame, or when a limit cut the move.
    // The content may then lie in the overshoot, so it is brought back with an animation.
    if (settled || atEnd) {
        unschedule(kDecelerateKey);
        relocateContainer(true);
    }
}

}  // namespace engine
