#pragma once
// The player's current quest: its title, its tasks (each on one gameplay counter, some timed),
// how far each task has got and when each timed task's period began. Quests come one after
// another from "QuestList.plist" (writable directory, placed by the Java side): a root array of
// dictionaries with "title" and "tasks" (task dictionaries).
//
// "quest.dat" (writable directory, little-endian, no header):
//   0       2      questNumber, int16
//   2       4 x n  start times, int32 seconds, task 0 first
//   2 + 4n  4 x n  progress values, uint32
// n is the current quest's task count, taken from the list; once the list is used up the file
// holds the quest number alone. Of a file of any other size (damaged, or written for another
// task count when the list changed under it) only the quest number is used: the player stays
// on that quest and its tasks start afresh. A file shorter than the quest number is missing.
//
// A task dictionary whose "task" names no counter a quest can watch is kept at its place (the
// saved values are by position) with the defaults of a fresh Task: it counts nothing, and one
// whose "rewardtype" is not accepted pays nothing. Both are logged.

#include <cstdint>
#include <memory>
#include <string>

#include "base/Value.h"
#include "data/Task.h"

class QuestSystem {
  public:
    static QuestSystem* sharedQuestSystem();

    // Restores the saved quest once per process; does nothing once a quest is loaded.
    void load();
    // Drops the current quest and takes the next one of the list (progress from 0), or marks the
    // list used up. Saves nothing.
    void nextQuest();
    void handleNoMoreQuests();
    // Builds the tasks of the current quest from its "tasks" array (tasks and progress must
    // have as many entries as the array).
    void setTasksForQuest(const engine::ValueVector& list);

    // Writes "quest.dat" atomically. Nothing is written (logged) while no quest list has been
    // read in this process, so a stored file is never replaced by an empty state.
    void save();
    // The file image of the current state.
    std::string toBytes() const;

    // Counts the amount for every task that watches the counter (restarting a timed task whose
    // period ran out before it was complete). Nothing happens while no quest is loaded.
    void notifyValueUpdate(Counters counter, uint32_t amount);
    // progress x 100 / quantity, at most 100; 100 for a quantity of 0 (done from the start) and
    // 0 for an index outside the quest.
    float getTaskProgress(int index) const;
    bool isTaskDone(int index) const;
    bool isCurrentQuestDone() const;
    void logData() const;

    // Pays the reward of a complete quest (the last task's rewardtype and reward), moves on to
    // the next quest and saves the inventory and "quest.dat" as one step, so that a crash can
    // neither pay the reward twice nor lose it. False (nothing changed) when the quest is not
    // complete.
    bool collectReward();

    static std::string questListPath();
    static std::string saveFilePath();

    // Back to the state at process start (tests).
    void reset();

    std::string title;
    int16_t questNumber = 0;
    int16_t taskCount = 0;
    std::unique_ptr<int32_t[]> startTime;
    std::unique_ptr<uint32_t[]> progress;
    std::unique_ptr<Task[]> tasks;

  private:
    bool readQuestList(engine::ValueVector* out) const;
    void beginQuest(const engine::Value& quest);
    bool listRead_ = false;
    static QuestSystem* m_SharedInstance;
};
