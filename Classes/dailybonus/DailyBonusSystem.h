#pragma once
// The daily bonus: a cycle of five days, each with one task (kill a number of the day's mystery
// creatures, counter KILLED_MYSTERY_GLOBBO) and a reward. A later calendar day moves one day on
// when the previous day's task was done, and back to the first day when it was not or when a
// day passed without play. The tasks come from "DailyBonusList.plist" (writable directory):
// a root array whose first element holds "tasks", at least five task dictionaries.
//
// "something.dat" (writable directory, little-endian, packed, 23 + L bytes):
//   0   4   dayOfYear, uint32 (0 = never)
//   4   2   presentDay, int16
//   6   4   progress, uint32
//   10  1   giftPending (1 true, 0 false, any other value true)
//   11  4   playSeconds, uint32
//   15  2   stopCount, int16
//   17  2   padding, written as 0
//   19  4   L, the name's length, at most 511
//   23  L   mysteryGlobbo, without a terminating zero
// A file cut short keeps the fields it holds whole; the fields after the cut keep the values of
// a fresh cycle, and so does the creature's name unless the file holds it whole (at most 511
// bytes, up to its first zero byte). A stored day of the cycle outside 0 to 4 reads as day 0, a
// stored day of the year above 366 as 0 (never).
//
// Day numbers carry no year. The day after the last day of a year (365, or 366 in a leap year)
// is day 1, and counts as the next day. Any other day number below the stored one (a return
// in a later year, a clock set back) counts as a day passed without play.

#include <ctime>
#include <memory>
#include <string>

#include "base/Ref.h"
#include "base/Value.h"
#include "data/Task.h"

class DailyBonusSystem : public engine::Ref {
  public:
    static constexpr int kCycleDays = 5;
    static constexpr size_t kMaxNameBytes = 511;
    static constexpr uint32_t kMaxDayOfYear = 366;

    static DailyBonusSystem* sharedDailyBonusSystem();

    // Reads the task list, then the state file. Without a usable list (missing, not a property
    // list, no "tasks", fewer than five tasks) nothing changes and the state file is not read.
    void load();
    // Logs "Start"; when enabled: init, then startTime := now.
    void start();
    // The day logic: a fresh cycle, the next day, a day passed without play, or nothing.
    void init();
    bool isNextDay() const;
    bool hasDayExpired() const;
    // Counts today's task.
    void notifyValueUpdate(Counters counter, uint32_t amount);
    // Ends a stretch of play: counts the stop, adds the play time once enabled, then enables.
    void stop();
    bool isTimeUp();
    void resetTimerForGlobboSpawn() { playSeconds = 0; }
    // Writes "something.dat" atomically. Nothing is written (logged) before a load has read a
    // task list, so a stored state is never replaced by a fresh one.
    void save();
    // Pays today's reward (its rewardtype and reward), marks the gift collected and saves the
    // inventory and "something.dat" as one step, so that a crash can neither lose the reward
    // nor pay it twice. False (logged, nothing changed) without a task list, while today's task
    // is not complete, or once today's gift has been collected.
    bool collectReward();
    // The file image of the state, and its reading: the fields the bytes hold whole replace the
    // current ones; false (logged) when the bytes are not a whole state file.
    std::string toBytes() const;
    bool fromBytes(const std::string& bytes);
    // Whether the bytes are a whole state file: the fields, then a name of L bytes (at most
    // 511) and nothing after it.
    static bool isStateFile(const std::string& bytes);

    bool isDailyBonusReady();
    // The day's mystery creature type from the configuration's "mysteryglobbos" "Names".
    std::string getRandomGlobbos() const;
    bool isTaskCompleted() const;
    uint32_t getTaskCount() const;
    uint32_t getMaxTaskCount() const;
    // Today's task; null while there is no task list.
    Task* getTodaysTask();
    // The tasks (null before a load); getTaskListSize() of them.
    Task* getAllTasks() { return tasks.get(); }
    size_t getTaskListSize() const { return taskListSize; }
    int16_t getPresentDay() const { return presentDay; }
    std::string todaysMystreyGlobbo() const { return mysteryGlobbo; }
    bool isGiftGiven() const { return giftPending; }
    void setGiftState(bool pending) { giftPending = pending; }

    static std::string taskListPath();
    static std::string saveFilePath();

    // Back to the state of a newly made object (tests).
    void reset();

    // Set when the system is made and loaded, then by start(): never left at 0.
    std::time_t startTime = 0;
    bool enabled = false;
    int16_t presentDay = 0;
    uint32_t progress = 0;
    int16_t stopCount = 0;
    std::unique_ptr<Task[]> tasks;
    size_t taskListSize = 0;
    uint32_t dayOfYear = 0;
    bool giftPending = true;
    uint32_t playSeconds = 0;
    bool showTaskPopup = false;
    bool showRewardPopup = true;
    std::string mysteryGlobbo;

  private:
    DailyBonusSystem();
    void beginDay(int16_t day);
    // Enabled once stopped in any run; the task popup is offered once per run.
    void enableAndOfferOncePerRun();
    void sendFailedRow(const char* reason) const;
    static DailyBonusSystem* DailyBonusSystemHandle;
};
