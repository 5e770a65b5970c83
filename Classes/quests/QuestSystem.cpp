/*
 * Keeps one current quest as a number into the quest list, with parallel arrays of start times,
 * progress values and tasks that share one index. load restores the number and arrays from
 * quest.dat, while nextQuest drops them and builds the following quest; both go through
 * beginQuest, which sizes the arrays, and then setTasksForQuest, which fills the tasks. Gameplay
 * reports arrive through notifyValueUpdate and change progress in memory only, until save or
 * collectReward writes the state out. Null arrays together with a taskCount of 0 mean that no
 * quest is loaded, and the query methods then answer 0 or false.
 */
#include "quests/QuestSystem.h"

#include <limits>

#include "base/Clock.h"
#include "base/FileUtils.h"
#include "base/Log.h"
#include "base/PropertyList.h"
#include "data/Analytics.h"
#include "data/ByteStream.h"
#include "data/Inventory.h"
#include "data/SaveJournal.h"
#include "data/TaskReader.h"

namespace {

// The counters a list task may watch, built on the first call and handed to
// TaskReader::readListTask. Slot 0, the excluded counters and counters with an empty name are left
// out, so a task naming one of them is refused.
const std::vector<Counters>& questCounters() {
    static const std::vector<Counters> kCounters = [] {
        std::vector<Counters> list;
        for (int c = 1; c < kCounterSlots; ++c) {
            bool excluded = c == KILLED_BY_POWERUP || c == POWERUP_SLOT1_USED ||
                            c == POWERUP_SLOT2_USED || c == POWERUP_UNLOCKED ||
                            c == WEAPON_UNLOCKED || (c >= DESTROY_BOSS1 && c <= DESTROY_BOSS);
            if (!excluded && counterName(static_cast<Counters>(c))[0] != '\0') {
                list.push_back(static_cast<Counters>(c));
            }
        }
        return list;
    }();
    return kCounters;
}

// Tasks on these counters take their progress from the total Analytics has accumulated, not from
// 0, so what the player did before the quest began counts too.
bool seeded(Counters counter) {
    return counter == POWERUP_UPGRADE || counter == WEAPON_UPGRADE || counter == WALL_UPGRADE ||
           counter == NUMBER_OF_DAYS_IN_SUCCESTION;
}

constexpr size_t kMaxTasks = 1024;
// The largest quest.dat a quest can write; a larger file is not read.
constexpr size_t kMaxSaveBytes = 2 + 8 * kMaxTasks;

// What a quest state can be: the quest number, then a start time and a progress value per task.
bool isQuestState(const std::string& bytes) {
    // A quest with 3 tasks gives 2 + 8 x 3 = 26 bytes, and (26 - 2) % 8 is 0; a file of 27 bytes
    // is refused. The task count itself cannot be checked here, because only the quest list knows
    // it.
    return bytes.size() >= 2 && (bytes.size() - 2) % 8 == 0 && bytes.size() <= kMaxSaveBytes;
}
// The comma expression runs the registration during static initialisation; the true only gives the
// constant a value.
const bool kJournalCheck = (SaveJournal::registerImageCheck("quest.dat", &isQuestState), true);

}  // namespace

QuestSystem* QuestSystem::m_SharedInstance = nullptr;

QuestSystem* QuestSystem::sharedQuestSystem() {
    if (m_SharedInstance == nullptr) {
        m_SharedInstance = new QuestSystem();
    }
    return m_SharedInstance;
}

std::string QuestSystem::questListPath() {
    return engine::FileUtils::getWritablePath() + "/QuestList.plist";
}

std::string QuestSystem::saveFilePath() {
    return engine::FileUtils::getWritablePath() + "/quest.dat";
}

// On failure the caller's vector is left untouched, and neither caller then sets listRead_.
bool QuestSystem::readQuestList(engine::ValueVector* out) const {
    engine::Value root;
    std::string path = questListPath();
    if (!engine::PropertyList::readFile(path, &root) || !root.isVector()) {
        engine::log("Could not load the quests File: %s", path.c_str());
        return false;
    }
    *out = root.asValueVector();
    return true;
}

// Allocates the arrays for one quest; questNumber must be set already, as the log uses it. Start
// times and progress are zeroed by the trailing parentheses, and the tasks stay at their defaults
// until setTasksForQuest runs.
void QuestSystem::beginQuest(const engine::Value& quest) {
    title = TaskReader::text(quest, "title");
    const engine::ValueVector& list = quest["tasks"].asValueVector();
    if (!quest["tasks"].isVector()) {
        engine::log("QuestSystem: quest %d has no \"tasks\" array", questNumber);
    }
    // The cap keeps the count within int16_t and the saved state within kMaxSaveBytes; entries
    // past it are ignored.
    size_t count = list.size() < kMaxTasks ? list.size() : kMaxTasks;
    taskCount = static_cast<int16_t>(count);
    startTime.reset(new int32_t[count]());
    progress.reset(new uint32_t[count]());
    tasks.reset(new Task[count]);
}

