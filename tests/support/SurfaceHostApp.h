#pragma once
// For the tests of the surface hosts (the desktop's and a phone's GL view): an application that
// shows one green layer at 320 x 480 design points and counts its launches and its background
// and foreground events, a journal of the touches and back keys that reach the engine, and the
// check of a host's input.

#include <gtest/gtest.h>

#include <vector>

#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/KeypadDispatcher.h"
#include "engine/LayerColor.h"
#include "engine/Scene.h"
#include "engine/Touch.h"
#include "engine/TouchDispatcher.h"
#include "render/SurfaceHost.h"

namespace zozi_test {

struct InputJournal : engine::TouchDelegate, engine::KeypadDelegate {
    std::vector<engine::Vec2> began;
    int backs = 0;
    bool ccTouchBegan(engine::Touch* touch) override {
        began.push_back(touch->getLocation());
        return true;
    }
    void keyBackClicked() override { ++backs; }
};

class SurfaceHostApp : public engine::Application {
  public:
    bool applicationDidFinishLaunching() override {
        engine::Director* director = engine::Director::getInstance();
        director->setDesignResolutionSize(320, 480, engine::ResolutionPolicy::SHOW_ALL);
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(engine::LayerColor::create(engine::Color4B(0, 90, 0, 255)));
        director->runWithScene(scene);
        ++launches;
        return true;
    }
    void applicationDidEnterBackground() override {
        engine::Director::getInstance()->pause();
        ++backgrounds;
    }
    void applicationWillEnterForeground() override {
        engine::Director::getInstance()->resume();
        ++foregrounds;
    }
    int launches = 0;
    int backgrounds = 0;
    int foregrounds = 0;
};

// On a 640 x 960 surface: a tap at the window pixels (64, 96) from the top left reaches the
// engine at the design point (32, 432), and the back key reaches the keypad.
inline void expectInputReachesTheEngine(render::SurfaceHost& host) {
    engine::Director* director = engine::Director::getInstance();
    InputJournal journal;
    director->getTouchDispatcher()->addTargetedDelegate(&journal, 0, true);
    director->getKeypadDispatcher()->addDelegate(&journal);
    host.render();
    host.touchBegan(0, 64, 96);
    host.touchEnded(0, 64, 96);
    EXPECT_EQ(journal.began.size(), 1u);
    if (journal.began.size() == 1) {
        EXPECT_NEAR(journal.began[0].x, 32.0f, 1e-3f);
        EXPECT_NEAR(journal.began[0].y, 432.0f, 1e-3f);
    }
    host.backKey();
    EXPECT_EQ(journal.backs, 1);
    director->getTouchDispatcher()->removeDelegate(&journal);
    director->getKeypadDispatcher()->removeDelegate(&journal);
}

}  // namespace zozi_test
