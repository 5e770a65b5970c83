/*
 * Holds the gameplay counters in two arrays indexed by counter and passes each addition on to the
 * achievements, the quests and the daily bonus. addValue() is the way in; the reset methods clear
 * per-run values without telling anyone. Only the accumulated values reach the disk, through
 * toBytes() and save(), and load() puts them back through fromBytes().
 */
#include "data/Analytics.h"

#include "achievements/GameAchivements.h"
#include "base/FileUtils.h"
#include "base/Log.h"
#include "dailybonus/DailyBonusSystem.h"
#include "data/ByteStream.h"
#include "quests/QuestSystem.h"

namespace {

// Guards the array accesses that take a caller's counter. NO_COUNTER, being -1, fails it, so a
// task without a counter cannot touch a slot.
bool inRange(Counters counter) {
    return counter >= 0 && counter < kCounterSlots;
}

// fromBytes() expects kCounterSlots values for this version. If slots are added, a new version
// number and a fixed count for this one are needed, or existing files would be reported as cut
// short.
constexpr uint8_t kWrittenVersion = 2;

}  // namespace

Analytics* Analytics::m_SharedAnalytics = nullptr;

Analytics* Analytics::sharedAnalytics() {
    if (m_SharedAnalytics == nullptr) {
        m_SharedAnalytics = new Analytics();
    }
    return m_SharedAnalytics;
}

// Saves nothing: accumulated values added since the last save() are lost. Clearing the pointer
// lets the next sharedAnalytics() build a new object.
void Analytics::shutdown() {
    engine::log("+Analytics::shutdown()");
    delete m_SharedAnalytics;
    m_SharedAnalytics = nullptr;
    engine::log("-Analytics::shutdown()");
}

void Analytics::addValue(Counters counter, uint16_t amount) {
    if (!inRange(counter)) {
        engine::log("Analytics::addValue: no counter %d", static_cast<int>(counter));
        return;
    }
    m_AccumValues[counter] += amount;
    // The sum is computed as int and cut back to 16 bits: 65530 + 10 is stored as 4.
    m_Values[counter] = static_cast<uint16_t>(m_Values[counter] + amount);
    // Both values are updated before anyone is told, so a listener that reads them sees the new
    // amount. The daily bonus may set the per-run value back to 0, and being last it does so after
    // the other two have run.
    GameAchivements::sharedGameAchievemnts()->checkAchivements(counter);
    QuestSystem::sharedQuestSystem()->notifyValueUpdate(counter, amount);
    DailyBonusSystem::sharedDailyBonusSystem()->notifyValueUpdate(counter, amount);
}

uint16_t Analytics::getValue(Counters counter) const {
    return inRange(counter) ? m_Values[counter] : 0;
}

uint32_t Analytics::getAccumValue(Counters counter) const {
    return inRange(counter) ? m_AccumValues[counter] : 0;
}

void Analytics::resetValue(Counters counter) {
    if (inRange(counter)) {
        m_Values[counter] = 0;
    }
}

void Analytics::resetValues(Counters from, Counters to) {
    // Both ends are clamped to the array: a from of -1 starts at slot 0, and a to beyond 59 stops
    // after slot 58. An empty or reversed range clears nothing.
    for (int c = from < 0 ? 0 : from; c < to && c < kCounterSlots; ++c) {
        m_Values[c] = 0;
    }
}

void Analytics::resetRunValues() {
    for (Counters counter : {KILLED_BY_POWERUP, GLOBBO_SHOT, GLOBBO_KILLED, POWERUP_SLOT1_USED,
                             POWERUP_SLOT2_USED, SUGAR_COLLECTED, SUGAR_USED}) {
        resetValue(counter);
    }
}

void Analytics::initRunCounters() {
    engine::log("+Analytics::initRunCounters()");
    engine::log("-Analytics::initRunCounters()");
}

namespace {
// Far more than any version's counters; a larger file is not read at all.
constexpr size_t kMaxFileBytes = 64 * 1024;
}  // namespace

std::string Analytics::filePath() {
    return engine::FileUtils::getWritablePath() + "/analytics.dat";
}

std::string Analytics::toBytes() const {
    ByteWriter out;
    out.u8(kWrittenVersion);
    // Unused slots are written too, so a counter's place follows from its number: counter c starts
    // at byte 1 + 4c, GLOBBO_KILLED (3) at byte 13.
    for (uint32_t value : m_AccumValues) {
        out.u32(value);
    }
    return out.bytes();
}

bool Analytics::fromBytes(const std::string& bytes) {
    if (bytes.empty()) {
        engine::log("Analytics: the counters file is empty; nothing to load");
        return true;
    }
    uint8_t version = static_cast<uint8_t>(bytes[0]);
    size_t n = version == 0 ? 27 : version == 1 ? 57 : kCounterSlots;
    ByteReader in(bytes);
    in.skip(1);
    size_t read = 0;
    // The bound is tested first, so surplus bytes cannot write past the array. A version 1 file of
    // 10 bytes has 9 after the version byte: two counters are read, the odd byte is left, and
    // slots 2 and up keep their values.
    while (read < n && in.u32(&m_AccumValues[read])) {
        ++read;
    }
    if (read < n) {
        engine::log(
            "Analytics: the counters file ends after %zu of its %zu counters; those are kept and "
            "the rest keep their values",
            read, n);
    } else if (in.remaining() > 0) {
        engine::log("Analytics: %zu bytes after the %zu counters of version %u are not read",
                    in.remaining(), n, version);
    }
    return true;
}

bool Analytics::save() {
    std::string path = filePath();
    if (!engine::FileUtils::writeFileAtomically(path, toBytes())) {
        engine::log("Could not open file: %s", path.c_str());
        return false;
    }
    return true;
}

// Values from the file replace those in memory, they are not added to them, so anything counted
// before the load is overwritten. Per-run values are not touched.
bool Analytics::load() {
    std::string path = filePath();
    std::string bytes;
    if (!engine::FileUtils::readFile(path, &bytes, kMaxFileBytes)) {
        engine::log("Could not open file: %s", path.c_str());
        return false;
    }
    if (!fromBytes(bytes)) {
        engine::log("Analytics: %s is not a whole counters file; not loaded", path.c_str());
        return false;
    }
    return true;
}
