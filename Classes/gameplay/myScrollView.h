#pragma once
// The area carousel's scroll view: the engine's scroll view with its own touch handling, an
// offset setter that never clamps, its own relocation and its own deceleration. A touch that
// moves the content by at most 10 x ScaleFactorForUI is a tap and goes to the card under it;
// the carousel (its parent, an AreasScroller) hears when a finger goes down and lifts, to
// enlarge and shrink the cards around the centre.

#include "engine/ScrollView.h"

class AreasScroller;

class myScrollView : public engine::ScrollView {
  public:
    // The deceleration step's key in the scheduler.
    static constexpr const char* kDecelerateKey = "myScrollView::bounceableScrolling";

    // A new view, autoreleased; null on failure.
    static myScrollView* create();
    bool init() override;

    // Moves the container to offset at once, whatever animated says, without clamping, then
    // tells the delegate.
    void setContentOffset(const engine::Vec2& offset, bool animated = false) override;
    // Clamps the content offset between the minimum and maximum container offsets along the
    // view's direction and sets it when it changed.
    void relocateContainer(bool animated) override;
    // One frame of the deceleration after a drag: 0.95 a frame, then relocation.
    void bounceableScrolling(float dt);

    bool ccTouchBegan(engine::Touch* touch) override;
    void ccTouchMoved(engine::Touch* touch) override;
    void ccTouchEnded(engine::Touch* touch) override;

    // The content offset's x when the last touch began.
    float m_touchStartX = 0;

  private:
    myScrollView() = default;
    AreasScroller* carousel() const;
};
