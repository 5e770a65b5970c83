#pragma once
// The lives ("Davu Zezi") count and the countdown to the next life that the home hub shows.
//
// The host owns the lives and their refill clock: it answers the count and the minutes to the
// next life, and takes the new count when a life is due. A countdown runs from the start of the
// minute in which the host was read, for the host's minutes; when it ends, the timer grants
// exactly one life, from the count the host holds at that moment (never from an older reading,
// which could lower a count that a purchase raised), and reads the host again.
//
// More than kFullLives is full: the timer shows "FULL", grants nothing and reads the host again
// whenever the minute changes. A host that gives no minutes (0 or less) while the lives are not
// full starts no countdown: the timer shows "00:00" and asks again when the minute changes.

#include <ctime>
#include <string>

class LivesTimer {
  public:
    static constexpr int kFullLives = 4;
    static constexpr const char* kFullText = "FULL";

    // The next update reads the host again without granting a life (a new hub, a lives update
    // from the host, the return from the background).
    void refresh() { refreshPending_ = true; }

    // One frame at the time now (seconds since the epoch). Returns whether the texts changed.
    bool update(std::time_t now);

    // The count last read from the host (0 before the first update).
    int lives() const { return lives_; }
    // "%02d:%02d" minutes and seconds to the next life, or kFullText.
    const std::string& timerText() const { return timerText_; }
    bool isCounting() const { return counting_; }

  private:
    void readHost(std::time_t now, std::time_t minuteStart);
    std::string countdownText(std::time_t now) const;

    bool refreshPending_ = true;
    bool counting_ = false;
    int lives_ = 0;
    std::time_t deadline_ = 0;
    // The minute of the last reading, for the readings that wait for the minute to change.
    std::time_t readMinute_ = 0;
    std::string timerText_;
};
