/*
 * Drives the shared quest object with quest lists and progress files that the tests write
 * themselves, then checks both its state in memory and the bytes it saves. The list text is nested
 * from task to quest to plist, while the binary image of the progress file serves as input and as
 * expected output, so both sides agree on one layout. Files, counters and journal have to be in
 * place before load(), because that call fixes the current quest and its progress. Quest state,
 * inventory, analytics, clock and write faults are shared by the whole process, so several tests
 * reset or set them in the middle of a run.
 */
#include "quests/QuestSystem.h"

#include <gtest/gtest.h>

#include "Classes/data/GameDataTest.h"
#include "base/Clock.h"
#include "data/SaveJournal.h"

using zozi_test::GameDataTest;
using zozi_test::LogCapture;
using zozi_test::readFile;
using zozi_test::writeFile;

namespace {

std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + body +
           "</plist>";
}

// The reward is a raw fragment holding both of its keys, so a caller replaces type and amount
// together. Text goes in unescaped: a counter name containing "<" or "&" would break the XML.
std::string task(const std::string& counter, int quantity, int minutes = 0,
                 const std::string& reward =
                     "<key>rewardtype</key><string>COINS</string>"
                     "<key>reward</key><integer>40</integer>") {
    return "<dict><key>task</key><string>" + counter + "</string><key>quantity</key><integer>" +
           std::to_string(quantity) + "</integer><key>timeLimit</key><integer>" +
           std::to_string(minutes) + "</integer><key>info</key><string>Kill %d</string>" + reward +
           "</dict>";
}

std::string quest(const std::string& title, const std::string& tasks) {
    return "<dict><key>title</key><string>" + title + "</string><key>tasks</key><array>" + tasks +
           "</array></dict>";
}

// quest.dat from the layout: questNumber (int16), n start times (int32), n progress (uint32).
std::string questFile(int16_t number, std::vector<int32_t> starts, std::vector<uint32_t> done) {
    // Writes the low byte first: 222 as four bytes becomes DE 00 00 00. The two lists are not
    // checked against each other or against any quest, which lets tests build files of the wrong
    // length on purpose.
    std::string f;
    auto put = [&f](uint32_t v, int bytes) {
        for (int b = 0; b < bytes; ++b) {
            f.push_back(static_cast<char>((v >> (8 * b)) & 0xFF));
        }
    };
    put(static_cast<uint16_t>(number), 2);
    for (int32_t s : starts) {
        put(static_cast<uint32_t>(s), 4);
    }
    for (uint32_t p : done) {
        put(p, 4);
    }
    return f;
}

class QuestSystemTest : public GameDataTest {
  protected:
    // One object serves the whole process, so tests that load a second quest state call reset()
    // before doing so.
    QuestSystem* qs = QuestSystem::sharedQuestSystem();
    void placeList(const std::string& quests) {
        writeFile(inWritable("QuestList.plist"), plist("<array>" + quests + "</array>"));
    }
    // Three quests: a timed kill task; two tasks; a wall-upgrade task paying WEAPON1.
    void placeThreeQuests() {
        // Quest numbers count from 0, so "Second" is quest 1. Only the first task carries a limit,
        // 5 minutes or 300 seconds.
        placeList(quest("First", task("GLOBBO_KILLED", 10, 5)) +
                  quest("Second", task("GLOBBO_SHOT", 2) + task("SUGAR_COLLECTED", 3)) +
                  quest("Third", task("WALL_UPGRADE", 3, 0,
                                      "<key>rewardtype</key><string>WEAPON1</string>"
                                      "<key>reward</key><integer>1</integer>")));
    }
};

}  // namespace

