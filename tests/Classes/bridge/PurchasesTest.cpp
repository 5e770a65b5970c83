#include "bridge/Purchases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "base/FileUtils.h"
#include "base/NotificationCenter.h"
#include "base/UserDefault.h"
#include "bridge/HostCallbacks.h"
#include "bridge/Quorix.h"
#include "bridge/StoreProducts.h"
#include "data/GameConfig.h"
#include "data/Inventory.h"
#include "data/PlayerData.h"
#include "engine/Application.h"
#include "support/TestEnvironment.h"

namespace {

using Strings = std::vector<std::string>;

// Three wall levels, three weapons and three power-ups; "SKU_VNT_0031" buys the next level of
// both WEAPON1 and DOG.
const char* const kConfig = R"({
  "walls":[{"cost":0},{"cost":10,"skuid":"SKU_VNT_0020"},{"cost":20,"skuid":"SKU_VNT_0021"}],
  "weapons":[
    {"id":"WEAPON0","upgrades":[{"cost":0},{"cost":5,"skuid":"SKU_VNT_0030"}]},
    {"id":"WEAPON1","upgrades":[{"cost":0},{"cost":5,"skuid":"SKU_VNT_0031"}]},
    {"id":"WEAPON2","upgrades":[{"cost":0},{"cost":5}]}],
  "powerups":[
    {"upgrades":[{"cost":0},{"cost":5,"skuid":"SKU_VNT_0040"}]},
    {"upgrades":[{"cost":0},{"cost":5,"skuid":"SKU_VNT_0031"}]},
    {"upgrades":[{"cost":0},{"cost":5,"skuid":"SKU_VNT_0042"}]}]
})";

class PurchasesTest : public zozi_test::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        Inventory::reset();
        PlayerData::reset();
        // A later run whose saves are missing: credits land on the inventory set up here.
        engine::UserDefault::getInstance().setBoolForKey("isFirstRun", true);
        PlayerData::bringUp();
        HostCallbacks::clearStores();
        GameConfig::reset();
        GameConfig::config.Parse(kConfig);
        ASSERT_FALSE(GameConfig::config.HasParseError());
        GameConfig::isConfigRead = true;
        Inventory::setItemCount(Inventory::COINS, 100);
        engine::UserDefault::getInstance().setStringForKey("qevid", "qev-9");
        Quorix::qevid = "not-the-setting";
    }
    void TearDown() override {
        GameConfig::reset();
        Inventory::reset();
        PlayerData::reset();
        HostCallbacks::clearStores();
        GameTest::TearDown();
    }
};

