#pragma once
// The gameplay counters, each kept twice: a 16-bit per-run value that the game resets itself,
// and a 32-bit accumulated value saved in "analytics.dat". Every change goes through addValue,
// which then tells the achievements, the quests and the daily bonus, in that order.
//
// "analytics.dat" (little-endian, no checksum): one version byte, then n accumulated values as
// uint32 for counters 0 to n - 1. n is 27 for version 0, 57 for version 1 and 59 for any other
// version (or a missing byte); the writer writes version 2 and all 59 (237 bytes).

#include <cstdint>
#include <string>

#include "data/Counters.h"

class Analytics {
  public:
    // The single object, created on first use with every value 0.
    static Analytics* sharedAnalytics();
    // Deletes the single object; the next sharedAnalytics() makes a fresh one.
    static void shutdown();

    // Adds to both values (each wrapping at its width), then runs the achievement check, the
    // quest count and the daily count for the counter, also for an amount of 0. A counter
    // outside 0 to 58 is ignored with a log line. Saves nothing.
    void addValue(Counters counter, uint16_t amount);
    // The per-run and accumulated values; 0 for a counter outside 0 to 58.
    uint16_t getValue(Counters counter) const;
    uint32_t getAccumValue(Counters counter) const;
    // Per-run value := 0; nobody is told.
    void resetValue(Counters counter);
    // Per-run values of from to to - 1 := 0.
    void resetValues(Counters from, Counters to);
    // Per-run values of a stage's own counters := 0: its kills (KILLED_BY_POWERUP,
    // GLOBBO_KILLED), shots (GLOBBO_SHOT), power-up uses (POWERUP_SLOT1_USED,
    // POWERUP_SLOT2_USED) and sugar (SUGAR_COLLECTED, SUGAR_USED), which its settlement, its
    // endless result and its rows read. A stage resets them when it starts and when it ends, so
    // that a stage left half-played (through the pause screen) leaves nothing to the next one.
    void resetRunValues();
    void initRunCounters();

    // Writes "analytics.dat" atomically; false (logged) on failure, keeping the old file.
    bool save();
    // Reads "analytics.dat"; false, changing nothing, when it is missing or cannot be read. A
    // file cut short (a save that did not finish, a damaged disk) keeps every whole value it
    // holds, and the counters after the cut keep theirs: a lifetime of counters is not thrown
    // away for its last bytes. An empty file loads nothing and is read all the same. Bytes past
    // the version's n values are not read. Both are logged.
    bool load();
    static std::string filePath();

    // The file image of the accumulated values, and its reading (as load, without the file).
    std::string toBytes() const;
    bool fromBytes(const std::string& bytes);

    uint16_t m_Values[kCounterSlots] = {};
    uint32_t m_AccumValues[kCounterSlots] = {};
    static Analytics* m_SharedAnalytics;
};