// Quest 1 has two tasks, so its file holds 2 + 2 * 4 + 2 * 4 = 18 bytes. Saving straight after
// loading has to give the same bytes, which shows that loading neither restarts nor drops anything
// here.
TEST_F(QuestSystemTest, RestoresTheSavedQuest) {
    placeThreeQuests();
    writeFile(inWritable("quest.dat"), questFile(1, {111, 222}, {1, 2}));
    qs->load();
    EXPECT_EQ(qs->title, "Second");
    ASSERT_EQ(qs->taskCount, 2);
    EXPECT_EQ(qs->startTime[1], 222);
    EXPECT_EQ(qs->progress[0], 1u);
    EXPECT_EQ(qs->tasks[1].task, SUGAR_COLLECTED);
    EXPECT_EQ(qs->tasks[1].rewardtype, Inventory::COINS);
    // The list entry has no such key, and a missing one reads as empty.
    ASSERT_TRUE(qs->tasks[1].googleID.empty());
    qs->save();
    EXPECT_EQ(readFile(inWritable("quest.dat")), questFile(1, {111, 222}, {1, 2}));
}

TEST_F(QuestSystemTest, ADamagedFileKeepsTheQuestAndStartsItsTasksAfresh) {
    placeThreeQuests();
    struct Case {
        std::string file;
        int16_t quest;
        uint32_t progress0;
    };
    // 18 bytes in all. The cut at 9 leaves the quest number, one start time and three bytes of the
    // next; the file for three tasks has 26.
    std::string whole = questFile(1, {5, 6}, {7, 8});
    const Case cases[] = {
        {"", 0, 0},                                  // empty: like missing
        {whole.substr(0, 1), 0, 0},                  // shorter than the number
        {whole.substr(0, 9), 1, 0},                  // cut short: the quest stays
        {whole + "xyz", 1, 0},                       // oversized
        {whole + std::string(9000, 'x'), 1, 0},      // past the largest state: still quest 1
        {questFile(1, {5, 6, 9}, {7, 8, 9}), 1, 0},  // written for three tasks: afresh
        {questFile(1, {}, {}), 1, 0},                // the quest number alone
        {whole, 1, 7},
    };
    for (const Case& c : cases) {
        // Clears what the previous case loaded, so the result comes from this file alone.
        qs->reset();
        writeFile(inWritable("quest.dat"), c.file);
        qs->load();
        // The size names the failing case: 0, 1, 9, 21, 9018, 26, 2 and 18 bytes are all
        // different.
        EXPECT_EQ(qs->questNumber, c.quest) << c.file.size();
        ASSERT_GT(qs->taskCount, 0);
        EXPECT_EQ(qs->progress[0], c.progress0) << c.file.size();
    }
}

TEST_F(QuestSystemTest, TimedTasksRestartAfterTheirLimit) {
    placeThreeQuests();
    qs->load();
    ASSERT_EQ(qs->title, "First");
    // The start times below are exact offsets from t, so the test needs a clock that moves only
    // through advance().
    std::time_t t = engine::Clock::now();
    qs->notifyValueUpdate(GLOBBO_KILLED, 0);
    engine::Clock::advance(100);
    qs->notifyValueUpdate(GLOBBO_KILLED, 0);  // progress 0: the period starts again now
    EXPECT_EQ(qs->startTime[0], t + 100);
    // The period began at t + 100, so after 300 more seconds it is exactly at its limit, and 3 + 1
    // gives 4.
    qs->notifyValueUpdate(GLOBBO_KILLED, 3);
    engine::Clock::advance(300);
    qs->notifyValueUpdate(GLOBBO_KILLED, 1);  // exactly 5 minutes: still the old period
    EXPECT_EQ(qs->progress[0], 4u);
    // Now 301 seconds have passed. The old 4 is dropped before the new 4 is counted, so progress
    // is 4 and not 8, and the new period starts at t + 401.
    engine::Clock::advance(1);
    qs->notifyValueUpdate(GLOBBO_KILLED, 4);
    EXPECT_EQ(qs->progress[0], 4u);
    EXPECT_EQ(qs->startTime[0], t + 401);
    // 4 + 6 reaches the quantity of 10 within the period.
    qs->notifyValueUpdate(GLOBBO_KILLED, 6);
    EXPECT_TRUE(qs->isCurrentQuestDone());
    engine::Clock::advance(3600);
    qs->notifyValueUpdate(GLOBBO_KILLED, 1);  // complete tasks never restart
    // Counting goes on past the quantity, to 11 of 10, but the percentage stops at 100 instead of
    // showing 110.
    EXPECT_EQ(qs->progress[0], 11u);
    EXPECT_FLOAT_EQ(qs->getTaskProgress(0), 100.0f);
    // No task of this quest watches this counter, so the update changes nothing.
    qs->notifyValueUpdate(STAGES_COMPLETED, 5);
    EXPECT_EQ(qs->progress[0], 11u);
}

