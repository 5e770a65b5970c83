/*
 * Drives a real Pagination in a running scene through simulated touches and stepped time, then
 * compares the container position with the current index, the indicator highlight and the arrows'
 * visibility, which have to agree whenever the view is at rest. The show helper builds the
 * scroller and runs its scene, tap and drag feed it input, and advance gives slides and snaps time
 * to finish before the checks. Button sounds are counted through the recording audio engine. The
 * last tests check PageIndicator on its own, once with sprite dots and once with drawn circles.
 */
#include "ui/Pagination.h"

#include <gtest/gtest.h>

#include <vector>

#include "data/GameConfig.h"
#include "engine/DrawPrimitives.h"
#include "engine/MenuItemSprite.h"
#include "engine/RecordingAudioEngine.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "support/EngineFixture.h"
#include "support/FixtureFiles.h"
#include "ui/PageIndicator.h"

namespace {

using engine::Size;
using engine::Vec2;

constexpr float kW = 200;
constexpr float kH = 300;
const Vec2 kCentre(160, 240);
// Window coordinates for taps: kCentre plus the arrow's offset inside the scroller, so 160 + 200 /
// 2.5 = 240 and 240 + 15 = 255. The layout test checks the same offset, and both have to change
// together.
const Vec2 kRightArrow(160 + kW / 2.5f, 240 + 15);
const Vec2 kLeftArrow(160 - kW / 2.5f, 240 + 15);

class PaginationTest : public zozi_test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameConfig::ScaleFactorForUI = 1.0f;
        GameConfig::ScaleFactorForUIMin = 1.0f;
        GameConfig::config.Parse(R"({"sfx": {"button": "Audio/ui/button.wav"}})");
        engine::RecordingAudioEngine::current()->reset();
        zozi_test::copyFixture("ccb/pagination.plist", assets_);
        zozi_test::copyFixture("ccb/pagination.png", assets_);
        // A failed ASSERT in SetUp makes gtest skip the test body, so no test runs without the
        // atlas frames.
        ASSERT_TRUE(
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("pagination.plist"));
    }
    void TearDown() override {
        // Takes things down in the reverse of SetUp: the director first, then the frames and
        // config its scene was built from, and the base fixture last.
        director()->reset();
        engine::SpriteFrameCache::destroyInstance();
        GameConfig::reset();
        EngineTest::TearDown();
    }
    // A running scroller of `count` pages centred in the window.
    Pagination* show(int count) {
        std::vector<engine::Node*> pages;
        for (int i = 0; i < count; ++i) {
            engine::Node* page = engine::Node::create();
            page->setContentSize(Size(kW, kH));
            pages.push_back(page);
        }
        Pagination* pagination = Pagination::create(pages);
        pagination->setPosition(kCentre);
        auto* scene = engine::Scene::create();
        scene->addChild(pagination);
        runScene(scene);
        return pagination;
    }
    // Drags the content by dx (within the view) and lets go without flinging: the last move
    // stands still.
    void drag(float dx) {
        // The view spans x 60 to 260, so a leftward drag starts near its right edge and a
        // rightward one near its left. A drag of 140 units therefore stays inside: 250 to 110, or
        // 70 to 210. At y 150 the touch is 105 below the arrows.
        const Vec2 start(dx < 0 ? 250 : 70, 150);  // clear of the arrows
        touchDown(start);
        // Ten moves with a frame after each let the scroll view follow the finger as it would in
        // play.
        for (int i = 1; i <= 10; ++i) {
            touchMove(start + Vec2(dx * i / 10, 0));
            step(1);
        }
        // Repeats the tenth position, so the move before the release has zero distance and leaves
        // no speed to carry the content on.
        touchMove(start + Vec2(dx, 0));
        touchUp(start + Vec2(dx, 0));
    }
    static size_t buttonSounds() {
        return engine::RecordingAudioEngine::current()->effectPlayCount("Audio/ui/button.wav");
    }
};

