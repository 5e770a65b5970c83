#pragma once
// The per-frame scheduler: per-frame updates and timers, per target, with pause and resume.
//
// The director steps it once a frame with the frame's dt; it never reads a clock. A target is any
// reference-counted object; the scheduler does not own its targets (a node unschedules itself
// when it is cleaned up or destroyed) but retains each one for the length of its callback, so a
// callback may release or remove its own target safely. Entries added during a step first run
// in the next step; entries removed during a step are not called again, even in that step.

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/Ref.h"

namespace engine {

// A member of a reference-counted class taking the seconds since the last call.
using SEL_SCHEDULE = void (Ref::*)(float);
#define schedule_selector(SELECTOR) static_cast<engine::SEL_SCHEDULE>(&SELECTOR)

// Names one timer of a target: a member selector, or a name for function timers.
struct TimerKey {
    SEL_SCHEDULE selector = nullptr;
    std::string name;
    TimerKey() = default;
    TimerKey(SEL_SCHEDULE s) : selector(s) {}        // NOLINT: implicit on purpose
    TimerKey(std::string n) : name(std::move(n)) {}  // NOLINT: implicit on purpose
    TimerKey(const char* n) : name(n) {}             // NOLINT: implicit on purpose
    bool operator==(const TimerKey& o) const { return selector == o.selector && name == o.name; }
};

class Scheduler {
  public:
    using Callback = std::function<void(float)>;
    // Repeat count meaning "until unscheduled".
    static constexpr unsigned int REPEAT_FOREVER = UINT_MAX - 1;
    // Priority of the updates the engine itself runs before the game's.
    static constexpr int PRIORITY_SYSTEM = INT_MIN;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Calls callback(dt) once per step, lower priorities first, equal priorities in the order
    // they were scheduled. A target has at most one update; scheduling it again logs and keeps
    // the first.
    void scheduleUpdate(Ref* target, int priority, bool paused, Callback callback);
    void unscheduleUpdate(Ref* target);
    bool isUpdateScheduled(const Ref* target) const;

    // Calls callback(elapsed) every `interval` seconds (0: every step) after a first wait of
    // `delay` seconds (0: the interval), repeat + 1 times in all, or until unscheduled with
    // REPEAT_FOREVER. `elapsed` is the time since the previous call. Scheduling a key the target
    // already has replaces its interval, keeping its elapsed time.
    void schedule(Ref* target, const TimerKey& key, Callback callback, float interval,
                  unsigned int repeat, float delay, bool paused);
    void unschedule(Ref* target, const TimerKey& key);
    bool isScheduled(const Ref* target, const TimerKey& key) const;

    // Removes the update and every timer of the target.
    void unscheduleAllForTarget(Ref* target);
    // Removes everything (the director's reset).
    void unscheduleAll();

    // Pausing keeps the target's entries but skips them; it applies to the entries the target
    // has now. Entries scheduled later take the paused flag given with them.
    void pauseTarget(Ref* target) { setTargetPaused(target, true); }
    void resumeTarget(Ref* target) { setTargetPaused(target, false); }
    void setTargetPaused(Ref* target, bool paused);
    bool isTargetPaused(const Ref* target) const;

    // Runs every update, then every due timer.
    void update(float dt);

    size_t updateCount() const;
    size_t timerCount() const;

  private:
    struct UpdateEntry {
        Ref* target = nullptr;
        int priority = 0;
        uint64_t order = 0;
        bool paused = false;
        bool dead = false;
        uint64_t addedInStep = 0;
        Callback callback;
    };
    struct TimerEntry {
        Ref* target = nullptr;
        TimerKey key;
        Callback callback;
        double interval = 0;
        double delay = 0;
        double elapsed = 0;
        unsigned int repeat = 0;
        unsigned int timesFired = 0;
        bool paused = false;
        bool dead = false;
        uint64_t addedInStep = 0;
    };
    struct TargetEntries {
        UpdateEntry* update = nullptr;
        std::vector<TimerEntry*> timers;
    };

    void removeUpdateEntry(UpdateEntry* entry);
    void removeTimerEntry(TimerEntry* entry);
    void compact();
    void fireTimer(TimerEntry* timer, float dt);

    std::vector<std::unique_ptr<UpdateEntry>> updates_;  // sorted by priority, then order
    std::vector<std::unique_ptr<TimerEntry>> timers_;    // in scheduling order
    std::unordered_map<const Ref*, TargetEntries> byTarget_;
    uint64_t nextOrder_ = 0;
    uint64_t step_ = 0;
    int walking_ = 0;
    bool needsCompaction_ = false;
};

}  // namespace engine
