/*
 * Shows the splash logo while the saves, achievements and sound are brought up, then moves on to
 * the intro story or, failing that, the title screen. The logo runs through "in", a looping "wait"
 * and "out", with OnAnimSectionEnd making the steps. Two conditions must meet before it leaves:
 * the end of a "wait" pass sets m_logoWaited, and StagesSystem::isFileReady tells that the level
 * data are there. update watches both and starts "out", whose end calls leave.
 */
#include "frontend/HelloWorld.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "achievements/GameAchivements.h"
#include "achievements/GpAchievements.h"
#include "base/Clock.h"
#include "base/FileUtils.h"
#include "base/Log.h"
#include "base/UserDefault.h"
#include "bridge/LeanPlumVariable.h"
#include "data/Analytics.h"
#include "data/GameConfig.h"
#include "data/Inventory.h"
#include "data/PlayerData.h"
#include "data/StagesSystem.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "frontend/LoadScreen.h"
#include "frontend/StoryBoard.h"
#include "sam/AnimNode.h"
#include "ui/CustomShaderHandler.h"
#include "ui/SoundEffects.h"

// The scene is returned even when the splash could not be created; it is then empty.
engine::Scene* HelloWorld::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (HelloWorld* splash = HelloWorld::create()) {
        scene->addChild(splash);
    }
    return scene;
}

HelloWorld* HelloWorld::create() {
    auto* splash = new HelloWorld();
    if (!splash->init()) {
        delete splash;
        return nullptr;
    }
    splash->autorelease();
    return splash;
}

HelloWorld::~HelloWorld() {
    if (m_logoAnim != nullptr) {
        // The logo may be held elsewhere for a while longer, so it must not keep a pointer to this
        // layer as its listener.
        m_logoAnim->setListener(nullptr);
        m_logoAnim->release();
    }
}

bool HelloWorld::init() {
    if (!Layer::init()) {
        return false;
    }
    m_logoAnim = nullptr;
    m_logoWaited = false;
    srand48(static_cast<long>(engine::Clock::now()));

    engine::Size window = engine::Director::getInstance()->getWinSize();
    // The larger of the two ratios to a 320 by 480 screen is taken, and at least 1. A 640 by 1136
    // window gives 2.0 and about 2.37, so the logo is drawn at half of 2.37, about 1.18.
    float scale = std::max(1.0f, std::max(window.width / 320.0f, window.height / 480.0f));
    m_logoAnim =
        sam::AnimNode::create(engine::FileUtils::fullPathForFilename(kLogoFile), kLogoAnimId, this);
    if (m_logoAnim != nullptr) {
        m_logoAnim->retain();
        m_logoAnim->setPosition(window.width * 0.5f, window.height * 0.5f);
        m_logoAnim->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        m_logoAnim->setScale(scale * 0.5f);
        addChild(m_logoAnim);
        m_logoAnim->playSection("in", false);
    } else {
        engine::log("HelloWorld: no logo; the splash leaves once the level data are ready");
        // No section end will arrive without a logo, so the flag is set here; otherwise update
        // would wait forever.
        m_logoWaited = true;
    }

    // The saves first: the achievements consult the inventory's record of unlocks.
    PlayerData::bringUp();
    GameAchivements* achievements = GameAchivements::sharedGameAchievemnts();
    achievements->load();
    achievements->addListener(&gl);
    CustomShaderHandler::sharedCustomShaderHandler();
    engine::UserDefault& settings = engine::UserDefault::getInstance();
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    // A switch that was never stored counts as on, so a first start plays at full volume.
    audio->setBackgroundMusicVolume(settings.getBoolForKey("isVolumeOn", true) ? 1.0f : 0.0f);
    audio->setEffectsVolume(settings.getBoolForKey("isSoundOn", true) ? 1.0f : 0.0f);
    LeanPlumVariable::isSuccessiveDays();
    if (LeanPlumVariable::getCurrJNI() == "GT-I9100") {
        LeanPlumVariable::m_isS2 = true;
    }
    scheduleUpdate();
    return true;
}

void HelloWorld::update(float /*dt*/) {
    if (!StagesSystem::isFileReady || !m_logoWaited || leaving_) {
        return;
    }
    // The flag is cleared so that the next frame does not start "out" again from its beginning.
    m_logoWaited = false;
    if (m_logoAnim == nullptr) {
        leave();
        return;
    }
    m_logoAnim->playSection("out", false);
}

void HelloWorld::OnAnimSectionEnd(int /*animId*/, const std::string& section) {
    if (section == "in") {
        // The section loops, so the logo keeps moving while the level data are loading, and each
        // finished pass sets the flag anew.
        m_logoAnim->playSection("wait", true);
    } else if (section == "wait") {
        m_logoWaited = true;
    } else if (section == "out") {
        leave();
    }
}

void HelloWorld::leave() {
    if (leaving_) {
        return;
    }
    leaving_ = true;
    // The configuration is set up after update has seen the level data ready and before the next
    // screen is built.
    GameConfig::initialize();
    unscheduleUpdate();
    // Two numbers of at most 20 digits each keep the text far below 512 bytes, so it is not cut
    // short. The casts match the %lu in the format.
    char attributes[512];
    std::snprintf(attributes, sizeof attributes, "{\"COINS\": %lu, \"PREMIUM_COINS\": %lu}",
                  static_cast<unsigned long>(Inventory::getItemCount(Inventory::COINS)),
                  static_cast<unsigned long>(Inventory::getItemCount(Inventory::PREMIUM_COINS)));
    LeanPlumVariable::leanplumSetUserAttributes(attributes);
    // The scene is created once the story exists, so a failed story leaves the running scene
    // untouched and the title screen can be tried.
    if (StoryBoard* story = StoryBoard::getLayer()) {
        engine::Scene* next = engine::Scene::create();
        next->addChild(story);
        engine::Director::getInstance()->replaceScene(next);
        return;
    }
    // An empty scene would leave the player nothing to press: the title screen follows.
    engine::log("HelloWorld: no intro story; the title screen follows");
    if (LoadScene* title = LoadScreen::getScene()) {
        engine::Director::getInstance()->replaceScene(title);
        return;
    }
    engine::log("HelloWorld: no title screen either; the splash stays");
}

void HelloWorld::menuCloseCallback(engine::Ref* /*sender*/) {
    quitGame();
}

void HelloWorld::quitGame() {
    SoundEffects::playSound("button");
    // Everything is written before the director is told to end, as nothing after that call can be
    // relied on to save it.
    Analytics::sharedAnalytics()->save();
    Inventory::save();
    // The sound switches and whatever else was set since the last flush would end with the
    // process otherwise.
    engine::UserDefault::getInstance().flush();
    engine::Director::getInstance()->end();
}
