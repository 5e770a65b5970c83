/*
 * Checks how a ScrollView moves its container: clamping, timed moves, drags that decelerate,
 * refused touches, zoom, and the hooks open to a delegate or subclass. The fixture puts a
 * horizontal 100 x 100 view with 300 x 100 content and no bouncing at (50, 50), so resting x
 * offsets lie between -200 and 0. Moves are reported through scrollViewDidScroll: Recorder notes
 * them, while Snapper answers with a further move. Tests feed in touches and frames, then read the
 * offset and the recorded calls.
 */
#include "engine/ScrollView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/Scene.h"
#include "support/EngineFixture.h"

using engine::ScrollView;
using engine::Size;
using engine::Vec2;

namespace {

// Both vectors grow by one entry in the same call, so an offset and its drag state share an index.
class Recorder : public engine::ScrollViewDelegate {
  public:
    void scrollViewDidScroll(ScrollView* view) override {
        offsets.push_back(view->getContentOffset());
        dragging.push_back(view->isDragging());
    }
    void scrollViewDidZoom(ScrollView*) override { ++zooms; }
    std::vector<Vec2> offsets;
    std::vector<bool> dragging;
    int zooms = 0;
};

// Snaps to whole pages of `page` points whenever the view moves by itself, as a paged scroller
// does: it restarts a short animation from inside the scroll callback.
class Snapper : public engine::ScrollViewDelegate {
  public:
    explicit Snapper(float page) : page_(page) {}
    void scrollViewDidScroll(ScrollView* view) override {
        ++calls;
        // While a finger holds the view, snapping would pull the content away from it, so it waits
        // for the release.
        if (view->isDragging()) {
            return;
        }
        // Offsets grow negative as the view scrolls right, so the index uses the absolute value
        // and the target is negated: -70 with pages of 100 gives 0.7, rounds to 1 and aims at
        // -100. A timed move reports nothing before the next frame, so this does not call itself
        // in a loop.
        float index = std::round(std::fabs(view->getContentOffset().x) / page_);
        view->setContentOffsetInDuration(Vec2(-index * page_, 0), 0.1f);
    }
    void scrollViewDidZoom(ScrollView*) override {}
    int calls = 0;

  private:
    // Page width in points. The callback divides by it, so it must not be zero.
    float page_;
};

class ScrollViewTest : public zozi_test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene_ = engine::Scene::create();
        view_ = ScrollView::create(Size(100, 100));
        view_->setPosition(50, 50);
        view_->setContentSize(Size(300, 100));
        view_->setDirection(ScrollView::Direction::HORIZONTAL);
        view_->setBounceable(false);
        view_->setDelegate(&recorder_);
        scene_->addChild(view_);
        runScene(scene_);
    }
    void TearDown() override {
        // The view holds a plain pointer to a member of this fixture, so it is detached while the
        // view still exists.
        view_->setDelegate(nullptr);
        EngineTest::TearDown();
    }
    engine::Scene* scene_ = nullptr;
    ScrollView* view_ = nullptr;
    Recorder recorder_;
};

}  // namespace

TEST_F(ScrollViewTest, WithoutBouncingEveryOffsetIsClampedToTheContent) {
    EXPECT_EQ(view_->getContentSize(), Size(300, 100));
    EXPECT_EQ(view_->getContainer()->getContentSize(), Size(300, 100));
    // View size less content size: 100 - 300 = -200 across, and 100 - 100 = 0 in height.
    EXPECT_EQ(view_->minContainerOffset(), Vec2(-200, 0));
    struct Case {
        Vec2 offset;
        Vec2 expected;
    };
    // In turn: inside the range, past the far end, past the start, and a y offset where equal
    // heights leave no room to move.
    const Case cases[] = {{Vec2(-50, 0), Vec2(-50, 0)},
                          {Vec2(-250, 0), Vec2(-200, 0)},
                          {Vec2(30, 10), Vec2(0, 0)},
                          {Vec2(-200, -5), Vec2(-200, 0)}};
    for (const Case& c : cases) {
        view_->setContentOffset(c.offset);
        EXPECT_EQ(view_->getContentOffset(), c.expected);
        EXPECT_EQ(recorder_.offsets.back(), c.expected);  // told at once
    }
    EXPECT_EQ(recorder_.offsets.size(), 4u);

    // A list shorter than the view sits with its top at the view's top.
    view_->setContentSize(Size(100, 40));
    // The only y allowed is 100 - 40 = 60, so -500 becomes 60.
    view_->setContentOffset(Vec2(0, -500));
    EXPECT_EQ(view_->getContentOffset(), Vec2(0, 60));

    view_->setBounceable(true);
    view_->setContentSize(Size(300, 100));
    // With bouncing on, the same overshoot that was cut to -200 above is kept as given.
    view_->setContentOffset(Vec2(-250, 0));
    EXPECT_EQ(view_->getContentOffset(), Vec2(-250, 0));
}

