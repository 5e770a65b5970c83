/*
 * Keeps the player's items in static arrays indexed by item value and turns them into a fixed-size
 * file image and back. Counts, upgrade levels and unlock flags are separate arrays, and small
 * range tests decide which of them an item value may index. Upgrades and their prices depend on
 * GameConfig::config, which has to be read before an item can gain a level. Saving goes through
 * toBytes and saveToFile and then tells SaveJournal; loading lets the journal recover first, then
 * goes through loadFromFile and fromBytes, which replaces the arrays only after the whole image is
 * accepted.
 */
#include "data/Inventory.h"

#include <cstring>

#include "base/FileUtils.h"
#include "base/Log.h"
#include "bridge/Quorix.h"
#include "data/ByteStream.h"
#include "data/GameConfig.h"
#include "data/SaveJournal.h"

#ifndef ZOZI_INVENTORY_KEY
#error "ZOZI_INVENTORY_KEY (the 10-byte scramble key of inventory.dat) must be set by the build"
#endif
#ifndef ZOZI_ACH_WEAPON1
#error "the Google Play Games achievement ids of the unlocks must be set by the build"
#endif

namespace {

constexpr char kKey[] = ZOZI_INVENTORY_KEY;
constexpr const char* kFileName = "inventory.dat";
// A journal that saves the inventory together with another file may write only whole images.
const bool kJournalCheck =
    (SaveJournal::registerImageCheck(kFileName, &Inventory::isWholeFile), true);
// The array holds the ten key bytes plus the string's terminating zero. encryptData wraps its
// index at 10, so the terminator is never used as a key byte.
static_assert(sizeof(kKey) == 11, "the inventory key must be exactly 10 bytes");

struct ItemName {
    Inventory::Items item;
    const char* name;
};

// These names are also matched against the "id" strings of the configuration, so a changed
// spelling here makes upgradeLevels refuse that entry. NO_ITEM and the unused values such as 17
// have no row.
const ItemName kNames[] = {
    {Inventory::COINS, "COINS"},
    {Inventory::PREMIUM_COINS, "PREMIUM_COINS"},
    {Inventory::BUFF_WALLHEALTH, "BUFF_WALLHEALTH"},
    {Inventory::BUFF_WEAPONRELOAD, "BUFF_WEAPONRELOAD"},
    {Inventory::BUFF_WEAPONDMG, "BUFF_WEAPONDMG"},
    {Inventory::BUFF_BULLETSPEED, "BUFF_BULLETSPEED"},
    {Inventory::BUFF_POWERDMG, "BUFF_POWERDMG"},
    {Inventory::BUFF_GLOBBODMG, "BUFF_GLOBBODMG"},
    {Inventory::BUFF_POWERCOST, "BUFF_POWERCOST"},
    {Inventory::WALL, "WALL"},
    {Inventory::WEAPON0, "WEAPON0"},
    {Inventory::WEAPON1, "WEAPON1"},
    {Inventory::WEAPON2, "WEAPON2"},
    {Inventory::WEAPON3, "WEAPON3"},
    {Inventory::WEAPON4, "WEAPON4"},
    {Inventory::WEAPON5, "WEAPON5"},
    {Inventory::CHAPPAL_OF_DEATH, "CHAPPAL_OF_DEATH"},
    {Inventory::DOG, "DOG"},
    {Inventory::KULFI, "KULFI"},
    {Inventory::CRACKER, "CRACKER"},
    {Inventory::SCREAM, "SCREAM"},
    {Inventory::POWERUP5, "POWERUP5"},
    {Inventory::POWERUP6, "POWERUP6"},
};

// Slot 0 exists in ItemCounts but belongs to NO_ITEM, so it is not countable. Value 3 has no name
// and still passes.
bool isCountable(int item) {
    return item >= 1 && item < Inventory::kCountSlots;
}

bool isUpgradable(int item) {
    return item >= Inventory::WALL && item < Inventory::kItemSlots;
}

bool isUnlockable(int item) {
    return item >= Inventory::WEAPON0 && item < Inventory::kItemSlots;
}

// 17 is a gap in the numbering between WEAPON2 (16) and WEAPON3 (18), so the range alone would
// accept a value that is no weapon.
bool isWeapon(int item) {
    return item >= Inventory::WEAPON0 && item <= Inventory::WEAPON5 && item != 17;
}

bool isPowerUp(int item) {
    return item >= Inventory::CHAPPAL_OF_DEATH && item <= Inventory::POWERUP6;
}

// Every reader of the equipped items indexes the configuration with them ("weapons"[item - 14],
// "powerups"[item - 23]), so a slot of a stored file that holds no item of its kind falls back:
// the weapon to the starting weapon, a power-up slot to none.
void checkEquipped(uint8_t equipped[4]) {
    if (!isWeapon(equipped[0])) {
        engine::log("Inventory: the equipped weapon %u is no weapon; WEAPON0 is equipped",
                    equipped[0]);
        equipped[0] = Inventory::WEAPON0;
    }
    for (int slot = 1; slot <= 2; ++slot) {
        if (equipped[slot] != Inventory::NO_ITEM && !isPowerUp(equipped[slot])) {
            engine::log("Inventory: power-up slot %d holds %u, no power-up; it is emptied", slot,
                        equipped[slot]);
            equipped[slot] = Inventory::NO_ITEM;
        }
    }
}

// Old item numbers 0 to 17 of version 0 and their slots now.
int slotOfOldItem(int old) {
    if (old <= 2) {
        return old;
    }
    if (old <= 8) {
        return old + 8;
    }
    return old + 12;
}

}  // namespace

