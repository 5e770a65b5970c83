/*
 * Keeps the daily bonus: which day of the cycle it is, how far that day's task has got, and
 * whether its gift is still owed. load() has to come first, since it fills the task list that most
 * other methods look up by presentDay, and then lays the saved state over a fresh cycle. From
 * there start() and stop() bracket each stretch of play: start() runs init(), which compares the
 * stored day number with today's and moves on or starts over through beginDay(), while stop() adds
 * the play time. Kills arrive from Analytics through notifyValueUpdate(), and collectReward() pays
 * once the task is complete.
 */
#include "dailybonus/DailyBonusSystem.h"

#include <limits>

#include "base/Clock.h"
#include "base/FileUtils.h"
#include "base/Log.h"
#include "base/PropertyList.h"
#include "bridge/LeanPlumVariable.h"
#include "bridge/Quorix.h"
#include "data/Analytics.h"
#include "data/ByteStream.h"
#include "data/GameConfig.h"
#include "data/Inventory.h"
#include "data/SaveJournal.h"
#include "data/TaskReader.h"

namespace {

enum class DayRelation { Same, Next, Gap };

// The Gregorian rule: 2024 and 2000 give 366, 1900 and 2023 give 365.
int daysInYear(int year) {
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return leap ? 366 : 365;
}

DayRelation relation(uint32_t stored) {
    // Both numbers are widened to 64 bits so that last + 1 cannot wrap: a stored 4294967295 gives
    // 4294967296 here, not 0.
    int64_t today = LeanPlumVariable::getDayOfYear();
    int64_t last = stored;
    if (today == last) {
        return DayRelation::Same;
    }
    if (today == last + 1) {
        return DayRelation::Next;
    }
    // Day numbers carry no year: 1 January after the last day of the year before is the next
    // day. Any other day number below the stored one breaks the cycle off like a gap.
    int previousYear = engine::Clock::localTime().tm_year + 1900 - 1;
    // On 1 January 2025 the year before is 2024, so a stored 366 is the next day and a stored 365
    // is a gap, because 31 December was missed.
    if (today == 1 && last == daysInYear(previousYear)) {
        return DayRelation::Next;
    }
    return DayRelation::Gap;
}

// Far larger than any state (23 + 511 bytes); a larger file is not read at all.
constexpr size_t kMaxStateFileBytes = 64 * 1024;
// 4 + 2 + 4 + 1 + 4 + 2 + 2 + 4: everything before the name, the name's length included. It has to
// change together with toBytes() and fromBytes().
constexpr size_t kStateFieldBytes = 23;
constexpr const char* kStateFileName = "something.dat";

// The comma expression makes the registration run as this constant's initializer, during static
// initialization, with no call from elsewhere. The name it passes is a compile-time constant, so
// it is ready by then.
const bool kJournalCheck =
    (SaveJournal::registerImageCheck(kStateFileName, &DailyBonusSystem::isStateFile), true);

}  // namespace

DailyBonusSystem* DailyBonusSystem::DailyBonusSystemHandle = nullptr;

// The object is made on the first call and reused afterwards. reset() clears it in place instead
// of replacing it, so a pointer obtained earlier stays good.
DailyBonusSystem* DailyBonusSystem::sharedDailyBonusSystem() {
    if (DailyBonusSystemHandle == nullptr) {
        DailyBonusSystemHandle = new DailyBonusSystem();
    }
    return DailyBonusSystemHandle;
}

// Play time is measured from the moment the system exists: a stop() before the first start()
// must add the time since then, not the time since 1970.
DailyBonusSystem::DailyBonusSystem() : startTime(engine::Clock::now()) {
    mysteryGlobbo = getRandomGlobbos();
}

std::string DailyBonusSystem::taskListPath() {
    return engine::FileUtils::getWritablePath() + "/DailyBonusList.plist";
}

std::string DailyBonusSystem::saveFilePath() {
    return engine::FileUtils::getWritablePath() + "/" + kStateFileName;
}

