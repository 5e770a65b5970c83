/*
 * Turns frame time into node changes. The base class adds up dt and passes the elapsed share of
 * the duration to update. Sequence, Spawn and Repeat convert that share back into seconds or
 * rounds and drive their children through startWithTarget, update and stop, while RepeatForever
 * steps its inner action. Actions such as MoveBy and ScaleTo record the node's state at start and
 * compute each value from it, so no error builds up over frames. Composites retain their children,
 * and their loops watch target_, which becomes null when a child's callback stops them midway.
 */
#include "engine/ActionInterval.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "engine/Node.h"

namespace engine {
namespace {

// Frame times add up in floats; an action within this margin of its end counts as ended, so
// that 60 steps of 1/60 s finish a 1 s action.
constexpr double kTimeEpsilon = 1e-6;

template <class T>
T* autoreleased(T* action) {
    action->autorelease();
    return action;
}

// Keeps the non-null actions (retained), logging nulls that are not a trailing terminator.
std::vector<FiniteTimeAction*> collect(const std::vector<FiniteTimeAction*>& actions,
                                       const char* who) {
    // Each kept entry carries one reference that the caller takes over and gives back with
    // releaseAll. An action listed twice is retained twice, so the counts balance.
    std::vector<FiniteTimeAction*> kept;
    for (size_t i = 0; i < actions.size(); ++i) {
        if (actions[i] == nullptr) {
            if (i + 1 != actions.size()) {
                log("%s: null action at %zu skipped", who, i);
            }
            continue;
        }
        actions[i]->retain();
        kept.push_back(actions[i]);
    }
    return kept;
}

void releaseAll(std::vector<FiniteTimeAction*>& actions) {
    for (FiniteTimeAction* action : actions) {
        action->release();
    }
    actions.clear();
}

uint8_t lerp(uint8_t from, uint8_t to, float t) {
    // An eased t can overshoot 1, so the result is clamped before the cast to a byte. From 255 to
    // 0 at t = 0.25 gives 191.25, stored as 191.
    float v = static_cast<float>(from) + (static_cast<float>(to) - from) * t;
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f)));
}

// Cubic Bezier for one coordinate: t = 0 gives a and t = 1 gives d. For a = b = 0 and c = d = 8,
// the midpoint is 3 + 1 = 4.
float bezier(float a, float b, float c, float d, float t) {
    float u = 1 - t;
    return u * u * u * a + 3 * t * u * u * b + 3 * t * t * u * c + t * t * t * d;
}

}  // namespace

// --- ActionInterval --------------------------------------------------------------------------

void ActionInterval::initWithDuration(float duration) {
    duration_ = duration;
}

bool ActionInterval::isDone() const {
    // Without stepped_, an action of zero duration would count as done before its single update(1)
    // had run.
    return stepped_ && elapsed_ + kTimeEpsilon >= duration_;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0.0;
    stepped_ = false;
}

void ActionInterval::step(float dt) {
    stepped_ = true;
    // Negative frame times count as zero. The sum is not capped at the duration, because
    // RepeatForever needs the excess.
    elapsed_ += std::max(dt, 0.0f);
    // Stays 1 on the last step and for a duration of zero or less, so the end state is applied
    // exactly. At 0.5 s of 2 s it becomes 0.25.
    float t = 1.0f;
    if (duration_ > 0 && elapsed_ + kTimeEpsilon < duration_) {
        t = static_cast<float>(elapsed_ / duration_);
    }
    update(t);
}

// --- Sequence --------------------------------------------------------------------------------

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<FiniteTimeAction*> kept = collect(actions, "Sequence::create");
    if (kept.empty()) {
        log("Sequence::create: no actions");
        return nullptr;
    }
    auto* sequence = new Sequence();
    double total = 0;
    for (FiniteTimeAction* action : kept) {
        // Each start is the sum of the durations before it: children of 1, 0 and 2 s start at 0, 1
        // and 1, with a total of 3 s. Negative durations count as zero, as they do in update.
        sequence->starts_.push_back(total);
        total += std::max(0.0f, action->getDuration());
    }
    sequence->actions_ = std::move(kept);
    sequence->initWithDuration(static_cast<float>(total));
    return autoreleased(sequence);
}

