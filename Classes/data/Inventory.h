#pragma once
// Everything the player owns: coin and premium-coin balances, buff counts, the unlock flag and
// upgrade level of the wall, the six weapons and the seven power-ups, the equipped items and the
// ids of the achievements already unlocked. The state lives in static arrays for the whole
// process and is saved in "inventory.dat" in the writable directory.
//
// "inventory.dat", version 1 (2,159 bytes, little-endian, no checksum):
//   0     1     version, 1
//   1     44    ItemCounts, 11 x uint32, scrambled with the inventory key
//   45    30    UpgradeList, one byte per item value 0 to 29
//   75    30    UnlockList, one byte per item value 0 to 29
//   105   4     EquippedItems
//   109   2048  UnlockedAchievementIDs, all 1024 uint16 entries
//   2157  2     numAchievementsUnlocked, uint16
// Version 0 (2,103 bytes) used an older numbering of the items and is still read:
//   0 version 0; 1 three scrambled uint32 counts (COINS, PREMIUM_COINS); 13 eighteen upgrade
//   levels and 31 eighteen unlock flags of old items 0 to 17 (old 0-2 -> 0-2, 3-8 -> 11-16,
//   9-17 -> 21-29); 49 the four equipped items (weapon 8 lower, power-ups 12 lower); 53 the
//   achievement ids; 2101 their count. The next save writes version 1.
//
// The scramble is an exclusive or of byte i of the count block with byte (i mod 10) of the
// inventory key, a setting of the build (ZOZI_INVENTORY_KEY).

#include <rapidjson/document.h>

#include <cstdint>
#include <string>

class Inventory {
  public:
    enum Items {
        NO_ITEM = 0,  // no item: a reward of it pays nothing
        COINS = 1,
        PREMIUM_COINS = 2,
        BUFF_WALLHEALTH = 4,
        BUFF_WEAPONRELOAD = 5,
        BUFF_WEAPONDMG = 6,
        BUFF_BULLETSPEED = 7,
        BUFF_POWERDMG = 8,
        BUFF_GLOBBODMG = 9,
        BUFF_POWERCOST = 10,
        WALL = 12,
        WEAPON0 = 14,
        WEAPON1 = 15,
        WEAPON2 = 16,
        WEAPON3 = 18,
        WEAPON4 = 19,
        WEAPON5 = 20,
        CHAPPAL_OF_DEATH = 23,
        DOG = 24,
        KULFI = 25,
        CRACKER = 26,
        SCREAM = 27,
        POWERUP5 = 28,
        POWERUP6 = 29,
    };

    static constexpr int kCountSlots = 11;
    static constexpr int kItemSlots = 30;
    static constexpr int kMaxAchievements = 1024;
    static constexpr size_t kFileSizeV1 = 2159;
    static constexpr size_t kFileSizeV0 = 2103;
    static constexpr uint32_t kNoUpgrade = 0xFFFFFFFFu;

    static uint8_t version;
    static uint32_t ItemCounts[kCountSlots];
    static uint8_t UpgradeList[kItemSlots];
    static uint8_t UnlockList[kItemSlots];
    static uint8_t EquippedItems[4];
    static uint16_t UnlockedAchievementIDs[kMaxAchievements];
    static uint16_t numAchievementsUnlocked;

    // Exact, case-sensitive match against the item names; any other text gives COINS.
    static Items Str2Item(const char* name);
    // The item's name; "" for a value without one.
    static std::string Item2Str(Items item);

    // The count of a countable item (1 to 10); 0 with a log line for any other value.
    static uint32_t getItemCount(Items item);
    // Sets the count of a countable item; other values are ignored with a log line.
    static void setItemCount(Items item, unsigned long n);
    // Pays a reward: a countable item gains n (wrapping at 32 bits); a weapon or power-up is
    // unlocked, or raised one level when already unlocked (whatever n is). Items without a count
    // slot (11 to 13) or above 29 are ignored with a log line; 0 and below do nothing.
    static void addItemCount(Items item, unsigned long n);

    // The upgrade level of 12 to 29; 0 for other values.
    static uint8_t getUpgrade(Items item);
    // Raises the level of 12 to 29 by one, but never past the last level the configuration
    // lists for the item; a refused upgrade is logged.
    static void upgradeItem(Items item);
    // Unlocks 14 to 29 and reports the Google Play Games achievement of WEAPON1, WEAPON2,
    // KULFI, CRACKER and SCREAM on every call.
    static void unlockItem(Items item);
    // The unlock flag of 14 to 29; false for every other value.
    static bool isItemUnlocked(Items item);

    static Items getEquippedWeapon();
    static void eqipWeapon(Items item);
    static bool isPowerUpEquipped(Items item);

    // Coins for the next level, or kNoUpgrade (logged) when the configuration is not read, the
    // item is locked, it has no level list, or it is at its last level.
    static uint32_t getUpgradeCost(Items item);
    // The configuration's list of levels of the item ("walls", a weapon's or a power-up's
    // "upgrades"); null when the configuration or the entry is missing.
    static const rapidjson::Value* upgradeLevels(Items item);
    // The index of a weapon in "weapons" (item - 14, or item - 15 from WEAPON3 on), or of a
    // power-up in "powerups" (item - 23); -1 for other items.
    static int configIndex(Items item);

    static bool isAchivementUnlocked(uint16_t id);
    // Records the id unless it is already recorded; refused with a log line once 1024 ids are.
    static void addUnlockedAchivement(uint16_t id);

    // Writes "inventory.dat" in the writable directory atomically; false (logged) on failure,
    // and then the old file is kept.
    static bool save();
    // Reads "inventory.dat"; false when it is missing, of another version, or not exactly the
    // size of its version's layout (nothing in memory changes then). An equipped weapon that is
    // no weapon becomes WEAPON0, a power-up slot that holds no power-up becomes empty (logged).
    static bool load();
    static bool saveToFile(const char* path);
    static bool loadFromFile(const char* path);
    static std::string filePath();

    // The file image of the current inventory (version 1), and its reading. fromBytes changes
    // nothing and returns false when the bytes are not a whole file of version 0 or 1.
    static std::string toBytes();
    static bool fromBytes(const std::string& bytes);
    // Whether the bytes are a whole file of version 0 or 1 (its version byte and its size).
    static bool isWholeFile(const std::string& bytes);

    // The scramble of the count block; the same operation scrambles and unscrambles.
    static void encryptData(const char* src, int len, char* dst);
    static void decryptData(char* buf, int len);

    // Back to the state at process start (tests and a fresh first run).
    static void reset();
};