uint8_t Inventory::version = 1;
uint32_t Inventory::ItemCounts[kCountSlots] = {};
// A level is an index into the item's configured list, so 0 is the first entry and not "no level".
uint8_t Inventory::UpgradeList[kItemSlots] = {};
uint8_t Inventory::UnlockList[kItemSlots] = {};
// Slot 0 holds the weapon, slots 1 and 2 the power-ups. The fourth byte is saved and loaded with
// them but is not checked or consulted here.
uint8_t Inventory::EquippedItems[4] = {};
uint16_t Inventory::UnlockedAchievementIDs[kMaxAchievements] = {};
// Also the index of the next free entry in UnlockedAchievementIDs; entries from here on are not
// looked at.
uint16_t Inventory::numAchievementsUnlocked = 0;

Inventory::Items Inventory::Str2Item(const char* name) {
    if (name == nullptr) {
        return COINS;
    }
    for (const ItemName& entry : kNames) {
        if (std::strcmp(entry.name, name) == 0) {
            return entry.item;
        }
    }
    return COINS;
}

std::string Inventory::Item2Str(Items item) {
    for (const ItemName& entry : kNames) {
        if (entry.item == item) {
            return entry.name;
        }
    }
    return "";
}

uint32_t Inventory::getItemCount(Items item) {
    if (!isCountable(item)) {
        engine::log("Inventory::getItemCount: item %d has no count", static_cast<int>(item));
        return 0;
    }
    return ItemCounts[item];
}

void Inventory::setItemCount(Items item, unsigned long n) {
    if (!isCountable(item)) {
        engine::log("Inventory::setItemCount: item %d has no count; ignored",
                    static_cast<int>(item));
        return;
    }
    // Only the low 32 bits are kept where unsigned long is wider: 4294967301 would be stored as 5.
    ItemCounts[item] = static_cast<uint32_t>(n);
}

void Inventory::addItemCount(Items item, unsigned long n) {
    engine::log("+addItemCount %lu", n);
    if (item >= kItemSlots || item == 11 || item == WALL || item == 13) {
        engine::log("Inventory::addItemCount: item %d cannot be counted; ignored",
                    static_cast<int>(item));
    } else if (item > 13) {
        // The first reward of a weapon or power-up sets its flag and leaves the level alone; a
        // second one goes to upgradeItem, which may still refuse it. The flag is written directly,
        // so the achievement report in unlockItem does not take place on this path.
        if (isItemUnlocked(item)) {
            upgradeItem(item);
        } else {
            UnlockList[item] = 1;
        }
    } else if (item > 0) {
        ItemCounts[item] += static_cast<uint32_t>(n);
    }
    engine::log("-addItemCount");
}

