#pragma once
// The game's tuning document "GameConfig.json" (placed by the Java side in the writable
// directory) and the three UI scale factors that relate the window to the 320 x 480 design.
//
// The document is read at most once per process, by the level-data load; readers use the
// top-level keys directly ("sfx", "weapons", "walls", "powerups", "buffs", "globbos",
// "children", "mysteryglobbos"). A document that does not parse, or that parses but lacks one of
// the required keys or holds one of another kind, leaves `config` null.

#include <rapidjson/document.h>

#include <functional>
#include <string>

#include "engine/Geometry.h"

class GameConfig {
  public:
    static rapidjson::Document config;
    static bool isConfigRead;
    static float ScaleFactorForUI;
    static float ScaleFactorForUIMax;
    static float ScaleFactorForUIMin;
    static bool IsXMax;
    static bool isScrollOnTop;

    // Reads "GameConfig.json" on the first call (whatever the outcome, it is not read again) and
    // recomputes the scale factors from the window size on every call.
    static void initialize();

    // Whether a parsed document has the shape the game needs: "weapons" an array of six
    // objects and "powerups" of seven, each with a non-empty "upgrades" array; "walls" a
    // non-empty array of objects; "buffs", "globbos", "children" and "mysteryglobbos" objects;
    // "sfx", when present, an object. *why (if given) names the first fault.
    static bool isUsableDocument(const rapidjson::Value& document, std::string* why = nullptr);

    // Where the window size comes from: the engine's director once it is running. Until one is
    // set the window is taken to be the design size.
    using WindowSizeSource = std::function<engine::Size()>;
    static void setWindowSizeSource(WindowSizeSource source);

    // Back to the state at process start (tests).
    static void reset();
};
