// The property-list task readers: the achievement list, the quest list and the daily list.
#include "FuzzSupport.h"
#include "achievements/GameAchivements.h"
#include "base/PropertyList.h"
#include "dailybonus/DailyBonusSystem.h"
#include "quests/QuestSystem.h"

// Each input goes to all three readers in turn, and the shared instances outlive it; the resets
// before each load start the reader afresh for the next bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzSetUp();
    std::string bytes(reinterpret_cast<const char*>(data), size);
    engine::Value root;
    // Only the achievement list needs bytes that parse here; the quest and daily readers below get
    // the raw bytes either way.
    if (engine::PropertyList::parse(bytes, &root)) {
        GameAchivements* ga = GameAchivements::sharedGameAchievemnts();
        ga->reset();
        ga->loadFromList(root.asValueVector());
        for (int c = 0; c < 60; ++c) {
            ga->checkAchivements(static_cast<Counters>(c));
        }
    }
    // The load() calls below take no text, so the input has to be on disk before them.
    std::string dir = engine::FileUtils::getWritablePath();
    engine::FileUtils::writeFileAtomically(dir + "/QuestList.plist", bytes);
    engine::FileUtils::writeFileAtomically(dir + "/DailyBonusList.plist", bytes);
    QuestSystem* qs = QuestSystem::sharedQuestSystem();
    qs->reset();
    qs->load();
    qs->notifyValueUpdate(GLOBBO_KILLED, 3);
    // Also asks one index below the list and one past it: with three tasks, -1 to 3.
    for (int i = -1; i <= qs->taskCount; ++i) {
        qs->getTaskProgress(i);
    }
    qs->isCurrentQuestDone();
    DailyBonusSystem* db = DailyBonusSystem::sharedDailyBonusSystem();
    db->reset();
    db->load();
    db->notifyValueUpdate(KILLED_MYSTERY_GLOBBO, 2);
    db->stop();
    db->init();
    db->isTaskCompleted();
    return 0;
}