uint8_t Inventory::getUpgrade(Items item) {
    return isUpgradable(item) ? UpgradeList[item] : 0;
}

void Inventory::upgradeItem(Items item) {
    if (!isUpgradable(item)) {
        return;
    }
    // The level list is the only source of the upper limit, so without a usable configuration the
    // level stays where it is.
    const rapidjson::Value* levels = upgradeLevels(item);
    if (levels == nullptr) {
        engine::log("Inventory::upgradeItem: item %d has no configured levels; not upgraded",
                    static_cast<int>(item));
        return;
    }
    // Levels count from 0, so a list of 5 ends at level 4: level 3 may rise to 4, and level 4 is
    // refused. An empty list refuses every upgrade.
    if (UpgradeList[item] + 1u >= levels->Size()) {
        engine::log("Inventory::upgradeItem: item %d is at its last level %d",
                    static_cast<int>(item), UpgradeList[item]);
        return;
    }
    UpgradeList[item] = static_cast<uint8_t>(UpgradeList[item] + 1);
}

void Inventory::unlockItem(Items item) {
    // An item outside 14 to 29 changes no flag, and none of the cases below names one, so such a
    // call has no effect.
    if (isUnlockable(item)) {
        UnlockList[item] = 1;
    }
    const char* achievement = nullptr;
    switch (item) {
        case WEAPON1:
            achievement = ZOZI_ACH_WEAPON1;
            break;
        case WEAPON2:
            achievement = ZOZI_ACH_WEAPON2;
            break;
        case KULFI:
            achievement = ZOZI_ACH_KULFI;
            break;
        case CRACKER:
            achievement = ZOZI_ACH_CRACKER;
            break;
        case SCREAM:
            achievement = ZOZI_ACH_SCREAM;
            break;
        default:
            break;
    }
    if (achievement != nullptr) {
        Quorix::unlockAchievement(achievement);
    }
}

bool Inventory::isItemUnlocked(Items item) {
    return isUnlockable(item) && UnlockList[item] == 1;
}

Inventory::Items Inventory::getEquippedWeapon() {
    return static_cast<Items>(EquippedItems[0]);
}

// The value is stored as given. checkEquipped tests the kind of item only when an image is read,
// so the caller must pass a weapon.
void Inventory::eqipWeapon(Items item) {
    EquippedItems[0] = static_cast<uint8_t>(item);
}

bool Inventory::isPowerUpEquipped(Items item) {
    // An empty slot holds NO_ITEM, so asking about NO_ITEM gives true while either power-up slot
    // is empty.
    return item == EquippedItems[1] || item == EquippedItems[2];
}

// The second weapon range subtracts one more to close the gap at 17: WEAPON2 (16) gives 2, WEAPON3
// (18) gives 3 and WEAPON5 (20) gives 5. Power-ups run from 23, index 0, to 29, index 6.
int Inventory::configIndex(Items item) {
    if (item >= WEAPON0 && item <= WEAPON2) {
        return item - 14;
    }
    if (item >= WEAPON3 && item <= WEAPON5) {
        return item - 15;
    }
    if (item >= CHAPPAL_OF_DEATH && item <= POWERUP6) {
        return item - 23;
    }
    return -1;
}

