#include "ui/TouchSwallower.h"

#include "engine/Director.h"
#include "engine/Touch.h"
#include "engine/TouchDispatcher.h"

TouchSwallower* TouchSwallower::create() {
    auto* swallower = new TouchSwallower();
    if (!swallower->init()) {
        delete swallower;
        return nullptr;
    }
    swallower->autorelease();
    return swallower;
}

TouchSwallower::~TouchSwallower() {
    stopTaking();
}

bool TouchSwallower::init() {
    if (!Layer::init()) {
        return false;
    }
    startTaking();
    return true;
}

void TouchSwallower::onEnter() {
    startTaking();
    Layer::onEnter();
}

void TouchSwallower::onExit() {
    // Once its overlay has gone, the swallower must not keep eating the screen's touches.
    stopTaking();
    Layer::onExit();
}

bool TouchSwallower::ccTouchBegan(engine::Touch* touch) {
    // The holes are in the swallower's own space, which a moved or scaled parent (a panel the
    // hub scales for a bigger window) makes other than the window's.
    const engine::Vec2 location = convertToNodeSpace(touch->getLocation());
    for (engine::Node* hole : getChildren()) {
        if (hole->boundingBox().containsPoint(location)) {
            return false;
        }
    }
    return true;
}

bool TouchSwallower::isTakingTouches() const {
    return engine::Director::getInstance()->getTouchDispatcher()->isRegistered(this);
}

void TouchSwallower::startTaking() {
    engine::TouchDispatcher* dispatcher = engine::Director::getInstance()->getTouchDispatcher();
    if (!dispatcher->isRegistered(this)) {
        dispatcher->addTargetedDelegate(this, kPriority, true);
    }
}

void TouchSwallower::stopTaking() {
    engine::Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
}
