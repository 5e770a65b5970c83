#include "data/GameConfig.h"

#include <gtest/gtest.h>

#include "Classes/data/GameDataTest.h"

using zozi_test::GameDataTest;
using zozi_test::LogCapture;
using zozi_test::writeFile;

namespace {

class GameConfigTest : public GameDataTest {};

}  // namespace

TEST_F(GameConfigTest, ScaleFactorsFromTheWindow) {
    struct Case {
        float w, h;
        float ui, min;
        bool xMax;
    };
    const Case cases[] = {
        {480, 800, 800.0f / 480.0f, 1.5f, false},
        {240, 320, 1.0f, 1.0f, true},  // below the design size: all three are 1
        {320, 480, 1.0f, 1.0f, false},
        {640, 960, 2.0f, 2.0f, false},
        {800, 480, 2.5f, 1.0f, true},
        {1080, 1920, 4.0f, 3.375f, false},
    };
    for (const Case& c : cases) {
        GameConfig::setWindowSizeSource([c] { return engine::Size(c.w, c.h); });
        GameConfig::initialize();
        EXPECT_FLOAT_EQ(GameConfig::ScaleFactorForUI, c.ui) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(GameConfig::ScaleFactorForUIMax, c.ui);
        EXPECT_FLOAT_EQ(GameConfig::ScaleFactorForUIMin, c.min);
        EXPECT_EQ(GameConfig::IsXMax, c.xMax);
    }
}

TEST_F(GameConfigTest, TheDocumentIsReadOnce) {
    useConfig(zozi_test::smallConfig());
    ASSERT_TRUE(GameConfig::config.IsObject());
    writeFile(inWritable("GameConfig.json"), "{\"replaced\":true}");
    GameConfig::initialize();
    EXPECT_TRUE(GameConfig::config.HasMember("weapons"));
}

TEST_F(GameConfigTest, MissingUnparsableOrIncompleteDocumentsLeaveItEmpty) {
    std::string good = zozi_test::smallConfig();
    const std::string cases[] = {
        "",
        "{not json",
        "[]",
        "{\"weapons\":[]}",
        // walls of the wrong type
        std::string(good).replace(good.find("\"walls\":"), 8, "\"walls\":7,\"x\":"),
        // a power-up without upgrades
        std::string(good).replace(good.find("\"powerups\":[{\"upgrades\""), 23,
                                  "\"powerups\":[{\"upgradez\""),
        // "sfx" present but not an object
        "{\"sfx\":1," + good.substr(1),
    };
    for (const std::string& text : cases) {
        GameConfig::reset();
        writeFile(inWritable("GameConfig.json"), text);
        LogCapture log;
        GameConfig::initialize();
        EXPECT_TRUE(GameConfig::isConfigRead);
        EXPECT_TRUE(GameConfig::config.IsNull()) << text.substr(0, 60);
        EXPECT_TRUE(log.contains("Error Parsing") || log.contains("is not usable")) << text;
    }
    GameConfig::reset();
    std::remove(inWritable("GameConfig.json").c_str());
    LogCapture log;
    GameConfig::initialize();
    GameConfig::initialize();
    EXPECT_EQ(log.count("Error Parsing"), 1u);
}

TEST_F(GameConfigTest, TheShippedConfigurationIsUsable) {
    useShippedConfig();
    ASSERT_TRUE(GameConfig::config.IsObject());
    EXPECT_TRUE(GameConfig::config["sfx"].HasMember("close"));
    EXPECT_EQ(GameConfig::config["buffs"].MemberCount(), 7u);
    EXPECT_GE(GameConfig::config["mysteryglobbos"]["Names"].Size(), 1u);
    EXPECT_EQ(GameConfig::config["children"].MemberCount(), 10u);
}
