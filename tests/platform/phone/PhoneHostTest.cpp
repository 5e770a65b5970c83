// A phone's GL view: the activity's context (here a headless EGL one) is current when the
// surface comes; the game launches on it at the view's size, window-pixel touches reach the
// engine's handlers at the matching design points, the back key reaches the keypad, a paused
// view draws nothing, and after a resume on a new context the scene is drawn again.
#include "phone/PhoneHost.h"

#include <gtest/gtest.h>

#include <string>

#include "base/FileUtils.h"
#include "engine/Director.h"
#include "engine/Image.h"
#include "render/HeadlessContext.h"
#include "support/SurfaceHostApp.h"
#include "support/TestEnvironment.h"

namespace zozi_test {
namespace {

TEST(PhoneHostTest, DrivesTheGameOnTheActivitysContext) {
    engine::FileUtils::setAssetPath(ZOZI_SOURCE_ASSETS);
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    SurfaceHostApp app;
    phone::PhoneHost& host = phone::PhoneHost::shared();
    {
        LogCapture log;
        for (const auto& size : {std::pair<int, int>{0, 960}, {640, 0}, {-1, 960}, {8193, 960}}) {
            EXPECT_FALSE(host.createSurface(size.first, size.second));
        }
        EXPECT_TRUE(log.contains("PhoneHost: a surface of 0x960 refused"));
        EXPECT_TRUE(log.contains("PhoneHost: a surface of 8193x960 refused"));
        EXPECT_EQ(app.launches, 0);
    }

    render::HeadlessContext view;  // the activity's GL view
    ASSERT_TRUE(view.open(640, 960));
    ASSERT_TRUE(host.createSurface(640, 960));
    EXPECT_EQ(app.launches, 1);
    EXPECT_EQ(director->getFrameSize(), engine::Size(640, 960));
    EXPECT_TRUE(host.createSurface(640, 960));  // the surface again: no second launch
    EXPECT_EQ(app.launches, 1);

    expectInputReachesTheEngine(host);

    host.pause();
    EXPECT_EQ(app.backgrounds, 1);
    const uint64_t frames = director->getTotalFrames();
    host.render();
    EXPECT_EQ(director->getTotalFrames(), frames);
    ASSERT_TRUE(view.recreate());  // the view lost its context in the background
    host.resume(true);
    EXPECT_EQ(app.foregrounds, 1);
    host.render();
    EXPECT_EQ(director->getTotalFrames(), frames + 1);
    std::string picture = ProcessEnvironment::root() + "/phone-host.png";
    ASSERT_TRUE(host.saveFrame(picture));
    engine::Image* image = engine::Image::create();
    ASSERT_TRUE(image->initWithImageFile(picture));
    EXPECT_EQ(image->pixelAt(320, 480), 0x005a00ffu);

    host.destroy();
    EXPECT_FALSE(host.saveFrame(picture));
    view.close();
    director->reset();
    engine::AutoreleasePool::current().clear();
}

}  // namespace
}  // namespace zozi_test
