/*
 * Turns the saved progress into the look of one map marker and of its tap button as the marker
 * enters the scene. onEnter finds the child sprites by tag, lookFor picks the look, and stageItem
 * reaches the button through the map two levels up. The marker's tag must be set before it enters,
 * because the label, the look and the button lookup all depend on it.
 */
#include "frontend/StageIndicator.h"

#include <string>

#include "base/Log.h"
#include "base/UserDefault.h"
#include "engine/ActionInterval.h"
#include "engine/LabelTTF.h"
#include "engine/Menu.h"
#include "engine/MenuItemSprite.h"
#include "engine/Sprite.h"
#include "frontend/MapHandler.h"

StageIndicator* StageIndicator::create() {
    auto* indicator = new StageIndicator();
    if (!indicator->init()) {
        delete indicator;
        return nullptr;
    }
    indicator->autorelease();
    return indicator;
}

bool StageIndicator::init() {
    return Node::init();
}

StageIndicator::Look StageIndicator::lookFor(int stage, int unlockedStage) {
    // With unlocked stage 4, stage 5 is locked, stage 4 is current and stage 3 is done.
    if (stage > unlockedStage) {
        return Look::LOCKED;
    }
    return stage == unlockedStage ? Look::CURRENT : Look::DONE;
}

engine::Node* StageIndicator::stageItem() const {
    engine::Node* holder = getParent();
    // The marker must sit in a holder whose parent is the map; anywhere else there is no button
    // and only the marker is styled.
    auto* map = holder != nullptr ? dynamic_cast<MapHandler*>(holder->getParent()) : nullptr;
    if (map == nullptr || map->stagesMenu == nullptr) {
        return nullptr;
    }
    return map->stagesMenu->getChildByTag(getTag());
}

void StageIndicator::onEnter() {
    Node::onEnter();
    const int stage = getTag();
    engine::log("MyTag: %d", stage);
    indicatorSprite = dynamic_cast<engine::Sprite*>(getChildByTag(kDiscTag));
    lockSprite = dynamic_cast<engine::Sprite*>(getChildByTag(kLockTag));
    stageLabel = dynamic_cast<engine::LabelTTF*>(getChildByTag(kLabelTag));
    if (stageLabel != nullptr) {
        stageLabel->setString(std::to_string(stage + 1));
    }
    if (lockSprite != nullptr) {
        lockSprite->setVisible(false);
    }
    engine::Node* item = stageItem();
    // With nothing saved the default 0 makes the first stage the current one.
    int unlocked = engine::UserDefault::getInstance().getIntegerForKey("UnlockedStage", 0);
    Look look = lookFor(stage, unlocked);
    engine::Color3B colour(246, 198, 108);  // done: gold
    // Locked and done stages share this factor; only the current one grows. It multiplies the
    // existing scale, so a marker at 0.8 becomes 0.6, or 1.0 when current.
    float factor = 0.75f;
    if (look == Look::LOCKED) {
        colour = engine::Color3B(216, 216, 216);
        if (lockSprite != nullptr) {
            lockSprite->setVisible(true);
        }
    } else if (look == Look::CURRENT) {
        colour = engine::Color3B(168, 235, 88);
        factor = 1.25f;
    }
    if (indicatorSprite != nullptr) {
        indicatorSprite->setColor(colour);
    }
    setScaleX(getScaleX() * factor);
    setScaleY(getScaleY() * factor);
    if (item == nullptr) {
        return;
    }
    item->setScaleX(item->getScaleX() * factor);
    item->setScaleY(item->getScaleY() * factor);
    if (look != Look::CURRENT) {
        // Invisible, but still the stage's tap target.
        item->setOpacity(0);
        return;
    }
    if (auto* button = dynamic_cast<engine::MenuItemSprite*>(item)) {
        if (engine::Sprite* glow = engine::Sprite::create(kGlowImage)) {
            button->setNormalImage(glow);
        }
    }
    // Read after the factor was applied, so the pulse starts from the enlarged size: with k = 1.0
    // the button grows to 1.3 in one second and shrinks back in the next, without end.
    float k = item->getScale();
    item->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::ScaleTo::create(1.0f, 1.3f * k), engine::ScaleTo::create(1.0f, k))));
}
