/*
 * Answers time queries from either the system clock or a fixed value, chosen by one shared flag
 * that the setters switch.
 */
#include "base/Clock.h"

namespace engine {
namespace {

bool gFixed = false;
std::time_t gFixedTime = 0;

}  // namespace

std::time_t Clock::now() {
    return gFixed ? gFixedTime : std::time(nullptr);
}

std::tm Clock::localTime() {
    std::time_t seconds = now();
    std::tm out{};
    // localtime_r fills the caller's own struct, not a shared static one.
    localtime_r(&seconds, &out);
    return out;
}

void Clock::setFixedTime(std::time_t seconds) {
    gFixed = true;
    gFixedTime = seconds;
}

void Clock::advance(long seconds) {
    if (gFixed) {
        gFixedTime += seconds;
    }
}

void Clock::clearFixedTime() {
    gFixed = false;
}

}  // namespace engine
