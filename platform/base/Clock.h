#pragma once
// The wall clock seen by the game: the current time and its local breakdown.
// Tests fix the time so that day changes, timers and streaks are reproducible.

#include <ctime>

namespace engine {

class Clock {
  public:
    // Seconds since the epoch: the fixed time when one is set, otherwise the system clock.
    static std::time_t now();
    // now() broken down in the process's local time zone.
    static std::tm localTime();
    // Fixes now() at the given time until clearFixedTime() (tests only).
    static void setFixedTime(std::time_t seconds);
    // Moves a fixed clock forward (or back, with a negative step); no effect on the real clock.
    static void advance(long seconds);
    static void clearFixedTime();
};

}  // namespace engine
