#pragma once
// Reads of the gameplay tuning in "GameConfig.json" that the weapon, the creatures and the
// power-ups share: entries and upgrade records looked up with their indexes checked, numbers
// read with a default (and a log line) when a required key is missing, the buffs the player
// holds, and the saturating conversion of a computed value to the 16 bits the game keeps.

#include <rapidjson/document.h>

#include <cstdint>
#include <string>

#include "data/Inventory.h"

class Tuning {
  public:
    // Most buff items that count: more are held, only this many act.
    static constexpr uint32_t kMaxBuffCount = 10;

    // config[group][index] when it is an object; null (logged) otherwise.
    static const rapidjson::Value* entry(const char* group, int index);
    // The record of an upgrade level: levels[level], or the last record (logged) when the level
    // is past the end, as a damaged "inventory.dat" can make it. Null (logged, naming `what`)
    // when there is no list, it is empty, or the record is not an object.
    static const rapidjson::Value* levelRecord(const rapidjson::Value* levels, int level,
                                               const std::string& what);

    // Required keys: the value, or the fallback with a log line naming `what` and the key when
    // the key is missing or of another kind. An integer key also accepts any number, truncated.
    static double requiredNumber(const rapidjson::Value* object, const char* key, double fallback,
                                 const std::string& what);
    static std::string requiredString(const rapidjson::Value* object, const char* key,
                                      const std::string& fallback, const std::string& what);
    // Optional keys: the value, or the fallback without a word.
    static double optionalNumber(const rapidjson::Value* object, const char* key, double fallback);
    static std::string optionalString(const rapidjson::Value* object, const char* key,
                                      const std::string& fallback = "");

    // A buff the player holds: *count is its item count capped at kMaxBuffCount and *factor
    // "buffs"[name]["factor"] (0, logged, when missing). False, leaving both alone, when the
    // player holds none.
    static bool heldBuff(Inventory::Items buff, double* count, double* factor);

    // The value truncated towards zero and held within the int16 range; not a number gives 0.
    static int16_t toInt16(double value);
};
