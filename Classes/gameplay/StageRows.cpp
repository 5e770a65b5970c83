/*
 * Builds text fields for the rows sent at the end of a run from the player's equipment, the
 * analytics counters and the configuration. An unusable slot or wall level yields empty text,
 * never an error to the caller.
 */
#include "gameplay/StageRows.h"

#include "base/Json.h"
#include "base/Log.h"
#include "data/Analytics.h"
#include "data/GameConfig.h"
#include "data/Inventory.h"

StageRows::Slot StageRows::powerUpSlot(int slot, Counters usesCounter) {
    if (slot < 1 || slot > 2) {
        engine::log("StageRows: no power-up slot %d", slot);
        return {};
    }
    const auto item = static_cast<Inventory::Items>(Inventory::EquippedItems[slot]);
    // An equipped item outside this enum range is no power-up, so its upgrade and counter are
    // never read.
    if (item < Inventory::CHAPPAL_OF_DEATH || item > Inventory::POWERUP6) {
        return {};
    }
    return {Inventory::Item2Str(item), std::to_string(Inventory::getUpgrade(item)),
            std::to_string(Analytics::sharedAnalytics()->getValue(usesCounter))};
}

std::string StageRows::wallName(int level) {
    const rapidjson::Value* walls = engine::json::member(GameConfig::config, "walls");
    // Levels count from 0: with three walls, 2 is the last and 3 gives "".
    if (walls == nullptr || !walls->IsArray() || level < 0 ||
        static_cast<rapidjson::SizeType>(level) >= walls->Size()) {
        engine::log("StageRows: \"walls\" has no level %d", level);
        return "";
    }
    return engine::json::getString((*walls)[static_cast<rapidjson::SizeType>(level)], "name", "");
}
