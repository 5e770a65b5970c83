/*
 * Checks how GameConfig::initialize derives the interface scale factors from the Director's window
 * and how it reads GameConfig.json. The factors are worked out again on each call, while the
 * document is read once and then kept until reset, even when it could not be parsed. The last test
 * follows an incomplete document into the inventory, purchase and daily bonus code that reads it.
 */
#include "data/GameConfig.h"

#include <gtest/gtest.h>

#include "Classes/data/GameDataTest.h"
#include "bridge/Purchases.h"
#include "data/FilesReadyCallback.h"
#include "engine/Director.h"

using zozi_test::GameDataTest;
using zozi_test::LogCapture;
using zozi_test::readFile;
using zozi_test::writeFile;

namespace {

class GameConfigTest : public GameDataTest {
  protected:
    // The Director is shared by the whole process, so a window size set here would otherwise carry
    // over into later tests.
    void TearDown() override {
        engine::Director::getInstance()->reset();
        GameDataTest::TearDown();
    }
};

}  // namespace

TEST_F(GameConfigTest, ScaleFactorsFromTheDirectorsWindow) {
    struct Case {
        float w, h;
        bool design;  // the start-up's design resolution of 320 x 480 is set
        float ui, min;
        bool xMax;
    };
    // The two ratios are width / 320 and height / 480; ui is the larger and min the smaller,
    // neither going below 1. 480 x 800 gives 1.5 and 1.667. xMax is true when the width ratio is
    // the larger, which still holds for 240 x 320 (0.75 against 0.667) although both factors are
    // raised to 1.
    const Case cases[] = {
        {480, 800, false, 800.0f / 480.0f, 1.5f, false},
        {240, 320, false, 1.0f, 1.0f, true},  // below the design size: all three are 1
        {240, 320, true, 1.0f, 1.0f, false},  // the game's space is then the design size
        {320, 480, false, 1.0f, 1.0f, false},
        {640, 960, false, 2.0f, 2.0f, false},
        {800, 480, false, 2.5f, 1.0f, true},
        {1080, 1920, false, 4.0f, 3.375f, false},
    };
    engine::Director* director = engine::Director::getInstance();
    for (const Case& c : cases) {
        // Without this the design resolution of the third case would stay set, and 640 x 960 would
        // no longer give 2.
        director->reset();
        director->setFrameSize(engine::Size(c.w, c.h));
        if (c.design) {
            director->setDesignResolutionSize(320, 480, engine::ResolutionPolicy::SHOW_ALL);
        }
        GameConfig::initialize();
        EXPECT_FLOAT_EQ(GameConfig::ScaleFactorForUI, c.ui) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(GameConfig::ScaleFactorForUIMax, c.ui);
        EXPECT_FLOAT_EQ(GameConfig::ScaleFactorForUIMin, c.min);
        EXPECT_EQ(GameConfig::IsXMax, c.xMax) << c.w << "x" << c.h;
    }
}

TEST_F(GameConfigTest, TheLevelLoadSeesThePhonesWindow) {
    engine::Director::getInstance()->setFrameSize(engine::Size(720, 1280));
    std::string assets = ZOZI_SOURCE_ASSETS;
    writeFile(inWritable("Stages.json"), readFile(assets + "/Stages.json"));
    writeFile(inWritable("GameConfig.json"), readFile(assets + "/GameConfig.json"));
    // The callback has to initialize GameConfig by itself, as the test never does. 720 x 1280
    // gives 2.25 for the width and 2.667 for the height.
    FilesReadyCallback();
    ASSERT_TRUE(GameConfig::config.IsObject());
    EXPECT_FLOAT_EQ(GameConfig::ScaleFactorForUI, 1280.0f / 480.0f);
    EXPECT_FLOAT_EQ(GameConfig::ScaleFactorForUIMin, 2.25f);
}

