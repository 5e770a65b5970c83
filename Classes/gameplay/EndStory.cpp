/*
 * Builds a scene around the ending picture and counts frame time until it hands over to the home
 * hub. getEndStory() places and scales the node first, then initialize() adds the picture and
 * starts the per-frame clock, which update() stops again as it leaves.
 */
#include "gameplay/EndStory.h"

#include "base/Log.h"
#include "data/GameConfig.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "frontend/HomeScreen.h"
#include "ui/AnimTransition.h"

engine::Scene* EndStory::getEndStory() {
    engine::Scene* scene = engine::Scene::create();
    EndStory* story = create();
    if (scene == nullptr || story == nullptr) {
        engine::log("EndStory::getEndStory: no scene");
        return nullptr;
    }
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    story->setPosition(win.width * 0.5f, win.height * 0.5f);
    story->setScale(story->getScale() * GameConfig::ScaleFactorForUIMax);
    story->initialize();
    scene->addChild(story);
    return scene;
}

EndStory* EndStory::create() {
    auto* story = new EndStory();
    if (!story->init()) {
        delete story;
        return nullptr;
    }
    story->autorelease();
    return story;
}

bool EndStory::init() {
    m_elapsed = 0;
    return Node::init();
}

void EndStory::initialize() {
    m_picture = engine::Sprite::create(kPicture);
    if (m_picture != nullptr) {
        m_picture->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        m_picture->setScale(0.5f);
        addChild(m_picture);
    } else {
        engine::log("EndStory::initialize: no picture %s", kPicture);
    }
    scheduleUpdate();
}

void EndStory::update(float dt) {
    m_elapsed += dt;
    // At exactly 5.0 seconds it still waits; the first frame beyond that leaves.
    if (m_elapsed <= kSeconds) {
        return;
    }
    // Stopping the clock first keeps later frames from asking for the home scene again while the
    // transition is under way.
    unscheduleUpdate();
    AnimTransition::replaceScene(HomeScreen::getScene(), true);
}