void QuestSystem::load() {
    // A used-up list leaves the arrays null, so a later call passes this check and reads both
    // files again.
    if (startTime || progress || tasks) {
        return;
    }
    // Recovery has to precede the read, so that the state restored below is the one the journal
    // leaves behind.
    SaveJournal::recover();
    std::string bytes;
    // One byte past the largest state tells an oversized file from a whole one in one read.
    bool haveFile = engine::FileUtils::readFileStart(saveFilePath(), &bytes, kMaxSaveBytes + 1);
    if (haveFile && bytes.size() > kMaxSaveBytes) {
        // Too large for any quest's tasks: its quest number still holds, its tasks start afresh.
        engine::log(
            "QuestSystem: quest.dat is larger than any quest's state; only its quest "
            "number is used");
        // Cut to 2 bytes, the data looks like a file holding the quest number alone, so no task
        // values are restored and the size message further down is not logged as well.
        bytes.resize(2);
    }
    if (haveFile && bytes.size() < 2) {
        engine::log("QuestSystem: quest.dat has %zu bytes, no quest number; not used",
                    bytes.size());
        haveFile = false;
    }
    questNumber = 0;
    if (haveFile) {
        ByteReader in(bytes);
        in.i16(&questNumber);
    }
    engine::ValueVector list;
    if (!readQuestList(&list)) {
        return;
    }
    listRead_ = true;
    // With 5 quests in the list the valid numbers are 0 to 4. The number is kept when it is out of
    // range, so a player saved at 5 goes on with the sixth quest once the list has one.
    if (questNumber < 0 || static_cast<size_t>(questNumber) >= list.size()) {
        handleNoMoreQuests();
        return;
    }
    const engine::Value& quest = list[static_cast<size_t>(questNumber)];
    beginQuest(quest);
    size_t n = static_cast<size_t>(taskCount);
    // Only an exact match is restored, since the values are told apart by position alone. For 3
    // tasks the start times fill bytes 2 to 13 and the progress values bytes 14 to 25.
    if (haveFile && bytes.size() == 2 + 8 * n) {
        ByteReader in(bytes);
        in.skip(2);
        for (size_t i = 0; i < n; ++i) {
            in.i32(&startTime[i]);
        }
        for (size_t i = 0; i < n; ++i) {
            in.u32(&progress[i]);
        }
    } else if (haveFile && bytes.size() != 2) {
        engine::log(
            "QuestSystem: quest.dat has %zu bytes, not the %zu of quest %d's tasks; the quest "
            "is kept and its tasks start afresh",
            bytes.size(), 2 + 8 * n, questNumber);
    }
    // Runs after the restore because it replaces the progress of seeded tasks with the current
    // Analytics total.
    setTasksForQuest(quest["tasks"].asValueVector());
}

void QuestSystem::nextQuest() {
    // Only logged: the call still goes on to the next quest.
    if (!startTime) {
        engine::log("Quest System is being used wrongly!!!");
    }
    startTime.reset();
    progress.reset();
    tasks.reset();
    taskCount = 0;
    engine::ValueVector list;
    if (!readQuestList(&list)) {
        return;
    }
    listRead_ = true;
    // Stops at 32767, where one more step would turn the number negative.
    if (questNumber < std::numeric_limits<int16_t>::max()) {
        questNumber = static_cast<int16_t>(questNumber + 1);
    }
    if (questNumber < 0 || static_cast<size_t>(questNumber) >= list.size()) {
        handleNoMoreQuests();
        return;
    }
    const engine::Value& quest = list[static_cast<size_t>(questNumber)];
    beginQuest(quest);
    setTasksForQuest(quest["tasks"].asValueVector());
}

// Leaves the arrays alone; both callers come here with them already null. The zero taskCount keeps
// the quest from counting as done and makes toBytes write the number alone.
void QuestSystem::handleNoMoreQuests() {
    taskCount = 0;
    title = "No More Quests!";
}

void QuestSystem::setTasksForQuest(const engine::ValueVector& list) {
    for (size_t i = 0; i < list.size() && i < static_cast<size_t>(taskCount); ++i) {
        const engine::Value& entry = list[i];
        std::string name = TaskReader::text(entry, "task");
        engine::log("QuestLoading: %s", name.c_str());
        // A fresh Task for each entry keeps fields of the previous one from leaking into an entry
        // that is refused.
        Task task;
        if (!TaskReader::readListTask(entry, questCounters(), &task)) {
            engine::log(
                "QuestSystem: task %zu names no counter a quest can watch; it counts "
                "nothing",
                i);
        }
        if (task.rewardtype == Inventory::NO_ITEM) {
            engine::log("QuestSystem: task %zu has no reward a quest can pay", i);
        }
        if (seeded(task.task)) {
            progress[i] = Analytics::sharedAnalytics()->getAccumValue(task.task);
        }
        tasks[i] = task;
    }
}

