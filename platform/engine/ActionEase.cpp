/*
 * Runs an inner interval action through a curve: the wrapper copies the inner duration, counts the
 * time itself and hands the eased progress to the inner update. The inner action is started and
 * stopped together with the wrapper but is not stepped, so the wrapper's clock alone decides the
 * end. The factories reject a null action, which lets the other methods use inner_ unchecked.
 */
#include "engine/ActionEase.h"

#include <cmath>

#include "base/Log.h"

namespace engine {
namespace {

constexpr float kTwoPi = 6.28318530717958647692f;

}  // namespace

ActionEase::~ActionEase() {
    if (inner_ != nullptr) {
        inner_->release();
    }
}

bool ActionEase::initWithAction(ActionInterval* action) {
    assignRetained(inner_, action);
    // The duration is read once, so a later setDuration on the inner action does not reach the
    // wrapper.
    initWithDuration(action->getDuration());
    return true;
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    // The end bypasses the curve, so the inner action gets exactly 1 whatever ease would round to.
    inner_->update(t >= 1.0f ? 1.0f : ease(t));
}

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    if (action == nullptr) {
        log("EaseIn::create: no inner action");
        return nullptr;
    }
    auto* ease = new EaseIn();
    ease->initWithAction(action);
    ease->rate_ = rate;
    ease->autorelease();
    return ease;
}

float EaseIn::ease(float t) const {
    return std::pow(t, rate_);
}

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    if (action == nullptr) {
        log("EaseOut::create: no inner action");
        return nullptr;
    }
    auto* ease = new EaseOut();
    ease->initWithAction(action);
    ease->rate_ = rate;
    ease->autorelease();
    return ease;
}

float EaseOut::ease(float t) const {
    // Rate 0 has no inverse and falls back to linear. With rate 2, t = 0.25 gives 0.5.
    return rate_ == 0 ? t : std::pow(t, 1.0f / rate_);
}

EaseExponentialIn* EaseExponentialIn::create(ActionInterval* action) {
    if (action == nullptr) {
        log("EaseExponentialIn::create: no inner action");
        return nullptr;
    }
    auto* ease = new EaseExponentialIn();
    ease->initWithAction(action);
    ease->autorelease();
    return ease;
}

EaseExponentialOut* EaseExponentialOut::create(ActionInterval* action) {
    if (action == nullptr) {
        log("EaseExponentialOut::create: no inner action");
        return nullptr;
    }
    auto* ease = new EaseExponentialOut();
    ease->initWithAction(action);
    ease->autorelease();
    return ease;
}

float EaseExponentialIn::ease(float t) const {
    return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
}

float EaseExponentialOut::ease(float t) const {
    return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
}

EaseElasticOut* EaseElasticOut::create(ActionInterval* action, float period) {
    if (action == nullptr) {
        log("EaseElasticOut::create: no inner action");
        return nullptr;
    }
    auto* ease = new EaseElasticOut();
    ease->initWithAction(action);
    // ease divides by the period, so zero or less is replaced by the default.
    ease->period_ = period > 0 ? period : DEFAULT_PERIOD;
    ease->autorelease();
    return ease;
}

float EaseElasticOut::ease(float t) const {
    if (t <= 0.0f || t >= 1.0f) {
        return t;
    }
    // The quarter-period shift makes the sine -1 at t = 0, so the curve begins at 1 - 1 = 0.
    float s = period_ / 4;
    return std::pow(2.0f, -10 * t) * std::sin((t - s) * kTwoPi / period_) + 1;
}

}  // namespace engine
