/*
 * Looks up tuning values in the parsed configuration and turns bad or missing data into something
 * the game can go on with. A caller finds a record with entry or levelRecord, then passes the
 * pointer, null or not, to the number and string readers, which answer null with the fallback. The
 * required readers log when they fall back and the optional ones stay silent.
 */
#include "gameplay/Tuning.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/Json.h"
#include "base/Log.h"
#include "data/GameConfig.h"

const rapidjson::Value* Tuning::entry(const char* group, int index) {
    const rapidjson::Value* list = engine::json::member(GameConfig::config, group);
    if (list == nullptr || !list->IsArray()) {
        engine::log("Tuning: the configuration has no \"%s\" list", group);
        return nullptr;
    }
    // The tests run left to right, so the element is read only once the index is known to be in
    // range; RapidJSON does not accept an index past the end.
    if (index < 0 || index >= static_cast<int>(list->Size()) || !(*list)[index].IsObject()) {
        engine::log("Tuning: \"%s\" has no entry %d", group, index);
        return nullptr;
    }
    return &(*list)[index];
}

const rapidjson::Value* Tuning::levelRecord(const rapidjson::Value* levels, int level,
                                            const std::string& what) {
    if (levels == nullptr || !levels->IsArray() || levels->Empty()) {
        engine::log("Tuning: %s has no upgrade levels", what.c_str());
        return nullptr;
    }
    // With five records last is 4, so level 7 reads record 4 and level -2 reads record 0. The list
    // was found non-empty above, so last is at least 0.
    const int last = static_cast<int>(levels->Size()) - 1;
    if (level < 0 || level > last) {
        engine::log("Tuning: %s has no level %d; using its level %d", what.c_str(), level, last);
        level = level < 0 ? 0 : last;
    }
    const rapidjson::Value& record = (*levels)[level];
    if (!record.IsObject()) {
        engine::log("Tuning: level %d of %s is not an object", level, what.c_str());
        return nullptr;
    }
    return &record;
}

double Tuning::requiredNumber(const rapidjson::Value* object, const char* key, double fallback,
                              const std::string& what) {
    if (object == nullptr || !engine::json::hasNumber(*object, key)) {
        engine::log("Tuning: %s lacks the number \"%s\"; using %g", what.c_str(), key, fallback);
        return fallback;
    }
    return engine::json::getDouble(*object, key, fallback);
}

std::string Tuning::requiredString(const rapidjson::Value* object, const char* key,
                                   const std::string& fallback, const std::string& what) {
    if (object == nullptr || !engine::json::hasString(*object, key)) {
        engine::log("Tuning: %s lacks the text \"%s\"; using \"%s\"", what.c_str(), key,
                    fallback.c_str());
        return fallback;
    }
    return engine::json::getString(*object, key, fallback);
}

double Tuning::optionalNumber(const rapidjson::Value* object, const char* key, double fallback) {
    return object == nullptr ? fallback : engine::json::getDouble(*object, key, fallback);
}

std::string Tuning::optionalString(const rapidjson::Value* object, const char* key,
                                   const std::string& fallback) {
    return object == nullptr ? fallback : engine::json::getString(*object, key, fallback);
}

// A missing factor still returns true with *factor at 0, so the caller must allow for a held buff
// that has no strength. With 14 items held, *count is 10.
bool Tuning::heldBuff(Inventory::Items buff, double* count, double* factor) {
    const uint32_t held = Inventory::getItemCount(buff);
    if (held == 0) {
        return false;
    }
    const std::string name = Inventory::Item2Str(buff);
    const rapidjson::Value* buffs = engine::json::member(GameConfig::config, "buffs");
    const rapidjson::Value* entry =
        buffs != nullptr ? engine::json::member(*buffs, name.c_str()) : nullptr;
    *count = static_cast<double>(std::min(held, kMaxBuffCount));
    *factor = requiredNumber(entry, "factor", 0.0, "the buff " + name);
    return true;
}

int16_t Tuning::toInt16(double value) {
    // NaN has to go first: every comparison with it is false, so the clamp below would turn it
    // into -32768.
    if (std::isnan(value)) {
        return 0;
    }
    const double low = std::numeric_limits<int16_t>::min();
    const double high = std::numeric_limits<int16_t>::max();
    // The clamp comes before the cast because converting a double outside the int16 range is
    // undefined. 40000 gives 32767 and -2.7 gives -2.
    return static_cast<int16_t>(std::trunc(std::max(low, std::min(value, high))));
}
