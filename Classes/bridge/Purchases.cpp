#include "bridge/Purchases.h"

#include "base/Json.h"
#include "base/Log.h"
#include "base/UserDefault.h"
#include "bridge/HostCall.h"
#include "bridge/LeanPlumVariable.h"
#include "bridge/Quorix.h"
#include "bridge/StoreProducts.h"
#include "data/GameConfig.h"
#include "data/Inventory.h"
#include "data/PlayerData.h"

namespace {

namespace json = engine::json;

std::string playerId() {
    return engine::UserDefault::getInstance().getStringForKey("qevid", "");
}

// Whether the level above the item's current one is sold under this id.
bool nextLevelIsSold(const rapidjson::Value* levels, Inventory::Items item, const std::string& id) {
    if (levels == nullptr || !levels->IsArray()) {
        return false;
    }
    unsigned next = Inventory::getUpgrade(item) + 1u;
    return next < levels->Size() && json::getString((*levels)[next], "skuid", "") == id &&
           !id.empty();
}

bool isWeapon(Inventory::Items item) {
    return item >= Inventory::WEAPON0 && item <= Inventory::WEAPON5 && item != 17;
}

// The item whose next level the id buys; NO_ITEM when none. One payment buys one level, so the
// search ends at the first match.
Inventory::Items findUpgrade(const std::string& id) {
    const rapidjson::Value& config = GameConfig::config;
    if (!config.IsObject()) {
        return Inventory::NO_ITEM;
    }
    if (nextLevelIsSold(json::member(config, "walls"), Inventory::WALL, id)) {
        return Inventory::WALL;
    }
    const rapidjson::Value* weapons = json::member(config, "weapons");
    if (weapons != nullptr && weapons->IsArray()) {
        for (const rapidjson::Value& weapon : weapons->GetArray()) {
            if (!json::hasString(weapon, "id")) {
                continue;
            }
            Inventory::Items item = Inventory::Str2Item(json::getString(weapon, "id", "").c_str());
            if (isWeapon(item) && nextLevelIsSold(json::member(weapon, "upgrades"), item, id)) {
                return item;
            }
        }
    }
    const rapidjson::Value* powerups = json::member(config, "powerups");
    if (powerups != nullptr && powerups->IsArray()) {
        for (unsigned i = 0; i < powerups->Size() && i <= 6u; ++i) {
            auto item = static_cast<Inventory::Items>(Inventory::CHAPPAL_OF_DEATH + i);
            if (nextLevelIsSold(json::member((*powerups)[i], "upgrades"), item, id)) {
                return item;
            }
        }
    }
    return Inventory::NO_ITEM;
}

}  // namespace

bool Purchases::onConsumed(const std::string& productId) {
    engine::log("+onConsumed()");
    // A credit that arrives before the splash has brought the saves up lands on them, not on an
    // empty inventory that the save below would write over the file.
    PlayerData::bringUp();
    std::string rowItem;
    std::string rowAmount;
    bool credited = true;
    if (const StoreProduct* product = StoreProducts::find(productId)) {
        switch (product->credit) {
            case StoreProduct::Credit::Coins:
                Inventory::addItemCount(product->item, product->amount);
                rowItem = Inventory::Item2Str(product->item);
                rowAmount = std::to_string(product->amount);
                break;
            case StoreProduct::Credit::Lives:
                LeanPlumVariable::addLifes(static_cast<int>(product->amount));
                break;
            case StoreProduct::Credit::Unlock:
                Inventory::unlockItem(product->item);
                break;
        }
    } else {
        Inventory::Items item = findUpgrade(productId);
        if (item != Inventory::NO_ITEM) {
            Inventory::upgradeItem(item);
        } else {
            credited = false;
        }
    }
    if (!credited) {
        // Ids are short and printable; anything else is shown cut and with its oddities masked.
        std::string shown = productId.substr(0, 40);
        for (char& c : shown) {
            c = (c < 0x20 || c == 0x7f) ? '?' : c;
        }
        engine::log("onConsumed: error: product \"%s\" credits nothing; nothing saved",
                    shown.c_str());
        engine::log("-onConsumed()");
        return false;
    }
    Quorix::logCounter("currency_source", playerId(), productId, "finished", rowItem, rowAmount, "",
                       "", "", "");
    Inventory::save();
    engine::log("-onConsumed()");
    return true;
}

int Purchases::passMoneyValuesForSkus(const std::string& json) {
    rapidjson::Document prices;
    Quorix::fillGameData(prices, json.c_str());
    if (prices.HasParseError() || !prices.IsObject()) {
        engine::log("passMoneyValuesForSkus: the price answer is not an object; prices kept");
        return 0;
    }
    int set = 0;
    for (const std::string& id : StoreProducts::priceListIds()) {
        if (json::hasString(prices, id.c_str())) {
            Quorix::skuPriceMap[id] = json::getString(prices, id.c_str(), "");
            ++set;
        }
    }
    if (set < static_cast<int>(StoreProducts::priceListIds().size())) {
        engine::log("passMoneyValuesForSkus: %d of %zu prices usable", set,
                    StoreProducts::priceListIds().size());
    }
    return set;
}

void buyJni(std::string productId) {
    Quorix::logCounter("currency_source", playerId(), productId, "initiate", "", "", "", "", "",
                       "");
    HostCall::invoke(HostCall::onActivity("buyJni", "(Ljava/lang/String;)V",
                                          {host::Arg::text(std::move(productId))}));
}
