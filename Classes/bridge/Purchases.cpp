#include "bridge/Purchases.h"

#include <iterator>
#include <map>

#include "base/Json.h"
#include "base/Log.h"
#include "base/NotificationCenter.h"
#include "base/UserDefault.h"
#include "bridge/HostCall.h"
#include "bridge/LeanPlumVariable.h"
#include "bridge/Quorix.h"
#include "bridge/StoreProducts.h"
#include "data/Inventory.h"
#include "data/PlayerData.h"
#include "engine/Application.h"

namespace {

namespace json = engine::json;

std::string playerId() {
    return engine::UserDefault::getInstance().getStringForKey("qevid", "");
}

// Whether the level above the item's current one is sold under this id.
bool nextLevelIsSold(Inventory::Items item, const std::string& id) {
    const rapidjson::Value* levels = Inventory::upgradeLevels(item);
    if (levels == nullptr || !levels->IsArray() || id.empty()) {
        return false;
    }
    unsigned next = Inventory::getUpgrade(item) + 1u;
    return next < levels->Size() && json::getString((*levels)[next], "skuid", "") == id;
}

// The item whose next level the id buys; NO_ITEM when none. Items are looked up by their place
// in the configuration's lists, as the inventory upgrades them. One payment buys one level, so
// the search ends at the first match.
Inventory::Items findUpgrade(const std::string& id) {
    static const Inventory::Items kUpgradable[] = {
        Inventory::WALL,     Inventory::WEAPON0, Inventory::WEAPON1, Inventory::WEAPON2,
        Inventory::WEAPON3,  Inventory::WEAPON4, Inventory::WEAPON5, Inventory::CHAPPAL_OF_DEATH,
        Inventory::DOG,      Inventory::KULFI,   Inventory::CRACKER, Inventory::SCREAM,
        Inventory::POWERUP5, Inventory::POWERUP6};
    for (Inventory::Items item : kUpgradable) {
        if (nextLevelIsSold(item, id)) {
            return item;
        }
    }
    return Inventory::NO_ITEM;
}

// The purchases under way: product id -> the screen that started it.
std::map<std::string, const void*>& underWay() {
    static std::map<std::string, const void*> purchases;
    return purchases;
}

// Observes the foreground while a purchase is under way: the store's dialog has then ended.
void watchForeground() {
    engine::NotificationCenter::getInstance().addObserverFunction(
        &underWay(), engine::APP_FOREGROUND, [](engine::Ref*) { Purchases::endAll(); });
}

void stopWatchingWhenNoneLeft() {
    if (underWay().empty()) {
        engine::NotificationCenter::getInstance().removeObserver(&underWay(),
                                                                 engine::APP_FOREGROUND);
    }
}

}  // namespace

bool Purchases::buyFor(const void* screen, const std::string& productId) {
    if (isUnderWay(productId)) {
        engine::log("Purchases: a purchase of \"%s\" is under way; the request starts nothing",
                    productId.c_str());
        return false;
    }
    underWay()[productId] = screen;
    watchForeground();
    buyJni(productId);
    return true;
}

bool Purchases::isUnderWay(const std::string& productId) {
    return underWay().count(productId) != 0;
}

void Purchases::screenClosed(const void* screen) {
    for (auto it = underWay().begin(); it != underWay().end();) {
        it = it->second == screen ? underWay().erase(it) : std::next(it);
    }
    stopWatchingWhenNoneLeft();
}

void Purchases::endAll() {
    underWay().clear();
    stopWatchingWhenNoneLeft();
}

bool Purchases::onConsumed(const std::string& productId) {
    engine::log("+onConsumed()");
    underWay().erase(productId);
    stopWatchingWhenNoneLeft();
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