TEST_F(PurchasesTest, EveryProductCreditsWhatWasSoldAndSavesAtOnce) {
    struct Case {
        const char* id;
        uint32_t coins;             // the balance afterwards (100 before)
        Inventory::Items unlocked;  // NO_ITEM: nothing unlocked
        Inventory::Items upgraded;  // NO_ITEM: no level gained
        const char* rowItem;
        const char* rowAmount;
        int lives;  // addLifes argument, 0 for no call
        Strings hostCalls;
    };
    using I = Inventory;
    // The host calls of each credit, in order: an unlock that carries a Google Play Games
    // achievement asks for the Google login first (signed out here, so nothing more).
    const Strings row = {"logCounter"};
    const Strings addLifesThenRow = {"addLifes", "logCounter"};
    const Strings achievement = {"isLoggedInGoogle", "logCounter"};
    const Case cases[] = {
        {"SKU_VNT_001", 8100, I::NO_ITEM, I::NO_ITEM, "COINS", "8000", 0, row},
        {"SKU_VNT_002", 45100, I::NO_ITEM, I::NO_ITEM, "COINS", "45000", 0, row},
        {"SKU_VNT_003", 100100, I::NO_ITEM, I::NO_ITEM, "COINS", "100000", 0, row},
        {"SKU_VNT_004", 100, I::NO_ITEM, I::NO_ITEM, "", "", 5, addLifesThenRow},
        {"SKU_VNT_005", 100, I::KULFI, I::NO_ITEM, "", "", 0, achievement},
        {"SKU_VNT_006", 100, I::CRACKER, I::NO_ITEM, "", "", 0, achievement},
        {"SKU_VNT_007", 100, I::SCREAM, I::NO_ITEM, "", "", 0, achievement},
        {"SKU_VNT_008", 100, I::WEAPON1, I::NO_ITEM, "", "", 0, achievement},
        {"SKU_VNT_009", 100, I::WEAPON2, I::NO_ITEM, "", "", 0, achievement},
        {"SKU_VNT_0015", 100, I::POWERUP6, I::NO_ITEM, "", "", 0, row},
        {"SKU_VNT_0020", 100, I::NO_ITEM, I::WALL, "", "", 0, row},
        {"SKU_VNT_0030", 100, I::NO_ITEM, I::WEAPON0, "", "", 0, row},
        {"SKU_VNT_0040", 100, I::NO_ITEM, I::CHAPPAL_OF_DEATH, "", "", 0, row},
        // One payment, one credit: the weapon comes first, the power-up is left alone.
        {"SKU_VNT_0031", 100, I::NO_ITEM, I::WEAPON1, "", "", 0, row},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Inventory::reset();
        Inventory::setItemCount(I::COINS, 100);
        std::remove(Inventory::filePath().c_str());
        host_.clear();

        EXPECT_TRUE(Purchases::onConsumed(c.id));

        EXPECT_EQ(Inventory::getItemCount(I::COINS), c.coins);
        for (int item = I::WEAPON0; item <= I::POWERUP6; ++item) {
            auto it = static_cast<I::Items>(item);
            EXPECT_EQ(Inventory::isItemUnlocked(it), it == c.unlocked) << item;
        }
        for (int item = I::WALL; item <= I::POWERUP6; ++item) {
            auto it = static_cast<I::Items>(item);
            EXPECT_EQ(Inventory::getUpgrade(it), it == c.upgraded ? 1 : 0) << item;
        }
        auto lives = host_.callsOf("addLifes");
        ASSERT_EQ(lives.size(), c.lives > 0 ? 1u : 0u);
        if (c.lives > 0) {
            EXPECT_EQ(lives[0].args, std::vector<std::string>{std::to_string(c.lives)});
        }
        auto rows = host_.callsOf("logCounter");
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].args,
                  (std::vector<std::string>{"currency_source", "qev-9", c.id, "finished", c.rowItem,
                                            c.rowAmount, "", "", "", ""}));
        EXPECT_EQ(zozi_test::readFile(Inventory::filePath()), Inventory::toBytes());
        Strings made;
        for (const auto& call : host_.calls()) {
            made.push_back(call.method);
        }
        EXPECT_EQ(made, c.hostCalls);
    }
}

TEST_F(PurchasesTest, AnIdThatCreditsNothingSendsNoRowAndSavesNothing) {
    Inventory::upgradeItem(Inventory::WALL);
    Inventory::upgradeItem(Inventory::WALL);  // at its last level now
    const std::string before = Inventory::toBytes();
    for (const char* id :
         {"SKU_VNT_015", "SKU_VNT_0099", "", "SKU_VNT_0021", "sku_vnt_001", "SKU_VNT_001 "}) {
        EXPECT_FALSE(Purchases::onConsumed(id)) << id;
    }
    EXPECT_EQ(Inventory::toBytes(), before);
    EXPECT_EQ(host_.countOf("logCounter"), 0u);
    EXPECT_FALSE(engine::FileUtils::isFileExist(Inventory::filePath()));
}

TEST_F(PurchasesTest, WeaponsAreFoundByTheirPlaceAndAnEntryNamingAnotherIsSkipped) {
    // The first two entries swapped: each names the weapon of the other's place.
    GameConfig::config.Parse(R"({
      "weapons":[
        {"id":"WEAPON1","upgrades":[{"cost":0},{"cost":5,"skuid":"SKU_VNT_0031"}]},
        {"id":"WEAPON0","upgrades":[{"cost":0},{"cost":7,"skuid":"SKU_VNT_0030"}]},
        {"upgrades":[{"cost":0},{"cost":9,"skuid":"SKU_VNT_0032"}]}]})");
    Inventory::unlockItem(Inventory::WEAPON0);
    Inventory::unlockItem(Inventory::WEAPON1);
    Inventory::unlockItem(Inventory::WEAPON2);
    zozi_test::LogCapture logs;
    for (const char* id : {"SKU_VNT_0030", "SKU_VNT_0031"}) {
        EXPECT_FALSE(Purchases::onConsumed(id)) << id;
    }
    EXPECT_EQ(Inventory::getUpgradeCost(Inventory::WEAPON0), Inventory::kNoUpgrade);
    Inventory::upgradeItem(Inventory::WEAPON1);
    EXPECT_EQ(Inventory::getUpgrade(Inventory::WEAPON0), 0);
    EXPECT_EQ(Inventory::getUpgrade(Inventory::WEAPON1), 0);
    EXPECT_TRUE(logs.contains("\"weapons\"[0] names another item than WEAPON0; skipped"));
    // An entry without an id is the weapon of its place.
    EXPECT_EQ(Inventory::getUpgradeCost(Inventory::WEAPON2), 9u);
    EXPECT_TRUE(Purchases::onConsumed("SKU_VNT_0032"));
    EXPECT_EQ(Inventory::getUpgrade(Inventory::WEAPON2), 1);
}

