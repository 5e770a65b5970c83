/*
 * Loads a list of tasks and files those not yet unlocked under the counter they watch. When a
 * counter changes, checkAchivements() takes each finished task out of its pending list, records it
 * in the inventory and hands it to the listeners. A check finds nothing before a load, and a
 * listener hears only of unlocks made after it registered. Loading appends, so the pending lists
 * are emptied only by unlocks and by reset().
 */
#include "achievements/GameAchivements.h"

#include <algorithm>

#include "base/FileUtils.h"
#include "base/Log.h"
#include "base/PropertyList.h"
#include "data/Inventory.h"
#include "data/TaskReader.h"

namespace {

// The counters an achievement can watch: all but 0, 1, 2, 9, 10, 27 and 57.
const std::vector<Counters>& achievementCounters() {
    // The list is built once, at the first call, and the same vector is returned from then on.
    static const std::vector<Counters> kCounters = [] {
        std::vector<Counters> list;
        for (int c = GLOBBO_KILLED; c < kCounterSlots; ++c) {
            if (c != POWERUP_SLOT1_USED && c != POWERUP_SLOT2_USED &&
                counterName(static_cast<Counters>(c))[0] != '\0') {
                list.push_back(static_cast<Counters>(c));
            }
        }
        return list;
    }();
    return kCounters;
}

}  // namespace

GameAchivements* GameAchivements::m_SharedInstance = nullptr;

GameAchivements* GameAchivements::sharedGameAchievemnts() {
    if (m_SharedInstance == nullptr) {
        // Created at first use and kept: reset() empties this object rather than replacing it, so
        // pointers to it stay valid.
        m_SharedInstance = new GameAchivements();
    }
    return m_SharedInstance;
}

void GameAchivements::load() {
    engine::log("+GameAchivements::load()");
    engine::Value root;
    std::string path = engine::FileUtils::fullPathForFilename("Achievements.plist");
    // The root's kind is tested only after a successful read. On failure the pending lists stay as
    // they were.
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
        if (!TaskReader::readListTask(entry, achievementCounters(), &task)) {
            engine::log("GameAchivements: entry %zu watches no known counter (\"%s\"); skipped", i,
                        TaskReader::text(entry, "task").c_str());
            continue;
        }
        // Achievements only name coin rewards (which the game does not pay).
        if (task.rewardtype != Inventory::COINS && task.rewardtype != Inventory::PREMIUM_COINS) {
            // Type and amount are cleared together, so no task keeps an amount without a coin type
            // to go with it.
            task.rewardtype = Inventory::NO_ITEM;
            task.reward = 0;
        }
        task.googleID = TaskReader::text(entry, "googleID");
        task.tokkoCoupon = TaskReader::text(entry, "tokkoCoupon");
        if (!Inventory::isAchivementUnlocked(task.id)) {
            // Recorded ids never get here, so a check cannot unlock them again. Appending keeps
            // the list order, which is also the order of unlocking.
            m_PendingAchievements[task.task].push_back(task);
        }
    }
}

void GameAchivements::addListener(GameAchivementsListener* listener) {
    // Turning away null and duplicates here lets notify() call every entry without a test and tell
    // each listener once per unlock.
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
    // A listener removed during the walk is still told from the copy, so it must stay alive until
    // notify() returns. One added during the walk hears of the next unlock.
    for (GameAchivementsListener* listener : listeners) {
        listener->onAchivementUnlocked(task);
    }
}

void GameAchivements::checkAchivements(Counters counter) {
    // Uses find() rather than [], which would add an empty list for each counter that nothing
    // watches.
    auto found = m_PendingAchievements.find(counter);
    if (found == m_PendingAchievements.end()) {
        return;
    }
    std::vector<Task>& pending = found->second;
    size_t i = 0;
    // The index moves only past unfinished tasks, because erasing shifts the next one into its
    // place. With A done, B not and C done: A goes at 0, B is passed at 0, C goes at 1, and B
    // remains.
    while (i < pending.size()) {
        if (!pending[i].isDone()) {
            ++i;
            continue;
        }
        // Copied first, since the erase below destroys the element. It also leaves the list before
        // the listeners run, so a check made by a listener cannot unlock it twice.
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