Sequence::~Sequence() {
    releaseAll(actions_);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No child is started here. Each starts when its turn comes, so it records the node state that
    // the earlier ones left behind.
    index_ = 0;
    indexStarted_ = false;
}

void Sequence::stop() {
    // Only the child in progress needs a stop: earlier ones were stopped in update and later ones
    // have not started.
    if (indexStarted_ && index_ < actions_.size()) {
        actions_[index_]->stop();
    }
    indexStarted_ = false;
    ActionInterval::stop();
}

void Sequence::update(float t) {
    double time = static_cast<double>(t) * duration_;
    // At the end every remaining child is finished regardless of its computed times, so rounding
    // in the sums cannot leave one out.
    bool atEnd = t >= 1.0f;
    // Each child starts when the time reaches its start and finishes (update(1), stop) when the
    // time reaches its end; a step may cross several.
    while (index_ < actions_.size() && target_ != nullptr) {
        // target_ is tested again before each child, since the previous one may have stopped this
        // sequence.
        FiniteTimeAction* action = actions_[index_];
        double start = starts_[index_];
        double length = std::max(0.0f, action->getDuration());
        if (!indexStarted_) {
            if (!atEnd && time + kTimeEpsilon < start) {
                break;
            }
            action->startWithTarget(target_);
            indexStarted_ = true;
        }
        if (atEnd || time + kTimeEpsilon >= start + length) {
            // Held: the child's own callback may stop this sequence.
            action->retain();
            action->update(1.0f);
            action->stop();
            action->release();
            indexStarted_ = false;
            ++index_;
            continue;
        }
        // A child of zero length finishes in the branch above, so the divisor is positive here. A
        // child running from 1 s to 3 s gets 0.5 at time 2.
        action->update(static_cast<float>((time - start) / length));
        break;
    }
}

// --- Spawn -----------------------------------------------------------------------------------

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<FiniteTimeAction*> kept = collect(actions, "Spawn::create");
    if (kept.empty()) {
        log("Spawn::create: no actions");
        return nullptr;
    }
    auto* spawn = new Spawn();
    // The longest child sets the duration. Starting from 0 makes negative durations count as zero.
    float longest = 0;
    for (FiniteTimeAction* action : kept) {
        longest = std::max(longest, action->getDuration());
    }
    spawn->actions_ = std::move(kept);
    spawn->finished_.assign(spawn->actions_.size(), false);
    spawn->initWithDuration(longest);
    return autoreleased(spawn);
}

Spawn::~Spawn() {
    releaseAll(actions_);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    finished_.assign(actions_.size(), false);
    // All children start before any is updated, so they record the same node state.
    for (FiniteTimeAction* action : actions_) {
        action->startWithTarget(target);
    }
}

void Spawn::stop() {
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (!finished_[i]) {
            actions_[i]->stop();
            finished_[i] = true;
        }
    }
    ActionInterval::stop();
}

void Spawn::update(float t) {
    double time = static_cast<double>(t) * duration_;
    for (size_t i = 0; i < actions_.size() && target_ != nullptr; ++i) {
        if (finished_[i]) {
            continue;
        }
        FiniteTimeAction* action = actions_[i];
        double length = action->getDuration();
        if (t >= 1.0f || length <= 0 || time + kTimeEpsilon >= length) {
            // Marked before the child runs: if its callback stops the spawn, Spawn::stop skips
            // this child and it is stopped once, just below.
            finished_[i] = true;
            action->retain();
            action->update(1.0f);
            action->stop();
            action->release();
        } else {
            // Each child runs on its own length. Halfway through a 4 s spawn, a 3 s child gets 2/3
            // and a 1 s child has already finished.
            action->update(static_cast<float>(time / length));
        }
    }
}

