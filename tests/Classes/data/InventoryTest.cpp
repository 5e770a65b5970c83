/*
 * Checks the static inventory: item names, counts, unlocks, upgrade levels and the inventory.dat
 * file they are saved to. Two fixtures build whole save files byte by byte, one for each layout
 * version, so saves and loads are compared with bytes that no inventory code produced. The state
 * lives in static arrays shared by the tests; the base fixture resets it around each test, and
 * some tests reset it again between two steps. The upgrade tests read a configuration first,
 * because costs and the last level come from it.
 */
#include "data/Inventory.h"

#include <gtest/gtest.h>

#include <cstring>

#include "Classes/data/GameDataTest.h"

using zozi_test::GameDataTest;
using zozi_test::LogCapture;
using zozi_test::readFile;
using zozi_test::writeFile;

namespace {

// Byte fixtures written from the file layout, independently of the code under test.
void put8(std::string& f, size_t at, uint8_t v) {
    f[at] = static_cast<char>(v);
}
// Low byte first: 700 is 0x02BC, so BC goes at `at` and 02 right after it.
void put16(std::string& f, size_t at, uint16_t v) {
    put8(f, at, v & 0xFF);
    put8(f, at + 1, v >> 8);
}
// Low half first, which makes the four bytes little-endian as a whole: 250 becomes FA 00 00 00.
void put32(std::string& f, size_t at, uint32_t v) {
    put16(f, at, v & 0xFFFF);
    put16(f, at + 2, v >> 16);
}
// The count block is scrambled with the build's key, byte i with key byte i mod 10.
void scramble(std::string& f, size_t from, size_t length) {
    const char key[] = ZOZI_INVENTORY_KEY;
    // The key position counts from the start of the block, not of the file: with `from` at 1, file
    // byte 11 has i = 10 and takes key byte 0 again.
    for (size_t i = 0; i < length; ++i) {
        f[from + i] = static_cast<char>(f[from + i] ^ key[i % 10]);
    }
}

// Version 1: 250 coins, 7 premium coins, 3 BUFF_GLOBBODMG; wall at level 2; WEAPON1 unlocked at
// level 1; DOG unlocked; equipped WEAPON1, CHAPPAL_OF_DEATH, DOG; achievements 5 and 700.
std::string versionOneFixture() {
    // One version byte, 11 counts of 4 bytes (1 to 44), 30 levels (45 to 74), 30 unlock flags (75
    // to 104), 4 equipped bytes (105 to 108), 1024 achievement ids of 2 bytes (109 to 2156) and
    // the 2-byte number of ids make 2159.
    std::string f(2159, '\0');
    put8(f, 0, 1);
    put32(f, 1 + 4 * 1, 250);
    put32(f, 1 + 4 * 2, 7);
    put32(f, 1 + 4 * 9, 3);
    // Comes after the counts are placed, since it changes the bytes already there. Counts of zero
    // are scrambled too; the rest of the file stays plain.
    scramble(f, 1, 44);
    put8(f, 45 + 12, 2);
    put8(f, 45 + 15, 1);
    put8(f, 75 + 15, 1);
    put8(f, 75 + 24, 1);
    put8(f, 105, 15);
    put8(f, 106, 23);
    put8(f, 107, 24);
    put16(f, 109, 5);
    put16(f, 111, 700);
    put16(f, 2157, 2);
    return f;
}

// Version 0: 900 coins, 4 premium coins; old item 4 (now 12, the wall) at level 1, old item 9
// (now 21) unlocked; equipped bytes 6, 11, 12, 0; one achievement, 33.
std::string versionZeroFixture() {
    // With 3 counts, 18 levels and 18 flags this layout is 56 bytes shorter: 1 + 12 + 18 + 18 + 4
    // + 2048 + 2 = 2103.
    std::string f(2103, '\0');
    put8(f, 0, 0);
    put32(f, 1 + 4 * 1, 900);
    put32(f, 1 + 4 * 2, 4);
    scramble(f, 1, 12);
    put8(f, 13 + 4, 1);
    put8(f, 31 + 9, 1);
    put8(f, 49, 6);
    put8(f, 50, 11);
    put8(f, 51, 12);
    put8(f, 52, 0);
    put16(f, 53, 33);
    put16(f, 2101, 1);
    return f;
}

class InventoryTest : public GameDataTest {};

}  // namespace

