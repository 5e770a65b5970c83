#include "base/UserDefault.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "base/FileUtils.h"
#include "base/Json.h"

#include "support/TestEnvironment.h"

using engine::UserDefault;

class UserDefaultTest : public zozi_test::GameTest {};

TEST_F(UserDefaultTest, DefaultsForMissingKeysAndOtherKinds) {
    UserDefault& store = UserDefault::getInstance();
    EXPECT_TRUE(store.getBoolForKey("isVolumeOn", true));
    EXPECT_EQ(store.getIntegerForKey("UnlockedStage", 0), 0);
    store.setStringForKey("qevid", "p-17");
    EXPECT_EQ(store.getIntegerForKey("qevid", -1), -1);
    EXPECT_EQ(store.getStringForKey("qevid"), "p-17");
}

TEST_F(UserDefaultTest, FlushedValuesSurviveARestartAndUnflushedOnesAreLost) {
    UserDefault& store = UserDefault::getInstance();
    store.setBoolForKey("isFirstRun", true);
    store.setIntegerForKey("UnlockedStage", 12);
    store.setFloatForKey("volume", 0.25f);
    store.setStringForKey("qevid", "ü-🙂");
    ASSERT_TRUE(store.flush());
    store.setIntegerForKey("UnlockedStage", 13);  // never flushed

    UserDefault::purgeSharedUserDefault();
    UserDefault& again = UserDefault::getInstance();
    EXPECT_TRUE(again.getBoolForKey("isFirstRun", false));
    EXPECT_EQ(again.getIntegerForKey("UnlockedStage", 0), 12);
    EXPECT_FLOAT_EQ(again.getFloatForKey("volume", 1.0f), 0.25f);
    EXPECT_EQ(again.getStringForKey("qevid"), "ü-🙂");
}

TEST_F(UserDefaultTest, AnUnreadableFileWithNoGoodCopyIsSetAsideAndTheStoreStartsEmpty) {
    const std::string damaged = "{\"UnlockedStage\": 4,";
    zozi_test::writeFile(UserDefault::filePath(), damaged);
    UserDefault::purgeSharedUserDefault();
    zozi_test::LogCapture logs;
    UserDefault& store = UserDefault::getInstance();
    EXPECT_EQ(store.getIntegerForKey("UnlockedStage", 0), 0);
    EXPECT_TRUE(logs.contains("is unreadable"));
    EXPECT_TRUE(logs.contains("no good copy either"));
    // Set aside, and never written over by the next flush.
    store.setIntegerForKey("UnlockedStage", 1);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(zozi_test::readFile(UserDefault::asidePath()), damaged);
}

// A flipped bit or a cut that leaves the file unreadable costs one flush, not every setting.
TEST_F(UserDefaultTest, ADamagedFileFallsBackToTheLastGoodCopy) {
    UserDefault& store = UserDefault::getInstance();
    store.setIntegerForKey("UnlockedStage", 12);
    store.setStringForKey("qevid", "p-17");
    ASSERT_TRUE(store.flush());
    store.setIntegerForKey("UnlockedStage", 13);
    store.setBoolForKey("isRated", true);
    ASSERT_TRUE(store.flush());
    const std::string current = zozi_test::readFile(UserDefault::filePath());
    const std::string backup = zozi_test::readFile(UserDefault::backupPath());
    ASSERT_FALSE(backup.empty());

    std::vector<std::string> damaged;
    for (size_t cut = 0; cut < current.size(); ++cut) {
        damaged.push_back(current.substr(0, cut));
    }
    for (size_t at = 0; at < current.size(); ++at) {
        for (int bit = 0; bit < 8; ++bit) {
            std::string flipped = current;
            flipped[at] = static_cast<char>(flipped[at] ^ (1 << bit));
            damaged.push_back(flipped);
        }
    }
    size_t unreadable = 0;
    for (const std::string& text : damaged) {
        rapidjson::Document probe;
        if (engine::json::parse(probe, text) && probe.IsObject()) {
            continue;  // still reads: what it says is what the store holds
        }
        ++unreadable;
        zozi_test::writeFile(UserDefault::filePath(), text);
        zozi_test::writeFile(UserDefault::backupPath(), backup);
        UserDefault::purgeSharedUserDefault();
        zozi_test::LogCapture logs;
        UserDefault& again = UserDefault::getInstance();
        ASSERT_EQ(again.getIntegerForKey("UnlockedStage", 0), 12) << text;
        EXPECT_EQ(again.getStringForKey("qevid"), "p-17");
        EXPECT_FALSE(again.hasKey("isRated"));
        EXPECT_TRUE(logs.contains("the last good copy"));
        EXPECT_EQ(zozi_test::readFile(UserDefault::asidePath()), text);
    }
    EXPECT_GT(unreadable, current.size());
}

// A float that is not a number (a ratio of two zeros, say) has no JSON form; written as it is it
// would make the whole file unreadable and lose every other setting on the next start.
TEST_F(UserDefaultTest, AFloatWithoutJsonFormDoesNotCostTheOtherSettings) {
    UserDefault& store = UserDefault::getInstance();
    store.setIntegerForKey("UnlockedStage", 12);
    store.setFloatForKey("ratio", std::nanf(""));
    store.setFloatForKey("speed", std::numeric_limits<float>::infinity());
    store.setStringForKey("qevid", "p-17");
    ASSERT_TRUE(store.flush());

    UserDefault::purgeSharedUserDefault();
    UserDefault& again = UserDefault::getInstance();
    EXPECT_EQ(again.getIntegerForKey("UnlockedStage", 0), 12);
    EXPECT_EQ(again.getStringForKey("qevid"), "p-17");
    EXPECT_EQ(again.getFloatForKey("ratio", 0.5f), 0.5f);
    EXPECT_EQ(again.getFloatForKey("speed", 0.5f), 0.5f);
}

// A flush that fails at any step (a full disk, a read-only directory, a kill before the rename)
// leaves "UserDefault.json" where it was, holding the last flushed settings.
TEST_F(UserDefaultTest, TheFileIsThereAfterAFlushThatFailsAtAnyStep) {
    using Fault = engine::FileUtils::WriteFault;
    UserDefault& store = UserDefault::getInstance();
    store.setIntegerForKey("UnlockedStage", 12);
    ASSERT_TRUE(store.flush());
    const std::string flushed = zozi_test::readFile(UserDefault::filePath());
    for (Fault fault : {Fault::Open, Fault::ShortWrite, Fault::Fsync, Fault::Rename}) {
        store.setIntegerForKey("UnlockedStage", 13);
        engine::FileUtils::setWriteFaultForTesting(fault, "/UserDefault.json");
        EXPECT_FALSE(store.flush());
        engine::FileUtils::setWriteFaultForTesting(Fault::None);
        EXPECT_EQ(zozi_test::readFile(UserDefault::filePath()), flushed) << static_cast<int>(fault);
        EXPECT_EQ(zozi_test::readFile(UserDefault::backupPath()), flushed);
    }
    // The next flush that works replaces it, the one before becoming the last good copy.
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(zozi_test::readFile(UserDefault::backupPath()), flushed);
    UserDefault::purgeSharedUserDefault();
    EXPECT_EQ(UserDefault::getInstance().getIntegerForKey("UnlockedStage", 0), 13);
}
