/*
 * Runs two scenes side by side for a while, then hands control to the incoming one.
 * initWithDuration() retains both, onEnter() mutes input and starts runEffect(), and finish()
 * schedules switchToIncoming(), which asks the director for the replacement. That leads to
 * onExit() and cleanup(), where handingOver_, set beforehand by the director, decides whether the
 * incoming scene lives on or is shut down too.
 */
#include "engine/TransitionScene.h"

#include "base/Log.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/KeypadDispatcher.h"
#include "engine/TouchDispatcher.h"

namespace engine {
namespace {

const char* const kSwitchKey = "TransitionScene::switchToIncoming";

void resetScene(Scene* scene, bool visible) {
    scene->setVisible(visible);
    scene->setPosition(Vec2());
    scene->setScale(1.0f);
    scene->setRotation(0.0f);
}

}  // namespace

TransitionScene* TransitionScene::create(float duration, Scene* incoming) {
    auto* transition = new TransitionScene();
    if (!transition->initWithDuration(duration, incoming)) {
        delete transition;
        return nullptr;
    }
    transition->autorelease();
    return transition;
}

TransitionScene::~TransitionScene() {
    if (inScene_ != nullptr) {
        inScene_->release();
    }
    if (outScene_ != nullptr) {
        outScene_->release();
    }
}

bool TransitionScene::initWithDuration(float duration, Scene* incoming) {
    if (incoming == nullptr) {
        log("TransitionScene::initWithDuration: incoming scene is null");
        return false;
    }
    Scene* running = Director::getInstance()->getRunningScene();
    if (incoming == running) {
        log("TransitionScene::initWithDuration: incoming scene is the running scene");
        return false;
    }
    if (!Scene::init()) {
        return false;
    }
    duration_ = duration;
    assignRetained(inScene_, incoming);
    // An empty scene stands in when nothing runs, so the other methods can use outScene_ without a
    // null check.
    if (running == nullptr) {
        running = Scene::create();
    }
    assignRetained(outScene_, running);
    return true;
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    Director::getInstance()->getTouchDispatcher()->setDispatchEvents(false);
    Director::getInstance()->getKeypadDispatcher()->setDispatchEvents(false);
    outScene_->onExitTransitionDidStart();
    if (!inScene_->isRunning()) {
        inScene_->onEnter();
    }
    runEffect();
}

void TransitionScene::runEffect() {
    runAction(
        Sequence::create({DelayTime::create(duration_), CallFunc::create([this]() { finish(); })}));
}

void TransitionScene::onExit() {
    Scene::onExit();
    Director::getInstance()->getTouchDispatcher()->setDispatchEvents(true);
    Director::getInstance()->getKeypadDispatcher()->setDispatchEvents(true);
    if (outScene_->isRunning()) {
        outScene_->onExit();
    }
    // In a hand-over the incoming scene is already running, so it only gets the finished hook.
    // Otherwise it is abandoned along with the transition and must be taken down if it was
    // entered.
    if (handingOver_) {
        inScene_->onEnterTransitionDidFinish();
    } else if (inScene_->isRunning()) {
        inScene_->onExitTransitionDidStart();
        inScene_->onExit();
    }
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    outScene_->cleanup();
    // Cleaning up the incoming scene during a hand-over would strip the scene that is about to
    // take over.
    if (!handingOver_) {
        inScene_->cleanup();
    }
}

void TransitionScene::finish() {
    // A second call would reset the scenes again and move finishFrame_ forward, delaying the
    // switch.
    if (finished_) {
        return;
    }
    finished_ = true;
    resetScene(inScene_, true);
    resetScene(outScene_, false);
    // The switch waits for the next frame, so the finishing frame still shows both scenes.
    finishFrame_ = Director::getInstance()->getTotalFrames();
    schedule([this](float dt) { switchToIncoming(dt); }, 0.0f, kSwitchKey);
}

void TransitionScene::switchToIncoming(float) {
    // If finish() ran at frame 120, calls are ignored while the count is still 120, and the first
    // one at 121 or later makes the switch.
    if (Director::getInstance()->getTotalFrames() <= finishFrame_) {
        return;
    }
    unschedule(kSwitchKey);
    // finish() hid the outgoing scene; it is shown again so that it is not left invisible if it is
    // used later.
    outScene_->setVisible(true);
    Director* director = Director::getInstance();
    // Another scene may have taken over since finish(), and that one must not be replaced.
    if (director->getRunningScene() == this) {
        director->replaceScene(inScene_);
    }
}

void TransitionScene::hideOutShowIn() {
    inScene_->setVisible(true);
    outScene_->setVisible(false);
}

void TransitionScene::visit(DrawVisitor& visitor, const AffineTransform& parentToWorld) {
    if (isInSceneOnTop()) {
        outScene_->visit(visitor, parentToWorld);
        inScene_->visit(visitor, parentToWorld);
    } else {
        inScene_->visit(visitor, parentToWorld);
        outScene_->visit(visitor, parentToWorld);
    }
    Scene::visit(visitor, parentToWorld);
}

}  // namespace engine