// The lookup is case-sensitive, and a name it does not know gives COINS instead of an error. In
// the other direction, a number without a name gives an empty string.
TEST_F(InventoryTest, ItemNamesRoundTripAndUnknownNamesPayCoins) {
    EXPECT_EQ(Inventory::Str2Item("WEAPON3"), Inventory::WEAPON3);
    EXPECT_EQ(Inventory::Str2Item("BUFF_GLOBBODMG"), Inventory::BUFF_GLOBBODMG);
    EXPECT_EQ(Inventory::Str2Item("weapon3"), Inventory::COINS);
    EXPECT_EQ(Inventory::Str2Item(""), Inventory::COINS);
    for (int item : {0, 3, 11, 13, 17, 21, 22, 30}) {
        EXPECT_EQ(Inventory::Item2Str(static_cast<Inventory::Items>(item)), "") << item;
    }
    EXPECT_EQ(Inventory::Item2Str(Inventory::POWERUP6), "POWERUP6");
}

// The first reward of a weapon unlocks it at level 0 whatever the amount; a further one raises the
// level by a single step, so an amount of 5 still gives level 1.
TEST_F(InventoryTest, RewardsUnlockThenUpgradeAndItemsWithoutASlotAreIgnored) {
    useConfig(zozi_test::smallConfig(3));
    Inventory::addItemCount(Inventory::COINS, 250);
    EXPECT_EQ(Inventory::getItemCount(Inventory::COINS), 250u);

    Inventory::addItemCount(Inventory::WEAPON1, 1);
    EXPECT_TRUE(Inventory::isItemUnlocked(Inventory::WEAPON1));
    EXPECT_EQ(Inventory::getUpgrade(Inventory::WEAPON1), 0);
    // Unlocking through a reward does not report an achievement, unlike a call of unlockItem(),
    // and does not even ask the host about the login.
    EXPECT_EQ(host_.countOf("unlockAchievement"), 0u);
    EXPECT_EQ(host_.countOf("isLoggedInGoogle"), 0u);
    Inventory::addItemCount(Inventory::WEAPON1, 5);
    EXPECT_EQ(Inventory::getUpgrade(Inventory::WEAPON1), 1);

    // Items 11 to 13 and above 29 have no count: nothing may be written past the arrays.
    uint8_t upgrades[Inventory::kItemSlots];
    std::memcpy(upgrades, Inventory::UpgradeList, sizeof(upgrades));
    LogCapture log;
    for (int item : {0, -4, 11, 12, 13, 30, 255}) {
        Inventory::addItemCount(static_cast<Inventory::Items>(item), 7);
        EXPECT_EQ(Inventory::getItemCount(static_cast<Inventory::Items>(item)), 0u) << item;
        Inventory::setItemCount(static_cast<Inventory::Items>(item), 9);
    }
    // Seven numbers get one add and one set each, yet five messages are expected in all, so part
    // of the refusals are silent.
    EXPECT_EQ(log.count("cannot be counted; ignored"), 5u);
    // Item 12 is the wall, which has an upgrade level but no count, so a reward of it must leave
    // that level alone as well.
    EXPECT_EQ(std::memcmp(upgrades, Inventory::UpgradeList, sizeof(upgrades)), 0);
    EXPECT_EQ(Inventory::numAchievementsUnlocked, 0);
    EXPECT_EQ(Inventory::getItemCount(Inventory::COINS), 250u);
}

// Three levels are numbered 0 to 2 and cost 0, 100 and 200. The price asked is that of the next
// level: 100 at level 0, 200 at level 1, and kNoUpgrade at level 2.
TEST_F(InventoryTest, UpgradesStopAtTheLastConfiguredLevel) {
    useConfig(zozi_test::smallConfig(3));
    struct Case {
        Inventory::Items item;
        bool unlock;
    };
    for (Case c : {Case{Inventory::WALL, false}, Case{Inventory::WEAPON4, true},
                   Case{Inventory::POWERUP6, true}}) {
        if (c.unlock) {
            // Set directly, so that the item is owned at level 0 without going through
            // unlockItem() and its report. The wall needs no such flag.
            Inventory::UnlockList[c.item] = 1;
        }
        EXPECT_EQ(Inventory::getUpgradeCost(c.item), 100u);
        Inventory::upgradeItem(c.item);
        EXPECT_EQ(Inventory::getUpgradeCost(c.item), 200u);
        LogCapture log;
        // The first round reaches level 2; the later upgrades and rewards must leave it there.
        for (int i = 0; i < 4; ++i) {
            Inventory::upgradeItem(c.item);
            if (c.unlock) {
                Inventory::addItemCount(c.item, 1);  // a reward of an owned item
            }
        }
        EXPECT_EQ(Inventory::getUpgrade(c.item), 2) << c.item;
        EXPECT_EQ(Inventory::getUpgradeCost(c.item), Inventory::kNoUpgrade);
        // Both messages are expected for the wall too, which gets no rewards here, so they come
        // from upgradeItem() and the price query just above.
        EXPECT_TRUE(log.contains("No More upgrades left"));
        EXPECT_TRUE(log.contains("is at its last level"));
    }
}

