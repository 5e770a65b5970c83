// One counter change, end to end: Analytics::addValue tells the achievements, the quests and the
// daily bonus, in that order.
#include <gtest/gtest.h>

#include "Classes/data/GameDataTest.h"
#include "achievements/GpAchievements.h"
#include "base/Clock.h"
#include "base/PropertyList.h"
#include "data/FilesReadyCallback.h"

using zozi_test::GameDataTest;
using zozi_test::writeFile;

namespace {

// Watches the order: when the achievement is told, the quest and the daily task must not have
// seen the change yet.
struct OrderProbe : GameAchivementsListener {
    uint32_t questProgress = 99;
    uint32_t dailyProgress = 99;
    void onAchivementUnlocked(Task) override {
        questProgress = QuestSystem::sharedQuestSystem()->progress[0];
        dailyProgress = DailyBonusSystem::sharedDailyBonusSystem()->progress;
    }
};

class ProgressFlowTest : public GameDataTest {};

}  // namespace

TEST_F(ProgressFlowTest, ACounterChangeReachesEveryProgressSystemInOrder) {
    useConfig(zozi_test::smallConfig());
    host_.answerBool("isLoggedInGoogle", true);
    const std::string header = "<?xml version=\"1.0\"?><plist version=\"1.0\">";
    writeFile(inWritable("QuestList.plist"),
              header +
                  "<array><dict><key>title</key><string>Hunt</string><key>tasks</key><array>"
                  "<dict><key>task</key><string>KILLED_MYSTERY_GLOBBO</string><key>quantity"
                  "</key><integer>10</integer><key>timeLimit</key><integer>2</integer></dict>"
                  "</array></dict></array></plist>");
    std::string tasks;
    for (int d = 0; d < 5; ++d) {
        tasks +=
            "<dict><key>task</key><string>KILLED_MYSTERY_GLOBBO</string><key>quantity</key>"
            "<integer>4</integer></dict>";
    }
    writeFile(inWritable("DailyBonusList.plist"), header + "<array><dict><key>tasks</key><array>" +
                                                      tasks + "</array></dict></array></plist>");
    GameAchivements* ga = GameAchivements::sharedGameAchievemnts();
    engine::Value root;
    ASSERT_TRUE(engine::PropertyList::parse(
        header + "<array><dict><key>id</key><integer>9</integer><key>task</key><string>"
                 "KILLED_MYSTERY_GLOBBO</string><key>quantity</key><integer>3</integer>"
                 "<key>googleID</key><string>CgkI-mystery</string></dict></array></plist>",
        &root));
    ga->loadFromList(root.asValueVector());
    OrderProbe probe;
    ga->addListener(&probe);
    ga->addListener(&gl);
    QuestSystem* qs = QuestSystem::sharedQuestSystem();
    qs->load();
    DailyBonusSystem* db = DailyBonusSystem::sharedDailyBonusSystem();
    db->load();

    Analytics* an = Analytics::sharedAnalytics();
    an->addValue(KILLED_MYSTERY_GLOBBO, 2);
    EXPECT_EQ(qs->progress[0], 2u);
    EXPECT_EQ(db->progress, 2u);
    EXPECT_EQ(probe.questProgress, 99u);  // not unlocked yet

    an->addValue(KILLED_MYSTERY_GLOBBO, 1);
    // The achievement was told first, before the quest and the daily task counted the change.
    EXPECT_EQ(probe.questProgress, 2u);
    EXPECT_EQ(probe.dailyProgress, 2u);
    EXPECT_TRUE(Inventory::isAchivementUnlocked(9));
    EXPECT_EQ(host_.callsOf("unlockAchievement").at(0).args[0], "CgkI-mystery");
    EXPECT_EQ(qs->progress[0], 3u);
    EXPECT_EQ(db->progress, 3u);

    // Past the quest task's two minutes the task restarts with the new amount.
    engine::Clock::advance(121);
    an->addValue(KILLED_MYSTERY_GLOBBO, 1);
    EXPECT_EQ(qs->progress[0], 1u);
    EXPECT_EQ(qs->startTime[0], static_cast<int32_t>(engine::Clock::now()));
    EXPECT_EQ(db->progress, 4u);
    EXPECT_TRUE(db->isTaskCompleted());
    EXPECT_EQ(host_.countOf("unlockAchievement"), 1u);
}

TEST_F(ProgressFlowTest, TheLevelFilesBringTheQuestsAndTheDailyBonusUpOnce) {
    const std::string shipped = ZOZI_SOURCE_ASSETS;
    for (const char* name : {"Stages.json", "GameConfig.json"}) {
        writeFile(inWritable(name), zozi_test::readFile(shipped + "/" + name));
    }
    for (const char* name : {"QuestList.plist", "DailyBonusList.plist"}) {
        writeFile(inWritable(name), zozi_test::readFile(shipped + "/desktop/" + name));
    }
    writeFile(inWritable("quest.dat"), std::string("\x01\x00", 2));  // on the second quest
    FilesReadyCallback();
    QuestSystem* qs = QuestSystem::sharedQuestSystem();
    DailyBonusSystem* db = DailyBonusSystem::sharedDailyBonusSystem();
    EXPECT_EQ(qs->title, "Sugar Rush");
    ASSERT_EQ(qs->taskCount, 2);
    ASSERT_EQ(db->getTaskListSize(), 5u);
    // The configuration came first: the day's creature is one of its mystery creatures.
    EXPECT_EQ(db->todaysMystreyGlobbo().rfind("Mystery", 0), 0u);

    // A second call reads nothing again: the progress in memory stays.
    qs->progress[0] = 7;
    db->progress = 2;
    FilesReadyCallback();
    EXPECT_EQ(qs->progress[0], 7u);
    EXPECT_EQ(db->progress, 2u);
}
