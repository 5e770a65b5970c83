#pragma once
// For the tests of the surface hosts (the desktop's and a phone's GL view): an application that
// shows one green layer at 320 x 480 design points and counts its launches and its background
// and foreground events, and a journal of the touches and back keys that reach the engine.

#include <vector>

#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/KeypadDispatcher.h"
#include "engine/LayerColor.h"
#include "engine/Scene.h"
#include "engine/Touch.h"
#include "engine/TouchDispatcher.h"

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

}  // namespace zozi_test
