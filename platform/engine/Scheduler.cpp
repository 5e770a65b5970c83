/*
 * Steps callbacks once per update(): first the per-frame updates by priority, then the timers that
 * are due. updates_ and timers_ own the entries, while byTarget_ holds plain pointers to them for
 * lookup by target, so an entry has to leave the map before it is freed. While walking_ is above 0
 * the lists never shrink: removal only marks an entry dead, and new ones go to the end. compact()
 * drops the dead and restores the order once the outermost step is over.
 */
#include "engine/Scheduler.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"

namespace engine {
namespace {

// Frame times add up in floats; a timer due within this margin fires, so that 30 steps of 1/60 s
// make a 0.5 s interval.
constexpr double kTimeEpsilon = 1e-6;

}  // namespace

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() = default;

void Scheduler::scheduleUpdate(Ref* target, int priority, bool paused, Callback callback) {
    if (target == nullptr || !callback) {
        log("Scheduler::scheduleUpdate: no target or no callback");
        return;
    }
    TargetEntries& entries = byTarget_[target];
    if (entries.update != nullptr) {
        log("Scheduler::scheduleUpdate: target %p already has an update",
            static_cast<void*>(target));
        return;
    }
    auto entry = std::make_unique<UpdateEntry>();
    entry->target = target;
    entry->priority = priority;
    entry->order = nextOrder_++;
    entry->paused = paused;
    // step_ is at least 1 during a walk, so 0 marks an entry that no step has to skip.
    entry->addedInStep = walking_ > 0 ? step_ : 0;
    entry->callback = std::move(callback);
    entries.update = entry.get();
    // upper_bound finds the place behind equal priorities: adding 0 to priorities 0, 0, 5 gives
    // index 2, which keeps scheduling order among equals.
    auto at = std::upper_bound(
        updates_.begin(), updates_.end(), priority,
        [](int p, const std::unique_ptr<UpdateEntry>& e) { return p < e->priority; });
    if (walking_ > 0) {
        // Inserting would shift the entries being walked; append and sort after the walk.
        updates_.push_back(std::move(entry));
        needsCompaction_ = true;
    } else {
        updates_.insert(at, std::move(entry));
    }
}

void Scheduler::unscheduleUpdate(Ref* target) {
    auto it = byTarget_.find(target);
    if (it == byTarget_.end() || it->second.update == nullptr) {
        return;
    }
    UpdateEntry* entry = it->second.update;
    // The map's pointer is cleared first, because outside a walk removeUpdateEntry frees the
    // entry.
    it->second.update = nullptr;
    removeUpdateEntry(entry);
    if (it->second.timers.empty()) {
        byTarget_.erase(it);
    }
}

bool Scheduler::isUpdateScheduled(const Ref* target) const {
    auto it = byTarget_.find(target);
    return it != byTarget_.end() && it->second.update != nullptr;
}

void Scheduler::schedule(Ref* target, const TimerKey& key, Callback callback, float interval,
                         unsigned int repeat, float delay, bool paused) {
    if (target == nullptr || !callback) {
        log("Scheduler::schedule: no target or no callback");
        return;
    }
    TargetEntries& entries = byTarget_[target];
    for (TimerEntry* timer : entries.timers) {
        if (timer->key == key) {
            // A known key takes only the new interval and callback; the repeat, delay and paused
            // arguments are ignored and its count of calls goes on. A negative interval becomes 0,
            // meaning every step.
            timer->interval = std::max(0.0f, interval);
            timer->callback = std::move(callback);
            return;
        }
    }
    auto timer = std::make_unique<TimerEntry>();
    timer->target = target;
    timer->key = key;
    timer->callback = std::move(callback);
    timer->interval = std::max(0.0f, interval);
    timer->delay = std::max(0.0f, delay);
    timer->repeat = repeat;
    timer->paused = paused;
    timer->addedInStep = walking_ > 0 ? step_ : 0;
    entries.timers.push_back(timer.get());
    timers_.push_back(std::move(timer));
}

void Scheduler::unschedule(Ref* target, const TimerKey& key) {
    auto it = byTarget_.find(target);
    if (it == byTarget_.end()) {
        return;
    }
    std::vector<TimerEntry*>& timers = it->second.timers;
    for (size_t i = 0; i < timers.size(); ++i) {
        if (timers[i]->key == key) {
            TimerEntry* timer = timers[i];
            timers.erase(timers.begin() + static_cast<std::ptrdiff_t>(i));
            // key may refer into this very timer, as when fireTimer passes timer->key, so it is
            // not read again after the removal, which can free the timer.
            removeTimerEntry(timer);
            break;
        }
    }
    if (timers.empty() && it->second.update == nullptr) {
        byTarget_.erase(it);
    }
}

bool Scheduler::isScheduled(const Ref* target, const TimerKey& key) const {
    auto it = byTarget_.find(target);
    if (it == byTarget_.end()) {
        return false;
    }
    for (const TimerEntry* timer : it->second.timers) {
        if (timer->key == key) {
            return true;
        }
    }
    return false;
}

void Scheduler::unscheduleAllForTarget(Ref* target) {
    auto it = byTarget_.find(target);
    if (it == byTarget_.end()) {
        return;
    }
    TargetEntries entries = std::move(it->second);
    byTarget_.erase(it);
    if (entries.update != nullptr) {
        removeUpdateEntry(entries.update);
    }
    for (TimerEntry* timer : entries.timers) {
        removeTimerEntry(timer);
    }
}

void Scheduler::unscheduleAll() {
    byTarget_.clear();
    // A running step still uses the entries, so they are only marked here and compact() frees
    // them.
    if (walking_ > 0) {
        for (auto& entry : updates_) {
            entry->dead = true;
        }
        for (auto& timer : timers_) {
            timer->dead = true;
        }
        needsCompaction_ = true;
        return;
    }
    updates_.clear();
    timers_.clear();
}

void Scheduler::setTargetPaused(Ref* target, bool paused) {
    auto it = byTarget_.find(target);
    if (it == byTarget_.end()) {
        return;
    }
    if (it->second.update != nullptr) {
        it->second.update->paused = paused;
    }
    for (TimerEntry* timer : it->second.timers) {
        timer->paused = paused;
    }
}

bool Scheduler::isTargetPaused(const Ref* target) const {
    auto it = byTarget_.find(target);
    if (it == byTarget_.end()) {
        return false;
    }
    // The update answers for the target, or the first timer when there is no update. Entries
    // scheduled after a pause can carry another flag, so the answer need not hold for all of them.
    if (it->second.update != nullptr) {
        return it->second.update->paused;
    }
    return !it->second.timers.empty() && it->second.timers.front()->paused;
}

void Scheduler::removeUpdateEntry(UpdateEntry* entry) {
    entry->dead = true;
    entry->target = nullptr;
    // During a walk the entry stays in place: the callback being run may be its own, and freeing
    // it would destroy the function in mid-call.
    if (walking_ > 0) {
        needsCompaction_ = true;
        return;
    }
    auto it =
        std::find_if(updates_.begin(), updates_.end(),
                     [entry](const std::unique_ptr<UpdateEntry>& e) { return e.get() == entry; });
    if (it != updates_.end()) {
        updates_.erase(it);
    }
}

void Scheduler::removeTimerEntry(TimerEntry* timer) {
    timer->dead = true;
    timer->target = nullptr;
    if (walking_ > 0) {
        needsCompaction_ = true;
        return;
    }
    auto it =
        std::find_if(timers_.begin(), timers_.end(),
                     [timer](const std::unique_ptr<TimerEntry>& t) { return t.get() == timer; });
    if (it != timers_.end()) {
        timers_.erase(it);
    }
}

void Scheduler::compact() {
    needsCompaction_ = false;
    updates_.erase(std::remove_if(updates_.begin(), updates_.end(),
                                  [](const std::unique_ptr<UpdateEntry>& e) { return e->dead; }),
                   updates_.end());
    // Entries appended during the walk are out of order, and the binary search in scheduleUpdate
    // needs a sorted list.
    std::stable_sort(
        updates_.begin(), updates_.end(),
        [](const std::unique_ptr<UpdateEntry>& l, const std::unique_ptr<UpdateEntry>& r) {
            if (l->priority != r->priority) {
                return l->priority < r->priority;
            }
            return l->order < r->order;
        });
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(),
                                 [](const std::unique_ptr<TimerEntry>& t) { return t->dead; }),
                  timers_.end());
}