TEST_F(ScrollViewTest, AnOffsetSetOverADurationMovesFrameByFrame) {
    view_->setContentOffsetInDuration(Vec2(-100, 0), 0.1f);
    EXPECT_TRUE(view_->isAnimatingScroll());
    EXPECT_TRUE(recorder_.offsets.empty());  // nothing moves before the next frame
    // 0.1 s is 6 frames, so 3 stop part of the way and the 4 that follow carry the move past its
    // end.
    step(3);
    float halfway = view_->getContentOffset().x;
    EXPECT_LT(halfway, 0);
    EXPECT_GT(halfway, -100);
    ASSERT_FALSE(recorder_.offsets.empty());
    EXPECT_EQ(recorder_.offsets.back().x, halfway);
    step(4);
    EXPECT_EQ(view_->getContentOffset(), Vec2(-100, 0));
    EXPECT_FALSE(view_->isAnimatingScroll());
    EXPECT_EQ(recorder_.offsets.back(), Vec2(-100, 0));
    size_t calls = recorder_.offsets.size();
    step(5);
    EXPECT_EQ(recorder_.offsets.size(), calls);  // done: no more calls

    // Animated offsets are clamped too, and a new one replaces the running one.
    view_->setContentOffsetInDuration(Vec2(-900, 0), 0.5f);
    // Two frames leave the half-second move unfinished, so the next call has a running one to
    // replace. If the old move went on, the view would not rest at -20.
    step(2);
    view_->setContentOffset(Vec2(-20, 0), true);
    advance(0.3f);
    EXPECT_EQ(view_->getContentOffset(), Vec2(-20, 0));
    view_->setContentOffsetInDuration(Vec2(-900, 0), 0.0f);
    step(1);
    EXPECT_EQ(view_->getContentOffset(), Vec2(-200, 0));
}

TEST_F(ScrollViewTest, ADragFollowsTheFingerAlongItsDirectionThenDecelerates) {
    // The point is inside the view, which spans 50 to 150 on both axes.
    touchDown(Vec2(120, 100));
    EXPECT_TRUE(view_->isDragging());
    EXPECT_FALSE(view_->isTouchMoved());
    touchMove(Vec2(100, 130));
    touchMove(Vec2(80, 90));
    EXPECT_TRUE(view_->isTouchMoved());
    EXPECT_EQ(view_->getContentOffset(), Vec2(-40, 0));  // only x follows
    ASSERT_EQ(recorder_.dragging.size(), 2u);
    EXPECT_TRUE(recorder_.dragging[0] && recorder_.dragging[1]);

    touchUp(Vec2(80, 90));
    EXPECT_FALSE(view_->isDragging());
    step(1);
    EXPECT_LT(view_->getContentOffset().x, -40);  // it keeps going a little
    EXPECT_FALSE(recorder_.dragging.back());
    // The resting place is checked only as a range. After that, ten more frames must neither move
    // the view nor call the delegate.
    advance(2.0f);
    float rest = view_->getContentOffset().x;
    EXPECT_GE(rest, -200);
    EXPECT_LE(rest, 0);
    size_t calls = recorder_.offsets.size();
    step(10);
    EXPECT_EQ(view_->getContentOffset().x, rest);  // settled
    EXPECT_EQ(recorder_.offsets.size(), calls);
}

TEST_F(ScrollViewTest, TouchesOutsideOrWhileDisabledAreNotTaken) {
    touchDown(Vec2(10, 10));  // outside the view at (50, 50) 100 x 100
    EXPECT_FALSE(view_->isDragging());
    // A touch refused when it goes down stays refused, even when it later moves into the view.
    touchMove(Vec2(100, 100));
    touchUp(Vec2(100, 100));
    EXPECT_EQ(view_->getContentOffset(), Vec2(0, 0));

    view_->setTouchEnabled(false);
    touchDown(Vec2(120, 100), 1);
    EXPECT_FALSE(view_->isDragging());
    touchUp(Vec2(120, 100), 1);

    // Turning touches off in the middle of a drag ends it.
    view_->setTouchEnabled(true);
    touchDown(Vec2(120, 100), 2);
    EXPECT_TRUE(view_->isDragging());
    view_->setTouchEnabled(false);
    EXPECT_FALSE(view_->isDragging());
    // The finger travels 60 points, but the drag ended in the setter call, so the offset stays at
    // 0.
    touchMove(Vec2(60, 100), 2);
    EXPECT_EQ(view_->getContentOffset(), Vec2(0, 0));
    touchUp(Vec2(60, 100), 2);

    // Touches are turned back on once the view is hidden, so only its being invisible can refuse
    // this one.
    view_->setVisible(false);
    view_->setTouchEnabled(true);
    touchDown(Vec2(120, 100), 3);
    EXPECT_FALSE(view_->isDragging());
    touchUp(Vec2(120, 100), 3);
}

