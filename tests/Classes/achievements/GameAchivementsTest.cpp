/*
 * Checks how GameAchivements loads its list, unlocks entries as counters rise, and tells its
 * listeners. The tests build small property lists as text, load them through the shared instance,
 * raise counters through Analytics, and then look at the pending entries, the Inventory record and
 * the calls that reached the host. The last test loads the shipped list instead.
 */
#include "achievements/GameAchivements.h"

#include <gtest/gtest.h>

#include "Classes/data/GameDataTest.h"
#include "achievements/GpAchievements.h"
#include "base/PropertyList.h"
#include "bridge/Quorix.h"

using zozi_test::GameDataTest;
using zozi_test::LogCapture;
using zozi_test::readFile;
using zozi_test::writeFile;

namespace {

// Notes at the moment of each call whether Inventory already has the id, so a test can tell
// recording before the call from recording after it.
struct Recorder : GameAchivementsListener {
    std::vector<uint16_t> ids;
    std::vector<bool> recordedWhenTold;
    void onAchivementUnlocked(Task task) override {
        ids.push_back(task.id);
        recordedWhenTold.push_back(Inventory::isAchivementUnlocked(task.id));
    }
};

// quantity and extra are raw property list markup, not plain values, so a test can give a quantity
// of the wrong type, or pass "" to leave the key without a value. Nothing is escaped.
std::string entry(int id, const std::string& task, const std::string& quantity,
                  const std::string& extra = "") {
    return "<dict><key>id</key><integer>" + std::to_string(id) +
           "</integer><key>task</key><string>" + task + "</string><key>quantity</key>" + quantity +
           extra + "</dict>";
}

engine::ValueVector list(const std::string& entries) {
    engine::Value root;
    EXPECT_TRUE(engine::PropertyList::parse(
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><array>" + entries + "</array></plist>",
        &root));
    return root.asValueVector();
}

class GameAchivementsTest : public GameDataTest {
  protected:
    GameAchivements* ga = GameAchivements::sharedGameAchievemnts();
    // Made afresh by each test's set-up, so looked up when used.
    Analytics* an() { return Analytics::sharedAnalytics(); }
};

}  // namespace

// Of the six elements, three stay pending: the first two under GLOBBO_KILLED and id 5 under
// DESTROY_BOSS1. Id 3 was recorded before loading, id 4 names an unknown counter, and the last is
// no dictionary.
TEST_F(GameAchivementsTest, ReadsTheListKeepingOnlyPendingKnownEntries) {
    Inventory::addUnlockedAchivement(3);
    LogCapture log;
    ga->loadFromList(
        list(entry(1, "GLOBBO_KILLED", "<integer>5</integer>",
                   "<key>isCumulative</key><string>FALSE</string><key>rewardtype</key>"
                   "<string>PREMIUM_COINS</string><key>reward</key><integer>4</integer>") +
             entry(65537, "GLOBBO_KILLED", "<string>12abc</string>",
                   "<key>isCumulative</key><false/><key>rewardtype</key><string>WALL</string>"
                   "<key>reward</key><integer>4</integer>") +
             entry(3, "STAGES_COMPLETED", "<integer>1</integer>") +
             entry(4, "GLOBBO_SHOT", "<integer>1</integer>") + entry(5, "DESTROY_BOSS1", "") +
             "<string>not a dictionary</string>"));
    const auto& kills = ga->m_PendingAchievements[GLOBBO_KILLED];
    ASSERT_EQ(kills.size(), 2u);
    EXPECT_EQ(kills[0].id, 1);
    // The text "FALSE" still reads as cumulative; only the second entry, which has a real boolean
    // false, does not.
    EXPECT_TRUE(kills[0].isCumulative);
    EXPECT_EQ(kills[0].rewardtype, Inventory::PREMIUM_COINS);
    EXPECT_EQ(kills[0].reward, 4u);
    EXPECT_EQ(kills[1].id, 1);  // 65537 keeps its low 16 bits
    // The quantity came as the text "12abc": its leading digits count and the rest is dropped.
    EXPECT_EQ(kills[1].quantity, 12u);
    EXPECT_FALSE(kills[1].isCumulative);
    // "WALL" gives no item, and the reward of 4 given beside it is then dropped to 0 as well.
    EXPECT_EQ(kills[1].rewardtype, Inventory::NO_ITEM);
    EXPECT_EQ(kills[1].reward, 0u);
    EXPECT_EQ(ga->m_PendingAchievements.count(STAGES_COMPLETED), 0u);  // id 3 is recorded
    EXPECT_EQ(ga->m_PendingAchievements[DESTROY_BOSS1].size(), 1u);
    // The quantity key had no value, which reads as 0 and does not cost the entry its place.
    EXPECT_EQ(ga->m_PendingAchievements[DESTROY_BOSS1][0].quantity, 0u);
    EXPECT_TRUE(log.contains("watches no known counter (\"GLOBBO_SHOT\"); skipped"));
    EXPECT_TRUE(log.contains("is not a dictionary; skipped"));
}

