// The desktop host without a display: the surface falls back to headless EGL and says so, the
// sound device keeps the volumes set before it, the game's application launches on it,
// window-pixel touches reach the engine's handlers at the matching design points, the back key
// reaches the keypad, and pause and resume (with the GL context made anew) send the
// application's events and keep drawing, and headless frames keep no memory. Over the game the
// host draws the phone's toasts and message boxes.
#include "desktop/DesktopHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "base/FileUtils.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/Image.h"
#include "engine/LabelTTF.h"
#include "engine/MessageBox.h"
#include "engine/Scene.h"
#include "engine/TouchDispatcher.h"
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

// No display to open a window on, the assets and a fresh director for the game.
void withoutADisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        unsetenv(name);
    }
    engine::FileUtils::setAssetPath(ZOZI_SOURCE_ASSETS);
    engine::Director::getInstance()->reset();
}

TEST(DesktopHostTest, RunsHeadlessWithoutADisplayAndDrivesTheGame) {
    withoutADisplay();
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

// What the phone's system shows, drawn by the host over the game: a toast near the bottom for
// about two seconds, and a message box in the middle that takes the input until it is tapped
// or backed out of.
TEST(DesktopHostTest, ToastsAndMessageBoxesShowOverTheGameAndTheBoxTakesTheInput) {
    withoutADisplay();
    SurfaceHostApp app;
    desktop::DesktopHost& host = desktop::DesktopHost::shared();
    ASSERT_EQ(host.createSurface(320, 480), desktop::DesktopHost::Surface::Headless);
    InputJournal journal;
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(&journal, 0, true);
    engine::Director::getInstance()->getKeypadDispatcher()->addDelegate(&journal);
    const std::string picture = ProcessEnvironment::root() + "/notices.png";
    auto frame = [&] {
        host.render();
        engine::Image* image = engine::Image::create();
        EXPECT_TRUE(host.saveFrame(picture) && image->initWithImageFile(picture));
        return image;
    };
    auto grey = [](uint32_t pixel, int low, int high) {
        const int r = static_cast<int>(pixel >> 24), g = static_cast<int>((pixel >> 16) & 0xff),
                  b = static_cast<int>((pixel >> 8) & 0xff);
        return r >= low && r <= high && std::abs(r - g) < 16 && std::abs(r - b) < 16;
    };
    const uint32_t game = 0x005a00ffu;

    host.showToast("No Lifes !!");
    host.showToast("Notification Off");
    EXPECT_EQ(host.notices().toastShown(), "");
    engine::Image* shown = frame();
    EXPECT_EQ(host.notices().toastShown(), "No Lifes !!");
    // A dark box a little above the bottom, white text in it; the game around it.
    int text = 0;
    for (int x = 100; x < 220; ++x) {
        text += grey(shown->pixelAt(x, 422), 200, 255) ? 1 : 0;
    }
    EXPECT_GT(text, 3);
    EXPECT_TRUE(grey(shown->pixelAt(160, 412), 30, 70)) << std::hex << shown->pixelAt(160, 412);
    EXPECT_EQ(shown->pixelAt(160, 380), game);
    EXPECT_EQ(shown->pixelAt(160, 240), game);
    // After two seconds of frames the next toast takes its place, then nothing shows.
    for (int n = 0; n < 125; ++n) {
        host.render();
    }
    EXPECT_EQ(host.notices().toastShown(), "Notification Off");
    for (int n = 0; n < 125; ++n) {
        host.render();
    }
    EXPECT_EQ(host.notices().toastShown(), "");
    EXPECT_EQ(frame()->pixelAt(160, 412), game);

    // The engine's message box: a light panel over the dimmed game.
    engine::MessageBox("The shop could not be reached.", "Shop");
    engine::Image* box = frame();
    EXPECT_TRUE(grey(box->pixelAt(30, 240), 240, 255)) << std::hex << box->pixelAt(30, 240);
    EXPECT_NE(box->pixelAt(5, 240), game);
    EXPECT_EQ(box->pixelAt(5, 240) >> 24, 0u);
    // The box takes the touch, and its end closes it; the game never saw it.
    host.touchBegan(0, 160, 240);
    host.touchEnded(0, 160, 240);
    EXPECT_TRUE(journal.began.empty());
    EXPECT_FALSE(host.notices().boxShown());
    EXPECT_EQ(frame()->pixelAt(30, 240), game);
    // The back key closes a box too, and reaches the game only once none shows.
    engine::MessageBox("Try again later.", "Shop");
    host.render();
    host.backKey();
    EXPECT_EQ(journal.backs, 0);
    EXPECT_FALSE(host.notices().boxShown());
    host.backKey();
    EXPECT_EQ(journal.backs, 1);
    host.touchBegan(0, 160, 240);
    EXPECT_EQ(journal.began.size(), 1u);

    engine::Director::getInstance()->getTouchDispatcher()->removeDelegate(&journal);
    engine::Director::getInstance()->getKeypadDispatcher()->removeDelegate(&journal);
    host.destroy();
    engine::Director::getInstance()->reset();
    engine::AutoreleasePool::current().clear();
}

}  // namespace
}  // namespace zozi_test
