/*
 * Keeps a node's touch and key registrations in step with the flags its setters store and with
 * whether the node is running. Setters called before the layer runs only record the choice;
 * onEnter() turns the flags into registrations and onExit() takes them back. Each path calls the
 * virtual registerWithTouchDispatcher(), so a derived layer's own registration is used throughout.
 */
#include "engine/Layer.h"

#include "engine/Director.h"

namespace engine {

Layer* Layer::create() {
    auto* layer = new Layer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool Layer::init() {
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

void Layer::registerWithTouchDispatcher() {
    TouchDispatcher* dispatcher = Director::getInstance()->getTouchDispatcher();
    if (touchMode_ == TouchMode::ONE_BY_ONE) {
        dispatcher->addTargetedDelegate(this, touchPriority_, true);
    } else {
        dispatcher->addStandardDelegate(this, touchPriority_);
    }
}

// Mode and priority reach the dispatcher only when the delegate is added, so a change to either
// has to remove the layer and add it again. When not registered there is nothing to do: onEnter()
// will read the new values.
void Layer::reregister() {
    if (touchEnabled_ && running_) {
        Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
        registerWithTouchDispatcher();
    }
}

// The early return for an unchanged value keeps a running layer from being added to the dispatcher
// twice.
void Layer::setTouchEnabled(bool enabled) {
    if (touchEnabled_ == enabled) {
        return;
    }
    touchEnabled_ = enabled;
    if (!running_) {
        return;
    }
    if (enabled) {
        registerWithTouchDispatcher();
    } else {
        Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
    }
}

void Layer::setTouchMode(TouchMode mode) {
    if (touchMode_ == mode) {
        return;
    }
    touchMode_ = mode;
    reregister();
}

void Layer::setTouchPriority(int priority) {
    if (touchPriority_ == priority) {
        return;
    }
    touchPriority_ = priority;
    reregister();
}

void Layer::setKeypadEnabled(bool enabled) {
    if (keypadEnabled_ == enabled) {
        return;
    }
    keypadEnabled_ = enabled;
    if (!running_) {
        return;
    }
    KeypadDispatcher* keypad = Director::getInstance()->getKeypadDispatcher();
    if (enabled) {
        keypad->addDelegate(this);
    } else {
        keypad->removeDelegate(this);
    }
}

void Layer::onEnter() {
    if (touchEnabled_) {
        registerWithTouchDispatcher();
    }
    if (keypadEnabled_) {
        Director::getInstance()->getKeypadDispatcher()->addDelegate(this);
    }
    Node::onEnter();
}

void Layer::onExit() {
    if (touchEnabled_) {
        Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
    }
    if (keypadEnabled_) {
        Director::getInstance()->getKeypadDispatcher()->removeDelegate(this);
    }
    Node::onExit();
}

}  // namespace engine