// --- Repeat ----------------------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    // Rejecting null here is what lets the other methods and the destructor use inner_ unchecked.
    if (action == nullptr || times == 0) {
        log("Repeat::create: no action or zero times");
        return nullptr;
    }
    auto* repeat = new Repeat();
    action->retain();
    repeat->inner_ = action;
    repeat->times_ = times;
    // An inner action of 0.5 s repeated 3 times lasts 1.5 s. With a zero-length one the total is
    // zero and all rounds run in the first step.
    repeat->initWithDuration(std::max(0.0f, action->getDuration()) * static_cast<float>(times));
    return autoreleased(repeat);
}

Repeat::~Repeat() {
    inner_->release();
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    inner_->startWithTarget(target);
    innerRunning_ = true;
}

void Repeat::stop() {
    // The flag pairs each start with one stop, since the inner action is already stopped between
    // rounds.
    if (innerRunning_) {
        inner_->stop();
        innerRunning_ = false;
    }
    ActionInterval::stop();
}

void Repeat::update(float t) {
    // Progress counted in rounds: with 4 times, t = 0.625 gives 2.5, so two rounds are completed
    // and the third gets 0.5.
    double loops = t >= 1.0f ? times_ : static_cast<double>(t) * times_;
    while (completed_ < times_ && target_ != nullptr) {
        if (!innerRunning_) {
            inner_->startWithTarget(target_);
            innerRunning_ = true;
        }
        if (loops + kTimeEpsilon >= completed_ + 1) {
            // A round passed over in a long frame is still played to its end, so instants inside
            // it are not lost.
            inner_->update(1.0f);
            inner_->stop();
            innerRunning_ = false;
            ++completed_;
            continue;
        }
        inner_->update(static_cast<float>(loops - completed_));
        break;
    }
}

// --- RepeatForever ---------------------------------------------------------------------------

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (action == nullptr) {
        log("RepeatForever::create: no action");
        return nullptr;
    }
    auto* repeat = new RepeatForever();
    action->retain();
    repeat->inner_ = action;
    return autoreleased(repeat);
}

RepeatForever::~RepeatForever() {
    inner_->release();
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    inner_->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    // The inner action is stepped rather than updated, because its own elapsed time decides when a
    // round ends.
    inner_->step(dt);
    // A long frame may cover several rounds; an inner action without duration runs once a step.
    for (int round = 0; round < 64 && target_ != nullptr && inner_->isDone(); ++round) {
        // Must be read before the restart resets the elapsed time. A 1 s action at 1.2 s hands 0.2
        // s to the next round, which keeps the rhythm independent of frame times.
        double overflow = static_cast<double>(inner_->getElapsed()) - inner_->getDuration();
        inner_->stop();
        inner_->startWithTarget(target_);
        // Without a duration, another step would finish at once again, so the restarted action
        // waits for the next frame.
        if (inner_->getDuration() <= 0) {
            break;
        }
        // The overflow can be slightly negative when the round ended within the time margin. If
        // the round limit is reached, the excess stays in the inner elapsed time and carries into
        // the next frame.
        inner_->step(static_cast<float>(std::max(0.0, overflow)));
    }
}

// --- DelayTime -------------------------------------------------------------------------------

DelayTime* DelayTime::create(float duration) {
    auto* action = new DelayTime();
    action->initWithDuration(duration);
    return autoreleased(action);
}

FiniteTimeAction* DelayTime::reverse() const {
    // A wait undone is the same wait.
    return DelayTime::create(duration_);
}

// --- Movement --------------------------------------------------------------------------------

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* action = new MoveBy();
    action->initWithDuration(duration);
    action->delta_ = delta;
    return autoreleased(action);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at start, not at creation, so a move later in a sequence begins where the earlier ones
    // left the node.
    start_ = target->getPosition();
}

void MoveBy::update(float t) {
    if (target_ != nullptr) {
        // This sets the position outright, so two moves running on one node do not add up: the
        // later update wins.
        target_->setPosition(start_ + delta_ * t);
    }
}

