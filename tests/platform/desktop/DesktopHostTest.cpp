// The desktop host without a display: the surface falls back to headless EGL and says so, the
// sound device keeps the volumes set before it, the game's application launches on it,
// window-pixel touches reach the engine's handlers at the matching design points, the back key
// reaches the keypad, and pause and resume (with the GL context made anew) send the
// application's events and keep drawing, and headless frames keep no memory.
#include "desktop/DesktopHost.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "base/FileUtils.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/Image.h"
#include "engine/LabelTTF.h"
#include "support/SurfaceHostApp.h"
#include "support/TestEnvironment.h"

namespace zozi_test {
namespace {

#if !defined(__SANITIZE_ADDRESS__)
// The process's resident memory.
long residentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, 6, "VmRSS:") == 0) {
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    return 0;
}
#endif

TEST(DesktopHostTest, RunsHeadlessWithoutADisplayAndDrivesTheGame) {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        unsetenv(name);
    }
    engine::FileUtils::setAssetPath(ZOZI_SOURCE_ASSETS);
    engine::Director::getInstance()->reset();
    SurfaceHostApp app;
    desktop::DesktopHost& host = desktop::DesktopHost::shared();
    LogCapture log;
    // The game's sound switches, applied before the surface exists, carry over to the sound
    // device.
    engine::AudioEngine* before = engine::AudioEngine::getInstance();
    before->setBackgroundMusicVolume(0.0f);
    before->setEffectsVolume(0.5f);
    ASSERT_EQ(host.createSurface(640, 960), desktop::DesktopHost::Surface::Headless);
    EXPECT_TRUE(log.contains("DesktopHost: no display; running headless through EGL"));
    EXPECT_NE(engine::AudioEngine::getInstance(), before);
    EXPECT_FLOAT_EQ(engine::AudioEngine::getInstance()->getBackgroundMusicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(engine::AudioEngine::getInstance()->getEffectsVolume(), 0.5f);
    before->setBackgroundMusicVolume(1.0f);
    before->setEffectsVolume(1.0f);
    EXPECT_EQ(app.launches, 1);
    EXPECT_EQ(engine::Director::getInstance()->getFrameSize(), engine::Size(640, 960));

    expectInputReachesTheEngine(host);

    host.pause();
    EXPECT_EQ(app.backgrounds, 1);
    const uint64_t frames = engine::Director::getInstance()->getTotalFrames();
    host.render();  // a paused view draws nothing
    EXPECT_EQ(engine::Director::getInstance()->getTotalFrames(), frames);
    host.resume(true);
    EXPECT_EQ(app.foregrounds, 1);
    host.render();
    std::string picture = ProcessEnvironment::root() + "/desktop-host.png";
    ASSERT_TRUE(host.saveFrame(picture));
    engine::Image* image = engine::Image::create();
    ASSERT_TRUE(image->initWithImageFile(picture));
    EXPECT_EQ(image->pixelAt(320, 480), 0x005a00ffu);  // the scene is drawn after the new context

#if !defined(__SANITIZE_ADDRESS__)
    // Headless frames end with the frame finished: a label changing every frame leaves the
    // process's memory where it was (the driver kept each unfinished frame's work before).
    // AddressSanitizer keeps freed memory in its quarantine, so the sanitized build cannot tell.
    engine::LabelTTF* label = engine::LabelTTF::create("0", "fonts/DejaVuSans.ttf", 24);
    ASSERT_NE(label, nullptr);
    label->setPosition(160, 240);
    engine::Director::getInstance()->getRunningScene()->addChild(label);
    for (int frame = 0; frame < 60; ++frame) {
        label->setString(std::to_string(frame));
        host.render();
    }
    const long startKiB = residentKiB();
    for (int frame = 0; frame < 600; ++frame) {
        label->setString(std::to_string(frame));
        host.render();
    }
    EXPECT_LT(residentKiB() - startKiB, 48 * 1024) << "the headless frames keep memory";
#endif

    host.destroy();
    EXPECT_EQ(host.surface(), desktop::DesktopHost::Surface::None);
    engine::Director::getInstance()->reset();
    engine::AutoreleasePool::current().clear();
}

}  // namespace
}  // namespace zozi_test
