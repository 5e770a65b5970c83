#pragma once
// A scroll view: a window of viewSize onto a larger container node that the player drags.
//
// The container is the view's child; its position is the content offset. Offsets run from the
// minimum container offset (viewSize - container size x scale: the content's far end in view) to
// the maximum (0, 0). A view that does not bounce clamps every offset it is given to that range
// (per axis; a container smaller than the view sits at the minimum, its top at the view's top);
// a bouncing one lets a drag go past by a fifth of the view and springs back afterwards.
//
// Touches: while it runs, is visible and touch-enabled the view takes, as a targeted handler at
// priority 0 without swallowing, the touches that go down inside its rectangle. One finger drags
// (only along the direction set); on release the content decelerates by 0.95 a frame and then
// relocates into range. Two fingers zoom. isDragging() is true from the touch down to its
// release.
//
// The delegate hears scrollViewDidScroll whenever the content offset is set (each drag step,
// each deceleration and animation frame, each setContentOffset) and scrollViewDidZoom when the
// zoom changes. It is not retained: it must outlive the view or clear itself with
// setDelegate(nullptr).

#include <vector>

#include "engine/Node.h"
#include "engine/TouchDispatcher.h"

namespace engine {

class ScrollView;

class ScrollViewDelegate {
  public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView* view) = 0;
    virtual void scrollViewDidZoom(ScrollView* view) = 0;
};

class ScrollView : public Node, public TouchDelegate {
  public:
    enum class Direction { NONE, HORIZONTAL, VERTICAL, BOTH };

    // How far a bouncing view lets the content go past its ends, as a share of the view.
    static constexpr float kInsetRatio = 0.2f;
    // The deceleration factor per frame after a drag.
    static constexpr float kDeceleration = 0.95f;
    // The duration of setContentOffset(offset, true).
    static constexpr float kAnimationDuration = 0.15f;

    // A 200 x 200 view with an empty container, autoreleased.
    static ScrollView* create();
    // A view of the size over the container (null: a new empty container), autoreleased.
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);

    ~ScrollView() override;

    bool init() override;
    virtual bool initWithViewSize(const Size& viewSize, Node* container);

    // Replaces the container (the old one is removed with cleanup); it is placed at (0, 0) with
    // its anchor ignored. Null is logged and ignored.
    void setContainer(Node* container);
    Node* getContainer() const { return container_; }

    void setViewSize(const Size& size);
    const Size& getViewSize() const { return viewSize_; }
    // The content size is the container's; setting it sizes the container. (The view's own
    // node size, used for its bounding box, is the view size.)
    void setContentSize(const Size& size) override;
    const Size& getContentSize() const override;

    // Moves the container to the offset (clamped when not bouncing) and tells the delegate;
    // animated: over kAnimationDuration. A subclass may replace it: the view's own drag,
    // deceleration, relocation, zoom and the end of an animated move all set the offset
    // through this member.
    virtual void setContentOffset(const Vec2& offset, bool animated = false);
    // Moves the container to the offset over dt seconds (clamped when not bouncing), telling the
    // delegate on every frame of the way and at the end. A new call replaces a running one.
    void setContentOffsetInDuration(const Vec2& offset, float dt);
    Vec2 getContentOffset() const;
    bool isAnimatingScroll() const { return animating_; }
    // Stops a running setContentOffsetInDuration (or animated setContentOffset) where it is.
    void stopAnimatedScroll();

    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;

    void setZoomScale(float scale);
    void setZoomScale(float scale, bool animated);
    float getZoomScale() const;
    void setMinScale(float scale) { minScale_ = scale; }
    void setMaxScale(float scale) { maxScale_ = scale; }

    void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }
    void setBounceable(bool bounceable) { bounceable_ = bounceable; }
    bool isBounceable() const { return bounceable_; }
    void setClippingToBounds(bool clipping) { clippingToBounds_ = clipping; }
    bool isClippingToBounds() const { return clippingToBounds_; }

    // Touch handling on or off; off also ends a drag in progress.
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    bool isDragging() const { return dragging_; }
    bool isTouchMoved() const { return touchMoved_; }

    void setDelegate(ScrollViewDelegate* delegate) { delegate_ = delegate; }
    ScrollViewDelegate* getDelegate() const { return delegate_; }

    // The view's rectangle in world coordinates.
    Rect getViewRect() const;
    // True when the node's bounding box, in world coordinates, meets the view's rectangle.
    bool isNodeVisible(const Node* node) const;

    // Clamps the content offset into range along the view's direction; animated: over
    // kAnimationDuration. Overridable; the deceleration after a drag ends with it.
    virtual void relocateContainer(bool animated);

    void onEnter() override;
    void onExit() override;
    // Draws the container clipped to the view's rectangle while clipping to bounds.
    void visit(DrawVisitor& visitor, const AffineTransform& parentToWorld) override;

    bool ccTouchBegan(Touch* touch) override;
    void ccTouchMoved(Touch* touch) override;
    void ccTouchEnded(Touch* touch) override;
    void ccTouchCancelled(Touch* touch) override;

  protected:
    // One frame of the deceleration after a drag (scheduled every frame until it settles).
    virtual void deaccelerateScrolling(float dt);
    void performedAnimatedScroll(float dt);
    void stoppedAnimatedScroll();
    void updateInset();
    void registerTouches();
    void unregisterTouches();
    bool hasTouch(const Touch* touch) const;
    void removeTouch(const Touch* touch);
    Vec2 clampedOffset(const Vec2& offset) const;

    Node* container_ = nullptr;
    Size viewSize_;
    Direction direction_ = Direction::BOTH;
    bool bounceable_ = true;
    bool clippingToBounds_ = true;
    bool touchEnabled_ = true;
    bool touchRegistered_ = false;
    bool dragging_ = false;
    bool touchMoved_ = false;
    bool animating_ = false;
    Vec2 animatedTarget_;          // where a running animated move ends
    std::vector<Touch*> touches_;  // the touches this view took, retained
    Vec2 touchPoint_;
    float touchLength_ = 0.0f;
    Vec2 scrollDistance_;
    Vec2 minInset_;
    Vec2 maxInset_;
    float minScale_ = 0.5f;
    float maxScale_ = 2.0f;
    ScrollViewDelegate* delegate_ = nullptr;
};

}  // namespace engine
