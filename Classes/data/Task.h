#pragma once
// One counted goal, shared by the achievements, the quests and the daily bonus: a target on one
// gameplay counter, an optional time limit, a reward and the texts that go with it.
//
// A record always holds defined values: a fresh one watches no counter (NO_COUNTER), asks for
// 0, has no time limit and pays nothing (NO_ITEM, 0).

#include <cstdint>
#include <string>

#include "data/Counters.h"
#include "data/Inventory.h"

struct Task {
    uint16_t id = 0;
    Counters task = NO_COUNTER;
    uint32_t quantity = 0;
    int32_t timeLimit = 0;  // minutes; 0 = no limit
    Inventory::Items rewardtype = Inventory::NO_ITEM;
    uint32_t reward = 0;
    std::string info;  // for quests a printf format that receives the remaining count
    std::string img;
    std::string title;
    std::string googleID;     // Google Play Games id to report on unlock; "" = none
    std::string tokkoCoupon;  // coupon redeemed on unlock; "" = none
    bool isCumulative = false;

    // Whether the counter has reached the target: the accumulated value when isCumulative,
    // otherwise the 16-bit per-run value, compared unsigned with quantity. A task that watches
    // no counter compares a value of 0.
    bool isDone() const;
};