TEST_F(PaginationTest, LaysThePagesOutBehindAViewOfOnePage) {
    Pagination* p = show(3);
    ASSERT_EQ(p->getPageCount(), 3u);
    const auto& pages = p->getContainer()->getChildren();
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_FLOAT_EQ(pages[2]->getPositionX(), 2 * kW);
    EXPECT_EQ(p->getContainer()->getContentSize(), Size(3 * kW, kH));
    EXPECT_EQ(p->getViewSize(), Size(kW, kH));
    // The scroll view is placed by its lower left corner, so minus half a page on both axes
    // centres it on the scroller's origin.
    EXPECT_EQ(p->getScrollView()->getPosition(), Vec2(-kW / 2, -kH / 2));
    EXPECT_FALSE(p->getScrollView()->isBounceable());
    EXPECT_EQ(p->getIndicator()->getPosition(), Vec2(0, -kH / 2));
    ASSERT_NE(p->getLeftArrow(), nullptr);
    EXPECT_EQ(p->getLeftArrow()->getPosition(), Vec2(-kW / 2.5f, 15));
    EXPECT_FALSE(p->getLeftArrow()->isVisible());
    EXPECT_TRUE(p->getRightArrow()->isVisible());
    auto* leftImage = dynamic_cast<engine::Sprite*>(p->getLeftArrow()->getNormalImage());
    ASSERT_NE(leftImage, nullptr);
    EXPECT_TRUE(leftImage->isFlipX());
    // The arrows pulse.
    advance(1.0f);
    EXPECT_LT(p->getLeftArrow()->getOpacity(), 110);
    EXPECT_GT(p->getRightArrow()->getOpacity(), 150);
}

TEST_F(PaginationTest, ArrowsSlideOnePageAndHideAtTheEnds) {
    Pagination* p = show(3);
    tap(kRightArrow);
    EXPECT_EQ(p->getCurrentIndex(), 1);
    EXPECT_EQ(p->getIndicator()->getHighlight(), 1);
    EXPECT_EQ(buttonSounds(), 1u);
    // Disabled for the slide: a quick second press skips nothing.
    EXPECT_FALSE(p->getRightArrow()->isEnabled());
    // Three frames are still within the slide, so the second press meets a disabled arrow and the
    // index stays at 1.
    step(3);
    tap(kRightArrow);
    EXPECT_EQ(p->getCurrentIndex(), 1);
    advance(0.5f);
    EXPECT_FLOAT_EQ(p->getContainer()->getPositionX(), -kW);
    EXPECT_TRUE(p->getRightArrow()->isEnabled());
    EXPECT_TRUE(p->getLeftArrow()->isVisible());
    EXPECT_TRUE(p->getRightArrow()->isVisible());

    // From the second-to-last page: one more page, and the right arrow goes.
    tap(kRightArrow);
    advance(0.5f);
    EXPECT_FLOAT_EQ(p->getContainer()->getPositionX(), -2 * kW);
    EXPECT_EQ(p->getCurrentIndex(), 2);
    EXPECT_FALSE(p->getRightArrow()->isVisible());

    tap(kLeftArrow);
    advance(0.5f);
    tap(kLeftArrow);
    advance(0.5f);
    EXPECT_FLOAT_EQ(p->getContainer()->getPositionX(), 0);
    EXPECT_EQ(p->getIndicator()->getHighlight(), 0);
    EXPECT_FALSE(p->getLeftArrow()->isVisible());
    // Five taps but four sounds: the press on the disabled arrow is silent as well as without
    // effect.
    EXPECT_EQ(buttonSounds(), 4u);
}