void DailyBonusSystem::load() {
    Quorix::Log("DailyBonus", "Load");
    // A collected reward cut short by a crash is finished before the state is read.
    SaveJournal::recover();
    // The bytes are only held here; they are applied further down, once the task list has passed
    // its checks, so an early return leaves the current state alone.
    std::string state;
    bool haveState = engine::FileUtils::readFile(saveFilePath(), &state, kMaxStateFileBytes);
    std::string path = taskListPath();
    if (!engine::FileUtils::isFileExist(path)) {
        engine::log("DailyBonusSystem: no task list at %s", path.c_str());
        return;
    }
    engine::Value root;
    if (!engine::PropertyList::readFile(path, &root) || !root.isVector() ||
        root.asValueVector().empty()) {
        engine::log("DailyBonusSystem: %s is not a list of tasks", path.c_str());
        return;
    }
    const engine::Value& first = root.asValueVector()[0];
    if (!first.isMap() || !first["tasks"].isVector()) {
        engine::log("DailyBonusSystem: the first element of %s holds no \"tasks\"", path.c_str());
        return;
    }
    const engine::ValueVector& list = first["tasks"].asValueVector();
    // This check is what makes tasks[presentDay] valid elsewhere: presentDay is kept within 0 to
    // 4, so the array needs at least five entries.
    if (list.size() < static_cast<size_t>(kCycleDays)) {
        engine::log("DailyBonusSystem: %s has %zu tasks; a cycle needs %d", path.c_str(),
                    list.size(), kCycleDays);
        return;
    }
    tasks.reset(new Task[list.size()]);
    taskListSize = list.size();

    // A fresh cycle is written first because fromBytes() keeps the current value of a field the
    // file does not hold. The day number comes before the name, which getRandomGlobbos() derives
    // from it. Without a state file the cycle therefore starts today, and init() finds nothing to
    // change until the date does.
    dayOfYear = static_cast<uint32_t>(LeanPlumVariable::getDayOfYear());
    progress = 0;
    presentDay = 0;
    giftPending = true;
    playSeconds = 0;
    stopCount = 0;
    startTime = engine::Clock::now();
    mysteryGlobbo = getRandomGlobbos();
    if (haveState && !fromBytes(state)) {
        engine::log(
            "DailyBonusSystem: something.dat is not a whole state file; what it holds "
            "is kept");
    }

    static const std::vector<Counters> kAccepted = {KILLED_MYSTERY_GLOBBO};
    for (size_t i = 0; i < list.size(); ++i) {
        engine::log("DailyBonus is loading : %s", TaskReader::text(list[i], "task").c_str());
        Task task;
        if (!TaskReader::readListTask(list[i], kAccepted, &task)) {
            engine::log(
                "DailyBonusSystem: task %zu is not a KILLED_MYSTERY_GLOBBO task; it counts "
                "nothing",
                i);
        }
        // Stored even when readListTask() refused the entry, so that position i in the list stays
        // day i of the cycle.
        tasks[i] = task;
    }
}

// While the bonus is not enabled this does nothing beyond the log line. init() runs before the
// clock is restarted, so that the day is settled before the new stretch begins.
void DailyBonusSystem::start() {
    Quorix::Log("DailyBonus", "Start");
    if (enabled) {
        init();
        startTime = engine::Clock::now();
    }
}

// Everything that belongs to one day is replaced together; stopCount and enabled outlive the day
// and stay. dayOfYear must be set before the name is drawn, or the creature would be the old
// day's.
void DailyBonusSystem::beginDay(int16_t day) {
    presentDay = day;
    progress = 0;
    playSeconds = 0;
    giftPending = true;
    dayOfYear = static_cast<uint32_t>(LeanPlumVariable::getDayOfYear());
    mysteryGlobbo = getRandomGlobbos();
}

// The reason tells the two breaks apart: NOKILL when the next day came with the task undone,
// NOSHOW when a day was missed.
void DailyBonusSystem::sendFailedRow(const char* reason) const {
    Quorix::logCounter("gameplay", Quorix::qevid, "DAILYTASK_FAILED", reason, "", "", "", "", "",
                       "");
}