TEST_F(ScrollViewTest, ASnappingDelegateSettlesOnTheNearestPage) {
    Snapper snapper(100);
    view_->setDelegate(&snapper);
    touchDown(Vec2(140, 100));
    touchMove(Vec2(100, 100));
    touchMove(Vec2(72, 100));
    touchMove(Vec2(70, 100));  // offset -70, slowing down: nearer page 1
    touchUp(Vec2(70, 100));
    // With the finger up, the callback no longer returns early, and each reported move aims again
    // at the nearest page.
    advance(1.5f);
    EXPECT_NEAR(view_->getContentOffset().x, -100, 0.5f);
    EXPECT_GT(snapper.calls, 2);
    // The snapper is a local that dies before TearDown runs, so the view must let go of it here.
    view_->setDelegate(nullptr);
}

TEST_F(ScrollViewTest, ZoomingTellsTheDelegate) {
    view_->setZoomScale(1.5f);
    EXPECT_FLOAT_EQ(view_->getZoomScale(), 1.5f);
    EXPECT_EQ(recorder_.zooms, 1);
    // Zoom scales the content: 100 - 300 * 1.5 = -350 and 100 - 100 * 1.5 = -50.
    EXPECT_EQ(view_->minContainerOffset(), Vec2(-350, -50));
    view_->setZoomScale(100);  // clamped to the maximum
    EXPECT_FLOAT_EQ(view_->getZoomScale(), 2.0f);
    // The scale is already 2, so the delegate is not told again; 1.5 and the clamped 2 make two
    // calls.
    view_->setZoomScale(2.0f);
    EXPECT_EQ(recorder_.zooms, 2);
}

namespace {

// A view that keeps every offset it is given and counts relocations, as a subclass that
// replaces the setter does.
class UnclampedView : public ScrollView {
  public:
    static UnclampedView* make() {
        auto* view = new UnclampedView();
        view->initWithViewSize(Size(100, 100), nullptr);
        view->autorelease();
        return view;
    }
    // Writes the container's position directly, with neither clamping nor a call to the base
    // setter, so the list shows exactly what the view asked for.
    void setContentOffset(const Vec2& offset, bool animated) override {
        set.push_back({offset, animated});
        container_->setPosition(offset);
    }
    // The base does the work and reaches the setter above through the virtual call.
    void relocateContainer(bool animated) override {
        ++relocations;
        ScrollView::relocateContainer(animated);
    }
    std::vector<std::pair<Vec2, bool>> set;
    int relocations = 0;
};

}  // namespace

TEST_F(ScrollViewTest, ASubclassesOffsetSetterAndRelocationServeTheViewsOwnPaths) {
    UnclampedView* view = UnclampedView::make();
    view->setContentSize(Size(300, 100));
    view->setDirection(ScrollView::Direction::HORIZONTAL);
    view->setBounceable(false);
    scene_->addChild(view);
    // The end of an animated move goes through the setter.
    view->setContentOffsetInDuration(Vec2(-120, 0), 0.1f);
    advance(0.2f);
    ASSERT_FALSE(view->set.empty());
    EXPECT_EQ(view->set.back().first, Vec2(-120, 0));
    // So does the zoom's offset correction.
    view->set.clear();
    view->setZoomScale(1.5f);
    EXPECT_EQ(view->set.size(), 1u);
    // Relocation uses the subclass's own, and its own setter: an offset past the end comes back.
    view->getContainer()->setPosition(Vec2(40, 0));
    // The container was moved directly, which skips the setter. Clearing the list leaves only the
    // relocation's own call to count.
    view->set.clear();
    view->relocateContainer(false);
    EXPECT_EQ(view->relocations, 1);
    ASSERT_EQ(view->set.size(), 1u);
    // An x of 40 is above the upper limit of 0, so the relocation asks for 0.
    EXPECT_EQ(view->set[0].first, Vec2(0, 0));
}