void Scheduler::fireTimer(TimerEntry* timer, float dt) {
    timer->elapsed += dt;
    // The delay replaces the interval for the first call only: with delay 2 and interval 0.5 the
    // calls fall due at 2, 2.5 and 3.
    double due = timer->timesFired == 0 && timer->delay > 0 ? timer->delay : timer->interval;
    if (timer->elapsed + kTimeEpsilon < due) {
        return;
    }
    float passed = static_cast<float>(timer->elapsed);
    // Keep the cadence: the part of the step past the due time counts towards the next call.
    double rest = timer->elapsed - due;
    // With interval 0.5 and elapsed 0.6, 0.1 is carried over and the next call is due 0.4 later.
    // At elapsed 1.3 the timer still fires once: 0.8 is left and fmod keeps 0.3, dropping the
    // whole interval missed. Interval 0 bypasses fmod, which has no result for a zero divisor.
    timer->elapsed = timer->interval > 0 && rest > 0 ? std::fmod(rest, timer->interval) : 0.0;
    ++timer->timesFired;
    // repeat counts the calls after the first: with repeat 2, timesFired reaches 3, and 3 > 2
    // makes that call the last.
    bool last = timer->repeat != REPEAT_FOREVER && timer->timesFired > timer->repeat;
    Ref* target = timer->target;
    // The call runs on a copy: rescheduling the key from inside the callback replaces the stored
    // function while it runs.
    Callback callback = timer->callback;
    // The timer is unscheduled before its last call, so the callback can schedule the same key
    // afresh. Doing so clears timer->target, hence the copy taken above.
    if (last) {
        unschedule(target, timer->key);
    }
    target->retain();
    callback(passed);
    target->release();
}

