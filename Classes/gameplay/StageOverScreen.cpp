/*
 * Builds the stage-over scene from its ccbi file and handles its home button. While the file is
 * read, its heading and button callback are matched by name through onAssignMember and
 * onResolveMenuSelector. getScene then places the screen in the scene under kTag, where screenOf
 * can find it again. A caller can set the heading only after that.
 */
#include "gameplay/StageOverScreen.h"

#include "base/Log.h"
#include "base/UserDefault.h"
#include "ccb/CustomClassLoader.h"
#include "ccb/NodeLoader.h"
#include "data/GameConfig.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/Scene.h"
#include "frontend/HomeScreen.h"
#include "frontend/SceneFile.h"
#include "ui/SceneBinding.h"

namespace {

using StageOverScreenLoader =
    engine::ccb::CustomClassLoader<StageOverScreen, engine::ccb::NodeLoader>;

}  // namespace

// Null comes back only when the scene itself cannot be made. If the file cannot be read, the
// result is an empty scene, for which screenOf gives null.
engine::Scene* StageOverScreen::getScene() {
    engine::Scene* scene = engine::Scene::create();
    if (scene == nullptr) {
        engine::log("StageOverScreen::getScene: no scene");
        return nullptr;
    }
    auto* screen = SceneFile::readAs<StageOverScreen>(
        kFile, {{kClassName, StageOverScreenLoader::loader()}}, SceneFile::NO_WIDGETS);
    if (screen == nullptr) {
        engine::log("StageOverScreen::getScene: no screen from %s", kFile);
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

StageOverScreen* StageOverScreen::screenOf(engine::Scene* scene) {
    // A missing child and a child of another type under the tag both end as null.
    return scene != nullptr ? dynamic_cast<StageOverScreen*>(scene->getChildByTag(kTag)) : nullptr;
}

StageOverScreen* StageOverScreen::create() {
    auto* screen = new StageOverScreen();
    if (!screen->init()) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

engine::ccb::NodeLoader* StageOverScreen::loader() {
    return StageOverScreenLoader::loader();
}

bool StageOverScreen::init() {
    return Node::init();
}

StageOverScreen::~StageOverScreen() {
    SceneBinding::releaseMember(heading);
}

bool StageOverScreen::onAssignMember(engine::Ref* target, const std::string& memberName,
                                     engine::Node* node) {
    if (target != this) {
        return false;
    }
    ZOZI_BIND_MEMBER("heading", heading);
    return false;
}

engine::SEL_MenuHandler StageOverScreen::onResolveMenuSelector(engine::Ref* target,
                                                               const std::string& name) {
    if (target != this) {
        return nullptr;
    }
    ZOZI_BIND_SELECTOR("homeClicked", StageOverScreen::homeClicked);
    return nullptr;
}

void StageOverScreen::setHeading(const std::string& text) {
    if (heading == nullptr) {
        engine::log("StageOverScreen::setHeading: the screen has no heading");
        return;
    }
    heading->setString(text);
}

// Multiplies the scales the file gave the direct children, so it must run once per screen: with a
// factor of 0.5, a scale of 1 becomes 0.5, and a second call would make it 0.25.
void StageOverScreen::handleScale() {
    for (engine::Node* child : getChildren()) {
        child->setScaleX(child->getScaleX() * GameConfig::ScaleFactorForUI);
        child->setScaleY(child->getScaleY() * GameConfig::ScaleFactorForUI);
    }
}

void StageOverScreen::homeClicked(engine::Ref* /*sender*/) {
    // Nothing resets the flag, so further taps cannot build and switch to a second home scene.
    if (leaving) {
        return;
    }
    leaving = true;
    engine::Director::getInstance()->replaceScene(HomeScreen::getScene());
}
