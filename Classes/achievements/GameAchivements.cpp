#include "achievements/GameAchivements.h"

#include <algorithm>

#include "base/FileUtils.h"
#include "base/Log.h"
#include "base/PropertyList.h"
#include "data/Inventory.h"
#include "data/TaskReader.h"

namespace {

// The counters an achievement can watch: all but 0, 1, 2, 9, 10, 27 and 57.
bool achievementCounter(const std::string& name, Counters* out) {
    for (int c = 3; c < kCounterSlots; ++c) {
        Counters counter = static_cast<Counters>(c);
        if (c == POWERUP_SLOT1_USED || c == POWERUP_SLOT2_USED) {
            continue;
        }
        const char* known = counterName(counter);
        if (known[0] != '\0' && name == known) {
            *out = counter;
            return true;
        }
    }
    return false;
}

}  // namespace

GameAchivements* GameAchivements::m_SharedInstance = nullptr;

GameAchivements* GameAchivements::sharedGameAchievemnts() {
    if (m_SharedInstance == nullptr) {
        m_SharedInstance = new GameAchivements();
    }
    return m_SharedInstance;
}

void GameAchivements::load() {
    engine::log("+GameAchivements::load()");
    engine::Value root;
    std::string path = engine::FileUtils::fullPathForFilename("Achievements.plist");
    if (!engine::PropertyList::readFile(path, &root) || !root.isVector()) {
        engine::log("GameAchivements: %s has no list of achievements", path.c_str());
    } else {
        loadFromList(root.asValueVector());
    }
    engine::log("-GameAchivements::load()");
}

void GameAchivements::loadFromList(const engine::ValueVector& list) {
    for (size_t i = 0; i < list.size(); ++i) {
        const engine::Value& entry = list[i];
        if (!entry.isMap()) {
            engine::log("GameAchivements: entry %zu is not a dictionary; skipped", i);
            continue;
        }
        Task task;
        task.googleID = TaskReader::text(entry, "googleID");
        task.tokkoCoupon = TaskReader::text(entry, "tokkoCoupon");
        std::string name = TaskReader::text(entry, "task");
        Counters counter = NO_COUNTER;
        if (!achievementCounter(name, &counter)) {
            engine::log("GameAchivements: entry %zu watches no known counter (\"%s\"); skipped", i,
                        name.c_str());
            continue;
        }
        task.id = static_cast<uint16_t>(TaskReader::toInt(TaskReader::text(entry, "id")));
        task.img = TaskReader::text(entry, "img");
        task.title = TaskReader::text(entry, "title");
        task.info = TaskReader::text(entry, "info");
        task.task = counter;
        task.timeLimit = TaskReader::toInt(TaskReader::text(entry, "timeLimit"));
        task.isCumulative = TaskReader::toBool(TaskReader::text(entry, "isCumulative"));
        task.quantity = TaskReader::toUnsigned(TaskReader::text(entry, "quantity"));
        std::string reward = TaskReader::text(entry, "rewardtype");
        if (reward == "COINS" || reward == "PREMIUM_COINS") {
            task.reward = TaskReader::toUnsigned(TaskReader::text(entry, "reward"));
            task.rewardtype = reward == "COINS" ? Inventory::COINS : Inventory::PREMIUM_COINS;
        }
        if (!Inventory::isAchivementUnlocked(task.id)) {
            m_PendingAchievements[task.task].push_back(task);
        }
    }
}

void GameAchivements::addListener(GameAchivementsListener* listener) {
    if (listener == nullptr ||
        std::find(m_Listeners.begin(), m_Listeners.end(), listener) != m_Listeners.end()) {
        return;
    }
    m_Listeners.push_back(listener);
}

void GameAchivements::removeListener(GameAchivementsListener* listener) {
    auto it = std::find(m_Listeners.begin(), m_Listeners.end(), listener);
    if (it != m_Listeners.end()) {
        m_Listeners.erase(it);
    }
}

void GameAchivements::notify(Task task) {
    // A listener may register or remove listeners while it is told; walk a copy.
    std::vector<GameAchivementsListener*> listeners = m_Listeners;
    for (GameAchivementsListener* listener : listeners) {
        listener->onAchivementUnlocked(task);
    }
}

void GameAchivements::checkAchivements(Counters counter) {
    auto found = m_PendingAchievements.find(counter);
    if (found == m_PendingAchievements.end()) {
        return;
    }
    std::vector<Task>& pending = found->second;
    size_t i = 0;
    while (i < pending.size()) {
        if (!pending[i].isDone()) {
            ++i;
            continue;
        }
        Task unlocked = pending[i];
        pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
        Inventory::addUnlockedAchivement(unlocked.id);
        if (!Inventory::save()) {
            engine::log("GameAchivements: the unlock of %u could not be saved",
                        static_cast<unsigned>(unlocked.id));
        }
        notify(unlocked);
    }
}

void GameAchivements::reset() {
    m_Listeners.clear();
    m_PendingAchievements.clear();
}
