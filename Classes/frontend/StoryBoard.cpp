/*
 * Plays the story sequence over looping music and then moves on to the load screen. getLayer reads
 * the scene file and passes the attached animation manager to the layer, which starts the sequence
 * at once. Either the end of that sequence or the skip button leads to leave, where left_ lets
 * only the first call through.
 */
#include "frontend/StoryBoard.h"

#include "base/FileUtils.h"
#include "base/Log.h"
#include "base/NotificationCenter.h"
#include "base/UserDefault.h"
#include "bridge/Quorix.h"
#include "ccb/AnimationManager.h"
#include "ccb/CustomClassLoader.h"
#include "ccb/LayerLoader.h"
#include "data/GameConfig.h"
#include "engine/Application.h"
#include "engine/AudioEngine.h"
#include "frontend/HelloWorld.h"
#include "frontend/LoadScreen.h"
#include "frontend/SceneFile.h"
#include "sam/AnimCache.h"
#include "ui/AnimTransition.h"
#include "ui/SceneBinding.h"

namespace {

using StoryBoardLoader = engine::ccb::CustomClassLoader<StoryBoard, engine::ccb::LayerLoader>;

}  // namespace

StoryBoard* StoryBoard::getLayer() {
    auto* story = SceneFile::readAs<StoryBoard>(kFile, {{"StoryBoard", StoryBoardLoader::loader()}},
                                                SceneFile::NO_WIDGETS);
    if (story == nullptr) {
        engine::log("StoryBoard::getLayer: no story");
        return nullptr;
    }
    if (engine::ccb::AnimationManager* manager = SceneBinding::attachedManager(story)) {
        // The layer takes its own reference before the user object is cleared; in the other order
        // the manager could be freed in between.
        story->setAnimationManager(manager);
        story->setUserObject(nullptr);
    }
    story->handleScale();
    return story;
}

StoryBoard* StoryBoard::create() {
    auto* story = new StoryBoard();
    if (!story->init()) {
        delete story;
        return nullptr;
    }
    story->autorelease();
    return story;
}

bool StoryBoard::init() {
    if (!Layer::init()) {
        return false;
    }
    engine::AudioEngine::getInstance()->playBackgroundMusic(kMusic, true);
    engine::NotificationCenter::getInstance().addObserver(this, &StoryBoard::listenBackToForeground,
                                                          engine::APP_FOREGROUND);
    return true;
}

StoryBoard::~StoryBoard() {
    engine::NotificationCenter::getInstance().removeAllObservers(this);
    if (animationManager_ != nullptr) {
        // The manager may be held elsewhere and outlive the layer, so its callback and root node,
        // which point here, are cleared before the release. After leave() the pointer is already
        // null and this is skipped.
        animationManager_->clearAnimationCompletedCallback();
        animationManager_->setRootNode(nullptr);
        animationManager_->release();
    }
}

engine::SEL_MenuHandler StoryBoard::onResolveMenuSelector(engine::Ref* target,
                                                          const std::string& name) {
    if (target != this) {
        return nullptr;
    }
    ZOZI_BIND_SELECTOR("skipClicked", StoryBoard::skipClicked);
    return nullptr;
}

void StoryBoard::setAnimationManager(engine::ccb::AnimationManager* manager) {
    engine::assignRetained(animationManager_, manager);
    if (manager != nullptr) {
        // The callback is set before the sequence starts, so that its end cannot be missed. A null
        // manager merely releases the previous one.
        manager->setAnimationCompletedCallback(this, &StoryBoard::animFinished);
        manager->runAnimationsForSequenceNamed(kSequence);
    }
}

void StoryBoard::handleScale() {
    if (engine::UserDefault::getInstance().getBoolForKey("isFbLoggedin", false)) {
        Quorix::getAllFbFriends();
        Quorix::getInAppFbFriends();
    }
    for (engine::Node* child : getChildren()) {
        // Only children with a tag above 0 are resized; the rest keep the scale from the file. A
        // child at 0.5 with a UI factor of 1.2 ends at 0.6.
        if (child->getTag() > 0) {
            child->setScaleX(child->getScaleX() * GameConfig::ScaleFactorForUI);
            child->setScaleY(child->getScaleY() * GameConfig::ScaleFactorForUI);
        }
    }
}

void StoryBoard::animFinished() {
    const std::string& ended = animationManager_->getLastCompletedSequenceName();
    engine::log("%s", ended.c_str());
    // The callback fires for whichever sequence completes, so the name is compared and other
    // endings do not leave the story.
    if (ended == kSequence) {
        leave();
    }
}

void StoryBoard::skipClicked(engine::Ref* /*sender*/) {
    leave();
}

void StoryBoard::leave() {
    if (left_) {
        return;
    }
    // Set before the scene is replaced, so that a skip tapped as the sequence ends cannot start a
    // second replacement.
    left_ = true;
    AnimTransition::replaceScene(LoadScreen::getScene(), false);
    if (animationManager_ != nullptr) {
        // The layer can stay alive while the transition runs, so the manager is detached now
        // rather than in the destructor; a sequence still playing then no longer calls back.
        animationManager_->clearAnimationCompletedCallback();
        animationManager_->setRootNode(nullptr);
        engine::assignRetained(animationManager_,
                               static_cast<engine::ccb::AnimationManager*>(nullptr));
    }
    sam::AnimCache::getInstance()->unload(
        engine::FileUtils::fullPathForFilename(HelloWorld::kLogoFile));
}

void StoryBoard::listenBackToForeground(engine::Ref* /*object*/) {
    // Picks up the music that init started, which is not restarted from the beginning here.
    engine::AudioEngine::getInstance()->resumeBackgroundMusic();
}
