// The front end's pictures as a new player meets them: the splash's logo, a picture on every
// page of the story, and buttons that show what they do on the title screen and the hub.
#include "pictures/GameScreens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pictures/PictureFixture.h"

namespace {

using zozi_test::Rgb;

class GameScreensTest : public zozi_test::PictureTest {
  protected:
    // A button at a design point whose face carries a mark of the colour: at least a tenth of
    // the 16 x 16 square around its middle is that colour.
    struct Button {
        const char* what;
        float x;
        float y;
        Rgb mark;
    };
    void expectMarks(const engine::Image* image, const std::vector<Button>& buttons) {
        for (const Button& b : buttons) {
            const int like = 16 * 16 - countUnlike(image, b.x - 8, b.y - 8, 16, 16, b.mark, 40);
            EXPECT_GE(like, 26) << b.what << " shows no mark (" << like << ")";
        }
    }
    const Rgb kWhite{255, 255, 255};
};

TEST_F(GameScreensTest, TheTitlesSocialButtonsShowTheirServices) {
    engine::Image* title = take(pictures::titleScene, pictures::Request().steps(30));
    ASSERT_NE(title, nullptr);
    expectMarks(title, {{"the Google button's G", 70, 90, kWhite},
                        {"the Facebook button's f", 130, 90, kWhite},
                        {"the messaging app's T", 190, 90, kWhite},
                        {"the friends' gift", 250, 90, Rgb{255, 220, 80}}});
}

TEST_F(GameScreensTest, TheHubsButtonsShowWhatTheyDo) {
    engine::Image* hub = take([] { return pictures::hubScene(pictures::Progress()); },
                              pictures::Request().steps(30));
    ASSERT_NE(hub, nullptr);
    expectMarks(hub, {{"offers", 26, 396, kWhite},
                      {"buffs", 26, 346, kWhite},
                      {"gifts", 26, 296, Rgb{255, 220, 80}},
                      {"quests' flag", 26, 252, Rgb{40, 30, 30}},
                      {"login", 26, 196, kWhite},
                      {"Google", 294, 396, kWhite},
                      {"Facebook", 294, 346, kWhite},
                      {"messaging app", 294, 296, kWhite},
                      {"settings panel", 294, 246, kWhite},
                      {"inventory", 34, 34, kWhite},
                      {"settings menu", 286, 34, kWhite}});
    // The closed pop-out menus show their own toggles, not the items folded under them: the
    // brown of the inventory's cart button and the slate of the settings' gear button.
    EXPECT_TRUE(near(at(hub, 34, 52), 120, 80, 40, 20));
    EXPECT_TRUE(near(at(hub, 286, 52), 90, 90, 120, 20));
}

TEST_F(GameScreensTest, TheSplashShowsTheGamesNameAndTheStoryAPictureOnEveryPage) {
    engine::Image* splash = take(pictures::splashScene, pictures::Request().steps(40));
    ASSERT_NE(splash, nullptr);
    // The logo's cream letters on its orange tile.
    const int letters = 80 * 110 - countUnlike(splash, 120, 190, 80, 110, Rgb{255, 244, 210}, 30);
    EXPECT_GT(letters, 300);
    TearDown();
    SetUp();
    for (int steps : {60, 240, 420}) {
        engine::Image* page = take(pictures::introScene, pictures::Request().steps(steps));
        ASSERT_NE(page, nullptr);
        // Above the caption the page is a picture, not one colour.
        const Rgb sky = at(page, 20, 360);
        const int unlike = countUnlike(page, 0, 100, 320, 280, sky);
        EXPECT_GT(unlike, 8000) << steps << " frames: " << unlike;
        TearDown();
        SetUp();
    }
}

}  // namespace