TEST_F(PaginationTest, ADragSnapsToTheNearerPage) {
    Pagination* p = show(3);
    // The container sits at minus index times 200, and the release picks the page from there. From
    // page 1 a drag of -80 leaves it at -280, 80 from page 1 and 120 from page 2, so it returns; a
    // drag of -110 leaves it at -310, nearer to page 2 at -400. From page 2, +140 gives -260 and
    // page 1.
    const struct {
        int from;
        float dx;
        int to;
    } cases[] = {
        {0, -0.6f * kW, 1},  // past half-way: the next page
        {1, -0.4f * kW, 1},  // short of half-way: back
        {1, -0.55f * kW, 2}, {2, 0.7f * kW, 1},
        {0, 0.5f * kW, 0},  // the view does not go before the first page
    };
    for (const auto& c : cases) {
        // One scroller serves the whole table, so this puts it on the case's start page whatever
        // the previous case left.
        p->moveToIndex(c.from);
        drag(c.dx);
        advance(0.12f);
        EXPECT_FLOAT_EQ(p->getContainer()->getPositionX(), -c.to * kW) << c.from << " " << c.dx;
        EXPECT_EQ(p->getCurrentIndex(), c.to);
        EXPECT_EQ(p->getIndicator()->getHighlight(), c.to);
        EXPECT_EQ(p->getLeftArrow()->isVisible(), c.to > 0);
        EXPECT_EQ(p->getRightArrow()->isVisible(), c.to < 2);
        // Once in place the view stays put.
        advance(0.5f);
        EXPECT_FLOAT_EQ(p->getContainer()->getPositionX(), -c.to * kW);
    }
}

// Whatever the player does while the view moves, the page in view is the page the index, the
// dots and the arrows name.
TEST_F(PaginationTest, ADragDuringASlideOrAnArrowDuringASnapEndsOnTheIndexedPage) {
    struct Case {
        const char* what;
        int from;
        float dragDx;  // a drag while the arrow's slide is under way
        bool arrowDuringSnap;
        int to;
    };
    // The index has to follow where the content ends up, not where the arrow aimed. In the third
    // case the arrow aims from page 1 at page 2, yet a drag of only 10 units ends the slide and
    // the view settles back on page 1. In the last case the arrow counts from the snap's target,
    // so 0 becomes 1 and then 2.
    const Case cases[] = {
        {"drag back during the slide", 0, 0.3f * kW, false, 0},
        {"drag on during the slide", 0, -0.3f * kW, false, 1},
        {"drag a little during the slide", 1, -0.05f * kW, false, 1},
        {"arrow during the snap", 0, 0, true, 2},
    };
    for (const Case& c : cases) {
        Pagination* p = show(3);
        p->moveToIndex(c.from);
        if (c.arrowDuringSnap) {
            drag(-0.6f * kW);  // the snap to page 1 starts on release
            step(2);
            tap(kRightArrow);
        } else {
            tap(kRightArrow);
            advance(0.15f);
            drag(c.dragDx);
        }
        advance(1.0f);
        // Position, dots and arrows are compared with the index read here, so a mismatch among
        // them shows up even if the index itself is wrong.
        const int index = p->getCurrentIndex();
        EXPECT_EQ(index, c.to) << c.what;
        EXPECT_FLOAT_EQ(p->getContainer()->getPositionX(), -index * kW) << c.what;
        EXPECT_EQ(p->getIndicator()->getHighlight(), index) << c.what;
        EXPECT_EQ(p->getLeftArrow()->isVisible(), index > 0) << c.what;
        EXPECT_EQ(p->getRightArrow()->isVisible(), index < 2) << c.what;
        EXPECT_TRUE(p->getRightArrow()->isEnabled()) << c.what;
    }
}

TEST_F(PaginationTest, OnePageKeepsBothArrowsHidden) {
    Pagination* p = show(1);
    EXPECT_FALSE(p->getLeftArrow()->isVisible());
    EXPECT_FALSE(p->getRightArrow()->isVisible());
    p->moveToIndex(0);
    // With one page there is nowhere to go: 140 units would be past half-way in a longer list, but
    // the index must stay 0.
    drag(-0.7f * kW);
    advance(0.2f);
    EXPECT_FALSE(p->getLeftArrow()->isVisible());
    EXPECT_FALSE(p->getRightArrow()->isVisible());
    EXPECT_EQ(p->getCurrentIndex(), 0);
}