const rapidjson::Value* Inventory::upgradeLevels(Items item) {
    // The pointer returned below leads into this document and owns nothing, so it must not be kept
    // across GameConfig::reset.
    const rapidjson::Value& config = GameConfig::config;
    if (!config.IsObject()) {
        return nullptr;
    }
    const char* group = nullptr;
    // The wall has no entry object of its own: the "walls" array is itself the list of levels, so
    // there is no "id" or "upgrades" to look up.
    if (item == WALL) {
        auto walls = config.FindMember("walls");
        return walls != config.MemberEnd() && walls->value.IsArray() ? &walls->value : nullptr;
    }
    if (item >= WEAPON0 && item <= WEAPON5 && item != 17) {
        group = "weapons";
    } else if (item >= CHAPPAL_OF_DEATH && item <= POWERUP6) {
        group = "powerups";
    } else {
        return nullptr;
    }
    auto list = config.FindMember(group);
    // Not negative here, because the group tests above let through only items that configIndex
    // maps; the check below needs just the upper bound.
    int index = configIndex(item);
    if (list == config.MemberEnd() || !list->value.IsArray() ||
        index >= static_cast<int>(list->value.Size()) || !list->value[index].IsObject()) {
        return nullptr;
    }
    const rapidjson::Value& entry = list->value[index];
    // The place in the list decides which item an entry is; an entry that names another item
    // there is a configuration fault, and buying or upgrading from it would change the wrong
    // item.
    auto id = entry.FindMember("id");
    // An entry without an "id" is accepted by its place alone. An unknown name comes back from
    // Str2Item as COINS, which is never the item asked for here, so it is refused like a wrong
    // one.
    if (id != entry.MemberEnd() &&
        (!id->value.IsString() || Str2Item(id->value.GetString()) != item)) {
        engine::log("Inventory: \"%s\"[%d] names another item than %s; skipped", group, index,
                    Item2Str(item).c_str());
        return nullptr;
    }
    auto upgrades = entry.FindMember("upgrades");
    if (upgrades == entry.MemberEnd() || !upgrades->value.IsArray()) {
        return nullptr;
    }
    return &upgrades->value;
}

uint32_t Inventory::getUpgradeCost(Items item) {
    engine::log("+getUpgradeCost()");
    if (!GameConfig::isConfigRead) {
        engine::log("Config is not ready!");
        return kNoUpgrade;
    }
    // The wall has no unlock flag, and isItemUnlocked would answer false for it, so it skips the
    // lock test.
    if (item != WALL) {
        if (!isItemUnlocked(item)) {
            engine::log("Item is not unlocked");
            return kNoUpgrade;
        }
        if (item >= CHAPPAL_OF_DEATH && item <= POWERUP6) {
            engine::log("Not implemented yet");
        } else if (configIndex(item) < 0) {
            engine::log("-getUpgradeCost()");
            return kNoUpgrade;
        }
    }
    const rapidjson::Value* levels = upgradeLevels(item);
    if (levels == nullptr) {
        engine::log("Inventory::getUpgradeCost: item %d has no configured levels",
                    static_cast<int>(item));
        return kNoUpgrade;
    }
    unsigned level = getUpgrade(item);
    if (level + 1 >= levels->Size()) {
        engine::log("No More upgrades left");
        return kNoUpgrade;
    }
    // The price stands in the entry of the level to be reached: an item at level 2 is priced by
    // index 3. IsUint refuses a negative number, a fraction or a string, and the result is then
    // kNoUpgrade, which callers must tell apart from a price.
    const rapidjson::Value& next = (*levels)[level + 1];
    if (!next.IsObject() || !next.HasMember("cost") || !next["cost"].IsUint()) {
        engine::log("Inventory::getUpgradeCost: level %u of item %d has no cost", level + 1,
                    static_cast<int>(item));
        return kNoUpgrade;
    }
    return next["cost"].GetUint();
}

bool Inventory::isAchivementUnlocked(uint16_t id) {
    // The second bound keeps the scan inside the array even if the public counter was set too
    // high.
    for (int i = 0; i < numAchievementsUnlocked && i < kMaxAchievements; ++i) {
        if (UnlockedAchievementIDs[i] == id) {
            return true;
        }
    }
    return false;
}

void Inventory::addUnlockedAchivement(uint16_t id) {
    // Looked up before the capacity test, so an id already recorded is accepted quietly even when
    // the record is full.
    if (isAchivementUnlocked(id)) {
        return;
    }
    if (numAchievementsUnlocked >= kMaxAchievements) {
        engine::log(
            "Inventory::addUnlockedAchivement: the record is full (%d ids); %u not recorded",
            kMaxAchievements, id);
        return;
    }
    UnlockedAchievementIDs[numAchievementsUnlocked++] = id;
}

std::string Inventory::filePath() {
    return engine::FileUtils::getWritablePath() + "/" + kFileName;
}