void DailyBonusSystem::enableAndOfferOncePerRun() {
    if (stopCount > 0) {
        enabled = true;
    }
    // The flag is used up here, so whichever of init() and isDailyBonusReady() runs first raises
    // the popup and later calls do not. It is raised even if the bonus is not enabled yet.
    if (LeanPlumVariable::m_isFirstSession) {
        showTaskPopup = true;
        LeanPlumVariable::m_isFirstSession = false;
    }
}

// On the same calendar day none of the branches applies and the state stays as it is, so repeated
// calls do no harm.
void DailyBonusSystem::init() {
    enableAndOfferOncePerRun();
    if (!enabled) {
        return;
    }
    // Zero means no day was stored and is tested first: otherwise it would read as the day before
    // 1 January, or as a gap on other dates, and a failure row would be sent for a cycle that
    // never began.
    if (dayOfYear == 0) {
        Quorix::Log("DailyBonus", "dayCount is zero");
        beginDay(0);
    } else if (isNextDay()) {
        Quorix::Log("DailyBonus", "nextDay");
        const Task* today = getTodaysTask();
        if (today != nullptr && progress >= today->quantity) {
            Quorix::Log("DailyBonus", "Task Done");
            // The cycle does not wrap: day 1 moves to day 2, but day 4 gives 5, which is held at
            // 4, so a finished last day is followed by the last day again.
            beginDay(static_cast<int16_t>(presentDay + 1 > kCycleDays - 1 ? kCycleDays - 1
                                                                          : presentDay + 1));
        } else {
            Quorix::Log("DailyBonus", "TaskNotDone");
            beginDay(0);
            sendFailedRow("NOKILL");
        }
    } else if (hasDayExpired()) {
        beginDay(0);
        sendFailedRow("NOSHOW");
    }
}

bool DailyBonusSystem::isNextDay() const {
    return relation(dayOfYear) == DayRelation::Next;
}

bool DailyBonusSystem::hasDayExpired() const {
    return relation(dayOfYear) == DayRelation::Gap;
}

// Counts towards the task of the stored day. A gap is handled here as well, for a date that
// changes during play, but the step to the next day is left to init().
void DailyBonusSystem::notifyValueUpdate(Counters counter, uint32_t amount) {
    const Task* today = tasks ? &tasks[static_cast<size_t>(presentDay)] : nullptr;
    if (today == nullptr || counter != today->task) {
        return;
    }
    // A finished task is not checked for a gap, so its progress stays and the reward can still be
    // collected. An unfinished one starts over at day 0, and the amount that revealed the gap is
    // not counted.
    if (progress < today->quantity && hasDayExpired()) {
        beginDay(0);
        startTime = engine::Clock::now();
        // Analytics::addValue() has already added this amount to the per-run value before calling
        // here, so it is cleared too. resetValue() notifies nobody and so cannot lead back into
        // this method.
        Analytics::sharedAnalytics()->resetValue(KILLED_MYSTERY_GLOBBO);
        return;
    }
    progress += amount;
}

void DailyBonusSystem::stop() {
    // The count only has to stay above 0 once it is; wrapping to a negative value would turn the
    // daily bonus off again at the next start.
    if (stopCount < std::numeric_limits<int16_t>::max()) {
        stopCount = static_cast<int16_t>(stopCount + 1);
    }
    // Enabling comes last, so the very first stretch adds no time: stopCount goes from 0 to 1,
    // playSeconds stays, and only then is the bonus on. startTime is not moved here; a start()
    // between two stops keeps a stretch from being added twice.
    if (enabled) {
        double elapsed = std::difftime(engine::Clock::now(), startTime);
        // A clock set back gives a negative stretch; it adds nothing.
        if (elapsed > 0) {
            double total = static_cast<double>(playSeconds) + elapsed;
            // Held at the largest uint32_t, because converting a larger double to that type is
            // undefined.
            playSeconds = total >= 4294967295.0 ? 4294967295u : static_cast<uint32_t>(total);
        }
    }
    if (stopCount > 0) {
        enabled = true;
    }
}

