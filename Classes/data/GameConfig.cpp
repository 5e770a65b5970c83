/*
 * Takes the game's configuration document into memory once and derives the UI scale factors from
 * the window size. Either initialize, which reads the file itself, or initializeWith, which takes
 * over a document parsed elsewhere, fills config and sets isConfigRead. Later calls to either one
 * leave the document alone and only recompute the scale factors.
 */
#include "data/GameConfig.h"

#include "base/FileUtils.h"
#include "base/Json.h"
#include "base/Log.h"
#include "bridge/LeanPlumVariable.h"
#include "engine/Director.h"

namespace {

constexpr float kDesignWidth = 320.0f;
constexpr float kDesignHeight = 480.0f;

}  // namespace

rapidjson::Document GameConfig::config;
bool GameConfig::isConfigRead = false;
float GameConfig::ScaleFactorForUI = 0.0f;
float GameConfig::ScaleFactorForUIMax = 0.0f;
float GameConfig::ScaleFactorForUIMin = 0.0f;
bool GameConfig::IsXMax = false;
bool GameConfig::isScrollOnTop = true;

void GameConfig::initialize() {
    if (!isConfigRead) {
        std::string path = engine::FileUtils::getWritablePath() + "/GameConfig.json";
        std::string text = LeanPlumVariable::get_file_contents(path.c_str());
        engine::log("-----%s---", text.c_str());
        LeanPlumVariable::fillGameData(config, text.c_str());
        if (config.HasParseError()) {
            config.SetNull();
        }
        logMissingKeys();
        isConfigRead = true;
    }
    computeScaleFactors();
}

void GameConfig::initializeWith(rapidjson::Document& parsed, const std::string& text) {
    if (!isConfigRead) {
        engine::log("-----%s---", text.c_str());
        // Swap carries the parse result along with the values, so the HasParseError test below
        // judges the document that was handed in.
        config.Swap(parsed);
        parsed.SetNull();
        if (config.HasParseError()) {
            config.SetNull();
        }
        logMissingKeys();
        isConfigRead = true;
    }
    computeScaleFactors();
}

// The document is kept whatever it lacks; a line says what its readers will do without.
void GameConfig::logMissingKeys() {
    if (!config.IsObject()) {
        return;
    }
    std::string missing;
    for (const char* key :
         {"weapons", "walls", "powerups", "buffs", "globbos", "children", "mysteryglobbos"}) {
        if (!engine::json::hasArray(config, key) && !engine::json::hasObject(config, key)) {
            missing += missing.empty() ? key : std::string(", ") + key;
        }
    }
    if (!missing.empty()) {
        engine::log("GameConfig: no usable %s; their readers use their defaults", missing.c_str());
    }
}

void GameConfig::computeScaleFactors() {
    engine::Size window = engine::Director::getInstance()->getWinSize();
    float sx = window.width / kDesignWidth;
    float sy = window.height / kDesignHeight;
    // A 640 x 1136 window gives sx 2.0 and sy about 2.37, so max is 2.37, min is 2.0 and IsXMax is
    // false.
    float max = sx < sy ? sy : sx;
    float min = sx > sy ? sy : sx;
    ScaleFactorForUI = max;
    ScaleFactorForUIMax = max;
    ScaleFactorForUIMin = min;
    IsXMax = sx > sy;
    engine::log("ScaleFactorForUI: (%f %f) (%f, %f)", max, max, window.width, window.height);
    // Only the larger factor is tested: 240 x 400 (0.75 and 0.83) sets all three to 1, while 300 x
    // 600 (0.94 and 1.25) keeps its minimum of 0.94.
    if (ScaleFactorForUI < 1.0f) {
        ScaleFactorForUI = 1.0f;
        ScaleFactorForUIMax = 1.0f;
        ScaleFactorForUIMin = 1.0f;
    }
}

void GameConfig::reset() {
    // The values live in the allocator's memory, so they are dropped before that memory is
    // released.
    config.SetNull();
    config.GetAllocator().Clear();
    isConfigRead = false;
    ScaleFactorForUI = 0.0f;
    ScaleFactorForUIMax = 0.0f;
    ScaleFactorForUIMin = 0.0f;
    IsXMax = false;
    isScrollOnTop = true;
}
