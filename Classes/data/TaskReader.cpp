/*
 * Turns a loosely typed property-list dictionary into a Task. Each member is first reduced to text
 * and then parsed from that text, so a number stored as a string and one stored as an integer read
 * alike. Task and reward names are matched against the names the counters and items give
 * themselves, and malformed values end in defaults or saturated numbers, not in an error.
 */
#include "data/TaskReader.h"

#include <cstdint>
#include <cstdio>
#include <limits>

std::string TaskReader::text(const engine::Value& dictionary, const char* key) {
    const engine::Value& value = dictionary[key];
    switch (value.getType()) {
        case engine::Value::Type::String:
        case engine::Value::Type::Integer:
        case engine::Value::Type::Real:
            return value.asString();
        case engine::Value::Type::Bool:
            return value.asBool() ? "1" : "0";
        default:
            return "";
    }
}

int TaskReader::toInt(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Accumulate in 64 bits and stop growing once past the int32 range.
    const int64_t kLimit = static_cast<int64_t>(std::numeric_limits<int32_t>::max()) + 1;
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // The largest value still multiplied is 2147483648, so the result peaks at 21474836489,
        // well inside 64 bits. Digits skipped after that can't matter, because the value is
        // already past both limits and gets clamped below.
        if (value <= kLimit) {
            value = value * 10 + (text[i] - '0');
        }
    }
    if (negative) {
        value = -value;
    }
    if (value > std::numeric_limits<int32_t>::max()) {
        return std::numeric_limits<int32_t>::max();
    }
    if (value < std::numeric_limits<int32_t>::min()) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int>(value);
}

uint32_t TaskReader::toUnsigned(const std::string& text) {
    // Saturation happens while the number is still signed, so "3000000000" gives 2147483647, not
    // 3000000000.
    return static_cast<uint32_t>(toInt(text));
}

bool TaskReader::toBool(const std::string& text) {
    return !(text.empty() || text == "0" || text == "false");
}

Inventory::Items TaskReader::rewardFromName(const std::string& name) {
    static const Inventory::Items kRewards[] = {
        Inventory::COINS,           Inventory::PREMIUM_COINS,
        Inventory::BUFF_WALLHEALTH, Inventory::BUFF_WEAPONRELOAD,
        Inventory::BUFF_WEAPONDMG,  Inventory::BUFF_BULLETSPEED,
        Inventory::BUFF_POWERDMG,   Inventory::BUFF_GLOBBODMG,
        Inventory::BUFF_POWERCOST,  Inventory::WEAPON0,
        Inventory::WEAPON1,         Inventory::WEAPON2,
        Inventory::WEAPON3,         Inventory::WEAPON4,
        Inventory::WEAPON5,
    };
    for (Inventory::Items item : kRewards) {
        // The match is exact and case-sensitive; an item outside the table reads as NO_ITEM even
        // if its name is a real one.
        if (name == Inventory::Item2Str(item)) {
            return item;
        }
    }
    return Inventory::NO_ITEM;
}

bool TaskReader::readListTask(const engine::Value& dictionary,
                              const std::vector<Counters>& accepted, Task* out) {
    *out = Task();
    std::string name = text(dictionary, "task");
    bool known = false;
    for (Counters counter : accepted) {
        if (name == counterName(counter)) {
            // Keeps the low 16 bits only: an id of 65537 becomes 1.
            out->id = static_cast<uint16_t>(toInt(text(dictionary, "id")));
            out->img = text(dictionary, "img");
            out->title = text(dictionary, "title");
            out->info = text(dictionary, "info");
            out->task = counter;
            out->timeLimit = toInt(text(dictionary, "timeLimit"));
            out->isCumulative = toBool(text(dictionary, "isCumulative"));
            out->quantity = toUnsigned(text(dictionary, "quantity"));
            known = true;
            break;
        }
    }
    // Read whether or not the task name matched, so the reward fields can be set even when the
    // result is false.
    Inventory::Items reward = rewardFromName(text(dictionary, "rewardtype"));
    if (reward != Inventory::NO_ITEM) {
        out->reward = toUnsigned(text(dictionary, "reward"));
        out->rewardtype = reward;
    }
    return known;
}
