/*
 * Runs the game on a desktop, in a window when one can be opened and otherwise on an offscreen EGL
 * surface. createSurface connects the audio engine, the notices and the message boxes to the
 * engine before it starts the game, and destroy takes them apart again. In between, the caller
 * polls events and calls render for each frame. Touches and the back key are offered to the
 * notices first and reach the game only if those decline them.
 */
#include "desktop/DesktopHost.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "base/Log.h"
#include "desktop/SdlAudioEngine.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/KeypadDispatcher.h"
#include "engine/MessageBox.h"
#include "engine/TouchDispatcher.h"
#include "render/GL.h"
#include "render/HeadlessContext.h"

namespace desktop {

struct DesktopHost::State {
    DesktopWindow window;
    render::HeadlessContext headless;
    SdlAudioEngine audio;
    HostNotices notices;
    // Start of the last windowed frame. Headless frames do not read it.
    std::chrono::steady_clock::time_point lastFrame;
};

// The host is never deleted, so its destructor does not run at exit; teardown happens through
// destroy.
DesktopHost& DesktopHost::shared() {
    // Lives for the process, as the phone's activity does.
    static DesktopHost* host = new DesktopHost();
    return *host;
}

DesktopHost::DesktopHost() : state_(new State()) {}

DesktopHost::~DesktopHost() = default;

// Zero is accepted for either side. The headless path fills in each one separately: 800x0 becomes
// 800x480. A second call changes nothing and returns the surface in use.
DesktopHost::Surface DesktopHost::createSurface(int width, int height) {
    if (surface_ != Surface::None) {
        engine::log("DesktopHost: the surface exists already");
        return surface_;
    }
    if (width < 0 || height < 0 || width > 8192 || height > 8192) {
        engine::log("DesktopHost: a surface of %dx%d refused", width, height);
        return Surface::None;
    }
    if (DesktopWindow::displayAvailable() && state_->window.open(width, height, "Zozi")) {
        surface_ = Surface::Window;
    } else {
        engine::log("DesktopHost: no display; running headless through EGL");
        const int w = width > 0 ? width : 320;
        const int h = height > 0 ? height : 480;
        if (!state_->headless.open(w, h)) {
            engine::log("DesktopHost: no headless GL context either; nothing can be drawn");
            return Surface::None;
        }
        surface_ = Surface::Headless;
    }
    // The game may have set its volumes before the surface (the splash applies the player's
    // sound switches at launch): the sound device keeps them.
    state_->audio.open();
    // The current engine must be fetched before setInstance replaces it, or the volumes would be
    // read from the new one.
    engine::AudioEngine* before = engine::AudioEngine::getInstance();
    state_->audio.setBackgroundMusicVolume(before->getBackgroundMusicVolume());
    state_->audio.setEffectsVolume(before->getEffectsVolume());
    engine::AudioEngine::setInstance(&state_->audio);

    engine::Director* director = engine::Director::getInstance();
    director->setNotificationNode(state_->notices.node());
    // The lambda holds this host's pointer; destroy removes it from the engine.
    engine::setMessageBoxShower([this](const std::string& title, const std::string& message) {
        // A box takes the input from the game, as a phone's dialog does.
        engine::Director::getInstance()->getTouchDispatcher()->cancelAllTouches();
        state_->notices.showMessageBox(title, message);
    });
    const engine::Size pixels = surface_ == Surface::Window
                                    ? state_->window.pixelSize()
                                    : engine::Size(static_cast<float>(state_->headless.width()),
                                                   static_cast<float>(state_->headless.height()));
    engine::log("DesktopHost: a %s of %.0fx%.0f pixels",
                surface_ == Surface::Window ? "window" : "headless surface", pixels.width,
                pixels.height);
    // Started last, when sound, notices and message boxes are in place for whatever the game does
    // at launch. If it fails, destroy undoes all of them.
    if (!start(pixels, "DesktopHost")) {
        destroy();
        return Surface::None;
    }
    // Taken after the start, so that loading time does not count towards the first frame.
    state_->lastFrame = std::chrono::steady_clock::now();
    return surface_;
}

std::vector<HostEvent> DesktopHost::pollEvents() {
    return surface_ == Surface::Window ? state_->window.pollEvents() : std::vector<HostEvent>();
}

// A headless frame always steps by the nominal interval and never sleeps, so its game time does
// not depend on the machine's speed. A windowed frame steps by measured time.
void DesktopHost::render() {
    if (surface_ == Surface::None || isPaused()) {
        return;
    }
    const double interval = engine::Director::getInstance()->getAnimationInterval();
    float dt = static_cast<float>(interval);
    if (surface_ == Surface::Window) {
        // Paced to the frame interval when the swap does not wait for the screen.
        auto now = std::chrono::steady_clock::now();
        std::chrono::duration<double> since = now - state_->lastFrame;
        // With an interval of 1/60 s and 10 ms gone, this sleeps for about 6.7 ms. The clock is
        // read again afterwards because a sleep can last longer than asked.
        if (since.count() < interval) {
            std::this_thread::sleep_for(std::chrono::duration<double>(interval - since.count()));
            now = std::chrono::steady_clock::now();
            since = now - state_->lastFrame;
        }
        state_->lastFrame = now;
        // Caps the step after a stall: if 2 s have passed, the game moves on by 0.25 s.
        dt = static_cast<float>(std::min(since.count(), 0.25));
    }
    // The notices are laid out before the frame, so that the frame draws them over the game.
    state_->notices.update(dt);
    frame(dt);
    if (surface_ == Surface::Window) {
        state_->window.swap();
    } else {
        // No swap ends a headless frame: without this the driver keeps every frame's work
        // queued, and the memory grows with each frame drawn.
        glFinish();
    }
}

void DesktopHost::showToast(const std::string& text) {
    state_->notices.showToast(text);
}

const HostNotices& DesktopHost::notices() const {
    return state_->notices;
}

// A touch the notices take is not passed on to the game. The four touch methods follow this
// pattern, and only touchEnded passes true.
void DesktopHost::touchBegan(int id, float x, float y) {
    if (!state_->notices.takeTouch(false)) {
        SurfaceHost::touchBegan(id, x, y);
    }
}

void DesktopHost::touchMoved(int id, float x, float y) {
    if (!state_->notices.takeTouch(false)) {
        SurfaceHost::touchMoved(id, x, y);
    }
}

void DesktopHost::touchEnded(int id, float x, float y) {
    if (!state_->notices.takeTouch(true)) {
        SurfaceHost::touchEnded(id, x, y);
    }
}

void DesktopHost::touchCancelled(int id, float x, float y) {
    if (!state_->notices.takeTouch(false)) {
        SurfaceHost::touchCancelled(id, x, y);
    }
}

void DesktopHost::backKey() {
    if (!state_->notices.takeBackKey()) {
        SurfaceHost::backKey();
    }
}

void DesktopHost::resume(bool loseContext) {
    if (!isPaused()) {
        return;
    }
    // Stays true only if a new context was really made; foreground is told so through this flag.
    bool made = false;
    if (loseContext) {
        made = surface_ == Surface::Window ? state_->window.recreateContext()
                                           : state_->headless.recreate();
    }
    foreground(made);
    // Keeps the time spent paused out of the next frame's step.
    state_->lastFrame = std::chrono::steady_clock::now();
}

// Does nothing when there is neither a surface nor a started game, so it can be called twice. The
// game stops first, while its context and sound still exist.
void DesktopHost::destroy() {
    if (surface_ == Surface::None && !started()) {
        return;
    }
    stop();
    engine::Director::getInstance()->setNotificationNode(nullptr);
    engine::setMessageBoxShower(nullptr);
    state_->notices.clear();
    // Detached before the device closes, so the engine no longer points at it.
    engine::AudioEngine::setInstance(nullptr);
    state_->audio.close();
    state_->window.close();
    state_->headless.close();
    surface_ = Surface::None;
    // Comes last, after the window and the audio are closed. With surface_ back at None,
    // createSurface may be called again.
    SDL_Quit();
}

}  // namespace desktop
