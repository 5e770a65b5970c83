#pragma once
// The fixture of the game-data tests: GameTest plus every static of the game data back to its
// state at process start, and helpers that place the Java side's files.

#include <string>

#include "base/FileUtils.h"
#include "data/GameConfig.h"
#include "data/Inventory.h"
#include "support/GameDataReset.h"
#include "support/TestEnvironment.h"

namespace zozi_test {

class GameDataTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        resetGameData();
    }
    void TearDown() override {
        resetGameData();
        GameTest::TearDown();
    }

    static void resetGameData() { zozi_test::resetGameData(); }

    std::string inWritable(const std::string& name) const { return writable_ + "/" + name; }
    std::string inAssets(const std::string& name) const { return assets_ + "/" + name; }

    // Places the shipped GameConfig.json in the writable directory and reads it.
    void useShippedConfig() {
        writeFile(inWritable("GameConfig.json"),
                  readFile(std::string(ZOZI_SOURCE_ASSETS) + "/GameConfig.json"));
        GameConfig::initialize();
    }
    // Places a configuration text in the writable directory and reads it.
    void useConfig(const std::string& text) {
        writeFile(inWritable("GameConfig.json"), text);
        GameConfig::initialize();
    }
};

// A small configuration of the shape the game needs: six weapons and seven power-ups with
// `levels` upgrade levels each, `levels` wall levels, and the creature types "Tobrel1", "Zub1"
// and "BossZub1".
inline std::string smallConfig(int levels = 3) {
    std::string upgrades = "[";
    for (int i = 0; i < levels; ++i) {
        upgrades += (i ? "," : "") + std::string("{\"cost\":") + std::to_string(100 * i) + "}";
    }
    upgrades += "]";
    std::string weapons, powerups;
    for (int i = 0; i < 7; ++i) {
        std::string entry = "{\"upgrades\":" + upgrades + "}";
        if (i < 6) {
            weapons += (i ? "," : "") + entry;
        }
        powerups += (i ? "," : "") + entry;
    }
    return "{\"weapons\":[" + weapons + "],\"powerups\":[" + powerups + "],\"walls\":" + upgrades +
           ",\"buffs\":{},\"globbos\":{\"Tobrel1\":{},\"Zub1\":{},\"BossZub1\":{}},"
           "\"children\":{},\"mysteryglobbos\":{\"Names\":[\"Zub1\",\"Tobrel1\"]}}";
}

}  // namespace zozi_test
