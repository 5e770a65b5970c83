/*
 * Answers both popup requests with null after a log line, so a caller must check the result before
 * adding it.
 */
#include "frontend/ProgressPopups.h"

#include "base/Log.h"

engine::Node* ProgressPopups::questBox() {
    engine::log("ProgressPopups: the quest popup: not part of this build");
    return nullptr;
}

engine::Node* ProgressPopups::dailyBonus(bool /*reward*/, PopupContainer* /*host*/) {
    engine::log("ProgressPopups: the daily bonus popup: not part of this build");
    return nullptr;
}