// Adds the running stretch to the stored play time: 45 stored seconds and 15 since startTime make
// 60 and give true. A true answer restarts the running stretch but leaves playSeconds alone;
// resetTimerForGlobboSpawn() is what clears that.
bool DailyBonusSystem::isTimeUp() {
    if (!enabled || !tasks || isTaskCompleted()) {
        return false;
    }
    double played =
        static_cast<double>(playSeconds) + std::difftime(engine::Clock::now(), startTime);
    if (played >= 60.0) {
        startTime = engine::Clock::now();
        return true;
    }
    return false;
}

// The order and widths must match fromBytes() field by field, and the length must stay the last
// four bytes before the name, where isStateFile() looks for it.
std::string DailyBonusSystem::toBytes() const {
    ByteWriter out;
    out.u32(dayOfYear);
    out.i16(presentDay);
    out.u32(progress);
    out.u8(giftPending ? 1 : 0);
    out.u32(playSeconds);
    out.i16(stopCount);
    out.u16(0);
    out.u32(static_cast<uint32_t>(mysteryGlobbo.size()));
    out.raw(mysteryGlobbo.data(), mysteryGlobbo.size());
    return out.bytes();
}

bool DailyBonusSystem::fromBytes(const std::string& bytes) {
    ByteReader in(bytes);
    // Each field the file holds whole replaces the value it had; the fields after a cut keep
    // theirs (a fresh cycle's, when load calls this).
    uint32_t day = dayOfYear, count = progress, seconds = playSeconds, length = 0;
    int16_t index = presentDay, stops = stopCount;
    uint8_t gift = giftPending ? 1 : 0;
    std::string name = mysteryGlobbo;
    // The chain stops at the first read that fails; otherwise a narrower field behind it would
    // take the leftover bytes. With 8 bytes, day and index are read, count finds 2 of its 4 bytes,
    // and everything from count on keeps its value.
    bool whole = in.u32(&day) && in.i16(&index) && in.u32(&count) && in.u8(&gift) &&
                 in.u32(&seconds) && in.i16(&stops) && in.skip(2) && in.u32(&length);
    if (!whole) {
        engine::log(
            "DailyBonusSystem: the state file ends early (%zu bytes); the fields before "
            "the cut are kept",
            bytes.size());
    } else if (length > kMaxNameBytes || in.remaining() < length) {
        // No creature is named by a part of a name, nor by one longer than any name.
        engine::log(
            "DailyBonusSystem: the state file's name (%u bytes) is not whole; the day's "
            "creature is drawn afresh",
            length);
        whole = false;
    } else {
        name.assign(length, '\0');
        in.raw(&name[0], length);
        // The name ends at its first zero byte; without one, find() gives npos and substr() keeps
        // the whole name.
        name = name.substr(0, name.find('\0'));
        if (in.remaining() > 0) {
            engine::log("DailyBonusSystem: %zu bytes after the state are not read", in.remaining());
        }
    }
    // Checked even after a cut, since presentDay is used as an array index without a further test.
    // A corrected day does not turn the result false, and neither do trailing bytes: the result
    // speaks only for fields and name being present.
    if (index < 0 || index >= kCycleDays) {
        engine::log("DailyBonusSystem: stored day %d is outside the cycle; back to day 0", index);
        index = 0;
    }
    // No calendar gives such a day: every later day would read as a clock set back, and the
    // cycle would never move on again.
    if (day > kMaxDayOfYear) {
        engine::log("DailyBonusSystem: stored day of the year %u does not exist; taken as never",
                    day);
        day = 0;
    }
    dayOfYear = day;
    presentDay = index;
    progress = count;
    giftPending = gift != 0;
    playSeconds = seconds;
    stopCount = stops;
    mysteryGlobbo = name;
    return whole;
}

void DailyBonusSystem::save() {
    Quorix::Log("DailyBonus", "Save");
    if (!tasks) {
        engine::log("DailyBonusSystem: nothing loaded yet; something.dat is left as it is");
        return;
    }
    if (!engine::FileUtils::writeFileAtomically(saveFilePath(), toBytes())) {
        engine::log("Could not save the Quest Tracking File.");
        return;
    }
    // Reached only after the write succeeded; a failed write returns above without touching the
    // journal.
    SaveJournal::supersede(kStateFileName);
}

