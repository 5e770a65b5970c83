#include "base/UserDefault.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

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

TEST_F(UserDefaultTest, UnreadableFileStartsEmpty) {
    zozi_test::writeFile(UserDefault::filePath(), "{\"UnlockedStage\": 4,");
    UserDefault::purgeSharedUserDefault();
    zozi_test::LogCapture logs;
    EXPECT_EQ(UserDefault::getInstance().getIntegerForKey("UnlockedStage", 0), 0);
    EXPECT_TRUE(logs.contains("UserDefault: ignoring unreadable"));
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