TEST_F(GameConfigTest, TheDocumentIsReadOnce) {
    useConfig(zozi_test::smallConfig());
    ASSERT_TRUE(GameConfig::config.IsObject());
    // The new text parses but has no weapons, so finding them afterwards shows that the first
    // document was kept.
    writeFile(inWritable("GameConfig.json"), "{\"replaced\":true}");
    GameConfig::initialize();
    EXPECT_TRUE(GameConfig::config.HasMember("weapons"));
}

TEST_F(GameConfigTest, AnyDocumentThatParsesIsKept) {
    const std::string good = zozi_test::smallConfig();
    struct Case {
        std::string text;
        const char* missing;  // logged; "" when nothing is
    };
    // A section counts as unusable when it is absent or has the wrong type, but an empty weapons
    // array is accepted. The third text turns walls into the number 7 and moves its old value
    // under x. A root that is an array logs nothing about sections.
    const Case cases[] = {
        {"{}", "weapons, walls, powerups, buffs, globbos, children, mysteryglobbos"},
        {"{\"weapons\":[]," + good.substr(good.find("\"powerups\"")), ""},
        {std::string(good).replace(good.find("\"walls\":"), 8, "\"walls\":7,\"x\":"), "walls"},
        {"{\"sfx\":1," + good.substr(1), ""},
        {"[]", ""},
    };
    for (const Case& c : cases) {
        GameConfig::reset();
        writeFile(inWritable("GameConfig.json"), c.text);
        LogCapture log;
        GameConfig::initialize();
        EXPECT_FALSE(GameConfig::config.IsNull()) << c.text.substr(0, 60);
        // With an empty name the search is for the bare "no usable ", so those cases fail if any
        // section is reported.
        EXPECT_EQ(log.contains(std::string("no usable ") + c.missing), *c.missing != '\0')
            << c.text.substr(0, 60);
    }
    for (const char* text : {"", "{not json"}) {
        GameConfig::reset();
        writeFile(inWritable("GameConfig.json"), text);
        LogCapture log;
        GameConfig::initialize();
        // A failed parse still counts as read and leaves the config null, so readers must cope
        // with a null document.
        EXPECT_TRUE(GameConfig::isConfigRead);
        EXPECT_TRUE(GameConfig::config.IsNull()) << text;
        EXPECT_TRUE(log.contains("Error Parsing")) << text;
    }
    GameConfig::reset();
    std::remove(inWritable("GameConfig.json").c_str());
    LogCapture log;
    GameConfig::initialize();
    // The second call does not try the absent file again, hence a single error in the log.
    GameConfig::initialize();
    EXPECT_EQ(log.count("Error Parsing"), 1u);
}

TEST_F(GameConfigTest, ReadersUseTheirDefaultsForWhatTheDocumentLacks) {
    // Weapons without levels, no walls, no power-ups, no creature names.
    useConfig("{\"weapons\":[{\"id\":\"WEAPON1\"}],\"sfx\":[]}");
    ASSERT_TRUE(GameConfig::config.IsObject());
    Inventory::unlockItem(Inventory::WEAPON1);
    Inventory::unlockItem(Inventory::KULFI);
    EXPECT_EQ(Inventory::getUpgradeCost(Inventory::WEAPON1), Inventory::kNoUpgrade);
    EXPECT_EQ(Inventory::getUpgradeCost(Inventory::WALL), Inventory::kNoUpgrade);
    EXPECT_EQ(Inventory::getUpgradeCost(Inventory::KULFI), Inventory::kNoUpgrade);
    // With no upgrade to buy, the call leaves the wall at level 0.
    Inventory::upgradeItem(Inventory::WALL);
    EXPECT_EQ(Inventory::getUpgrade(Inventory::WALL), 0);
    EXPECT_FALSE(Purchases::onConsumed("SKU_VNT_0040"));
    EXPECT_EQ(DailyBonusSystem::sharedDailyBonusSystem()->getRandomGlobbos(), "");
}
