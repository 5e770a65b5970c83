/*
 * Holds the state of a partly shown sprite and keeps every stored fraction in range.
 * Initialisation goes through setSprite, which takes the reference that the destructor releases.
 * Colour and opacity changes go to both the node and the sprite.
 */
#include "engine/ProgressTimer.h"

#include <algorithm>

#include "base/Log.h"

namespace engine {
namespace {

float clampUnit(float v) {
    if (!(v >= 0.0f)) {  // also NaN
        return 0.0f;
    }
    return std::min(v, 1.0f);
}

}  // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    ProgressTimer* timer = new ProgressTimer();
    if (!timer->initWithSprite(sprite)) {
        timer->release();
        return nullptr;
    }
    timer->autorelease();
    return timer;
}

ProgressTimer::~ProgressTimer() {
    if (sprite_ != nullptr) {
        sprite_->release();
    }
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    if (sprite == nullptr) {
        log("ProgressTimer: no sprite given");
        return false;
    }
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setSprite(sprite);
    percentage_ = 0.0f;
    type_ = Type::RADIAL;
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    if (sprite == nullptr) {
        log("ProgressTimer: no sprite to show");
        return;
    }
    // The new sprite loses its own colour and opacity to the timer's, so swapping sprites does not
    // change the tint.
    assignRetained(sprite_, sprite);
    setContentSize(sprite->getContentSize());
    sprite_->setColor(color_);
    sprite_->setOpacity(opacity_);
}

void ProgressTimer::setPercentage(float percentage) {
    // Written as a negation so that NaN lands here as well as negative values; std::min alone
    // would not catch it.
    if (!(percentage >= 0.0f)) {
        percentage_ = 0.0f;
        return;
    }
    percentage_ = std::min(percentage, 100.0f);
}

void ProgressTimer::setMidpoint(const Vec2& midpoint) {
    midpoint_ = Vec2(clampUnit(midpoint.x), clampUnit(midpoint.y));
}

void ProgressTimer::setBarChangeRate(const Vec2& rate) {
    barChangeRate_ = Vec2(clampUnit(rate.x), clampUnit(rate.y));
}

void ProgressTimer::setColor(const Color3B& color) {
    // The node is updated even without a sprite; setSprite later applies color_ to whichever
    // sprite arrives.
    Node::setColor(color);
    if (sprite_ != nullptr) {
        sprite_->setColor(color);
    }
}

void ProgressTimer::setOpacity(uint8_t opacity) {
    Node::setOpacity(opacity);
    if (sprite_ != nullptr) {
        sprite_->setOpacity(opacity);
    }
}

}  // namespace engine