void Scheduler::update(float dt) {
    ++step_;
    ++walking_;
    // The walk covers the entries present at its start and goes by index, since a callback may
    // grow the vector and invalidate iterators.
    size_t count = updates_.size();
    for (size_t i = 0; i < count; ++i) {
        UpdateEntry* entry = updates_[i].get();
        if (entry->dead || entry->paused || entry->addedInStep == step_) {
            continue;
        }
        Ref* target = entry->target;
        target->retain();
        entry->callback(dt);
        target->release();
    }
    // Timers are counted after the updates ran, so one added by an update lies within count; its
    // addedInStep keeps it from firing in this step.
    count = timers_.size();
    for (size_t i = 0; i < count; ++i) {
        TimerEntry* timer = timers_[i].get();
        if (timer->dead || timer->paused || timer->addedInStep == step_) {
            continue;
        }
        fireTimer(timer, dt);
    }
    --walking_;
    if (walking_ == 0 && needsCompaction_) {
        compact();
    }
}

size_t Scheduler::updateCount() const {
    size_t n = 0;
    for (const auto& entry : updates_) {
        n += entry->dead ? 0 : 1;
    }
    return n;
}

size_t Scheduler::timerCount() const {
    size_t n = 0;
    for (const auto& timer : timers_) {
        n += timer->dead ? 0 : 1;
    }
    return n;
}

}  // namespace engine
