#include "desktop/DesktopHost.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "base/Log.h"
#include "desktop/SdlAudioEngine.h"
#include "engine/Application.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/Image.h"
#include "engine/KeypadDispatcher.h"
#include "engine/MessageBox.h"
#include "engine/Scene.h"
#include "engine/ShaderCache.h"
#include "engine/TouchDispatcher.h"
#include "render/GL.h"
#include "render/HeadlessContext.h"
#include "render/Renderer.h"

namespace desktop {

struct DesktopHost::State {
    DesktopWindow window;
    render::HeadlessContext headless;
    render::Renderer renderer;
    SdlAudioEngine audio;
    HostNotices notices;
    std::chrono::steady_clock::time_point lastFrame;
    bool rendererReady = false;
};

DesktopHost& DesktopHost::shared() {
    // Lives for the process, as the phone's activity does.
    static DesktopHost* host = new DesktopHost();
    return *host;
}

DesktopHost::DesktopHost() : state_(new State()) {}

DesktopHost::~DesktopHost() = default;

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
    state_->rendererReady = state_->renderer.init();
    if (!state_->rendererReady) {
        destroy();
        return Surface::None;
    }
    state_->renderer.install();
    state_->audio.open();
    // The game may have set its volumes before the surface (the splash applies the player's
    // sound switches at launch): the sound device keeps them.
    engine::AudioEngine* before = engine::AudioEngine::getInstance();
    state_->audio.setBackgroundMusicVolume(before->getBackgroundMusicVolume());
    state_->audio.setEffectsVolume(before->getEffectsVolume());
    engine::AudioEngine::setInstance(&state_->audio);

    engine::Director* director = engine::Director::getInstance();
    director->setNotificationNode(state_->notices.node());
    engine::setMessageBoxShower([this](const std::string& title, const std::string& message) {
        // A box takes the input from the game, as a phone's dialog does.
        engine::Director::getInstance()->getTouchDispatcher()->cancelAllTouches();
        state_->notices.showMessageBox(title, message);
    });
    const engine::Size pixels = surface_ == Surface::Window
                                    ? state_->window.pixelSize()
                                    : engine::Size(static_cast<float>(state_->headless.width()),
                                                   static_cast<float>(state_->headless.height()));
    director->setFrameSize(pixels);
    engine::log("DesktopHost: a %s of %.0fx%.0f pixels",
                surface_ == Surface::Window ? "window" : "headless surface", pixels.width,
                pixels.height);
    if (engine::Application* app = engine::Application::getInstance()) {
        app->launch();
    } else {
        engine::log("DesktopHost: the library holds no application; an empty scene runs");
        director->setDesignResolutionSize(320, 480, engine::ResolutionPolicy::SHOW_ALL);
        director->runWithScene(engine::Scene::create());
    }
    state_->lastFrame = std::chrono::steady_clock::now();
    return surface_;
}

std::vector<HostEvent> DesktopHost::pollEvents() {
    return surface_ == Surface::Window ? state_->window.pollEvents() : std::vector<HostEvent>();
}

void DesktopHost::render() {
    if (surface_ == Surface::None || paused_) {
        return;
    }
    engine::Director* director = engine::Director::getInstance();
    const double interval = director->getAnimationInterval();
    float dt = static_cast<float>(interval);
    if (surface_ == Surface::Window) {
        // Paced to the frame interval when the swap does not wait for the screen.
        auto now = std::chrono::steady_clock::now();
        std::chrono::duration<double> since = now - state_->lastFrame;
        if (since.count() < interval) {
            std::this_thread::sleep_for(std::chrono::duration<double>(interval - since.count()));
            now = std::chrono::steady_clock::now();
            since = now - state_->lastFrame;
        }
        state_->lastFrame = now;
        dt = static_cast<float>(std::min(since.count(), 0.25));
    }
    // The notices are laid out before the frame, so that the frame draws them over the game.
    state_->notices.update(dt);
    director->mainLoop(dt);
    if (surface_ == Surface::Window) {
        state_->window.swap();
    } else {
        // No swap ends a headless frame: without this the driver keeps every frame's work
        // queued, and the memory grows with each frame drawn.
        glFinish();
    }
}

