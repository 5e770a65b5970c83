#include "dailybonus/DailyBonusSystem.h"

#include <gtest/gtest.h>

#include "Classes/data/GameDataTest.h"
#include "base/Clock.h"
#include "base/FileUtils.h"
#include "bridge/LeanPlumVariable.h"
#include "data/SaveJournal.h"

using zozi_test::GameDataTest;
using zozi_test::LogCapture;
using zozi_test::readFile;
using zozi_test::writeFile;

namespace {

constexpr long kDay = 86400;

std::string dailyList(int days) {
    std::string tasks;
    for (int d = 0; d < days; ++d) {
        tasks +=
            "<dict><key>task</key><string>KILLED_MYSTERY_GLOBBO</string>"
            "<key>quantity</key><integer>" +
            std::to_string(d + 2) +
            "</integer><key>rewardtype</key><string>COINS</string>"
            "<key>reward</key><integer>" +
            std::to_string(100 * (d + 1)) + "</integer></dict>";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><array><dict>"
           "<key>tasks</key><array>" +
           tasks + "</array></dict><dict><key>tasks</key><array/></dict></array></plist>";
}

// something.dat from the layout.
std::string stateFile(uint32_t day, int16_t present, uint32_t progress, uint8_t gift,
                      uint32_t seconds, int16_t stops, uint16_t padding, const std::string& name,
                      uint32_t storedLength) {
    std::string f;
    auto put = [&f](uint32_t v, int bytes) {
        for (int b = 0; b < bytes; ++b) {
            f.push_back(static_cast<char>((v >> (8 * b)) & 0xFF));
        }
    };
    put(day, 4);
    put(static_cast<uint16_t>(present), 2);
    put(progress, 4);
    put(gift, 1);
    put(seconds, 4);
    put(static_cast<uint16_t>(stops), 2);
    put(padding, 2);
    put(storedLength, 4);
    return f + name;
}

class DailyBonusSystemTest : public GameDataTest {
  protected:
    DailyBonusSystem* db = DailyBonusSystem::sharedDailyBonusSystem();
    void SetUp() override {
        GameDataTest::SetUp();
        useConfig(zozi_test::smallConfig());
        db->reset();
    }
    void loadWith(int days) {
        writeFile(inWritable("DailyBonusList.plist"), dailyList(days));
        db->load();
    }
    size_t rows(const std::string& reason) {
        size_t n = 0;
        for (const auto& call : host_.callsOf("logCounter")) {
            n += call.args[2] == "DAILYTASK_FAILED" && call.args[3] == reason;
        }
        return n;
    }
    void kill(uint16_t n) { Analytics::sharedAnalytics()->addValue(KILLED_MYSTERY_GLOBBO, n); }
};

}  // namespace

TEST_F(DailyBonusSystemTest, StateFileByteForByte) {
    loadWith(5);
    db->dayOfYear = 300;
    db->presentDay = 3;
    db->progress = 7;
    db->giftPending = false;
    db->playSeconds = 65;
    db->stopCount = 12;
    db->mysteryGlobbo = "Zub1";
    db->save();
    std::string expected = stateFile(300, 3, 7, 0, 65, 12, 0, "Zub1", 4);
    EXPECT_EQ(readFile(inWritable("something.dat")), expected);

    db->reset();
    writeFile(inWritable("something.dat"), stateFile(301, 4, 9, 2, 30, 5, 0xBEEF, "Palvo1", 6));
    loadWith(5);
    EXPECT_EQ(db->dayOfYear, 301u);
    EXPECT_EQ(db->getPresentDay(), 4);
    EXPECT_EQ(db->progress, 9u);
    EXPECT_TRUE(db->isGiftGiven());
    EXPECT_EQ(db->playSeconds, 30u);
    EXPECT_EQ(db->stopCount, 5);
    EXPECT_EQ(db->todaysMystreyGlobbo(), "Palvo1");
    EXPECT_EQ(db->getTaskListSize(), 5u);
    EXPECT_EQ(db->getTodaysTask()->quantity, 6u);
}

TEST_F(DailyBonusSystemTest, AStateFileCutShortKeepsTheFieldsBeforeTheCut) {
    const std::string good = stateFile(50, 2, 9, 0, 30, 5, 0, "Palvo1", 6);
    struct Case {
        std::string bytes;
        uint32_t day;  // a fresh cycle's fields: today (10 March), 0, true, 0, 0, "Zub1"
        uint32_t progress;
        int16_t stops;
        const char* creature;
        bool whole;
    };
    const Case cases[] = {
        {"", 69, 0, 0, "Zub1", false},
        {good.substr(0, 8), 50, 0, 0, "Zub1", false},  // cut inside the progress
        {good.substr(0, 19), 50, 9, 5, "Zub1", false},
        {good.substr(0, 25), 50, 9, 5, "Zub1", false},  // cut inside the name
        {good + "x", 50, 9, 5, "Palvo1", true},
        {stateFile(50, 2, 9, 0, 30, 5, 0, std::string(600, 'a'), 600), 50, 9, 5, "Zub1", false},
        {stateFile(50, 2, 9, 0, 30, 5, 0, "", 0xFFFFFFFFu), 50, 9, 5, "Zub1", false},
    };
    for (const Case& c : cases) {
        db->reset();
        writeFile(inWritable("something.dat"), c.bytes);
        LogCapture log;
        loadWith(5);
        EXPECT_EQ(db->dayOfYear, c.day) << c.bytes.size();
        EXPECT_EQ(db->progress, c.progress) << c.bytes.size();
        EXPECT_EQ(db->stopCount, c.stops) << c.bytes.size();
        EXPECT_EQ(db->todaysMystreyGlobbo(), c.creature) << c.bytes.size();
        EXPECT_EQ(log.contains("not a whole state file"), !c.whole) << c.bytes.size();
    }
    // A stored day outside the cycle never indexes past the list; a name stops at a zero byte.
    db->reset();
    writeFile(inWritable("something.dat"),
              stateFile(50, 7, 9, 1, 30, 5, 0, std::string("Zub\0xx", 6), 6));
    loadWith(5);
    EXPECT_EQ(db->getPresentDay(), 0);
    EXPECT_EQ(db->todaysMystreyGlobbo(), "Zub");
}

TEST_F(DailyBonusSystemTest, StoredCountsAndDaysThatWouldStallTheCycle) {
    // A stop count at its 16-bit limit stays enabled across a save and a restart.
    writeFile(inWritable("something.dat"), stateFile(69, 1, 0, 1, 0, 32767, 0, "Zub1", 4));
    loadWith(5);
    db->stop();
    EXPECT_EQ(db->stopCount, 32767);
    db->save();
    db->reset();
    loadWith(5);
    EXPECT_TRUE(db->isDailyBonusReady());

    // A day of the year no calendar gives reads as never: the next start begins a fresh cycle
    // today instead of waiting for a day that never comes.
    db->reset();
    writeFile(inWritable("something.dat"), stateFile(1000, 3, 9, 1, 0, 1, 0, "Zub1", 4));
    LogCapture log;
    loadWith(5);
    EXPECT_EQ(db->dayOfYear, 0u);
    EXPECT_TRUE(log.contains("does not exist"));
    ASSERT_TRUE(db->isDailyBonusReady());
    db->start();
    EXPECT_EQ(db->dayOfYear, 69u);
    EXPECT_EQ(db->getPresentDay(), 0);
    EXPECT_EQ(db->progress, 0u);
}

TEST_F(DailyBonusSystemTest, AFailedSaveKeepsTheOldFile) {
    std::string stored = stateFile(69, 2, 1, 1, 30, 5, 0, "Zub1", 4);
    writeFile(inWritable("something.dat"), stored);
    loadWith(5);
    kill(1);
    for (auto fault :
         {engine::FileUtils::WriteFault::ShortWrite, engine::FileUtils::WriteFault::Rename}) {
        engine::FileUtils::setWriteFaultForTesting(fault);
        LogCapture log;
        db->save();
        EXPECT_TRUE(log.contains("Could not save the Quest Tracking File."));
        EXPECT_EQ(readFile(inWritable("something.dat")), stored);
    }
    engine::FileUtils::setWriteFaultForTesting(engine::FileUtils::WriteFault::None);
    db->save();
    EXPECT_EQ(readFile(inWritable("something.dat")), stateFile(69, 2, 2, 1, 30, 5, 0, "Zub1", 4));
}

TEST_F(DailyBonusSystemTest, ShortListsAndSavesBeforeALoadChangeNothing) {
    std::string stored = stateFile(50, 2, 9, 1, 30, 5, 0, "Zub1", 4);
    writeFile(inWritable("something.dat"), stored);
    db->save();  // nothing loaded yet
    loadWith(4);
    EXPECT_EQ(db->getAllTasks(), nullptr);
    EXPECT_EQ(db->getTodaysTask(), nullptr);
    EXPECT_FALSE(db->isTaskCompleted());
    EXPECT_EQ(db->getMaxTaskCount(), 0u);
    kill(3);
    db->save();
    EXPECT_EQ(readFile(inWritable("something.dat")), stored);
}

TEST_F(DailyBonusSystemTest, TheCycleAcrossDays) {
    loadWith(5);
    db->stop();  // the first stop ever turns the daily bonus on
    ASSERT_TRUE(db->isDailyBonusReady());
    EXPECT_TRUE(db->showTaskPopup);
    db->start();
    EXPECT_EQ(db->getPresentDay(), 0);

    kill(2);
    EXPECT_TRUE(db->isTaskCompleted());
    kill(1);
    EXPECT_EQ(db->getTaskCount(), 2u);
    engine::Clock::advance(kDay);
    db->init();  // task done: the next day of the cycle
    EXPECT_EQ(db->getPresentDay(), 1);
    EXPECT_EQ(db->progress, 0u);
    EXPECT_TRUE(db->isGiftGiven());
    EXPECT_EQ(db->dayOfYear, 70u);
    db->init();  // the same day again: nothing
    EXPECT_EQ(db->getPresentDay(), 1);

    engine::Clock::advance(kDay);
    db->init();  // yesterday's task not done
    EXPECT_EQ(db->getPresentDay(), 0);
    EXPECT_EQ(rows("NOKILL"), 1u);

    engine::Clock::advance(3 * kDay);
    db->init();  // days without play
    EXPECT_EQ(rows("NOSHOW"), 1u);
    EXPECT_EQ(db->dayOfYear, 74u);

    // A kill on a day that has expired restarts the cycle without counting it.
    kill(1);
    engine::Clock::advance(2 * kDay);
    kill(3);
    EXPECT_EQ(db->progress, 0u);
    EXPECT_EQ(db->dayOfYear, 76u);
    EXPECT_EQ(Analytics::sharedAnalytics()->getValue(KILLED_MYSTERY_GLOBBO), 0);
    EXPECT_EQ(rows("NOSHOW"), 1u);

    // Day five with its task done stays day five.
    db->presentDay = 4;
    db->progress = 6;
    engine::Clock::advance(kDay);
    db->init();
    EXPECT_EQ(db->getPresentDay(), 4);
}

// Only 1 January after the last day of the year before continues the cycle; every other day
// number below the stored one breaks it off as a day without play, at once.
TEST_F(DailyBonusSystemTest, OnlyTheYearTurnContinuesTheCycleFromAHigherDayNumber) {
    struct Case {
        std::time_t lastDay;  // noon of the last day played
        long step;            // seconds to the next start
        int16_t expectedDay;
        const char* row;
    };
    const Case cases[] = {
        {1798718400, kDay, 2, ""},              // 31 Dec 2026 (day 365) -> 1 Jan 2027
        {1735646400, kDay, 2, ""},              // 31 Dec 2024 (day 366) -> 1 Jan 2025
        {1735560000, 2 * kDay, 0, "NOSHOW"},    // 30 Dec 2024 (day 365 of 366) -> 1 Jan
        {1798718400, 3 * kDay, 0, "NOSHOW"},    // 31 Dec -> 3 Jan: a gap
        {1798718400, 30 * kDay, 0, "NOSHOW"},   // 31 Dec -> 30 Jan
        {1780315200, 273 * kDay, 0, "NOSHOW"},  // 1 Jun 2026 (day 152) -> 1 Mar 2027 (day 60)
        {1773144000, -2 * kDay, 0, "NOSHOW"},   // the clock set back two days
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lastDay) + " " + std::to_string(c.step));
        db->reset();
        host_.clear();
        engine::Clock::setFixedTime(c.lastDay);
        loadWith(5);
        db->stop();
        db->start();
        db->presentDay = 1;
        db->progress = 3;  // day two's task is done
        engine::Clock::advance(c.step);
        db->init();
        EXPECT_EQ(db->getPresentDay(), c.expectedDay);
        EXPECT_EQ(db->dayOfYear, static_cast<uint32_t>(LeanPlumVariable::getDayOfYear()));
        EXPECT_EQ(rows("NOSHOW"), c.row[0] ? 1u : 0u);
        EXPECT_EQ(rows("NOKILL"), 0u);
        kill(1);
        EXPECT_EQ(db->progress, 1u) << "the kill counts for today's task";
    }
}

