/*
 * Adds up to two bridge reports to the default printout of an unlock.
 */
#include "achievements/GpAchievements.h"

#include "bridge/Quorix.h"

GpAchievements gl;

void GpAchievements::onAchivementUnlocked(Task task) {
    GameAchivementsListener::onAchivementUnlocked(task);
    if (!task.googleID.empty()) {
        Quorix::unlockAchievement(task.googleID);
    }
    // Tested apart from the googleID: a task may carry either, both or neither.
    if (!task.tokkoCoupon.empty()) {
        Quorix::logCounter("gameplay", Quorix::qevid, "coupon_unlocked", task.tokkoCoupon, "", "",
                           "", "", "", "");
        Quorix::unlockCoupon(task.tokkoCoupon);
    }
}