bool DailyBonusSystem::isStateFile(const std::string& bytes) {
    ByteReader in(bytes);
    uint32_t length = 0;
    // Stricter than fromBytes(): the length must account for every remaining byte. With a length
    // of 3 the image must be exactly 26 bytes; 25 or 27 are refused.
    return in.skip(kStateFieldBytes - 4) && in.u32(&length) && length <= kMaxNameBytes &&
           in.remaining() == length;
}

bool DailyBonusSystem::collectReward() {
    engine::log("+DailyBonusSystem::collectReward()");
    const Task* today = getTodaysTask();
    if (today == nullptr || !giftPending || !isTaskCompleted()) {
        engine::log("DailyBonusSystem: %s; nothing to collect",
                    today == nullptr ? "no task list"
                    : !giftPending   ? "today's gift was collected already"
                                     : "today's task is not complete");
        return false;
    }
    // The item is added and the gift marked before either image is built, so both files record the
    // payment.
    Inventory::addItemCount(today->rewardtype, today->reward);
    giftPending = false;
    Quorix::Log("DailyBonus", "Save");
    bool saved =
        SaveJournal::commit({{"inventory.dat", Inventory::toBytes()}, {kStateFileName, toBytes()}});
    // A failed commit does not undo the payment in memory: the result is still true, and
    // giftPending being false stops a second payment in this run.
    if (!saved) {
        engine::log("Could not save the Quest Tracking File.");
    }
    engine::log("-DailyBonusSystem::collectReward()");
    return true;
}

bool DailyBonusSystem::isDailyBonusReady() {
    enableAndOfferOncePerRun();
    return enabled;
}

// Nothing is drawn at random: the name follows from dayOfYear, so it is the same all day. An
// absent or unusable configuration gives an empty name.
std::string DailyBonusSystem::getRandomGlobbos() const {
    if (!GameConfig::isConfigRead || !GameConfig::config.IsObject()) {
        return "";
    }
    const rapidjson::Value& config = GameConfig::config;
    auto mystery = config.FindMember("mysteryglobbos");
    if (mystery == config.MemberEnd() || !mystery->value.IsObject()) {
        return "";
    }
    auto names = mystery->value.FindMember("Names");
    if (names == mystery->value.MemberEnd() || !names->value.IsArray() || names->value.Empty()) {
        return "";
    }
    uint32_t n = names->value.Size();
    // Each name holds for n days in a row: with 4 names, day 100 gives 100 / 4 = 25 and 25 % 4 =
    // 1, the second name. The test for an empty list above keeps n from being 0.
    const rapidjson::Value& name = names->value[(dayOfYear / n) % n];
    return name.IsString() ? std::string(name.GetString(), name.GetStringLength()) : "";
}

// False without a task list. A task with quantity 0 is complete from the start.
bool DailyBonusSystem::isTaskCompleted() const {
    return tasks && progress >= tasks[static_cast<size_t>(presentDay)].quantity;
}

uint32_t DailyBonusSystem::getTaskCount() const {
    uint32_t quantity = getMaxTaskCount();
    // progress goes on counting after the task is done, so it is capped here: 7 kills for a task
    // of 5 are reported as 5.
    return progress < quantity ? progress : quantity;
}

uint32_t DailyBonusSystem::getMaxTaskCount() const {
    return tasks ? tasks[static_cast<size_t>(presentDay)].quantity : 0;
}

Task* DailyBonusSystem::getTodaysTask() {
    return tasks ? &tasks[static_cast<size_t>(presentDay)] : nullptr;
}

// With the list gone, save() writes nothing until the next load(), so the stored file survives a
// reset. dayOfYear is cleared before the name is drawn, which makes it the first configured one.
void DailyBonusSystem::reset() {
    startTime = engine::Clock::now();
    enabled = false;
    presentDay = 0;
    progress = 0;
    stopCount = 0;
    tasks.reset();
    taskListSize = 0;
    dayOfYear = 0;
    giftPending = true;
    playSeconds = 0;
    showTaskPopup = false;
    showRewardPopup = true;
    mysteryGlobbo = getRandomGlobbos();
}