TEST_F(DailyBonusSystemTest, AStopBeforeTheFirstStartCountsOnlyTheTimeSinceTheLoad) {
    writeFile(inWritable("something.dat"), stateFile(69, 0, 0, 1, 20, 1, 0, "Zub1", 4));
    engine::Clock::advance(500);  // the process ran a while before the load
    loadWith(5);
    engine::Clock::advance(40);
    db->isDailyBonusReady();  // enabled: it was stopped in an earlier run
    db->stop();
    EXPECT_EQ(db->playSeconds, 60u);
}

TEST_F(DailyBonusSystemTest, PlayTimeAndTheMysteryCreature) {
    loadWith(5);
    EXPECT_EQ(db->todaysMystreyGlobbo(), "Zub1");  // day 69 of two names: (69 / 2) % 2 = 0
    db->stop();
    db->start();
    db->playSeconds = 20;
    engine::Clock::advance(30);
    db->stop();
    EXPECT_EQ(db->playSeconds, 50u);
    db->start();
    engine::Clock::advance(9);
    EXPECT_FALSE(db->isTimeUp());
    engine::Clock::advance(1);
    EXPECT_TRUE(db->isTimeUp());
    db->resetTimerForGlobboSpawn();
    EXPECT_FALSE(db->isTimeUp());
    engine::Clock::advance(-1000);  // a clock set back adds no play time
    db->stop();
    EXPECT_EQ(db->playSeconds, 0u);
}

