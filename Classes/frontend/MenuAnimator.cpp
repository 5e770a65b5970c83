/*
 * Slides three menu items between the toggle and their own places while fading a shade in or out.
 * onEnter records the places and folds the items, toggle starts the movement, and
 * animFinishedCallback ends it and tells the callback target. isOpen changes only at that end, so
 * during a slide it still holds the state being left.
 */
#include "frontend/MenuAnimator.h"

#include "base/Log.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/LayerColor.h"
#include "frontend/PopupContainer.h"

MenuAnimator* MenuAnimator::create() {
    auto* menu = new MenuAnimator();
    if (!menu->init()) {
        delete menu;
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

MenuAnimator::~MenuAnimator() {
    // The shade may still be a child of the hub, which could be the one being destroyed: only
    // this reference goes.
    if (dimLayer != nullptr) {
        dimLayer->release();
    }
}

bool MenuAnimator::init() {
    if (!Node::init()) {
        return false;
    }
    closeCallback = nullptr;
    openCallback = nullptr;
    callbackTarget = nullptr;
    engine::Size window = engine::Director::getInstance()->getWinSize();
    dimLayer = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0), window.width, window.height);
    if (dimLayer == nullptr) {
        return false;
    }
    dimLayer->retain();
    dimLayer->setZOrder(kShadeZOrder);
    return true;
}

engine::Vec2 MenuAnimator::togglePosition() const {
    // Without a toggle child, the items fold onto the menu's origin.
    engine::Node* toggleNode = getChildByTag(kToggleTag);
    return toggleNode != nullptr ? toggleNode->getPosition() : engine::Vec2();
}

void MenuAnimator::onEnter() {
    Node::onEnter();
    for (int i = 0; i < kItemCount; ++i) {
        menuItems[i] = getChildByTag(kFirstItemTag + i);
        if (menuItems[i] == nullptr) {
            engine::log("MenuAnimator: no item with tag %d", kFirstItemTag + i);
            continue;
        }
        // The place must be saved before the item is folded, because opening has no other record
        // of where to slide it.
        itemPositions[i] = menuItems[i]->getPosition();
        menuItems[i]->setPosition(togglePosition());
    }
    isOpen = false;
    isAnimating = false;
    PopupContainer::isActive = false;
}

void MenuAnimator::toggle() {
    isAnimating = true;
    for (int i = 0; i < kItemCount; ++i) {
        if (menuItems[i] == nullptr) {
            continue;
        }
        engine::Vec2 target = isOpen ? togglePosition() : itemPositions[i];
        menuItems[i]->runAction(engine::MoveTo::create(kSlideDuration, target));
    }
    if (!isOpen) {
        if (dimLayer->getParent() == nullptr && getParent() != nullptr) {
            // The shade joins the menu's parent, not the menu, so that it can cover the screen
            // around it. The parent check avoids adding it twice.
            getParent()->addChild(dimLayer, kShadeZOrder);
        }
        dimLayer->runAction(engine::FadeTo::create(kSlideDuration, 180));
    } else {
        dimLayer->runAction(engine::FadeTo::create(kSlideDuration, 0));
    }
    // The wait of 0.3 seconds outlasts the 0.25 second slides, so items and shade have arrived
    // when the state flips.
    runAction(engine::Sequence::create(
        engine::DelayTime::create(kToggleDuration),
        engine::CallFunc::create(this, &MenuAnimator::animFinishedCallback)));
}

void MenuAnimator::animFinishedCallback() {
    isAnimating = false;
    isOpen = !isOpen;
    if (isOpen) {
        if (callbackTarget != nullptr && openCallback != nullptr) {
            (callbackTarget->*openCallback)();
        }
        return;
    }
    if (callbackTarget != nullptr && closeCallback != nullptr) {
        (callbackTarget->*closeCallback)();
    }
    // The state is read again because the close callback may have changed it. The retained shade
    // survives its removal and is reused at the next opening.
    if (!isOpen) {
        dimLayer->removeFromParentAndCleanup(true);
    }
}
