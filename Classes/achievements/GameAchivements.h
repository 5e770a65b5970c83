#pragma once
// The achievements: the list from "Achievements.plist" (an asset), the pending achievements of
// each counter, the check on every counter change and the listeners told of each unlock.
//
// The list's root is an array of dictionaries with the keys "task" (a counter name), "id",
// "img", "title", "info", "timeLimit", "isCumulative", "quantity", "rewardtype" ("COINS" or
// "PREMIUM_COINS"), "reward", "googleID" and "tokkoCoupon". An entry whose "task" is not one of
// the 52 counters an achievement can watch is skipped with a log line: it could never unlock.

#include <map>
#include <string>
#include <vector>

#include "achievements/GameAchivementsListener.h"
#include "base/Value.h"
#include "data/Task.h"

class GameAchivements {
  public:
    static GameAchivements* sharedGameAchievemnts();

    // Reads "Achievements.plist" from the assets and appends every entry whose id the inventory
    // has not recorded to the pending list of its counter.
    void load();
    // The same from a list already read (its root array).
    void loadFromList(const engine::ValueVector& list);

    // Registers a listener once; removing an unregistered one changes nothing.
    void addListener(GameAchivementsListener* listener);
    void removeListener(GameAchivementsListener* listener);
    // Tells every listener, in registration order, each with its own copy.
    void notify(Task task);
    // Unlocks the pending achievements of the counter whose goal holds, in list order. Each
    // unlock is recorded in the inventory and the inventory is saved before the listeners are
    // told, so a report or a coupon is never repeated after a crash.
    void checkAchivements(Counters counter);

    // Back to the state at process start (tests).
    void reset();

    std::vector<GameAchivementsListener*> m_Listeners;
    std::map<Counters, std::vector<Task>> m_PendingAchievements;
    static GameAchivements* m_SharedInstance;
};
