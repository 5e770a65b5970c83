// The pixels of the engine's and the toolkit's pictures: what each scene of the list draws lands
// where the scene puts it, in its colour.
#include <vector>

#include "base/FileUtils.h"
#include "engine/Director.h"
#include "engine/Image.h"
#include "engine/RenderTexture.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "pictures/EngineScenes.h"
#include "pictures/PictureFixture.h"
#include "pictures/ScreenList.h"
#include "render/Renderer.h"

namespace zozi_test {
namespace {

using pictures::palette::kBackground;

class EngineScenesTest : public PictureTest {};

const Rgb kGround{kBackground[0], kBackground[1], kBackground[2]};

TEST_F(EngineScenesTest, SpritesLandAtTheirPlaceInTheirColours) {
    engine::Image* image = take(pictures::spritesScene);
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(near(at(image, 60, 420), 255, 0, 0));
    EXPECT_TRUE(near(at(image, 81, 420), kGround.r, kGround.g, kGround.b));  // just past its side
    // White at half opacity over the ground.
    EXPECT_TRUE(near(at(image, 140, 420), (255 + kGround.r) / 2, (255 + kGround.g) / 2,
                     (255 + kGround.b) / 2, 4));
    // Green (z 1) over yellow (z 0) where they overlap; yellow beyond.
    EXPECT_TRUE(near(at(image, 230, 430), 0, 255, 0));
    EXPECT_TRUE(near(at(image, 250, 450), 255, 255, 0));
    // The frame stored turned shows upright: top red, bottom blue; flipped in y the other way.
    EXPECT_TRUE(near(at(image, 60, 345), 255, 0, 0));
    EXPECT_TRUE(near(at(image, 60, 315), 0, 0, 255));
    EXPECT_TRUE(near(at(image, 140, 345), 0, 0, 255));
    EXPECT_TRUE(near(at(image, 140, 315), 255, 0, 0));
    // Turned 90 degrees clockwise: its red top points right.
    EXPECT_TRUE(near(at(image, 235, 330), 255, 0, 0));
    EXPECT_TRUE(near(at(image, 205, 330), 0, 0, 255));
    // White tinted magenta by its cascading parent.
    EXPECT_TRUE(near(at(image, 290, 330), 255, 0, 255));
}

TEST_F(EngineScenesTest, LabelsDrawTheirGlyphsInTheirBoxes) {
    engine::Image* image = take(pictures::labelsScene);
    ASSERT_NE(image, nullptr);
    // Each line has glyph pixels around its centre, and its colour (yellow) among them.
    for (float y : {430.0f, 380.0f, 330.0f}) {
        EXPECT_GT(countUnlike(image, 40, y - 10, 240, 20, kGround), 300) << y;
    }
    EXPECT_TRUE(near(at(image, 160, 405), kGround.r, kGround.g, kGround.b));  // between lines
    // Right and bottom aligned in its box: the last line ends at the box's right edge, and the
    // box's top left stays empty.
    EXPECT_GT(countUnlike(image, 230, 42, 68, 26, Rgb{54, 62, 85}), 100);
    EXPECT_EQ(countUnlike(image, 24, 150, 120, 36, Rgb{54, 62, 85}, 12), 0);
}

TEST_F(EngineScenesTest, AScrollViewClipsItsContentToTheView) {
    engine::Image* image = take(pictures::scrollViewScene);
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(near(at(image, 61, 201), 255, 0, 0));
    EXPECT_TRUE(near(at(image, 259, 299), 255, 0, 0));
    // The container runs far past the view on every side, and its blue strip lies left of it.
    EXPECT_EQ(countUnlike(image, 0, 0, 320, 199, kGround, 2), 0);
    EXPECT_EQ(countUnlike(image, 0, 301, 320, 179, kGround, 2), 0);
    EXPECT_EQ(countUnlike(image, 0, 200, 59, 100, kGround, 2), 0);
    EXPECT_EQ(countUnlike(image, 261, 200, 59, 100, kGround, 2), 0);
}

TEST_F(EngineScenesTest, ProgressTimersShowTheirShare) {
    engine::Image* image = take(pictures::progressScene);
    ASSERT_NE(image, nullptr);
    struct Probe {
        float x, y;
        bool shown;
    };
    // Bar from the left at 50 %: the left half of 50..130. Radial at 25 %: the top right
    // quarter. Reversed at 75 %: all but the top right quarter.
    const Probe probes[] = {
        {55, 300, true},   {85, 330, true},  {95, 300, false}, {250, 320, true}, {210, 320, false},
        {250, 280, false}, {140, 170, true}, {140, 130, true}, {180, 130, true}, {180, 170, false}};
    for (const Probe& p : probes) {
        Rgb c = at(image, p.x, p.y);
        EXPECT_EQ(c.r != kGround.r || c.g != kGround.g, p.shown) << p.x << ", " << p.y;
    }
}

TEST_F(EngineScenesTest, PrimitivesDrawWithTheirColourAndLineWidth) {
    engine::Image* image = take(pictures::primitivesScene);
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(near(at(image, 160, 399), 255, 220, 0));
    EXPECT_TRUE(near(at(image, 160, 401), 255, 220, 0));
    EXPECT_TRUE(near(at(image, 160, 404), kGround.r, kGround.g, kGround.b));
    EXPECT_TRUE(near(at(image, 160, 395), kGround.r, kGround.g, kGround.b));
    EXPECT_TRUE(near(at(image, 220, 260), 0, 255, 255, 40));  // the circle's right edge
    EXPECT_TRUE(near(at(image, 160, 260), kGround.r, kGround.g, kGround.b));  // its centre
    EXPECT_TRUE(near(at(image, 80, 330), 255, 255, 255));                     // a point
    EXPECT_TRUE(near(at(image, 160, 100), 255, 0, 255, 40));                  // the rectangle
}

TEST_F(EngineScenesTest, MenuItemsShowTheImageOfTheirState) {
    engine::Image* image = take(pictures::menuScene);
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(near(at(image, 60, 240), 0, 80, 255));
    EXPECT_TRUE(near(at(image, 160, 240), 0, 200, 60));
    EXPECT_TRUE(near(at(image, 260, 240), 120, 120, 120));
}

TEST_F(EngineScenesTest, AFadeCoversBothScenesWithItsColour) {
    // A quarter of the way the cover is half opaque over the red scene; halfway it is black.
    engine::Image* quarter = take(pictures::fadeScene, pictures::Request().steps(15));
    ASSERT_NE(quarter, nullptr);
    EXPECT_TRUE(near(at(quarter, 160, 240), 128, 0, 0, 12));
    engine::Image* half = take(pictures::fadeScene, pictures::Request().steps(30));
    ASSERT_NE(half, nullptr);
    EXPECT_TRUE(near(at(half, 160, 240), 0, 0, 0, 6));
    engine::Image* late = take(pictures::fadeScene, pictures::Request().steps(52));
    ASSERT_NE(late, nullptr);
    EXPECT_TRUE(near(at(late, 160, 240), 0, 0, 187, 12));  // the cover at 8/30 of full
}

TEST_F(EngineScenesTest, SilhouettesTakeTheirProgramsColour) {
    engine::Image* image = take(pictures::silhouetteScene);
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(near(at(image, 100, 240), 255, 255, 255));
    EXPECT_TRUE(near(at(image, 220, 240), 0, 0, 0));
    EXPECT_TRUE(near(at(image, 100, 275), 128, 128, 128));  // outside the round shape
    Rgb plain = at(image, 160, 120);
    EXPECT_FALSE(near(plain, 255, 255, 255, 30));  // the same picture without a silhouette
}

TEST_F(EngineScenesTest, OneSheetOfTurnedSpritesGoesOutInOneDrawCall) {
    engine::Image* image =
        take([] { return pictures::sheetSpritesScene(1200); }, pictures::Request().size(640, 960));
    ASSERT_NE(image, nullptr);
    const engine::FrameStats& stats = pictures::PictureRunner::shared().renderer()->stats();
    EXPECT_EQ(stats.nodesDrawn, 1201u);
    EXPECT_EQ(stats.drawCalls, 1u);
}

TEST_F(EngineScenesTest, EveryScreenOfTheListMakesAPicture) {
    for (const pictures::Screen& screen : pictures::screens()) {
        engine::Image* image = take(screen.make, screen.request);
        ASSERT_NE(image, nullptr) << screen.name;
        // Not a single flat colour.
        Rgb first = at(image, 0, 0);
        EXPECT_GT(countUnlike(image, 0, 0, 320, 480, first, 8), 200) << screen.name;
        TearDown();
        SetUp();
    }
}

TEST_F(EngineScenesTest, ARenderTexturePictureRoundTripsThroughPng) {
    engine::Image* shown = take(pictures::renderTextureScene);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(near(at(shown, 80, 210), 255, 0, 0));  // the square in its left half
    EXPECT_TRUE(near(at(shown, 140, 210), 255, 255, 255));

    pictures::PictureRunner::shared().installRenderer();
    engine::Director::getInstance()->setFrameSize(engine::Size(320, 480));
    engine::RenderTexture* target = engine::RenderTexture::create(64, 32);
    ASSERT_NE(target, nullptr);
    engine::Image* strip = engine::Image::create();
    std::vector<uint8_t> rgba(16 * 8 * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = 10;
        rgba[i + 1] = 200;
        rgba[i + 2] = 30;
        rgba[i + 3] = 255;
    }
    ASSERT_TRUE(strip->initWithRawData(rgba, 16, 8));
    engine::Sprite* sprite =
        engine::Sprite::createWithTexture(engine::Texture2D::createWithImage(strip));
    sprite->setAnchorPoint(engine::Vec2());
    sprite->setPosition(engine::Vec2(4, 2));
    target->beginWithClear(0, 0, 0, 0);
    EXPECT_EQ(target->drawTree(sprite), 1u);
    target->end();
    ASSERT_TRUE(target->hasPicture());
    std::string path = writable_ + "/score.png";
    ASSERT_TRUE(target->saveToFile(path));
    engine::Image* read = engine::Image::create();
    ASSERT_TRUE(read->initWithImageFile(path));
    ASSERT_EQ(read->getWidth(), 64);
    ASSERT_EQ(read->getHeight(), 32);
    // Rows from the top: the sprite's bottom row is 2 above the bottom edge.
    EXPECT_EQ(read->pixelAt(4, 31 - 2), 0x0ac81effu);
    EXPECT_EQ(read->pixelAt(19, 31 - 9), 0x0ac81effu);
    EXPECT_EQ(read->pixelAt(20, 31 - 2), 0u);  // transparent where nothing was drawn
    EXPECT_EQ(read->pixelAt(4, 31 - 10), 0u);
}

}  // namespace
}  // namespace zozi_test
