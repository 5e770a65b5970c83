/*
 * Builds the game-over screen from its layout file, wraps it in a scene and handles its two exits.
 * getScene reads the file with the class's own loader, and the node it yields answers the binding
 * queries for its labelled parts and button handlers. A caller can then reach the screen through
 * screenOf to set the heading. Both button handlers share the leaving flag, which is never
 * cleared, so one screen starts at most one scene change.
 */
#include "gameplay/GameOverScreen.h"

#include "base/Log.h"
#include "base/UserDefault.h"
#include "ccb/CustomClassLoader.h"
#include "ccb/NodeLoader.h"
#include "data/GameConfig.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/MenuItemImage.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/TransitionFade.h"
#include "frontend/HomeScreen.h"
#include "frontend/SceneFile.h"
#include "gameplay/GameScene.h"
#include "ui/SceneBinding.h"

namespace {

using GameOverScreenLoader =
    engine::ccb::CustomClassLoader<GameOverScreen, engine::ccb::NodeLoader>;

}  // namespace

engine::Scene* GameOverScreen::getScene() {
    engine::Scene* scene = engine::Scene::create();
    if (scene == nullptr) {
        engine::log("GameOverScreen::getScene: no scene");
        return nullptr;
    }
    auto* screen = SceneFile::readAs<GameOverScreen>(
        kFile, {{kClassName, GameOverScreenLoader::loader()}}, SceneFile::NO_WIDGETS);
    // A failed read still returns a scene, so screenOf gives null for it and a caller must check
    // that before setting the heading.
    if (screen == nullptr) {
        engine::log("GameOverScreen::getScene: no screen from %s", kFile);
    } else {
        screen->setUserObject(nullptr);
        const engine::Size win = engine::Director::getInstance()->getWinSize();
        screen->setPosition(win.width * 0.5f, win.height * 0.5f);
        scene->addChild(screen);
        screen->setTag(kTag);
        screen->handleScale();
    }
    engine::UserDefault::getInstance().flush();
    return scene;
}

GameOverScreen* GameOverScreen::screenOf(engine::Scene* scene) {
    // The cast also yields null when the child carrying this tag is of another class.
    return scene != nullptr ? dynamic_cast<GameOverScreen*>(scene->getChildByTag(kTag)) : nullptr;
}

GameOverScreen* GameOverScreen::create() {
    auto* screen = new GameOverScreen();
    if (!screen->init()) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

engine::ccb::NodeLoader* GameOverScreen::loader() {
    return GameOverScreenLoader::loader();
}

bool GameOverScreen::init() {
    return Node::init();
}

GameOverScreen::~GameOverScreen() {
    // These are the same four members that onAssignMember binds; a member added there needs its
    // line here too.
    SceneBinding::releaseMember(heading);
    SceneBinding::releaseMember(restartButton);
    SceneBinding::releaseMember(globbo);
    SceneBinding::releaseMember(m_homeButton);
}

bool GameOverScreen::onAssignMember(engine::Ref* target, const std::string& memberName,
                                    engine::Node* node) {
    // Names are matched only for this screen itself, so the same name aimed at another target is
    // left alone.
    if (target != this) {
        return false;
    }
    ZOZI_BIND_MEMBER("heading", heading);
    ZOZI_BIND_MEMBER("restartButton", restartButton);
    ZOZI_BIND_MEMBER("m_homeButton", m_homeButton);
    ZOZI_BIND_MEMBER("globbo", globbo);
    return false;
}

engine::SEL_MenuHandler GameOverScreen::onResolveMenuSelector(engine::Ref* target,
                                                              const std::string& name) {
    if (target != this) {
        return nullptr;
    }
    ZOZI_BIND_SELECTOR("restartClicked", GameOverScreen::restartClicked);
    ZOZI_BIND_SELECTOR("homeClicked", GameOverScreen::homeClicked);
    return nullptr;
}

void GameOverScreen::setHeading(const std::string& text) {
    if (heading == nullptr) {
        engine::log("GameOverScreen::setHeading: the screen has no heading");
        return;
    }
    heading->setString(text);
}

void GameOverScreen::handleScale() {
    for (engine::Node* child : getChildren()) {
        // Multiplies the scale already present, so a second call compounds: with a factor of 0.5,
        // a child at 1.0 goes to 0.5, then 0.25. getScene makes the one call needed.
        child->setScaleX(child->getScaleX() * GameConfig::ScaleFactorForUI);
        child->setScaleY(child->getScaleY() * GameConfig::ScaleFactorForUI);
    }
}

void GameOverScreen::restartClicked(engine::Ref* /*sender*/) {
    if (leaving) {
        return;
    }
    engine::Scene* scene = GameScene::getScene();
    GameScene* layer = GameScene::playLayerOf(scene);
    // Tested before leaving is set, so a failed build keeps the current screen and both buttons
    // still respond.
    if (layer == nullptr) {
        engine::log("GameOverScreen::restartClicked: no stage scene");
        return;
    }
    leaving = true;
    engine::TransitionFadeTR* fade = engine::TransitionFadeTR::create(1.0f, scene);
    // Without a transition object the stage scene is shown directly.
    engine::Director::getInstance()->replaceScene(
        fade != nullptr ? static_cast<engine::Scene*>(fade) : scene);
    // A stage scene needs its stage: the one last played.
    layer->setCurentStage(engine::UserDefault::getInstance().getIntegerForKey("currentStage", 0),
                          false);
}

void GameOverScreen::homeClicked(engine::Ref* /*sender*/) {
    if (leaving) {
        return;
    }
    // Set before the hub is built, so a further tap on either button does nothing.
    leaving = true;
    engine::Director::getInstance()->replaceScene(HomeScreen::getScene());
}
