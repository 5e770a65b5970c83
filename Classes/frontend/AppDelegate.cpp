/*
 * Connects the platform's life-cycle callbacks to the engine. Launch prepares the view, timing,
 * random seed, coordinates and drawing state, and only then runs the first scene, so that scene is
 * built with the final window size. Pausing and resuming act on the shared director.
 */
#include "frontend/AppDelegate.h"

#include <algorithm>
#include <cstdlib>

#include "base/Clock.h"
#include "base/Log.h"
#include "base/UserDefault.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/GLView.h"
#include "frontend/HelloWorld.h"

bool AppDelegate::applicationDidFinishLaunching() {
    engine::Director* director = engine::Director::getInstance();
    if (engine::GLView* view = engine::GLView::getCurrent()) {
        director->setOpenGLView(view);
    } else {
        engine::log("AppDelegate: the platform made no view; the window keeps its size");
    }
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60.0);
    // Seeds the generator behind lrand48, which the wave spawner draws from; without it each
    // launch would repeat the same draws.
    srand48(static_cast<long>(engine::Clock::now()));
    applyDesignResolution(director);
    applyDrawingSettings(director);
    director->runWithScene(HelloWorld::scene());
    return true;
}

void AppDelegate::applyDesignResolution(engine::Director* director) {
    engine::Size window = director->getFrameSize();
    float sx = window.width / 320.0f;
    float sy = window.height / 480.0f;
    // The larger ratio decides: 240 x 320 gives 0.75 and 0.67, so the design size is used, while
    // 300 x 600 gives 0.94 and 1.25 and keeps its own pixels.
    if (std::max(sx, sy) < 1.0f) {
        director->setDesignResolutionSize(320, 480, engine::ResolutionPolicy::SHOW_ALL);
    }
}

void AppDelegate::applyDrawingSettings(engine::Director* director) {
    director->setProjection(engine::Projection::ORTHOGRAPHIC_2D);
    director->setDepthTest(false);
}

void AppDelegate::applicationDidEnterBackground() {
    engine::Director::getInstance()->pause();
    engine::AudioEngine::getInstance()->pauseBackgroundMusic();
    // A phone may end the app in the background without another word: the settings set since
    // the last flush (the sound switches among them) are written now.
    engine::UserDefault::getInstance().flush();
}

void AppDelegate::applicationWillEnterForeground() {
    engine::log("+AppDelegate::applicationWillEnterForeground()");
    engine::Director::getInstance()->resume();
    engine::log("-AppDelegate::applicationWillEnterForeground()");
}