// The price query answers kNoUpgrade before a configuration is read and for a locked weapon. The
// first half therefore has to run before useConfig().
TEST_F(InventoryTest, UpgradeCostRefusals) {
    {
        LogCapture log;
        EXPECT_EQ(Inventory::getUpgradeCost(Inventory::WALL), Inventory::kNoUpgrade);
        EXPECT_TRUE(log.contains("Config is not ready!"));
    }
    useConfig(zozi_test::smallConfig(3));
    LogCapture log;
    EXPECT_EQ(Inventory::getUpgradeCost(Inventory::WEAPON2), Inventory::kNoUpgrade);
    EXPECT_TRUE(log.contains("Item is not unlocked"));
    // The wall is never marked as unlocked here and still has a price: it is exempt from the check
    // that refuses WEAPON2.
    EXPECT_FALSE(Inventory::isItemUnlocked(Inventory::WALL));
    EXPECT_EQ(Inventory::getUpgradeCost(Inventory::WALL), 100u);
    Inventory::UnlockList[Inventory::DOG] = 1;
    EXPECT_EQ(Inventory::getUpgradeCost(Inventory::DOG), 100u);
    EXPECT_TRUE(log.contains("Not implemented yet"));
}

// Eight unlocks give six reports: WEAPON0 and DOG have no achievement, and the second SCREAM is
// reported again although it was already unlocked.
TEST_F(InventoryTest, UnlockReportsTheFiveAchievementItemsEveryTime) {
    host_.answerBool("isLoggedInGoogle", true);
    for (Inventory::Items item :
         {Inventory::WEAPON0, Inventory::WEAPON1, Inventory::WEAPON2, Inventory::KULFI,
          Inventory::CRACKER, Inventory::SCREAM, Inventory::SCREAM, Inventory::DOG}) {
        Inventory::unlockItem(item);
        EXPECT_TRUE(Inventory::isItemUnlocked(item));
    }
    auto reports = host_.callsOf("unlockAchievement");
    ASSERT_EQ(reports.size(), 6u);
    EXPECT_EQ(reports[0].args[0], ZOZI_ACH_WEAPON1);
    EXPECT_EQ(reports[4].args[0], ZOZI_ACH_SCREAM);
    EXPECT_EQ(reports[5].args[0], ZOZI_ACH_SCREAM);
}

// Builds in memory the state that versionOneFixture() describes and compares the whole saved file
// with it, so a moved field or a changed byte order fails here.
TEST_F(InventoryTest, SavesVersionOneByteForByte) {
    Inventory::ItemCounts[Inventory::COINS] = 250;
    Inventory::ItemCounts[Inventory::PREMIUM_COINS] = 7;
    Inventory::ItemCounts[Inventory::BUFF_GLOBBODMG] = 3;
    Inventory::UpgradeList[Inventory::WALL] = 2;
    Inventory::UpgradeList[Inventory::WEAPON1] = 1;
    Inventory::UnlockList[Inventory::WEAPON1] = 1;
    Inventory::UnlockList[Inventory::DOG] = 1;
    Inventory::EquippedItems[0] = Inventory::WEAPON1;
    Inventory::EquippedItems[1] = Inventory::CHAPPAL_OF_DEATH;
    Inventory::EquippedItems[2] = Inventory::DOG;
    Inventory::addUnlockedAchivement(5);
    Inventory::addUnlockedAchivement(700);
    // A repeated id is not recorded twice: the fixture ends with a count of 2, not 3.
    Inventory::addUnlockedAchivement(5);
    ASSERT_TRUE(Inventory::save());
    EXPECT_EQ(readFile(inWritable("inventory.dat")), versionOneFixture());
    EXPECT_EQ(Inventory::getItemCount(Inventory::COINS), 250u);  // memory stays plain
}

