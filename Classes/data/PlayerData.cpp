#include "data/PlayerData.h"

#include "base/Log.h"
#include "base/UserDefault.h"
#include "bridge/Quorix.h"
#include "data/Analytics.h"
#include "data/Inventory.h"

namespace {

constexpr const char* kFirstRunKey = "isFirstRun";

}  // namespace

PlayerData::Start PlayerData::start_ = PlayerData::Start::NOT_YET;

PlayerData::Start PlayerData::bringUp() {
    if (isUp()) {
        return start_;
    }
    engine::UserDefault& settings = engine::UserDefault::getInstance();
    if (Inventory::load()) {
        Analytics::sharedAnalytics()->load();
        if (!settings.getBoolForKey(kFirstRunKey, false)) {
            // The settings were lost but the items were not: keep it a later run from now on.
            engine::log("PlayerData: \"inventory.dat\" loaded without \"%s\"; a later run",
                        kFirstRunKey);
            settings.setBoolForKey(kFirstRunKey, true);
            settings.flush();
        }
        start_ = Start::LATER_RUN;
        return start_;
    }
    if (settings.getBoolForKey(kFirstRunKey, false)) {
        // A later run whose inventory is missing or unreadable: the game goes on with empty
        // stores.
        Analytics::sharedAnalytics()->load();
        start_ = Start::LATER_RUN;
        return start_;
    }
    start_ = Start::FIRST_RUN;
    grantStartingItems();
    return start_;
}

void PlayerData::grantStartingItems() {
    Inventory::unlockItem(Inventory::WEAPON0);
    Inventory::unlockItem(Inventory::CHAPPAL_OF_DEATH);
    Inventory::unlockItem(Inventory::DOG);
    Inventory::setItemCount(Inventory::COINS, 100);
    Inventory::setItemCount(Inventory::PREMIUM_COINS, 5);
    Analytics* analytics = Analytics::sharedAnalytics();
    analytics->addValue(WEAPON_UNLOCKED, 1);
    analytics->addValue(POWERUP_UNLOCKED, 2);
    Inventory::EquippedItems[0] = Inventory::WEAPON0;
    Inventory::EquippedItems[1] = Inventory::CHAPPAL_OF_DEATH;
    Inventory::EquippedItems[2] = Inventory::DOG;
    Quorix::doGooglePlusLogin();
    bool saved = Inventory::save();
    analytics->save();
    if (!saved) {
        // Without the file the next start grants again, which loses nothing.
        engine::log("PlayerData: the starting items could not be saved; \"%s\" stays unset",
                    kFirstRunKey);
        return;
    }
    engine::UserDefault& settings = engine::UserDefault::getInstance();
    settings.setBoolForKey(kFirstRunKey, true);
    settings.flush();
}
