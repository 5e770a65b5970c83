/*
 * Plays keyframe sequences by writing interpolated values into nodes. Sequences are added first,
 * then their tracks, and the root has to be set before that, because a track compares its node
 * with it. Starting a sequence applies its values at time zero and registers a scheduler tick.
 * Each tick advances one shared clock and looks the running sequence up by name; an empty name
 * means idle and ends the ticking.
 */
#include "ccb/AnimationManager.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Scheduler.h"

namespace engine {
namespace ccb {

namespace {

// Turns linear progress f, from 0 to 1, into eased progress. Instant gives 0, so the earlier
// keyframe's value holds until the next one's time is reached. EaseInOut joins two parabolas at
// one half: 0.25 gives 0.125 and 0.75 gives 0.875.
float eased(Easing easing, float f) {
    switch (easing) {
        case Easing::Linear:
            return f;
        case Easing::Instant:
            return 0.0f;
        case Easing::EaseIn:
            return f * f;
        case Easing::EaseOut:
            return 1.0f - (1.0f - f) * (1.0f - f);
        case Easing::EaseInOut:
            return f < 0.5f ? 2.0f * f * f : 1.0f - 2.0f * (1.0f - f) * (1.0f - f);
    }
    return f;
}

float lerp(float a, float b, float f) {
    return a + (b - a) * f;
}

// Clamps before the cast, since converting a float outside the byte's range is undefined. Going
// from 0 to 255 at 0.5 gives 127.5, stored as 128.
uint8_t lerpByte(float a, float b, float f) {
    float v = std::round(lerp(a, b, f));
    return static_cast<uint8_t>(std::min(255.0f, std::max(0.0f, v)));
}

}  // namespace

AnimationManager* AnimationManager::create() {
    auto* manager = new AnimationManager();
    manager->autorelease();
    return manager;
}

AnimationManager::~AnimationManager() {
    // The scheduled tick captures a bare this, so it has to go before the object does.
    unscheduleTicks();
    for (Sequence& sequence : sequences_) {
        for (Track& track : sequence.tracks) {
            if (track.retained && track.node != nullptr) {
                track.node->release();
            }
        }
    }
}

void AnimationManager::addSequence(const std::string& name, float duration) {
    if (find(name) != nullptr) {
        log("AnimationManager: sequence \"%s\" defined twice; the first stays", name.c_str());
        return;
    }
    Sequence sequence;
    sequence.name = name;
    // A negative duration becomes 0, which keeps -1 free as getSequenceDuration's answer for an
    // unknown name.
    sequence.duration = std::max(0.0f, duration);
    sequences_.push_back(std::move(sequence));
}

void AnimationManager::addTrack(Node* node, const KeyframeTrack& keys) {
    Sequence* sequence = find(keys.sequence);
    if (node == nullptr || sequence == nullptr || keys.keyframes.empty()) {
        log("AnimationManager: keyframes for sequence \"%s\" refused (no such sequence, no node "
            "or no keyframes)",
            keys.sequence.c_str());
        return;
    }
    Track track;
    track.keys = keys;
    // The root owns the manager; its keyframes follow whatever the root node is now.
    if (node != root_) {
        track.node = node;
        track.retained = true;
        node->retain();
    }
    // Destroying a Track releases nothing, so moving it leaves the node's count alone; the
    // manager's destructor gives the retain back.
    sequence->tracks.push_back(std::move(track));
}

bool AnimationManager::runAnimationsForSequenceNamed(const std::string& name) {
    const Sequence* sequence = find(name);
    if (sequence == nullptr) {
        log("AnimationManager: no sequence named \"%s\"", name.c_str());
        return false;
    }
    running_ = name;
    elapsed_ = 0.0f;
    // Even a sequence of duration 0 completes in a later update, not inside this call.
    apply(*sequence, 0.0f);
    scheduleTicks();
    return true;
}

void AnimationManager::stopAnimations() {
    running_.clear();
    unscheduleTicks();
}

bool AnimationManager::hasSequence(const std::string& name) const {
    return find(name) != nullptr;
}

float AnimationManager::getSequenceDuration(const std::string& name) const {
    const Sequence* sequence = find(name);
    return sequence == nullptr ? -1.0f : sequence->duration;
}

std::vector<std::string> AnimationManager::getSequenceNames() const {
    std::vector<std::string> names;
    for (const Sequence& sequence : sequences_) {
        names.push_back(sequence.name);
    }
    return names;
}

void AnimationManager::setAnimationCompletedCallback(Ref* target, SEL_CallFunc callback) {
    if (target == nullptr || callback == nullptr) {
        callbackTarget_ = nullptr;
        callback_ = nullptr;
        return;
    }
    callbackTarget_ = target;
    callback_ = callback;
}

void AnimationManager::setRootNode(Node* root) {
    root_ = root;
}

void AnimationManager::update(float dt) {
    const Sequence* sequence = running_.empty() ? nullptr : find(running_);
    if (sequence == nullptr) {
        unscheduleTicks();
        return;
    }
    elapsed_ += std::max(0.0f, dt);
    if (elapsed_ < sequence->duration) {
        apply(*sequence, elapsed_);
        return;
    }
    // Overshoot is dropped: with duration 1.0, 0.98 plus a tick of 0.05 makes 1.03, yet the values
    // are taken at 1.0.
    apply(*sequence, sequence->duration);

    // The callback may release this manager, or its own target: both stay until it returns.
    retain();
    lastCompleted_ = running_;
    // Cleared before the callback, so a name found here afterwards belongs to a sequence the
    // callback started, and ticking goes on for it. Target and callback are copied because the
    // callback may replace them.
    running_.clear();
    Ref* target = callbackTarget_;
    SEL_CallFunc callback = callback_;
    if (target != nullptr && callback != nullptr) {
        target->retain();
        (target->*callback)();
        target->release();
    }
    if (running_.empty()) {
        unscheduleTicks();
    }
    // This may destroy the manager, so no member may be touched after it.
    release();
}

// The result points into sequences_, so adding a sequence can invalidate it.
AnimationManager::Sequence* AnimationManager::find(const std::string& name) {
    for (Sequence& sequence : sequences_) {
        if (sequence.name == name) {
            return &sequence;
        }
    }
    return nullptr;
}

const AnimationManager::Sequence* AnimationManager::find(const std::string& name) const {
    for (const Sequence& sequence : sequences_) {
        if (sequence.name == name) {
            return &sequence;
        }
    }
    return nullptr;
}

void AnimationManager::apply(const Sequence& sequence, float time) {
    for (const Track& track : sequence.tracks) {
        applyTrack(track, time);
    }
}

void AnimationManager::applyTrack(const Track& track, float time) {
    Node* node = track.retained ? track.node : root_;
    if (node == nullptr) {
        return;
    }
    const std::vector<Keyframe>& keys = track.keys.keyframes;
    // The keyframe at or before the time, and how far towards the next one.
    size_t i = 0;
    // Keyframes need ascending times. With times 0, 1 and 2, a time of 1.5 stops at index 1 and
    // gives 0.5 before easing; of several keyframes at one time, the last wins.
    while (i + 1 < keys.size() && keys[i + 1].time <= time) {
        ++i;
    }
    const Keyframe& from = keys[i];
    // Before the first keyframe, exactly on one, or after the last, both ends are the same
    // keyframe and its value is held.
    const Keyframe& to = (i + 1 < keys.size() && time > from.time) ? keys[i + 1] : from;
    float f = 0.0f;
    if (&to != &from && to.time > from.time) {
        f = eased(from.easing, (time - from.time) / (to.time - from.time));
    }
    switch (track.keys.property) {
        case AnimatedProperty::Position:
            node->setPosition(Vec2(lerp(from.vec.x, to.vec.x, f), lerp(from.vec.y, to.vec.y, f)));
            break;
        case AnimatedProperty::Scale:
            node->setScaleX(lerp(from.vec.x, to.vec.x, f));
            node->setScaleY(lerp(from.vec.y, to.vec.y, f));
            break;
        case AnimatedProperty::Rotation:
            node->setRotation(lerp(from.number, to.number, f));
            break;
        case AnimatedProperty::Opacity:
            node->setOpacity(lerpByte(from.number, to.number, f));
            break;
        case AnimatedProperty::Color:
            node->setColor(Color3B(lerpByte(from.color.r, to.color.r, f),
                                   lerpByte(from.color.g, to.color.g, f),
                                   lerpByte(from.color.b, to.color.b, f)));
            break;
        case AnimatedProperty::Visible:
            node->setVisible(from.check);
            break;
    }
}

void AnimationManager::scheduleTicks() {
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    // A sequence started while another runs keeps the existing registration.
    if (!scheduler->isUpdateScheduled(this)) {
        scheduler->scheduleUpdate(this, 0, false, [this](float dt) { update(dt); });
    }
}

void AnimationManager::unscheduleTicks() {
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    if (scheduler->isUpdateScheduled(this)) {
        scheduler->unscheduleUpdate(this);
    }
}

}  // namespace ccb
}  // namespace engine