bool Inventory::save() {
    if (!saveToFile(filePath().c_str())) {
        return false;
    }
    // Reached only after the file has been written; a failed save returns earlier and leaves the
    // journal as it is.
    SaveJournal::supersede(kFileName);
    return true;
}

// SaveJournal uses this as its check of an inventory image. It applies the same version and size
// rules as fromBytes, so a new file version has to be added in both.
bool Inventory::isWholeFile(const std::string& bytes) {
    if (bytes.empty()) {
        return false;
    }
    uint8_t fileVersion = static_cast<uint8_t>(bytes[0]);
    return (fileVersion == 1 && bytes.size() == kFileSizeV1) ||
           (fileVersion == 0 && bytes.size() == kFileSizeV0);
}

bool Inventory::load() {
    // A save cut short by a crash is finished before anything is read.
    SaveJournal::recover();
    return loadFromFile(filePath().c_str());
}

std::string Inventory::toBytes() {
    ByteWriter out;
    // fromBytes does not copy a file's version into this member, so an inventory read from a
    // version 0 file is written back as version 1.
    out.u8(version);
    // The counts get a writer of their own because the scramble covers only them and its key index
    // starts at 0 with their first byte, not with the version byte.
    ByteWriter counts;
    for (uint32_t count : ItemCounts) {
        counts.u32(count);
    }
    std::string scrambled(counts.bytes().size(), '\0');
    encryptData(counts.bytes().data(), static_cast<int>(scrambled.size()), &scrambled[0]);
    out.raw(scrambled.data(), scrambled.size());
    out.raw(UpgradeList, sizeof(UpgradeList));
    out.raw(UnlockList, sizeof(UnlockList));
    out.raw(EquippedItems, sizeof(EquippedItems));
    // All 1024 entries are written, used or not. That keeps the image at one fixed size, which is
    // what the loading checks compare.
    for (uint16_t id : UnlockedAchievementIDs) {
        out.u16(id);
    }
    out.u16(numAchievementsUnlocked);
    return out.bytes();
}

bool Inventory::fromBytes(const std::string& bytes) {
    if (bytes.empty()) {
        engine::log("Inventory: the file is empty");
        return false;
    }
    uint8_t fileVersion = static_cast<uint8_t>(bytes[0]);
    // 0 marks an unknown version and cannot be mistaken for a real size.
    size_t expected = fileVersion == 1 ? kFileSizeV1 : fileVersion == 0 ? kFileSizeV0 : 0;
    if (expected == 0) {
        engine::log("Inventory: unknown version %u", fileVersion);
        return false;
    }
    // With the exact size established here, the reads below cannot run past the end, which is why
    // their results are not tested.
    if (bytes.size() != expected) {
        engine::log("Inventory: a version %u file has %zu bytes, not %zu", fileVersion,
                    bytes.size(), expected);
        return false;
    }
    ByteReader in(bytes);
    in.skip(1);
    // Everything is read into copies first, so a refused file leaves memory as it was.
    uint32_t counts[kCountSlots];
    // The copies start from the current values because a version 0 file fills only part of them:
    // counts 3 to 10, for example, keep what memory held.
    std::memcpy(counts, ItemCounts, sizeof(counts));
    uint8_t upgrades[kItemSlots];
    std::memcpy(upgrades, UpgradeList, sizeof(upgrades));
    uint8_t unlocks[kItemSlots];
    std::memcpy(unlocks, UnlockList, sizeof(unlocks));
    uint8_t equipped[4] = {};
    uint16_t ids[kMaxAchievements] = {};
    uint16_t idCount = 0;

    int countsInFile = fileVersion == 1 ? kCountSlots : 3;
    char block[kCountSlots * 4];
    in.raw(block, static_cast<size_t>(countsInFile) * 4);
    // Unscrambled as one block from its first byte, matching toBytes: 44 bytes for version 1, 12
    // for version 0.
    decryptData(block, countsInFile * 4);
    std::string plain(block, static_cast<size_t>(countsInFile) * 4);
    ByteReader countReader(plain);
    for (int i = 0; i < countsInFile; ++i) {
        countReader.u32(&counts[i]);
    }
    if (fileVersion == 1) {
        in.raw(upgrades, sizeof(upgrades));
        in.raw(unlocks, sizeof(unlocks));
        in.raw(equipped, sizeof(equipped));
    } else {
        uint8_t oldUpgrades[18];
        uint8_t oldUnlocks[18];
        in.raw(oldUpgrades, sizeof(oldUpgrades));
        in.raw(oldUnlocks, sizeof(oldUnlocks));
        for (int old = 0; old < 18; ++old) {
            upgrades[slotOfOldItem(old)] = oldUpgrades[old];
            unlocks[slotOfOldItem(old)] = oldUnlocks[old];
        }
        in.raw(equipped, sizeof(equipped));
        // The equipped bytes use other offsets than slotOfOldItem needs in general, because slot 0
        // holds only weapons and the rest only power-ups: old weapon 6 becomes 14, old power-up 12
        // becomes 24 (DOG).
        equipped[0] = static_cast<uint8_t>(equipped[0] + 8);
        for (int i = 1; i < 4; ++i) {
            equipped[i] = static_cast<uint8_t>(equipped[i] + 12);
        }
    }
    // Has to follow the renumbering, since it tests present item values. An old power-up slot of 0
    // has become 12 by now, which is no power-up, and is emptied here.
    checkEquipped(equipped);
    for (uint16_t& id : ids) {
        in.u16(&id);
    }
    in.u16(&idCount);
    // The counter must never exceed the array it indexes: a stored 2000 becomes 1024.
    if (idCount > kMaxAchievements) {
        engine::log("Inventory: %u achievement ids recorded; only %d fit", idCount,
                    kMaxAchievements);
        idCount = kMaxAchievements;
    }
    // Nothing after this point can fail, so the arrays change together or not at all.
    std::memcpy(ItemCounts, counts, sizeof(counts));
    std::memcpy(UpgradeList, upgrades, sizeof(upgrades));
    std::memcpy(UnlockList, unlocks, sizeof(unlocks));
    std::memcpy(EquippedItems, equipped, sizeof(equipped));
    std::memcpy(UnlockedAchievementIDs, ids, sizeof(ids));
    numAchievementsUnlocked = idCount;
    return true;
}