FiniteTimeAction* MoveBy::reverse() const {
    return MoveBy::create(duration_, Vec2(-delta_.x, -delta_.y));
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* action = new MoveTo();
    action->initWithDuration(duration);
    action->end_ = position;
    return autoreleased(action);
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // Needs start_, which the base call has just set. From x = 10 to x = 30 the offset is 20, and
    // a restart from elsewhere recomputes it.
    delta_ = end_ - start_;
}

FiniteTimeAction* MoveTo::reverse() const {
    log("MoveTo::reverse: a move to a place has no reverse");
    return nullptr;
}

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    if (jumps < 1) {
        log("JumpBy::create: %d jumps; using 1", jumps);
        jumps = 1;
    }
    auto* action = new JumpBy();
    action->initWithDuration(duration);
    action->delta_ = delta;
    action->height_ = height;
    action->jumps_ = jumps;
    return autoreleased(action);
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void JumpBy::update(float t) {
    if (target_ == nullptr) {
        return;
    }
    // Share of the current hop: with 2 jumps, t = 0.75 gives 1.5 and so 0.5, the top of the second
    // hop.
    float frac = std::fmod(t * static_cast<float>(jumps_), 1.0f);
    // The arc is flat at the end and beyond it, where an overshooting ease may push t.
    if (t >= 1.0f) {
        frac = 0.0f;
    }
    // 4f(1 - f) is 0 at both ends of a hop and 1 in its middle, so height_ is the peak above the
    // straight path.
    float y = height_ * 4 * frac * (1 - frac) + delta_.y * t;
    target_->setPosition(start_ + Vec2(delta_.x * t, y));
}

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    auto* action = new JumpTo();
    action->initWithDuration(duration);
    action->end_ = position;
    action->height_ = height;
    // Fewer than one jump becomes 1 here without the log line that JumpBy writes.
    action->jumps_ = std::max(1, jumps);
    return autoreleased(action);
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    delta_ = end_ - start_;
}

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    auto* action = new BezierBy();
    action->initWithDuration(duration);
    action->config_ = config;
    return autoreleased(action);
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void BezierBy::update(float t) {
    if (target_ == nullptr) {
        return;
    }
    // The curve is relative to start_, so its first point is 0.
    float x =
        bezier(0, config_.controlPoint_1.x, config_.controlPoint_2.x, config_.endPosition.x, t);
    float y =
        bezier(0, config_.controlPoint_1.y, config_.controlPoint_2.y, config_.endPosition.y, t);
    target_->setPosition(start_ + Vec2(x, y));
}

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    auto* action = new BezierTo();
    action->initWithDuration(duration);
    action->absolute_ = config;
    return autoreleased(action);
}

void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    // absolute_ keeps the points as given and config_ is rebuilt from it at each start, so a
    // repeated run from another place still ends at the same point.
    config_.controlPoint_1 = absolute_.controlPoint_1 - start_;
    config_.controlPoint_2 = absolute_.controlPoint_2 - start_;
    config_.endPosition = absolute_.endPosition - start_;
}

// --- Scale and rotation ----------------------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* action = new ScaleTo();
    action->initWithDuration(duration);
    action->endX_ = scaleX;
    action->endY_ = scaleY;
    return autoreleased(action);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    deltaX_ = endX_ - startX_;
    deltaY_ = endY_ - startY_;
}

void ScaleTo::update(float t) {
    if (target_ != nullptr) {
        target_->setScaleX(startX_ + deltaX_ * t);
        target_->setScaleY(startY_ + deltaY_ * t);
    }
}

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    auto* action = new ScaleBy();
    action->initWithDuration(duration);
    // In this class endX_ and endY_ hold factors, not final scales.
    action->endX_ = scaleX;
    action->endY_ = scaleY;
    return autoreleased(action);
}

void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    // A node at scale 2 with factor 1.5 gets a difference of 1 and ends at 3. A repeat multiplies
    // again, from 3 to 4.5.
    deltaX_ = startX_ * endX_ - startX_;
    deltaY_ = startY_ * endY_ - startY_;
}