TEST_F(DailyBonusSystemTest, TodaysRewardIsPaidOnceAndSavedWithTheStateAsOneStep) {
    loadWith(5);  // day 1: 2 kills for 100 coins
    struct Refusal {
        const char* why;
        uint32_t kills;
        bool pending;
    };
    for (const Refusal& r : {Refusal{"not complete", 1, true}, Refusal{"collected", 2, false}}) {
        db->progress = r.kills;
        db->giftPending = r.pending;
        EXPECT_FALSE(db->collectReward()) << r.why;
        EXPECT_EQ(Inventory::getItemCount(Inventory::COINS), 0u) << r.why;
    }
    EXPECT_FALSE(engine::FileUtils::isFileExist(inWritable("inventory.dat")));

    db->giftPending = true;
    ASSERT_TRUE(db->collectReward());
    EXPECT_FALSE(db->collectReward());  // the gift is collected
    EXPECT_EQ(Inventory::getItemCount(Inventory::COINS), 100u);
    EXPECT_FALSE(db->isGiftGiven());
    Inventory::reset();
    ASSERT_TRUE(Inventory::load());
    EXPECT_EQ(Inventory::getItemCount(Inventory::COINS), 100u);
    db->reset();
    loadWith(5);
    EXPECT_FALSE(db->isGiftGiven());

    db->reset();
    EXPECT_FALSE(db->collectReward());  // no task list
}

TEST_F(DailyBonusSystemTest, AJournalledStateIsFinishedAtTheNextLoadWhenItIsWhole) {
    const std::string collected = stateFile(69, 1, 3, 0, 0, 1, 0, "Zub1", 4);
    struct Case {
        std::string image;
        bool applied;
    };
    const Case cases[] = {
        {collected, true},
        {collected.substr(0, collected.size() - 1), false},  // the name cut short
        {stateFile(69, 1, 3, 0, 0, 1, 0, std::string(600, 'z'), 600), false},
    };
    for (const Case& c : cases) {
        writeFile(inWritable("something.dat"), stateFile(69, 1, 3, 1, 0, 1, 0, "Zub1", 4));
        SaveJournal::Entry entry;
        entry.name = "something.dat";
        entry.existed = true;
        entry.before = SaveJournal::digest(readFile(inWritable("something.dat")));
        entry.data = c.image;
        writeFile(SaveJournal::journalPath(), SaveJournal::encode({entry}));
        db->reset();
        loadWith(5);
        EXPECT_EQ(db->isGiftGiven(), !c.applied) << c.image.size();
        EXPECT_FALSE(engine::FileUtils::isFileExist(SaveJournal::journalPath()));
    }
}