TEST_F(PurchasesTest, BuyingSendsTheInitiateRowThenAsksTheActivity) {
    buyJni("SKU_VNT_002");
    ASSERT_EQ(host_.calls().size(), 2u);
    EXPECT_EQ(host_.calls()[0].method, "logCounter");
    EXPECT_EQ(host_.calls()[0].args,
              (std::vector<std::string>{"currency_source", "qev-9", "SKU_VNT_002", "initiate", "",
                                        "", "", "", "", ""}));
    EXPECT_EQ(host_.calls()[1].method, "buyJni");
    EXPECT_EQ(host_.calls()[1].kind, host::Kind::Object);
    EXPECT_EQ(host_.calls()[1].args, std::vector<std::string>{"SKU_VNT_002"});

    host_.clear();
    host_.setMissing("buyJni");
    buyJni("SKU_VNT_004");
    EXPECT_EQ(host_.countOf("logCounter"), 1u);
}

// One purchase per product at a time: until its credit, the app's return to the foreground or
// the close of the screen that started it, requests of the product start nothing. Each row
// ends a purchase its own way, then the product can be bought again.
TEST_F(PurchasesTest, AProductUnderWayIsBoughtOnceUntilItsCreditTheForegroundOrItsScreensClose) {
    const int shop = 0;
    const int other = 0;
    engine::NotificationCenter& centre = engine::NotificationCenter::getInstance();
    const size_t observers = centre.observerCount(engine::APP_FOREGROUND);
    struct Case {
        const char* name;
        std::function<void()> end;
    };
    const Case cases[] = {
        {"credited", [] { Purchases::onConsumed("SKU_VNT_001"); }},
        {"back in the foreground", [&centre] { centre.postNotification(engine::APP_FOREGROUND); }},
        {"its screen closed", [&shop] { Purchases::screenClosed(&shop); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host_.clear();
        EXPECT_TRUE(Purchases::buyFor(&shop, "SKU_VNT_001"));
        EXPECT_FALSE(Purchases::buyFor(&shop, "SKU_VNT_001"));
        EXPECT_FALSE(Purchases::buyFor(&other, "SKU_VNT_001"));
        Purchases::screenClosed(&other);  // another screen's close ends nothing of this one
        EXPECT_FALSE(Purchases::buyFor(&shop, "SKU_VNT_001"));
        EXPECT_TRUE(Purchases::isUnderWay("SKU_VNT_001"));
        // Another product is a purchase of its own.
        EXPECT_TRUE(Purchases::buyFor(&other, "SKU_VNT_004"));
        EXPECT_EQ(host_.callsOf("buyJni").size(), 2u);
        Purchases::endAll();
        EXPECT_TRUE(Purchases::buyFor(&shop, "SKU_VNT_001"));
        host_.clear();
        c.end();
        EXPECT_FALSE(Purchases::isUnderWay("SKU_VNT_001"));
        EXPECT_TRUE(Purchases::buyFor(&shop, "SKU_VNT_001"));
        EXPECT_EQ(host_.callsOf("buyJni").size(), 1u);
        Purchases::endAll();
    }
    // Nothing under way: nothing watches the foreground.
    EXPECT_EQ(centre.observerCount(engine::APP_FOREGROUND), observers);
}

TEST_F(PurchasesTest, PricesFillTheMapFromUsableMembersOnly) {
    std::string all = "{";
    for (const std::string& id : StoreProducts::priceListIds()) {
        all += "\"" + id + "\":\"Rs " + id.substr(8) + "\",";
    }
    all += "\"SKU_VNT_015\":\"stray\"}";
    EXPECT_EQ(Purchases::passMoneyValuesForSkus(all), 68);
    EXPECT_EQ(Quorix::skuPriceMap.size(), 68u);
    EXPECT_EQ(Quorix::skuPriceMap["SKU_VNT_001"], "Rs 001");
    EXPECT_EQ(Quorix::skuPriceMap["SKU_VNT_0015"], "Rs 0015");
    EXPECT_EQ(Quorix::skuPriceMap.count("SKU_VNT_015"), 0u);

    // Missing ids and values of another kind keep the earlier price; the rest are replaced.
    EXPECT_EQ(Purchases::passMoneyValuesForSkus(
                  R"({"SKU_VNT_001":"$1","SKU_VNT_002":2,"SKU_VNT_003":null,"SKU_VNT_004":["x"]})"),
              1);
    EXPECT_EQ(Quorix::skuPriceMap["SKU_VNT_001"], "$1");
    EXPECT_EQ(Quorix::skuPriceMap["SKU_VNT_002"], "Rs 002");
    EXPECT_EQ(Quorix::skuPriceMap["SKU_VNT_004"], "Rs 004");

    for (const char* broken : {"", "{\"SKU_VNT_001\":", "[\"SKU_VNT_001\"]", "\"$1\""}) {
        EXPECT_EQ(Purchases::passMoneyValuesForSkus(broken), 0) << broken;
    }
    EXPECT_EQ(Quorix::skuPriceMap["SKU_VNT_001"], "$1");
    EXPECT_EQ(Quorix::skuPriceMap.size(), 68u);
}

TEST(StoreProductsTest, EveryFixedProductIsOnThePriceListOnce) {
    const auto& ids = StoreProducts::priceListIds();
    ASSERT_EQ(ids.size(), 68u);
    EXPECT_EQ(ids.front(), "SKU_VNT_001");
    EXPECT_EQ(ids[8], "SKU_VNT_009");
    EXPECT_EQ(ids[9], "SKU_VNT_0010");
    EXPECT_EQ(ids.back(), "SKU_VNT_0068");
    for (const StoreProduct& product : StoreProducts::all()) {
        EXPECT_EQ(std::count(ids.begin(), ids.end(), product.id), 1) << product.id;
        EXPECT_EQ(StoreProducts::find(product.id), &product);
    }
    // One product per unlock, and the starting weapon is not sold.
    EXPECT_EQ(StoreProducts::unlockProductFor(Inventory::WEAPON0), "");
    EXPECT_EQ(StoreProducts::unlockProductFor(Inventory::WEAPON1), "SKU_VNT_008");
    EXPECT_EQ(StoreProducts::unlockProductFor(Inventory::SCREAM), "SKU_VNT_007");
    EXPECT_EQ(StoreProducts::unlockProductFor(Inventory::POWERUP6), "SKU_VNT_0015");
    EXPECT_EQ(StoreProducts::unlockProductFor(Inventory::COINS), "");
}

// Every level sold for money in the shipped configuration has a price on the store's list and
// an id of its own, so no payment can credit two things or a fixed product instead.
TEST(StoreProductsTest, ShippedUpgradeLevelsHaveTheirOwnPriceListIds) {
    rapidjson::Document config;
    std::string text = zozi_test::readFile(std::string(ZOZI_SOURCE_ASSETS) + "/GameConfig.json");
    ASSERT_FALSE(config.Parse(text.c_str()).HasParseError());
    std::vector<std::string> skus;
    auto collect = [&](const rapidjson::Value& levels) {
        for (const rapidjson::Value& level : levels.GetArray()) {
            if (level.HasMember("skuid")) {
                skus.push_back(level["skuid"].GetString());
            }
        }
    };
    collect(config["walls"]);
    for (const char* group : {"weapons", "powerups"}) {
        for (const rapidjson::Value& entry : config[group].GetArray()) {
            collect(entry["upgrades"]);
        }
    }
    ASSERT_FALSE(skus.empty());
    const auto& ids = StoreProducts::priceListIds();
    for (const std::string& sku : skus) {
        EXPECT_EQ(std::count(skus.begin(), skus.end(), sku), 1) << sku;
        EXPECT_NE(std::find(ids.begin(), ids.end(), sku), ids.end()) << sku;
        EXPECT_EQ(StoreProducts::find(sku), nullptr) << sku;
    }
}

}  // namespace
