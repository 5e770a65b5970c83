/*
 * Compares a task's chosen counter with its target; a quantity of 0 is already met.
 */
#include "data/Task.h"

#include "data/Analytics.h"

bool Task::isDone() const {
    Analytics* analytics = Analytics::sharedAnalytics();
    uint32_t value = isCumulative ? analytics->getAccumValue(task) : analytics->getValue(task);
    return value >= quantity;
}