TEST_F(InventoryTest, LoadsBothVersions) {
    writeFile(inWritable("inventory.dat"), versionOneFixture());
    ASSERT_TRUE(Inventory::load());
    EXPECT_EQ(Inventory::getItemCount(Inventory::COINS), 250u);
    EXPECT_EQ(Inventory::getItemCount(Inventory::BUFF_GLOBBODMG), 3u);
    EXPECT_EQ(Inventory::getUpgrade(Inventory::WALL), 2);
    EXPECT_TRUE(Inventory::isItemUnlocked(Inventory::DOG));
    EXPECT_EQ(Inventory::getEquippedWeapon(), Inventory::WEAPON1);
    EXPECT_TRUE(Inventory::isPowerUpEquipped(Inventory::DOG));
    EXPECT_TRUE(Inventory::isAchivementUnlocked(700));
    // The unused places of the record hold zero, so the search must stop at the number of ids,
    // here 2, or id 0 would seem unlocked.
    EXPECT_FALSE(Inventory::isAchivementUnlocked(0));

    Inventory::reset();
    // Version 0 stores just the counts 0 to 2. The other counts are not in the file, and loading
    // it leaves them as they are in memory.
    Inventory::ItemCounts[Inventory::BUFF_POWERCOST] = 6;
    writeFile(inWritable("inventory.dat"), versionZeroFixture());
    ASSERT_TRUE(Inventory::load());
    EXPECT_EQ(Inventory::getItemCount(Inventory::COINS), 900u);
    EXPECT_EQ(Inventory::getItemCount(Inventory::PREMIUM_COINS), 4u);
    EXPECT_EQ(Inventory::getItemCount(Inventory::BUFF_POWERCOST), 6u);  // kept
    EXPECT_EQ(Inventory::getUpgrade(Inventory::WALL), 1);
    EXPECT_EQ(Inventory::UnlockList[21], 1);
    // Old numbers are shifted to the present ones: the weapon slot by 8, so 6 becomes 14, and the
    // other slots by 12, so 11 becomes 23 and 12 becomes 24.
    EXPECT_EQ(Inventory::EquippedItems[0], 14);
    EXPECT_EQ(Inventory::EquippedItems[1], 23);
    EXPECT_EQ(Inventory::EquippedItems[2], 24);
    // The last slot is shifted like its neighbours even when its byte is 0, which gives 12.
    EXPECT_EQ(Inventory::EquippedItems[3], 12);
    EXPECT_TRUE(Inventory::isAchivementUnlocked(33));
    // The next save writes version 1.
    ASSERT_TRUE(Inventory::save());
    std::string saved = readFile(inWritable("inventory.dat"));
    ASSERT_EQ(saved.size(), 2159u);
    EXPECT_EQ(saved[0], 1);
}

// A slot that holds an item of the wrong kind does not make the load fail. The weapon slot falls
// back to 14 and a power-up slot to 0, which means empty, each without touching the others.
TEST_F(InventoryTest, EquippedSlotsOfTheWrongKindFallBackAtLoad) {
    struct Case {
        uint8_t weapon, first, second;
        uint8_t loadedWeapon, loadedFirst, loadedSecond;
    };
    const Case cases[] = {
        {18, 29, 0, 18, 29, 0},    // every slot of its kind (an empty power-up slot included)
        {17, 23, 24, 14, 23, 24},  // 17 is no item
        {0, 12, 30, 14, 0, 0},
        {23, 14, 250, 14, 0, 0},  // a power-up as weapon, a weapon as power-up
    };
    for (const Case& c : cases) {
        std::string f = versionOneFixture();
        // Bytes 105 to 107 lie outside the scrambled counts, so they can be changed in the
        // finished fixture.
        put8(f, 105, c.weapon);
        put8(f, 106, c.first);
        put8(f, 107, c.second);
        writeFile(inWritable("inventory.dat"), f);
        LogCapture log;
        ASSERT_TRUE(Inventory::load());
        EXPECT_EQ(Inventory::EquippedItems[0], c.loadedWeapon) << int(c.weapon);
        EXPECT_EQ(Inventory::EquippedItems[1], c.loadedFirst) << int(c.first);
        EXPECT_EQ(Inventory::EquippedItems[2], c.loadedSecond) << int(c.second);
        const bool changed =
            c.weapon != c.loadedWeapon || c.first != c.loadedFirst || c.second != c.loadedSecond;
        // A message appears exactly when a slot was replaced. The cast to int makes a failure
        // print the number, as a uint8_t would be printed as a character.
        EXPECT_EQ(log.contains("Inventory: "), changed) << int(c.weapon);
    }
}

