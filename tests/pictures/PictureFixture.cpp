/*
 * Resets the engine's shared state around each picture test, renders a scene through one shared
 * runner and reads colours back from the image. TearDown leaves the runner alone but drops the
 * caches, so a test can call TearDown and SetUp between two unrelated scenes.
 */
#include "pictures/PictureFixture.h"

#include <cmath>
#include <cstdlib>

#include "base/FileUtils.h"
#include "data/GameConfig.h"
#include "engine/Director.h"
#include "engine/ShaderCache.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "ui/CustomShaderHandler.h"

namespace zozi_test {

void PictureTest::SetUp() {
    GameTest::SetUp();
    engine::FileUtils::setAssetPath(ZOZI_SOURCE_ASSETS);
    // The level files the phone places in the writable directory before the game reads them.
    for (const char* name : {"GameConfig.json", "Stages.json"}) {
        writeFile(writable_ + "/" + name, readFile(std::string(ZOZI_SOURCE_ASSETS) + "/" + name));
    }
    // A fatal failure here makes the test framework skip the test body, so nothing is drawn
    // without a context.
    ASSERT_TRUE(pictures::PictureRunner::shared().ready()) << "no headless GL context";
}

void PictureTest::TearDown() {
    engine::Director::getInstance()->reset();
    // A picture from take that is still needed after this point must be retained by the test
    // first, and released later.
    engine::AutoreleasePool::current().clear();
    CustomShaderHandler::purgeCustomShaderHandler();
    engine::ShaderCache::getInstance()->removeProgram(CustomShaderHandler::kWhiteSilhouette);
    engine::ShaderCache::getInstance()->removeProgram(CustomShaderHandler::kBlackSilhouette);
    engine::SpriteFrameCache::destroyInstance();
    engine::TextureCache::destroyInstance();
    GameConfig::reset();
    GameTest::TearDown();
}

engine::Image* PictureTest::take(const pictures::SceneFactory& factory,
                                 const pictures::Request& request) {
    engine::Image* image = pictures::PictureRunner::shared().capture(factory, request);
    // ASSERT works only in functions that return nothing, so this records the failure and leaves
    // the null check to the caller.
    EXPECT_NE(image, nullptr);
    if (image != nullptr && std::getenv("ZOZI_KEEP_TEST_FILES") != nullptr) {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        image->saveToFile(ProcessEnvironment::root() + "/" + info->name() + ".png");
    }
    return image;
}

Rgb PictureTest::at(const engine::Image* image, float x, float y) {
    // Taken from the width alone, so the picture must keep the 320 x 480 shape. At 640 x 960 the
    // scale is 2: the point (24, 200) becomes column 48 and, since rows count down from the top,
    // row 960 - 1 - 400 = 559.
    const float scale = static_cast<float>(image->getWidth()) / 320.0f;
    const int px = static_cast<int>(std::floor(x * scale));
    const int py = image->getHeight() - 1 - static_cast<int>(std::floor(y * scale));
    const uint32_t p = image->pixelAt(px, py);
    return Rgb{static_cast<int>(p >> 24), static_cast<int>((p >> 16) & 0xff),
               static_cast<int>((p >> 8) & 0xff)};
}

::testing::AssertionResult PictureTest::near(const Rgb& got, int r, int g, int b, int tolerance) {
    if (std::abs(got.r - r) <= tolerance && std::abs(got.g - g) <= tolerance &&
        std::abs(got.b - b) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b
                                         << "), expected (" << r << ", " << g << ", " << b << ")";
}

int PictureTest::countUnlike(const engine::Image* image, float x, float y, float w, float h,
                             const Rgb& colour, int tolerance) {
    int count = 0;
    // Steps in design units, not image pixels: a 10 x 10 rectangle is sampled 100 times at any
    // picture size.
    for (float py = y; py < y + h; py += 1.0f) {
        for (float px = x; px < x + w; px += 1.0f) {
            Rgb c = at(image, px, py);
            if (std::abs(c.r - colour.r) > tolerance || std::abs(c.g - colour.g) > tolerance ||
                std::abs(c.b - colour.b) > tolerance) {
                ++count;
            }
        }
    }
    return count;
}

}  // namespace zozi_test
