#include "data/GameConfig.h"

#include "base/FileUtils.h"
#include "base/Json.h"
#include "base/Log.h"
#include "bridge/LeanPlumVariable.h"

namespace {

constexpr float kDesignWidth = 320.0f;
constexpr float kDesignHeight = 480.0f;

GameConfig::WindowSizeSource& windowSource() {
    static GameConfig::WindowSizeSource source;
    return source;
}

bool arrayOfUpgradables(const rapidjson::Value& document, const char* key, rapidjson::SizeType n,
                        std::string* why) {
    const rapidjson::Value* list = engine::json::member(document, key);
    if (list == nullptr || !list->IsArray() || list->Size() != n) {
        *why = std::string("\"") + key + "\" must be an array of " + std::to_string(n);
        return false;
    }
    for (const rapidjson::Value& entry : list->GetArray()) {
        const rapidjson::Value* upgrades = engine::json::member(entry, "upgrades");
        if (upgrades == nullptr || !upgrades->IsArray() || upgrades->Empty()) {
            *why = std::string("every entry of \"") + key + "\" needs a non-empty \"upgrades\"";
            return false;
        }
    }
    return true;
}

}  // namespace

rapidjson::Document GameConfig::config;
bool GameConfig::isConfigRead = false;
float GameConfig::ScaleFactorForUI = 0.0f;
float GameConfig::ScaleFactorForUIMax = 0.0f;
float GameConfig::ScaleFactorForUIMin = 0.0f;
bool GameConfig::IsXMax = false;
bool GameConfig::isScrollOnTop = true;

bool GameConfig::isUsableDocument(const rapidjson::Value& document, std::string* why) {
    std::string scratch;
    std::string& reason = why != nullptr ? *why : scratch;
    if (!document.IsObject()) {
        reason = "the document is not an object";
        return false;
    }
    if (!arrayOfUpgradables(document, "weapons", 6, &reason) ||
        !arrayOfUpgradables(document, "powerups", 7, &reason)) {
        return false;
    }
    const rapidjson::Value* walls = engine::json::member(document, "walls");
    if (walls == nullptr || !walls->IsArray() || walls->Empty()) {
        reason = "\"walls\" must be a non-empty array";
        return false;
    }
    for (const rapidjson::Value& wall : walls->GetArray()) {
        if (!wall.IsObject()) {
            reason = "every wall level must be an object";
            return false;
        }
    }
    for (const char* key : {"buffs", "globbos", "children", "mysteryglobbos"}) {
        if (!engine::json::hasObject(document, key)) {
            reason = std::string("\"") + key + "\" must be an object";
            return false;
        }
    }
    const rapidjson::Value* sfx = engine::json::member(document, "sfx");
    if (sfx != nullptr && !sfx->IsObject()) {
        reason = "\"sfx\" must be an object";
        return false;
    }
    return true;
}

void GameConfig::initialize() {
    if (!isConfigRead) {
        std::string path = engine::FileUtils::getWritablePath() + "/GameConfig.json";
        std::string text = LeanPlumVariable::get_file_contents(path.c_str());
        engine::log("-----%s---", text.c_str());
        LeanPlumVariable::fillGameData(config, text.c_str());
        std::string why;
        if (config.HasParseError()) {
            config.SetNull();
        } else if (!isUsableDocument(config, &why)) {
            engine::log("GameConfig: %s is not usable: %s", path.c_str(), why.c_str());
            config.SetNull();
        }
        isConfigRead = true;
    }
    engine::Size window(kDesignWidth, kDesignHeight);
    if (windowSource()) {
        window = windowSource()();
    }
    float sx = window.width / kDesignWidth;
    float sy = window.height / kDesignHeight;
    float max = sx < sy ? sy : sx;
    float min = sx > sy ? sy : sx;
    ScaleFactorForUI = max;
    ScaleFactorForUIMax = max;
    ScaleFactorForUIMin = min;
    IsXMax = sx > sy;
    engine::log("ScaleFactorForUI: (%f %f) (%f, %f)", max, max, window.width, window.height);
    if (ScaleFactorForUI < 1.0f) {
        ScaleFactorForUI = 1.0f;
        ScaleFactorForUIMax = 1.0f;
        ScaleFactorForUIMin = 1.0f;
    }
}

void GameConfig::setWindowSizeSource(WindowSizeSource source) {
    windowSource() = std::move(source);
}

void GameConfig::reset() {
    config.SetNull();
    config.GetAllocator().Clear();
    isConfigRead = false;
    ScaleFactorForUI = 0.0f;
    ScaleFactorForUIMax = 0.0f;
    ScaleFactorForUIMin = 0.0f;
    IsXMax = false;
    isScrollOnTop = true;
}
