#include "data/FilesReadyCallback.h"

#include "base/Log.h"
#include "dailybonus/DailyBonusSystem.h"
#include "data/StagesSystem.h"
#include "quests/QuestSystem.h"

void FilesReadyCallback() {
    const bool firstLoad = !StagesSystem::isFileReady;
    StagesSystem::getStagesVector();
    engine::log("%s", StagesSystem::summary().c_str());
    if (!firstLoad) {
        return;
    }
    // After the level data: the configuration it brings names the day's mystery creature.
    QuestSystem::sharedQuestSystem()->load();
    DailyBonusSystem::sharedDailyBonusSystem()->load();
}