// Bad entries stay in the list so that task indices still match the file. An unusable counter
// becomes NO_COUNTER with quantity 0, and an unusable reward becomes NO_ITEM with amount 0.
TEST_F(QuestSystemTest, ProgressPercentAndBadEntries) {
    placeList(quest("Odd", task("GLOBBO_KILLED", 0) + task("POWERUP_UNLOCKED", 5) +
                               task("GLOBBO_KILLED", 20, 0,
                                    "<key>rewardtype</key><string>DOG</string>"
                                    "<key>reward</key><integer>3</integer>")));
    LogCapture log;
    qs->load();
    ASSERT_EQ(qs->taskCount, 3);
    EXPECT_FLOAT_EQ(qs->getTaskProgress(0), 100.0f);  // a quantity of 0 is done from the start
    EXPECT_EQ(qs->tasks[1].task, NO_COUNTER);
    EXPECT_EQ(qs->tasks[1].quantity, 0u);
    EXPECT_EQ(qs->tasks[2].rewardtype, Inventory::NO_ITEM);
    EXPECT_EQ(qs->tasks[2].reward, 0u);
    EXPECT_TRUE(log.contains("task 1 names no counter a quest can watch"));
    EXPECT_TRUE(log.contains("task 2 has no reward a quest can pay"));
    EXPECT_EQ(log.count("QuestLoading: "), 3u);
    qs->notifyValueUpdate(GLOBBO_KILLED, 4);
    // Tasks 0 and 2 watch the same counter and the update still reaches task 2: 4 of 20 is 20
    // percent. Index 7 lies past the three tasks and yields 0.
    EXPECT_FLOAT_EQ(qs->getTaskProgress(2), 20.0f);
    EXPECT_FLOAT_EQ(qs->getTaskProgress(7), 0.0f);
}

// Without a list the object doesn't know the tasks of quest 2, so a save would overwrite real
// progress with an empty state. The failed load in between doesn't lift the refusal, hence two
// messages for two saves.
TEST_F(QuestSystemTest, SavingBeforeAListWasReadKeepsTheStoredFile) {
    std::string stored = questFile(2, {1}, {9});
    writeFile(inWritable("quest.dat"), stored);
    LogCapture log;
    qs->save();
    qs->load();  // no QuestList.plist
    EXPECT_TRUE(log.contains("Could not load the quests File: " + inWritable("QuestList.plist")));
    qs->save();
    EXPECT_EQ(readFile(inWritable("quest.dat")), stored);
    EXPECT_EQ(log.count("no quest list has been read"), 2u);
}

TEST_F(QuestSystemTest, AFailedSaveKeepsTheOldFile) {
    placeThreeQuests();
    std::string stored = questFile(0, {5}, {6});
    writeFile(inWritable("quest.dat"), stored);
    qs->load();
    // Memory now holds the current time and 2, while the file holds 5 and 6. Only because they
    // differ does an unchanged file prove that the failed saves wrote nothing.
    qs->notifyValueUpdate(GLOBBO_KILLED, 2);  // long past its five minutes: restarts now
    for (auto fault :
         {engine::FileUtils::WriteFault::ShortWrite, engine::FileUtils::WriteFault::Rename}) {
        engine::FileUtils::setWriteFaultForTesting(fault);
        LogCapture log;
        qs->save();
        EXPECT_TRUE(log.contains("Could not save the Quest Tracking File."));
        EXPECT_EQ(readFile(inWritable("quest.dat")), stored);
    }
    // The fault setting outlives the loop and has to be cleared before the next save. That save
    // then writes the same progress, so the failures lost nothing in memory.
    engine::FileUtils::setWriteFaultForTesting(engine::FileUtils::WriteFault::None);
    qs->save();
    EXPECT_EQ(readFile(inWritable("quest.dat")),
              questFile(0, {static_cast<int32_t>(engine::Clock::now())}, {2}));
}