TEST_F(GameAchivementsTest, UnlocksInListOrderRecordsAndSavesBeforeTellingListeners) {
    // The two entries with id 10 and quantity 2 show what a repeated id does; id 12 needs 9, which
    // this test does not reach.
    ga->loadFromList(list(entry(10, "GLOBBO_KILLED", "<integer>2</integer>") +
                          entry(11, "GLOBBO_KILLED", "<integer>1</integer>") +
                          entry(12, "GLOBBO_KILLED", "<integer>9</integer>") +
                          entry(10, "GLOBBO_KILLED", "<integer>2</integer>")));
    Recorder recorder;
    ga->addListener(&recorder);
    // Added twice on purpose: the single 11 after the first addValue shows that the listener is
    // still told once per unlock.
    ga->addListener(&recorder);
    an()->addValue(GLOBBO_KILLED, 1);
    EXPECT_EQ(recorder.ids, (std::vector<uint16_t>{11}));
    an()->addValue(STAGES_COMPLETED, 5);  // nothing watches it
    an()->addValue(GLOBBO_KILLED, 1);
    // The counter now stands at 2, which meets both entries with id 10, so each one is told
    // separately.
    EXPECT_EQ(recorder.ids, (std::vector<uint16_t>{11, 10, 10}));
    EXPECT_EQ(recorder.recordedWhenTold, (std::vector<bool>{true, true, true}));
    // Two and not three, because the repeated id 10 counts once.
    EXPECT_EQ(Inventory::numAchievementsUnlocked, 2);
    EXPECT_EQ(ga->m_PendingAchievements[GLOBBO_KILLED].size(), 1u);
    // The unlock is on disk at once: a restart cannot unlock (and redeem) it again.
    Inventory::reset();
    ASSERT_TRUE(Inventory::load());
    EXPECT_TRUE(Inventory::isAchivementUnlocked(10));
    EXPECT_TRUE(Inventory::isAchivementUnlocked(11));
    // The recorder lives on this test's stack while ga is shared, so it must be taken out before
    // the test returns.
    ga->removeListener(&recorder);
    ga->removeListener(&recorder);
    EXPECT_TRUE(ga->m_Listeners.empty());
}

// The first entry has only a googleID and the second only a coupon, so the single report and the
// single coupon row each belong to a known entry.
TEST_F(GameAchivementsTest, TheGameListenerReportsAndRedeems) {
    host_.answerBool("isLoggedInGoogle", true);
    Quorix::qevid = "player-7";
    ga->loadFromList(list(entry(1, "GLOBBO_KILLED", "<integer>0</integer>",
                                "<key>googleID</key><string>CgkI-one</string>") +
                          entry(2, "GLOBBO_KILLED", "<integer>0</integer>",
                                "<key>tokkoCoupon</key><string>ZOZI50</string>")));
    ga->addListener(&gl);
    // Both quantities are 0, so adding 0 is enough to unlock them; the update itself triggers the
    // check.
    an()->addValue(GLOBBO_KILLED, 0);
    auto reports = host_.callsOf("unlockAchievement");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].args[0], "CgkI-one");
    auto rows = host_.callsOf("logCounter");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].args, (std::vector<std::string>{"gameplay", "player-7", "coupon_unlocked",
                                                      "ZOZI50", "", "", "", "", "", ""}));
    EXPECT_EQ(host_.callsOf("unlockCoupon").at(0).args[0], "ZOZI50");
    // qevid is static and would otherwise carry "player-7" into later tests.
    Quorix::qevid.clear();
}

TEST_F(GameAchivementsTest, TheShippedListLoads) {
    engine::FileUtils::setAssetPath(ZOZI_SOURCE_ASSETS);
    LogCapture log;
    ga->load();
    // Put back straight after loading, so that only load() reads from the source assets.
    engine::FileUtils::setAssetPath(assets_);
    // Both messages for dropped entries checked in the first test end in "skipped", so this one
    // word covers them.
    EXPECT_FALSE(log.contains("skipped"));
    size_t pending = 0;
    for (const auto& entry : ga->m_PendingAchievements) {
        pending += entry.second.size();
        for (const Task& task : entry.second) {
            EXPECT_FALSE(task.googleID.empty()) << task.id;
        }
    }
    // Without a minimum, an empty list would pass, since the loop above would check nothing.
    EXPECT_GE(pending, 20u);
}
