// The configuration reader and its users on arbitrary "GameConfig.json" text.
#include "FuzzSupport.h"
#include "base/Json.h"
#include "dailybonus/DailyBonusSystem.h"
#include "data/GameConfig.h"
#include "data/Inventory.h"
#include "ui/UiUtils.h"

// Writes the input as the configuration file, resets and reloads GameConfig from it, then drives
// the inventory, daily bonus and colour and point parsers. Returned values are ignored, so only a
// crash or sanitizer report counts as a finding.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzSetUp();
    std::string text(reinterpret_cast<const char*>(data), size);
    GameConfig::reset();
    engine::FileUtils::writeFileAtomically(
        engine::FileUtils::getWritablePath() + "/GameConfig.json", text);
    GameConfig::initialize();
    for (int item = 0; item < 32; ++item) {
        // The modulo keeps the write inside UnlockList, while the calls below receive the
        // unreduced number, up to 31.
        Inventory::UnlockList[item % Inventory::kItemSlots] = 1;
        Inventory::getUpgradeCost(static_cast<Inventory::Items>(item));
        Inventory::upgradeItem(static_cast<Inventory::Items>(item));
        Inventory::addItemCount(static_cast<Inventory::Items>(item), 1);
    }
    Inventory::reset();
    DailyBonusSystem::sharedDailyBonusSystem()->getRandomGlobbos();
    UiUtils::colorFromConfig(text);
    UiUtils::colorFromString(text);
    UiUtils::ccpointFromString(text);
    return 0;
}
