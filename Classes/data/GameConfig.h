#pragma once
// The game's tuning document "GameConfig.json" (placed by the Java side in the writable
// directory) and the three UI scale factors that relate the window to the 320 x 480 design.
//
// The document is read at most once per process, by the level-data load; readers use the
// top-level keys directly ("sfx", "weapons", "walls", "powerups", "buffs", "globbos",
// "children", "mysteryglobbos"). Any document that parses is kept: each reader checks the
// members it needs and uses its default when one is missing. A document that does not parse
// leaves `config` null.

#include <rapidjson/document.h>

#include <string>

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
    // recomputes the scale factors from the director's window on every call.
    static void initialize();
    // The same for a caller that has read and parsed the file already (the level-data load):
    // on the first call the parsed document is taken over (it is left null), so the file is
    // neither read nor parsed twice. `text` is the file's text, for the log.
    static void initializeWith(rapidjson::Document& parsed, const std::string& text);

    // Back to the state at process start (tests).
    static void reset();

  private:
    static void computeScaleFactors();
    static void logMissingKeys();
};
