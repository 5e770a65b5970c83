// The pictures of a stage: what the player must see to play it, the buttons of its HUD and the
// wall's damage.
#include "pictures/StageScenes.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "pictures/PictureFixture.h"

namespace {

class StageScenesTest : public zozi_test::PictureTest {};

TEST_F(StageScenesTest, TheStageShowsItsPauseAndSugarButtonsAboveTheTrees) {
    engine::Image* start =
        take(pictures::stageStartScene, pictures::Request().steps(pictures::stage_frames::kStart));
    ASSERT_NE(start, nullptr);
    // The pause button: two white bars on a dark blue disc, at the top right beside the
    // progress ring.
    for (float x : {242.0f, 250.0f}) {
        EXPECT_TRUE(near(at(start, x, 456), 255, 255, 255, 12)) << "pause bar at " << x;
    }
    EXPECT_TRUE(near(at(start, 246, 466), 60, 70, 110, 30)) << "pause disc";
    // The sugar button: a white plus on a green disc, right of the sugar counter.
    EXPECT_TRUE(near(at(start, 96, 456), 255, 255, 255, 12)) << "sugar plus";
    EXPECT_TRUE(near(at(start, 103, 449), 90, 190, 70, 30)) << "sugar disc";
}

TEST_F(StageScenesTest, TheWallLooksBrokenWhenTheStageIsLost) {
    engine::Image* start =
        take(pictures::stageStartScene, pictures::Request().steps(pictures::stage_frames::kStart));
    ASSERT_NE(start, nullptr);
    start->retain();
    TearDown();
    SetUp();
    engine::Image* lost = take(pictures::stageDefeatScene,
                               pictures::Request().steps(pictures::stage_frames::kDefeat));
    ASSERT_NE(lost, nullptr);
    // A band of the left half of the wall, clear of the heroine and the power-up slot.
    int changed = 0;
    int total = 0;
    for (float y = 4; y < 56; y += 2) {
        for (float x = 76; x < 126; x += 2) {
            const zozi_test::Rgb a = at(start, x, y);
            const zozi_test::Rgb b = at(lost, x, y);
            ++total;
            if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 60) {
                ++changed;
            }
        }
    }
    start->release();
    EXPECT_GT(changed, total / 3) << changed << " of " << total << " wall points changed";
}

}  // namespace