TEST_F(QuestSystemTest, CollectingPaysOnceAndSurvivesACrashBetweenTheSaves) {
    placeThreeQuests();
    useConfig(zozi_test::smallConfig(3));
    // Must be set before load(), which takes the progress from here: the file says 0, the lifetime
    // counter says 3, and the task asks for 3.
    Analytics::sharedAnalytics()->m_AccumValues[WALL_UPGRADE] = 3;
    writeFile(inWritable("quest.dat"), questFile(2, {0}, {0}));
    qs->load();
    ASSERT_TRUE(qs->isCurrentQuestDone());  // seeded from the lifetime counter
    EXPECT_FALSE(Inventory::isItemUnlocked(Inventory::WEAPON1));
    ASSERT_TRUE(qs->collectReward());
    EXPECT_TRUE(Inventory::isItemUnlocked(Inventory::WEAPON1));
    EXPECT_EQ(qs->title, "No More Quests!");
    // The list holds quests 0 to 2, so number 3 means all are finished. With no tasks left the
    // file is just the two bytes of the number.
    EXPECT_EQ(readFile(inWritable("quest.dat")), questFile(3, {}, {}));
    EXPECT_FALSE(engine::FileUtils::isFileExist(SaveJournal::journalPath()));
    EXPECT_FALSE(qs->collectReward());

    // A crash after the journal was written but before either file was replaced: the next
    // start finishes both saves.
    std::string paidInventory = readFile(inWritable("inventory.dat"));
    // Puts the unpaid state back on disk, first the quest and then an inventory without the
    // weapon. The paid inventory was read beforehand because the save below overwrites it.
    writeFile(inWritable("quest.dat"), questFile(2, {0}, {0}));
    Inventory::reset();
    ASSERT_TRUE(Inventory::save());
    // The journal as commit() writes it: each image with the digest of the file it replaces.
    auto entry = [this](const char* name, const std::string& image) {
        SaveJournal::Entry e;
        e.name = name;
        e.existed = true;
        // The digest describes the file being replaced, so it has to be taken after the unpaid
        // files were written.
        e.before = SaveJournal::digest(readFile(inWritable(name)));
        e.data = image;
        return e;
    };
    writeFile(SaveJournal::journalPath(),
              SaveJournal::encode({entry("inventory.dat", paidInventory),
                                   entry("quest.dat", questFile(3, {}, {}))}));
    // Memory is emptied so that the weapon and the quest number can only come from disk.
    Inventory::reset();
    qs->reset();
    // The inventory loads first and already holds the weapon, so the journal is applied before
    // this file is read. The quest then loads as number 3, and the reward can't be collected
    // again.
    ASSERT_TRUE(Inventory::load());
    EXPECT_TRUE(Inventory::isItemUnlocked(Inventory::WEAPON1));
    qs->load();
    EXPECT_EQ(qs->questNumber, 3);
    EXPECT_FALSE(qs->collectReward());

    // A failed journal write changes no file on disk.
    std::string before = readFile(inWritable("quest.dat"));
    // The rename fault stops the journal itself from being put in place, so commit() gives up
    // before it touches quest.dat.
    engine::FileUtils::setWriteFaultForTesting(engine::FileUtils::WriteFault::Rename);
    EXPECT_FALSE(SaveJournal::commit({{"quest.dat", "xx"}}));
    EXPECT_EQ(readFile(inWritable("quest.dat")), before);
}