bool Inventory::saveToFile(const char* path) {
    if (path == nullptr || !engine::FileUtils::writeFileAtomically(path, toBytes())) {
        engine::log("Could not open file: %s", path != nullptr ? path : "");
        return false;
    }
    return true;
}

bool Inventory::loadFromFile(const char* path) {
    std::string bytes;
    // A file larger than any version is refused before it is read.
    if (path == nullptr || !engine::FileUtils::readFile(path, &bytes, kFileSizeV1)) {
        engine::log("Could not open file: %s", path != nullptr ? path : "");
        return false;
    }
    if (!fromBytes(bytes)) {
        engine::log("Inventory: %s is not a whole inventory file; not loaded", path);
        return false;
    }
    return true;
}

// Each output byte depends only on the input byte at the same place, so src and dst may be the
// same buffer. The key repeats every ten bytes: byte 10 uses key byte 0 again, and byte 43, the
// last of the counts, uses key byte 3.
void Inventory::encryptData(const char* src, int len, char* dst) {
    for (int i = 0; i < len; ++i) {
        dst[i] = static_cast<char>(src[i] ^ kKey[i % 10]);
    }
}

void Inventory::decryptData(char* buf, int len) {
    // An exclusive or with the same key bytes undoes itself, so scrambling a second time in place
    // restores the text.
    encryptData(buf, len, buf);
}

// Clears memory only; a saved file stays on disk. The equipped weapon becomes NO_ITEM, not
// WEAPON0, until a load or PlayerData::grantStartingItems sets one.
void Inventory::reset() {
    version = 1;
    std::memset(ItemCounts, 0, sizeof(ItemCounts));
    std::memset(UpgradeList, 0, sizeof(UpgradeList));
    std::memset(UnlockList, 0, sizeof(UnlockList));
    std::memset(EquippedItems, 0, sizeof(EquippedItems));
    std::memset(UnlockedAchievementIDs, 0, sizeof(UnlockedAchievementIDs));
    numAchievementsUnlocked = 0;
}
