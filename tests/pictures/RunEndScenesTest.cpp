// The pictures of the ends of a run: the result popup's count and reward, the endless result and
// its shared score picture, and the area carousel.
#include "pictures/RunEndScenes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/FileUtils.h"
#include "bridge/LeanPlumVariable.h"
#include "bridge/Quorix.h"
#include "data/StagesSystem.h"
#include "pictures/PictureFixture.h"

namespace {

class RunEndScenesTest : public zozi_test::PictureTest {
  protected:
    void TearDown() override {
        LeanPlumVariable::ExternalPath = kStartPath;
        StagesSystem::reset();
        PictureTest::TearDown();
    }
    const std::string kStartPath = LeanPlumVariable::ExternalPath;
};

// The directory the remote path names need not be there yet: the share makes it.
TEST_F(RunEndScenesTest, TheSharedScorePictureIsTheScreenWrittenWhereTheRemotePathSays) {
    const std::string shared = writable_ + "/external/pictures";
    ASSERT_FALSE(engine::FileUtils::isFileExist(shared));
    LeanPlumVariable::ExternalPath = shared;
    engine::Image* screen = take(
        pictures::endlessResultScene,
        pictures::Request().steps(40).tap(pictures::kShareButtonX, pictures::kShareButtonY, 5));
    ASSERT_NE(screen, nullptr);
    const auto intents = host_.callsOf("sharePhotoIntent");
    ASSERT_EQ(intents.size(), 1u);
    EXPECT_EQ(intents[0].args.at(0), "/score.png");
    // The share's own row, among the rows the popup sends anyway.
    size_t shares = 0;
    for (const auto& call : host_.callsOf("logCounter")) {
        if (call.args.at(0) != "social_image_share") {
            continue;
        }
        ++shares;
        EXPECT_EQ(call.args,
                  (std::vector<std::string>{"social_image_share", Quorix::qevid, "EndlessResults",
                                            "", "", "", "", "", "", ""}));
    }
    EXPECT_EQ(shares, 1u);

    engine::Image* picture = engine::Image::create();
    ASSERT_TRUE(picture->initWithImageFile(shared + "/score.png"));
    EXPECT_EQ(picture->getWidth(), 320);
    EXPECT_EQ(picture->getHeight(), 480);
    // The picture is the screen before the flash: the hard mode's red icon and the panel.
    for (const engine::Vec2& point :
         {engine::Vec2(160, 400), engine::Vec2(160, 300), engine::Vec2(60, 120)}) {
        const zozi_test::Rgb a = at(screen, point.x, point.y);
        EXPECT_TRUE(near(at(picture, point.x, point.y), a.r, a.g, a.b, 6))
            << point.x << ", " << point.y;
    }
    EXPECT_TRUE(near(at(picture, 138, 376), 210, 60, 50, 30));
}

TEST_F(RunEndScenesTest, TheResultPopupShowsItsCountAndItsReward) {
    engine::Image* counting = take(pictures::resultCountingScene, pictures::Request().steps(4));
    ASSERT_NE(counting, nullptr);
    // The cream panel, with the count's box in the middle.
    EXPECT_TRUE(near(at(counting, 40, 240), 250, 236, 205, 12));
    EXPECT_TRUE(near(at(counting, 70, 258), 235, 220, 185, 12));
    TearDown();
    SetUp();
    engine::Image* reward = take(pictures::resultRewardScene, pictures::Request().steps(30));
    ASSERT_NE(reward, nullptr);
    // The box has gone; the reward's "Next" button is blue.
    EXPECT_TRUE(near(at(reward, 70, 258), 250, 236, 205, 12));
    EXPECT_TRUE(near(at(reward, 120, 122), 60, 120, 210, 30));
}

}  // namespace