// The order must match the reads in load: the number, then all start times, then all progress
// values.
std::string QuestSystem::toBytes() const {
    ByteWriter out;
    out.i16(questNumber);
    for (int i = 0; i < taskCount; ++i) {
        out.i32(startTime[i]);
    }
    for (int i = 0; i < taskCount; ++i) {
        out.u32(progress[i]);
    }
    return out.bytes();
}

void QuestSystem::save() {
    if (!listRead_) {
        engine::log("QuestSystem: no quest list has been read; quest.dat is left as it is");
        return;
    }
    if (!engine::FileUtils::writeFileAtomically(saveFilePath(), toBytes())) {
        engine::log("Could not save the Quest Tracking File.");
        return;
    }
    // Reached only after a successful write; a failed one returns above and leaves the journal as
    // it was.
    SaveJournal::supersede("quest.dat");
}

// Several tasks may watch the same counter, and each gets the full amount.
void QuestSystem::notifyValueUpdate(Counters counter, uint32_t amount) {
    if (!startTime || !progress || !tasks || taskCount <= 0) {
        return;
    }
    int32_t now = static_cast<int32_t>(engine::Clock::now());
    for (int i = 0; i < taskCount; ++i) {
        const Task& task = tasks[i];
        if (task.task != counter) {
            continue;
        }
        // While nothing has been counted the start moves along with the clock, so a timed period
        // begins with the first progress.
        if (progress[i] == 0) {
            startTime[i] = now;
        }
        // Taken in double so that two far-apart int32 times cannot overflow the subtraction.
        double elapsed = static_cast<double>(now) - static_cast<double>(startTime[i]);
        if (progress[i] < task.quantity && task.timeLimit != 0 &&
            elapsed > static_cast<double>(task.timeLimit) * 60.0) {
            // The run-out period's progress is dropped and this amount opens the new one. With a
            // limit of 2 minutes, a quantity of 10 and progress 4, an amount of 1 arriving after
            // 121 s leaves progress 1; after exactly 120 s it would give 5. A task that has
            // reached its quantity never restarts.
            progress[i] = amount;
            startTime[i] = now;
        } else {
            progress[i] += amount;
        }
    }
}

float QuestSystem::getTaskProgress(int index) const {
    if (index < 0 || index >= taskCount || !progress || !tasks) {
        return 0.0f;
    }
    if (tasks[index].quantity == 0) {
        return 100.0f;
    }
    // Progress 3 of 8 gives 37.5. Double also holds products too large for 32 bits, such as
    // 50,000,000 x 100.
    double percent = static_cast<double>(progress[index]) * 100.0 / tasks[index].quantity;
    return percent > 100.0 ? 100.0f : static_cast<float>(percent);
}

bool QuestSystem::isTaskDone(int index) const {
    if (index < 0 || index >= taskCount || !progress || !tasks) {
        return false;
    }
    // A quantity of 0 is done at progress 0, in line with the 100 percent of getTaskProgress.
    return progress[index] >= tasks[index].quantity;
}

bool QuestSystem::isCurrentQuestDone() const {
    if (taskCount <= 0) {
        return false;
    }
    for (int i = 0; i < taskCount; ++i) {
        if (!isTaskDone(i)) {
            return false;
        }
    }
    return true;
}

void QuestSystem::logData() const {
    engine::log("QuestNumber: %d, %s", questNumber, title.c_str());
    int32_t now = static_cast<int32_t>(engine::Clock::now());
    for (int i = 0; i < taskCount; ++i) {
        engine::log("Task: %d", i);
        // The seconds left turn negative once the period has run out, and for a task without a
        // limit they are simply minus the elapsed time.
        double left = static_cast<double>(tasks[i].timeLimit) * 60.0 -
                      (static_cast<double>(now) - static_cast<double>(startTime[i]));
        engine::log("Status:(%s), Quantity: %u, QTValue: %u, TimeLeft(Secs): %f",
                    isTaskDone(i) ? "Done" : "----", tasks[i].quantity, progress[i], left);
    }
}

bool QuestSystem::collectReward() {
    engine::log("+QuestSystem::collectReward()");
    if (!isCurrentQuestDone()) {
        engine::log("QuestSystem: quest %d is not complete; nothing to collect", questNumber);
        return false;
    }
    // A complete quest has at least one task, so the index is valid. The reference points into the
    // array that nextQuest frees, so the reward has to be paid first.
    const Task& last = tasks[taskCount - 1];
    Inventory::addItemCount(last.rewardtype, last.reward);
    nextQuest();
    // Both images are taken after the payment and the move, so the paid inventory and the new
    // quest number are committed together. When the commit fails, the changes stay in memory and
    // the result is still true.
    bool saved =
        SaveJournal::commit({{"inventory.dat", Inventory::toBytes()}, {"quest.dat", toBytes()}});
    if (!saved) {
        engine::log("Could not save the Quest Tracking File.");
    }
    engine::log("-QuestSystem::collectReward()");
    return true;
}

void QuestSystem::reset() {
    title.clear();
    questNumber = 0;
    taskCount = 0;
    startTime.reset();
    progress.reset();
    tasks.reset();
    // With this cleared, save refuses to write until a list has been read again.
    listRead_ = false;
}
