// The quest and daily popups on the hub, drawn: each fills the same part of the window on a
// small and on a bigger phone, and the offered quest reward dims the rows behind it.
#include <gtest/gtest.h>

#include "pictures/PictureFixture.h"
#include "pictures/ProgressScenes.h"

namespace {

using pictures::Request;
using zozi_test::PictureTest;

class ProgressPicturesTest : public PictureTest {
  protected:
    // The panels' cream.
    static constexpr int kCream[3] = {250, 236, 205};
    ::testing::AssertionResult cream(const engine::Image* image, float x, float y) {
        return near(at(image, x, y), kCream[0], kCream[1], kCream[2], 6);
    }
};

TEST_F(ProgressPicturesTest, ThePopupsTakeTheSamePartOfTheWindowOnEveryPhone) {
    for (int width : {320, 640}) {
        SCOPED_TRACE(width);
        const Request request = Request().size(width, width * 3 / 2).steps(60);
        engine::Image* quests =
            take([] { return pictures::questPopupScene(pictures::QuestShown::RUNNING); }, request);
        ASSERT_NE(quests, nullptr);
        EXPECT_TRUE(cream(quests, 24, 200));   // inside the panel, left of the rows
        EXPECT_FALSE(cream(quests, 8, 200));   // the hub behind it
        EXPECT_FALSE(cream(quests, 24, 460));  // above it
        engine::Image* daily = take([] { return pictures::dailyPopupScene(4, false); }, request);
        ASSERT_NE(daily, nullptr);
        EXPECT_TRUE(cream(daily, 18, 200));
        EXPECT_FALSE(cream(daily, 6, 200));
    }
}

TEST_F(ProgressPicturesTest, TheOfferedRewardDimsTheQuestBehindIt) {
    engine::Image* offered =
        take([] { return pictures::questPopupScene(pictures::QuestShown::COMPLETE); },
             Request().steps(110));
    ASSERT_NE(offered, nullptr);
    const zozi_test::Rgb dimmed = at(offered, 24, 200);
    EXPECT_LT(dimmed.r, kCream[0] - 60);
    EXPECT_LT(dimmed.b, kCream[2] - 60);
}

}  // namespace
