/*
 * Checks how a start of the game decides between granting the starting items and loading the
 * player's saves. PlayerData::bringUp() makes that choice from the "isFirstRun" setting and the
 * save files, and returns which one it took. The tests imitate several runs in one process: they
 * save, call restart() to drop what is in memory, and call bringUp() again, so what survives has
 * come from disk. Purchases credited before bringUp() are covered too.
 */
#include "data/PlayerData.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "Classes/data/GameDataTest.h"
#include "base/FileUtils.h"
#include "base/UserDefault.h"
#include "bridge/Purchases.h"
#include "data/Analytics.h"
#include "data/Inventory.h"

namespace {

using Start = PlayerData::Start;
using zozi_test::GameDataTest;

// Adds the steps that imitate a new process to the game-data fixture. Both helpers leave memory
// empty, so what a test reads afterwards was loaded or granted since.
class PlayerDataTest : public GameDataTest {
  protected:
    // Asked for anew at each use, because restart() purges the shared object and a kept reference
    // would not outlive it.
    engine::UserDefault& settings() { return engine::UserDefault::getInstance(); }
    // A new process: memory back to its start, the settings read again from their file.
    void restart() {
        resetGameData();
        engine::UserDefault::purgeSharedUserDefault();
    }
    // A later run's saves on disk: an inventory with these coins, counters, and the flag.
    void savePlayer(uint32_t coins) {
        // WEAPON1 is not among the starting items, so finding it unlocked and WEAPON0 locked later
        // tells a loaded save from a grant.
        Inventory::setItemCount(Inventory::COINS, coins);
        Inventory::unlockItem(Inventory::WEAPON1);
        // A failed ASSERT in a helper returns from the helper alone; the calling test goes on.
        ASSERT_TRUE(Inventory::save());
        Analytics::sharedAnalytics()->addValue(STAGES_COMPLETED, 7);
        ASSERT_TRUE(Analytics::sharedAnalytics()->save());
        // Despite its name, true means that the first run is over.
        settings().setBoolForKey("isFirstRun", true);
        // The setting has to be in its file before restart() purges the copy in memory.
        settings().flush();
        restart();
    }
};

TEST_F(PlayerDataTest, TheFirstRunGrantsTheStartingItemsAndSavesThemBeforeSettingTheFlag) {
    EXPECT_EQ(PlayerData::bringUp(), Start::FIRST_RUN);
    EXPECT_EQ(Inventory::getItemCount(Inventory::COINS), 100u);
    EXPECT_EQ(Inventory::getItemCount(Inventory::PREMIUM_COINS), 5u);
    for (Inventory::Items item :
         {Inventory::WEAPON0, Inventory::CHAPPAL_OF_DEATH, Inventory::DOG}) {
        EXPECT_TRUE(Inventory::isItemUnlocked(item)) << item;
    }
    EXPECT_EQ(Inventory::EquippedItems[0], Inventory::WEAPON0);
    EXPECT_EQ(Inventory::EquippedItems[1], Inventory::CHAPPAL_OF_DEATH);
    EXPECT_EQ(Inventory::EquippedItems[2], Inventory::DOG);
    // WEAPON0 counts as the one weapon; CHAPPAL_OF_DEATH and DOG are the two power-ups.
    EXPECT_EQ(Analytics::sharedAnalytics()->getAccumValue(WEAPON_UNLOCKED), 1u);
    EXPECT_EQ(Analytics::sharedAnalytics()->getAccumValue(POWERUP_UNLOCKED), 2u);
    EXPECT_EQ(host_.countOf("doGooglePlusLogin"), 1u);
    EXPECT_TRUE(engine::FileUtils::isFileExist(Inventory::filePath()));
    EXPECT_TRUE(engine::FileUtils::isFileExist(Analytics::filePath()));
    // The flag is on disk, so the next start loads instead of granting.
    restart();
    EXPECT_TRUE(settings().getBoolForKey("isFirstRun", false));
    EXPECT_EQ(PlayerData::bringUp(), Start::LATER_RUN);
    EXPECT_EQ(Inventory::getItemCount(Inventory::COINS), 100u);
    EXPECT_EQ(PlayerData::bringUp(), Start::LATER_RUN);  // once per process
    // Still one login after three calls of bringUp(): neither the later run nor the repeated call
    // asks for it.
    EXPECT_EQ(host_.countOf("doGooglePlusLogin"), 1u);
}

// The flag is set after the saves have succeeded. Were it set regardless, the next start would
// load saves that do not exist and the player would have nothing.
TEST_F(PlayerDataTest, AGrantThatCannotBeSavedLeavesTheFlagUnsetSoTheNextStartGrantsAgain) {
    engine::FileUtils::setWriteFaultForTesting(engine::FileUtils::WriteFault::Rename);
    {
        zozi_test::LogCapture logs;
        EXPECT_EQ(PlayerData::bringUp(), Start::FIRST_RUN);
        EXPECT_TRUE(logs.contains("\"isFirstRun\" stays unset"));
    }
    EXPECT_FALSE(settings().getBoolForKey("isFirstRun", false));
    engine::FileUtils::setWriteFaultForTesting(engine::FileUtils::WriteFault::None);
    restart();
    EXPECT_EQ(PlayerData::bringUp(), Start::FIRST_RUN);
    // 100 and not 200: nothing of the failed first grant reached the disk.
    EXPECT_EQ(Inventory::getItemCount(Inventory::COINS), 100u);
}

// Existing saves are enough to make it a later run. With the settings file gone, bringUp() still
// loads them, grants nothing and sets the flag again.
TEST_F(PlayerDataTest, ALaterRunLoadsTheSavesAndGrantsNothing) {
    struct Case {
        const char* name;
        bool keepSettings;  // false: the settings file was lost, the saves were not
    };
    for (const Case& c : {Case{"settings kept", true}, Case{"settings lost", false}}) {
        SCOPED_TRACE(c.name);
        savePlayer(0);  // a balance of 0 is still the player's own
        if (!c.keepSettings) {
            std::remove(engine::UserDefault::filePath().c_str());
            engine::UserDefault::purgeSharedUserDefault();
        }
        // Forgets the calls recorded so far, so the login count below covers this start alone.
        host_.clear();
        EXPECT_EQ(PlayerData::bringUp(), Start::LATER_RUN);
        EXPECT_EQ(Inventory::getItemCount(Inventory::COINS), 0u);
        EXPECT_TRUE(Inventory::isItemUnlocked(Inventory::WEAPON1));
        EXPECT_FALSE(Inventory::isItemUnlocked(Inventory::WEAPON0));
        EXPECT_EQ(Analytics::sharedAnalytics()->getAccumValue(STAGES_COMPLETED), 7u);
        EXPECT_EQ(host_.countOf("doGooglePlusLogin"), 0u);
        EXPECT_TRUE(settings().getBoolForKey("isFirstRun", false));
        restart();
    }
}

// The flag alone also makes it a later run: without save files the player gets no second grant,
// and no inventory file is created.
TEST_F(PlayerDataTest, ALaterRunWithoutSavesStartsEmpty) {
    settings().setBoolForKey("isFirstRun", true);
    EXPECT_EQ(PlayerData::bringUp(), Start::LATER_RUN);
    EXPECT_EQ(Inventory::getItemCount(Inventory::COINS), 0u);
    EXPECT_FALSE(engine::FileUtils::isFileExist(Inventory::filePath()));
}

// The purchase adds 8000 coins before bringUp() has run. It must count on top of the saved 500,
// giving 8500, or of the granted 100, giving 8100, and bringUp() must not undo it.
TEST_F(PlayerDataTest, ACreditBeforeTheSplashLandsOnTheSavesAndTheSplashKeepsIt) {
    struct Case {
        const char* name;
        bool laterRun;
        uint32_t coinsAfter;
        Start start;
    };
    const Case cases[] = {
        {"later run", true, 8500, Start::LATER_RUN},
        {"first run", false, 8100, Start::FIRST_RUN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.laterRun) {
            savePlayer(500);
        }
        EXPECT_TRUE(Purchases::onConsumed("SKU_VNT_001"));
        EXPECT_EQ(PlayerData::bringUp(), c.start);  // the splash, later
        EXPECT_EQ(Inventory::getItemCount(Inventory::COINS), c.coinsAfter);
        restart();
        EXPECT_TRUE(Inventory::load());
        EXPECT_EQ(Inventory::getItemCount(Inventory::COINS), c.coinsAfter);
        // Without these removals the first-run case would find the saves of the case before it and
        // be taken for a later run.
        std::remove(Inventory::filePath().c_str());
        std::remove(Analytics::filePath().c_str());
        std::remove(engine::UserDefault::filePath().c_str());
        restart();
    }
}

}  // namespace