TEST_F(PaginationTest, AnEmptyPageListMakesAnInertScroller) {
    zozi_test::LogCapture log;
    Pagination* p = show(0);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(log.contains("no pages"));
    EXPECT_EQ(p->getLeftArrow(), nullptr);
    EXPECT_EQ(p->getIndicator()->getChildrenCount(), 0u);
    // Calls the public entry points one after another with no pages and no arrows behind them;
    // none may crash or move the index off 0, not even the out of range 3.
    p->moveToNext(nullptr);
    p->moveToPrevious(nullptr);
    p->moveToIndex(3);
    p->hideNodesExceptTheHighlighted();
    p->dissableArrows();
    p->scrollViewDidScroll(p->getScrollView());
    drag(-50);
    advance(0.2f);
    EXPECT_EQ(p->getCurrentIndex(), 0);
}

TEST_F(PaginationTest, HidesEveryPageButTheCurrentOne) {
    Pagination* p = show(3);
    p->moveToIndex(1);
    p->hideNodesExceptTheHighlighted();
    const auto& pages = p->getContainer()->getChildren();
    EXPECT_FALSE(pages[0]->isVisible());
    EXPECT_TRUE(pages[1]->isVisible());
    EXPECT_FALSE(pages[2]->isVisible());
}

// Reuses the set-up, atlas included, under another class name, because gtest ties a suite name to
// one fixture class.
class PageIndicatorFixture : public PaginationTest {};

TEST_F(PageIndicatorFixture, SpriteDotsFollowTheRowFormulaAndTheHighlight) {
    // The fixture dot is 20 pixels wide: 10 units at half scale.
    PageIndicator* dots = PageIndicator::create(7, "Pagination_On.png");
    ASSERT_EQ(dots->getChildrenCount(), 7u);
    // Neighbours are one dot width of 10 apart, so the last of seven sits at -17.5 + 6 * 10 =
    // 42.5.
    const float expected[] = {-17.5f, -7.5f, 2.5f, 12.5f, 22.5f, 32.5f, 42.5f};
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_FLOAT_EQ(dots->getChildren()[i]->getPositionX(), expected[i]);
        EXPECT_FLOAT_EQ(dots->getChildren()[i]->getPositionY(), -5.0f);
    }
    EXPECT_EQ(dots->getChildren()[0]->getColor(), engine::Color3B(255, 255, 255));
    EXPECT_EQ(dots->getChildren()[1]->getColor(), engine::Color3B(100, 100, 100));
    dots->setHighlight(3);
    EXPECT_EQ(dots->getChildren()[0]->getColor(), engine::Color3B(100, 100, 100));
    EXPECT_EQ(dots->getChildren()[3]->getColor(), engine::Color3B(255, 255, 255));
}

TEST_F(PageIndicatorFixture, CircleDotsAreDrawnAsOutlines) {
    PageIndicator* dots = PageIndicator::create(3, "");
    EXPECT_EQ(dots->getChildrenCount(), 0u);
    dots->setHighlight(1);
    // The command record is shared by the whole process, so it is emptied right before the draw
    // under test and again at the end.
    engine::DrawPrimitives::reset();
    dots->draw();
    const auto& commands = engine::DrawPrimitives::recordedCommands();
    ASSERT_EQ(commands.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(commands[i].kind, engine::DrawPrimitives::Kind::Circle);
        // Centres fall at -12, 8 and 28: a diameter of 16 plus a gap of 4.
        EXPECT_EQ(commands[i].center, Vec2(-12.0f + 20.0f * i, 8));
        EXPECT_FLOAT_EQ(commands[i].radius, 8);
        EXPECT_EQ(commands[i].segments, 8u);
        EXPECT_FLOAT_EQ(commands[i].lineWidth, 2);
        EXPECT_FLOAT_EQ(commands[i].color.r, i == 1 ? 1.0f : 0.5f);
    }
    // Drawing sets the line width to 2 and has to put it back to 1, or later drawing would inherit
    // it.
    EXPECT_FLOAT_EQ(engine::DrawPrimitives::getLineWidth(), 1);
    engine::DrawPrimitives::reset();
}

}  // namespace