RotateBy* RotateBy::create(float duration, float deltaAngle) {
    auto* action = new RotateBy();
    action->initWithDuration(duration);
    action->delta_ = deltaAngle;
    return autoreleased(action);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    if (target_ != nullptr) {
        // The angle is not wrapped, so a delta of 720 makes two full turns.
        target_->setRotation(start_ + delta_ * t);
    }
}

RotateTo* RotateTo::create(float duration, float angle) {
    auto* action = new RotateTo();
    action->initWithDuration(duration);
    action->end_ = angle;
    return autoreleased(action);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Whole turns are dropped but the sign is kept: 370 becomes 10, the same direction on screen.
    start_ = std::fmod(target->getRotation(), 360.0f);
    delta_ = end_ - start_;
    delta_ = std::fmod(delta_, 360.0f);
    // Takes the shorter way round: from 350 to 10 the difference of -340 becomes 20, and the node
    // ends at 370, which looks like 10. A difference of exactly 180 keeps its sign.
    if (delta_ > 180) {
        delta_ -= 360;
    } else if (delta_ < -180) {
        delta_ += 360;
    }
}

void RotateTo::update(float t) {
    if (target_ != nullptr) {
        target_->setRotation(start_ + delta_ * t);
    }
}

// --- Opacity, colour and visibility ----------------------------------------------------------

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* action = new FadeTo();
    action->initWithDuration(duration);
    action->end_ = opacity;
    return autoreleased(action);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (target_ != nullptr) {
        target_->setOpacity(lerp(start_, end_, t));
    }
}

FadeIn* FadeIn::create(float duration) {
    auto* action = new FadeIn();
    action->initWithDuration(duration);
    return autoreleased(action);
}

void FadeIn::update(float t) {
    if (target_ != nullptr) {
        // The fade runs from 0 whatever the current opacity, so a half-transparent node first
        // drops to near 0. FadeTo starts from the current value instead.
        target_->setOpacity(lerp(0, 255, t));
    }
}

FadeOut* FadeOut::create(float duration) {
    auto* action = new FadeOut();
    action->initWithDuration(duration);
    return autoreleased(action);
}

void FadeOut::update(float t) {
    if (target_ != nullptr) {
        target_->setOpacity(lerp(255, 0, t));
    }
}

TintTo* TintTo::create(float duration, uint8_t r, uint8_t g, uint8_t b) {
    auto* action = new TintTo();
    action->initWithDuration(duration);
    action->end_ = Color3B(r, g, b);
    return autoreleased(action);
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getColor();
}

void TintTo::update(float t) {
    if (target_ != nullptr) {
        target_->setColor(Color3B(lerp(start_.r, end_.r, t), lerp(start_.g, end_.g, t),
                                  lerp(start_.b, end_.b, t)));
    }
}

Blink* Blink::create(float duration, int blinks) {
    // update divides by the count, so it must be at least 1.
    if (blinks < 1) {
        log("Blink::create: %d blinks; using 1", blinks);
        blinks = 1;
    }
    auto* action = new Blink();
    action->initWithDuration(duration);
    action->blinks_ = blinks;
    return autoreleased(action);
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    originalVisible_ = target->isVisible();
}

void Blink::stop() {
    // Restored before the base stop clears target_, so a blink cut short does not leave the node
    // hidden.
    if (target_ != nullptr) {
        target_->setVisible(originalVisible_);
    }
    ActionInterval::stop();
}

void Blink::update(float t) {
    if (target_ == nullptr) {
        return;
    }
    if (t >= 1.0f) {
        target_->setVisible(originalVisible_);
        return;
    }
    float slice = 1.0f / static_cast<float>(blinks_);
    float m = std::fmod(t, slice);
    // Each blink hides the node for the first half of its slice and shows it for the second. With
    // 2 blinks the slice is 0.5: t = 0.6 leaves 0.1, hidden, and t = 0.9 leaves 0.4, shown.
    target_->setVisible(m > slice / 2);
}

}  // namespace engine