// A file must have the exact size of its version: one cut short, one 10 bytes too long and one
// with version 2 are all refused, with the path in the log.
TEST_F(InventoryTest, IncompleteOrForeignFilesLoadAsMissing) {
    Inventory::ItemCounts[Inventory::COINS] = 42;
    std::string whole = versionOneFixture();
    std::string oversized = whole + std::string(10, '\x7f');
    std::string otherVersion = whole;
    otherVersion[0] = 2;
    for (const std::string& bytes :
         {std::string(), whole.substr(0, 1), whole.substr(0, 1000), oversized, otherVersion,
          versionZeroFixture().substr(0, 2000)}) {
        writeFile(inWritable("inventory.dat"), bytes);
        LogCapture log;
        EXPECT_FALSE(Inventory::load()) << bytes.size();
        EXPECT_TRUE(log.contains(inWritable("inventory.dat"))) << bytes.size();
        // A refused file changes nothing in memory: the 42 coins set before the first attempt last
        // through every case.
        EXPECT_EQ(Inventory::getItemCount(Inventory::COINS), 42u);
        EXPECT_EQ(Inventory::numAchievementsUnlocked, 0);
    }
    std::remove(inWritable("inventory.dat").c_str());
    LogCapture log;
    EXPECT_FALSE(Inventory::load());
    EXPECT_TRUE(log.contains("Could not open file: " + inWritable("inventory.dat")));
}

// The stored number of ids is limited to the 1024 places of the record: 5000 is read as 1024,
// which keeps later searches inside the array.
TEST_F(InventoryTest, AchievementRecordHoldsAtMost1024Ids) {
    std::string f = versionOneFixture();
    put16(f, 2157, 5000);
    writeFile(inWritable("inventory.dat"), f);
    ASSERT_TRUE(Inventory::load());
    EXPECT_EQ(Inventory::numAchievementsUnlocked, 1024);
    EXPECT_FALSE(Inventory::isAchivementUnlocked(9999));

    // The load above left the record full, so without this reset none of the new ids would find a
    // place.
    Inventory::reset();
    for (int id = 0; id < 1024; ++id) {
        Inventory::addUnlockedAchivement(static_cast<uint16_t>(id + 1));
    }
    LogCapture log;
    Inventory::addUnlockedAchivement(5000);
    EXPECT_EQ(Inventory::numAchievementsUnlocked, 1024);
    EXPECT_FALSE(Inventory::isAchivementUnlocked(5000));
    EXPECT_TRUE(log.contains("the record is full"));
}

// Whichever step of the write fails, save() returns false and the earlier file is still there byte
// for byte.
TEST_F(InventoryTest, AFailedSaveKeepsTheOldFile) {
    writeFile(inWritable("inventory.dat"), versionOneFixture());
    // Makes the state in memory differ from the file, so a save that did go through would show.
    Inventory::ItemCounts[Inventory::COINS] = 1;
    for (auto fault :
         {engine::FileUtils::WriteFault::ShortWrite, engine::FileUtils::WriteFault::Rename,
          engine::FileUtils::WriteFault::Open}) {
        engine::FileUtils::setWriteFaultForTesting(fault);
        LogCapture log;
        EXPECT_FALSE(Inventory::save());
        EXPECT_TRUE(log.contains("Could not open file: " + inWritable("inventory.dat")));
        EXPECT_EQ(readFile(inWritable("inventory.dat")), versionOneFixture());
    }
    engine::FileUtils::setWriteFaultForTesting(engine::FileUtils::WriteFault::None);
    EXPECT_TRUE(Inventory::save());
    EXPECT_NE(readFile(inWritable("inventory.dat")), versionOneFixture());
}
