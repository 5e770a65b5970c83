#pragma once
// Every static of the game data back to its state at process start: the inventory and whether
// the saves were brought up, the configuration, the level data, the counters and the progress
// systems they notify, the first-session flag and the message boxes shown.

#include "achievements/GameAchivements.h"
#include "bridge/LeanPlumVariable.h"
#include "dailybonus/DailyBonusSystem.h"
#include "data/Analytics.h"
#include "data/GameConfig.h"
#include "data/Inventory.h"
#include "data/PlayerData.h"
#include "data/StagesSystem.h"
#include "engine/MessageBox.h"
#include "quests/QuestSystem.h"

namespace zozi_test {

inline void resetGameData() {
    Inventory::reset();
    PlayerData::reset();
    GameConfig::reset();
    StagesSystem::reset();
    Analytics::shutdown();
    GameAchivements::sharedGameAchievemnts()->reset();
    QuestSystem::sharedQuestSystem()->reset();
    DailyBonusSystem::sharedDailyBonusSystem()->reset();
    LeanPlumVariable::m_isFirstSession = true;
    engine::clearShownMessageBoxes();
}

}  // namespace zozi_test
