/*
 * Scrolls a horizontal strip of cards by finger, lets it coast after the finger lifts and passes
 * taps to the cards. ccTouchBegan records the starting offset, ccTouchMoved drags the container
 * and leaves the last step in scrollDistance_, and ccTouchEnded schedules bounceableScrolling,
 * which uses up that distance frame by frame. The setter does not clamp, so the code that moves
 * the strip clamps first.
 */
#include "gameplay/myScrollView.h"

#include <algorithm>
#include <cmath>

#include "data/GameConfig.h"
#include "engine/Touch.h"
#include "gameplay/AreaElements.h"
#include "gameplay/AreasScroller.h"

namespace {

// Should low be greater than high, low wins.
float clampTo(float v, float low, float high) {
    return std::max(low, std::min(high, v));
}

}  // namespace

myScrollView* myScrollView::create() {
    auto* view = new myScrollView();
    if (!view->init()) {
        view->release();
        return nullptr;
    }
    view->autorelease();
    return view;
}

bool myScrollView::init() {
    m_touchStartX = 0;
    return ScrollView::init();
}

// Null when the parent is missing or of another type; the touch handlers then scroll without
// scaling any cards.
AreasScroller* myScrollView::carousel() const {
    return dynamic_cast<AreasScroller*>(getParent());
}

void myScrollView::setContentOffset(const engine::Vec2& offset, bool /*animated*/) {
    if (container_ == nullptr) {
        return;
    }
    container_->setPosition(offset);
    if (delegate_ != nullptr) {
        delegate_->scrollViewDidScroll(this);
    }
}

void myScrollView::relocateContainer(bool animated) {
    const engine::Vec2 old = getContentOffset();
    const engine::Vec2 low = minContainerOffset();
    const engine::Vec2 high = maxContainerOffset();
    engine::Vec2 clamped = old;
    if (direction_ == Direction::BOTH || direction_ == Direction::HORIZONTAL) {
        clamped.x = clampTo(old.x, low.x, high.x);
    }
    if (direction_ == Direction::BOTH || direction_ == Direction::VERTICAL) {
        clamped.y = clampTo(old.y, low.y, high.y);
    }
    // Setting an offset notifies the delegate, so an unchanged one is not set again.
    if (clamped != old) {
        setContentOffset(clamped, animated);
    }
}

void myScrollView::bounceableScrolling(float /*dt*/) {
    // A new drag takes over from the coasting, which then unschedules itself.
    if (dragging_ || container_ == nullptr) {
        unschedule(kDecelerateKey);
        return;
    }
    container_->setPosition(container_->getPosition() + scrollDistance_);
    const engine::Vec2 at = container_->getPosition();
    const float newX = clampTo(at.x, minInset_.x, maxInset_.x);
    // Inside the insets newX equals at.x, so the step only shrinks: 20 becomes 19, then 18.05.
    scrollDistance_ = (scrollDistance_ - engine::Vec2(newX - at.x, 0 - at.y)) * kDeceleration;
    setContentOffset(engine::Vec2(newX, 0));
    if (std::fabs(scrollDistance_.x) <= 1.0f || newX == maxInset_.x || newX == minInset_.x ||
        newX == 0 || newX == getContentSize().width || maxInset_.y == 0 || minInset_.y == 0) {
        unschedule(kDecelerateKey);
        relocateContainer(true);
    }
}

bool myScrollView::ccTouchBegan(engine::Touch* touch) {
    m_touchStartX = getContentOffset().x;
    if (AreasScroller* strip = carousel()) {
        strip->doAppleScale(strip->getStageClicked());
    }
    return ScrollView::ccTouchBegan(touch);
}

void myScrollView::ccTouchMoved(engine::Touch* touch) {
    if (!isVisible() || !hasTouch(touch) || container_ == nullptr) {
        return;
    }
    if (touches_.size() == 1 && dragging_) {
        touchMoved_ = true;
        const engine::Vec2 point = convertTouchToNodeSpace(touch);
        engine::Vec2 movement = point - touchPoint_;
        // Stored before the bounds test, so movement outside the view is dropped; otherwise the
        // strip would jump by all of it when the finger came back.
        touchPoint_ = point;
        if (!getViewRect().containsPoint(convertToWorldSpace(point))) {
            return;
        }
        movement.y = 0;  // a horizontal strip
        container_->setPosition(container_->getPosition() + movement);
        const float x = container_->getPositionX();
        const float newX = clampTo(x, minInset_.x, maxInset_.x);
        // The part of the movement cut off by the clamp is subtracted. Inside the insets a last
        // move of 12 leaves 12 as the distance the coasting starts from.
        scrollDistance_ = engine::Vec2(movement.x - (newX - x), movement.y);
        setContentOffset(engine::Vec2(newX, 0));
    } else if (touches_.size() == 2 && !dragging_ && touchLength_ > 0.0f) {
        const engine::Vec2 a = container_->convertTouchToNodeSpace(touches_[0]);
        const engine::Vec2 b = container_->convertTouchToNodeSpace(touches_[1]);
        // Fingers measured at 1.5 times touchLength_ multiply the zoom by 1.5. The branch's test
        // keeps the divisor above zero.
        setZoomScale(getZoomScale() * a.distance(b) / touchLength_);
    }
}

void myScrollView::ccTouchEnded(engine::Touch* touch) {
    // Done before the early returns, so the cards shrink back even if the view has been hidden
    // meanwhile.
    if (AreasScroller* strip = carousel()) {
        strip->removeAppleScale(strip->getStageClicked());
    }
    if (!isVisible() || touch == nullptr) {
        return;
    }
    if (hasTouch(touch)) {
        // Read before touchMoved_ is cleared below, or no drag would ever coast.
        if (touches_.size() == 1 && touchMoved_) {
            schedule([this](float dt) { bounceableScrolling(dt); }, 0.0f, kDecelerateKey);
        }
        removeTouch(touch);
        if (touches_.empty()) {
            dragging_ = false;
            touchMoved_ = false;
        }
    }
    // With a UI scale of 2 the limit is 20: an offset change of 21 is a drag, one of 20 can still
    // be a tap.
    if (std::fabs(m_touchStartX - getContentOffset().x) > 10 * GameConfig::ScaleFactorForUI) {
        m_touchStartX = 0;  // a drag
        return;
    }
    // Another finger still on the strip leaves these flags as they were, and a strip in mid-drag
    // passes on no tap.
    if (dragging_ || touchMoved_ || container_ == nullptr) {
        return;
    }
    // The cards' bounding boxes are in the container's coordinates, so the touch is converted to
    // the same space.
    const engine::Vec2 point = container_->convertTouchToNodeSpace(touch);
    // The tap may change the scene: walk a copy of the cards.
    std::vector<AreaElements*> hit;
    for (engine::Node* child : container_->getChildren()) {
        auto* card = dynamic_cast<AreaElements*>(child);
        if (card != nullptr && card->boundingBox().containsPoint(point)) {
            hit.push_back(card);
        }
    }
    for (AreaElements* card : hit) {
        card->clicked();
    }
}
