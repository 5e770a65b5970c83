#pragma once
// The game's achievement listener: reports each unlock to Google Play Games and redeems its
// coupon through the bridge.

#include "achievements/GameAchivementsListener.h"

class GpAchievements : public GameAchivementsListener {
  public:
    // The default lines, then the Google Play Games report when the task has a googleID, then,
    // when it has a coupon, the row "gameplay" / "coupon_unlocked" and the coupon redemption.
    void onAchivementUnlocked(Task task) override;
};

// The one listener the splash registers, alive for the whole process.
extern GpAchievements gl;
