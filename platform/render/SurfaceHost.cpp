/*
 * Runs the engine on a surface its caller provides, turning the caller's start, frame, touch,
 * pause and stop calls into calls on the director, its dispatchers and the application. Two flags
 * steer it: started_ is set once the renderer is installed, and paused_ holds frames back between
 * pause() and foreground(). With no application registered, the director is driven directly
 * instead. A current GL context is needed before start().
 */
#include "render/SurfaceHost.h"

#include <utility>
#include <vector>

#include "base/Log.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/Image.h"
#include "engine/KeypadDispatcher.h"
#include "engine/Scene.h"
#include "engine/ShaderCache.h"
#include "engine/TouchDispatcher.h"

namespace render {

namespace {

// Converted at each call, so a touch follows the director's mapping as it stands at that moment.
engine::Vec2 toGL(float x, float y) {
    return engine::Director::getInstance()->convertToGL(engine::Vec2(x, y));
}

}  // namespace

SurfaceHost::~SurfaceHost() = default;

bool SurfaceHost::start(const engine::Size& pixels, const char* what) {
    // On failure started_ stays unset, so frame(), pause(), saveFrame() and stop() do nothing but
    // return.
    if (!renderer_.init()) {
        return false;
    }
    renderer_.install();
    started_ = true;
    paused_ = false;
    engine::Director* director = engine::Director::getInstance();
    // The size is set before launch() so that the application's start-up code already finds it in
    // the director.
    director->setFrameSize(pixels);
    if (engine::Application* app = engine::Application::getInstance()) {
        app->launch();
    } else {
        engine::log("%s: the library holds no application; an empty scene runs", what);
        director->setDesignResolutionSize(320, 480, engine::ResolutionPolicy::SHOW_ALL);
        director->runWithScene(engine::Scene::create());
    }
    return true;
}

bool SurfaceHost::frame(float dt) {
    // False tells the caller that no frame was drawn, so there is nothing new to present.
    if (!started_ || paused_) {
        return false;
    }
    engine::Director::getInstance()->mainLoop(dt);
    return true;
}

void SurfaceHost::touchBegan(int id, float x, float y) {
    engine::Director::getInstance()->getTouchDispatcher()->touchesBegan({{id, toGL(x, y)}});
}

void SurfaceHost::touchMoved(int id, float x, float y) {
    engine::Director::getInstance()->getTouchDispatcher()->touchesMoved({{id, toGL(x, y)}});
}

void SurfaceHost::touchEnded(int id, float x, float y) {
    engine::Director::getInstance()->getTouchDispatcher()->touchesEnded({{id, toGL(x, y)}});
}

void SurfaceHost::touchCancelled(int id, float x, float y) {
    engine::Director::getInstance()->getTouchDispatcher()->touchesCancelled({{id, toGL(x, y)}});
}

void SurfaceHost::backKey() {
    engine::Director::getInstance()->getKeypadDispatcher()->dispatchBackClicked();
}

void SurfaceHost::pause() {
    // A repeated pause stops here, so the application gets one enterBackground() for each
    // foreground().
    if (paused_ || !started_) {
        return;
    }
    paused_ = true;
    // Touches still down are cancelled before the application goes to the background.
    engine::Director::getInstance()->getTouchDispatcher()->cancelAllTouches();
    if (engine::Application* app = engine::Application::getInstance()) {
        app->enterBackground();
    } else {
        engine::Director::getInstance()->pause();
    }
}

void SurfaceHost::foreground(bool contextRemade) {
    if (!paused_) {
        return;
    }
    paused_ = false;
    engine::Application* app = engine::Application::getInstance();
    // The renderer's own GL objects come first, then the programs, and only then does the game
    // resume below. Without contextRemade, contextRecreated() is not called and existing GL
    // objects are kept.
    if (contextRemade && renderer_.contextRecreated()) {
        if (app != nullptr) {
            app->contextRecreated();
        } else {
            // The cache drops its dead programs before building the default ones in the new
            // context.
            engine::ShaderCache::getInstance()->contextLost();
            engine::ShaderCache::getInstance()->reloadDefaultShaders();
        }
    }
    if (app != nullptr) {
        app->enterForeground();
    } else {
        engine::Director::getInstance()->resume();
    }
}

bool SurfaceHost::saveFrame(const std::string& path) {
    const engine::Size size = engine::Director::getInstance()->getFrameSize();
    std::vector<uint8_t> pixels;
    // started_ is tested first, so the renderer is not read before start() or after stop().
    if (!started_ || !renderer_.readFramebuffer(static_cast<int>(size.width),
                                                static_cast<int>(size.height), &pixels)) {
        engine::log("SurfaceHost: no frame to save to %s", path.c_str());
        return false;
    }
    engine::Image* image = engine::Image::create();
    return image->initWithRawData(std::move(pixels), static_cast<int>(size.width),
                                  static_cast<int>(size.height)) &&
           image->saveToFile(path);
}

void SurfaceHost::stop() {
    if (!started_) {
        return;
    }
    // The director ends while the renderer is still installed as draw visitor and render backend.
    // Clearing both flags afterwards lets start() run again.
    engine::Director::getInstance()->end();
    renderer_.uninstall();
    started_ = false;
    paused_ = false;
}

}  // namespace render
