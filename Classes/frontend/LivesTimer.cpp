/*
 * Turns the host's life count and minutes into the count and text that the hub draws. Each update
 * reads the host for at most one reason: a pending refresh first, then an ended countdown, then a
 * new minute while no countdown runs. Otherwise it only works out the text from the stored
 * deadline.
 */
#include "frontend/LivesTimer.h"

#include <cstdio>

#include "base/Log.h"
#include "bridge/LeanPlumVariable.h"

namespace {

std::time_t startOfMinute(std::time_t now) {
    std::tm local{};
    localtime_r(&now, &local);
    return now - local.tm_sec;
}

}  // namespace

bool LivesTimer::update(std::time_t now) {
    const std::string before = timerText_;
    const int livesBefore = lives_;
    std::time_t minuteStart = startOfMinute(now);
    if (refreshPending_) {
        refreshPending_ = false;
        readHost(now, minuteStart);
    } else if (counting_ && now >= deadline_) {
        int current = LeanPlumVariable::getLifes();
        // A count of 4 still gets its life and becomes 5, the first count that readHost shows as
        // full.
        if (current <= kFullLives) {
            LeanPlumVariable::setLifes(current + 1);
        }
        readHost(now, minuteStart);
    } else if (!counting_ && minuteStart != readMinute_) {
        readHost(now, minuteStart);
    }
    if (counting_) {
        timerText_ = countdownText(now);
    }
    return timerText_ != before || lives_ != livesBefore;
}

void LivesTimer::readHost(std::time_t now, std::time_t minuteStart) {
    lives_ = LeanPlumVariable::getLifes();
    int minutes = LeanPlumVariable::numberOfMinsForNextLife();
    readMinute_ = minuteStart;
    if (lives_ > kFullLives) {
        counting_ = false;
        timerText_ = kFullText;
        return;
    }
    if (minutes <= 0) {
        engine::log("LivesTimer: the host gives %d minutes to the next life; no countdown",
                    minutes);
        counting_ = false;
        timerText_ = "00:00";
        return;
    }
    counting_ = true;
    // Read at 12:34:56 with 5 minutes to go, the deadline is 12:39:00 and the text starts at
    // 04:04.
    deadline_ = minuteStart + static_cast<std::time_t>(minutes) * 60;
    timerText_ = countdownText(now);
}

std::string LivesTimer::countdownText(std::time_t now) const {
    long left = deadline_ > now ? static_cast<long>(deadline_ - now) : 0;
    char text[32];
    std::snprintf(text, sizeof text, "%02ld:%02ld", left / 60, left % 60);
    return text;
}