namespace {

engine::Vec2 toGL(float x, float y) {
    return engine::Director::getInstance()->convertToGL(engine::Vec2(x, y));
}

}  // namespace

void DesktopHost::showToast(const std::string& text) {
    state_->notices.showToast(text);
}

const HostNotices& DesktopHost::notices() const {
    return state_->notices;
}

void DesktopHost::touchBegan(int id, float x, float y) {
    if (!state_->notices.takeTouch(false)) {
        engine::Director::getInstance()->getTouchDispatcher()->touchesBegan({{id, toGL(x, y)}});
    }
}

void DesktopHost::touchMoved(int id, float x, float y) {
    if (!state_->notices.takeTouch(false)) {
        engine::Director::getInstance()->getTouchDispatcher()->touchesMoved({{id, toGL(x, y)}});
    }
}

void DesktopHost::touchEnded(int id, float x, float y) {
    if (!state_->notices.takeTouch(true)) {
        engine::Director::getInstance()->getTouchDispatcher()->touchesEnded({{id, toGL(x, y)}});
    }
}

void DesktopHost::touchCancelled(int id, float x, float y) {
    if (!state_->notices.takeTouch(false)) {
        engine::Director::getInstance()->getTouchDispatcher()->touchesCancelled({{id, toGL(x, y)}});
    }
}

void DesktopHost::backKey() {
    if (!state_->notices.takeBackKey()) {
        engine::Director::getInstance()->getKeypadDispatcher()->dispatchBackClicked();
    }
}

void DesktopHost::pause() {
    if (paused_ || surface_ == Surface::None) {
        return;
    }
    paused_ = true;
    engine::Director::getInstance()->getTouchDispatcher()->cancelAllTouches();
    if (engine::Application* app = engine::Application::getInstance()) {
        app->enterBackground();
    } else {
        engine::Director::getInstance()->pause();
    }
}

void DesktopHost::resume(bool loseContext) {
    if (!paused_) {
        return;
    }
    paused_ = false;
    engine::Application* app = engine::Application::getInstance();
    if (loseContext) {
        bool made = surface_ == Surface::Window ? state_->window.recreateContext()
                                                : state_->headless.recreate();
        if (made && state_->renderer.contextRecreated()) {
            if (app != nullptr) {
                app->contextRecreated();
            } else {
                engine::ShaderCache::getInstance()->contextLost();
                engine::ShaderCache::getInstance()->reloadDefaultShaders();
            }
        }
    }
    if (app != nullptr) {
        app->enterForeground();
    } else {
        engine::Director::getInstance()->resume();
    }
    state_->lastFrame = std::chrono::steady_clock::now();
}

bool DesktopHost::saveFrame(const std::string& path) {
    const engine::Size size = engine::Director::getInstance()->getFrameSize();
    std::vector<uint8_t> pixels;
    if (surface_ == Surface::None ||
        !state_->renderer.readFramebuffer(static_cast<int>(size.width),
                                          static_cast<int>(size.height), &pixels)) {
        engine::log("DesktopHost: no frame to save to %s", path.c_str());
        return false;
    }
    engine::Image* image = engine::Image::create();
    return image->initWithRawData(std::move(pixels), static_cast<int>(size.width),
                                  static_cast<int>(size.height)) &&
           image->saveToFile(path);
}

void DesktopHost::destroy() {
    if (surface_ == Surface::None && !state_->rendererReady) {
        return;
    }
    engine::Director::getInstance()->end();
    engine::Director::getInstance()->setNotificationNode(nullptr);
    engine::setMessageBoxShower(nullptr);
    state_->notices.clear();
    engine::AudioEngine::setInstance(nullptr);
    state_->audio.close();
    state_->renderer.uninstall();
    state_->rendererReady = false;
    state_->window.close();
    state_->headless.close();
    surface_ = Surface::None;
    SDL_Quit();
}

}  // namespace desktop
