// The four save-file readers ("inventory.dat", "analytics.dat", "quest.dat", "something.dat")
// and the save journal on arbitrary bytes; whatever loads must save and reload to the same
// image.
#include <cstdlib>

#include "FuzzSupport.h"
#include "dailybonus/DailyBonusSystem.h"
#include "data/Analytics.h"
#include "data/Inventory.h"
#include "data/SaveJournal.h"
#include "quests/QuestSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzSetUp();
    std::string bytes(reinterpret_cast<const char*>(data), size);
    Inventory::reset();
    if (Inventory::fromBytes(bytes)) {
        std::string image = Inventory::toBytes();
        if (!Inventory::fromBytes(image) || Inventory::toBytes() != image) {
            std::abort();
        }
    }
    Analytics* analytics = Analytics::sharedAnalytics();
    if (analytics->fromBytes(bytes) && analytics->toBytes().size() != 237) {
        std::abort();
    }
    DailyBonusSystem* db = DailyBonusSystem::sharedDailyBonusSystem();
    db->reset();
    if (db->fromBytes(bytes)) {
        std::string image = db->toBytes();
        if (!db->fromBytes(image) || db->toBytes() != image) {
            std::abort();
        }
    }
    // Whole or cut short, what was read never puts the day outside the cycle.
    if (db->presentDay < 0 || db->presentDay >= DailyBonusSystem::kCycleDays) {
        std::abort();
    }
    std::vector<SaveJournal::Entry> entries;
    if (SaveJournal::decode(bytes, &entries) && SaveJournal::encode(entries) != bytes) {
        std::abort();
    }
    std::string dir = engine::FileUtils::getWritablePath();
    engine::FileUtils::writeFileAtomically(dir + "/quest.dat", bytes);
    engine::FileUtils::writeFileAtomically(
        dir + "/QuestList.plist",
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><dict><key>tasks</key><array>"
        "<dict><key>task</key><string>GLOBBO_KILLED</string></dict></array></dict><dict>"
        "<key>tasks</key><array/></dict></array></plist>");
    QuestSystem* qs = QuestSystem::sharedQuestSystem();
    qs->reset();
    qs->load();
    qs->notifyValueUpdate(GLOBBO_KILLED, 1);
    qs->toBytes();
    return 0;
}
