/*
 * Loads the stages, areas and endless-mode settings from JSON, checks them and answers lookups by
 * stage or area. getStagesVector() tries the files in the writable directory first; if either the
 * configuration or the level data is unusable, it resets the files and turns to
 * pickFilesFromLocal(). Both paths parse the text into a temporary LevelData through LevelReader
 * and call commit() only when the whole document was accepted, so a rejected document never leaves
 * half its records in the static members. The lookups read those members and depend on a load
 * having run; isFileReady marks that the load has ended, even if it ended with no data.
 */
#include "data/StagesSystem.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_set>

#include "base/FileUtils.h"
#include "base/Json.h"
#include "base/Log.h"
#include "bridge/LeanPlumVariable.h"
#include "data/GameConfig.h"
#include "engine/MessageBox.h"
#include "ui/UiUtils.h"

namespace {

using rapidjson::Value;

// The first member of that name, or null when the value is not an object or has none. The
// name is a literal, so its length is known and the comparison of each candidate is inlined.
template <size_t N>
const Value* find(const Value& object, const char (&key)[N]) {
    // N counts the literal's terminator, so "Stages" has N = 7 and 6 bytes are compared. The
    // length is tested first, which keeps memcmp within the member's name.
    if (!object.IsObject()) {
        return nullptr;
    }
    for (auto m = object.MemberBegin(); m != object.MemberEnd(); ++m) {
        if (m->name.GetStringLength() == N - 1 &&
            std::memcmp(m->name.GetString(), key, N - 1) == 0) {
            return &m->value;
        }
    }
    return nullptr;
}

// Walks one document and fills the records, stopping at the first fault.
class LevelReader {
  public:
    // A null globbos turns the check for unknown creature types off. Otherwise it must be a JSON
    // object, because GetObject() requires one; creatureTable() returns nothing else. The names
    // are copied into a set so that each weight entry costs one hash lookup instead of a walk
    // through the table.
    LevelReader(const Value* globbos, std::string* why) : globbos_(globbos), why_(why) {
        if (globbos_ != nullptr) {
            for (const auto& member : globbos_->GetObject()) {
                known_.emplace(member.name.GetString(), member.name.GetStringLength());
            }
        }
    }

    // Appends to out, so the caller passes an empty one. On failure out may hold the records read
    // so far; readLevelData() clears them.
    bool read(const Value& document, StagesSystem::LevelData* out) {
        if (!document.IsObject()) {
            return fail("the document is not an object");
        }
        const Value* stages = array(document, "Stages");
        const Value* areas = array(document, "Areas");
        const Value* endless = find(document, "End_Less_Params");
        if (stages == nullptr || areas == nullptr) {
            return false;
        }
        if (endless == nullptr || !endless->IsObject()) {
            return fail("\"End_Less_Params\" must be an object");
        }
        out->stages.reserve(stages->Size());
        for (rapidjson::SizeType i = 0; i < stages->Size(); ++i) {
            Stage stage;
            if (!readStage((*stages)[i], i, &stage)) {
                return false;
            }
            out->stages.push_back(std::move(stage));
        }
        out->areas.reserve(areas->Size());
        for (rapidjson::SizeType i = 0; i < areas->Size(); ++i) {
            Areas area;
            if (!readArea((*areas)[i], i, &area)) {
                return false;
            }
            out->areas.push_back(std::move(area));
        }
        if (!readEndless(*endless, &out->endless)) {
            return false;
        }
        // This has to follow both the stages and readEndless(): it needs the final stage count and
        // corrects the values just read.
        clampEndlessStarts(out->stages.size(), &out->endless);
        return true;
    }

  private:
    // The endless mode starts its medium and hard runs at these stage indexes and loops back to
    // the second: one outside the stages would start a run with no wave, so it is held to them.
    static void clampEndlessStarts(size_t stageCount, EndlessParams* params) {
        // With 40 stages the last index is 39, so a start of 45 becomes 39 and one of -1 becomes
        // 0. Without stages both starts become 0. The result fits int16_t because readStage()
        // refuses more than 32767 stages.
        const int last = stageCount > 0 ? static_cast<int>(stageCount) - 1 : 0;
        for (int16_t* start : {&params->easyEndWaveCount, &params->mediumEndWaveCount}) {
            const int held = *start < 0 ? 0 : (*start > last ? last : *start);
            if (held != *start) {
                engine::log(
                    "StagesSystem: an endless start of stage %d is outside the %zu stages; "
                    "stage %d is used",
                    *start, stageCount, held);
                *start = static_cast<int16_t>(held);
            }
        }
    }

    // The place of a fault is only spelled out once there is one.
    std::string where() const {
        // Indexes are kept from 0 and shown from 1: first_ = 2 and second_ = 0 give "stage 3 wave
        // 1".
        switch (place_) {
            case Place::Stage:
                return "stage " + std::to_string(first_ + 1);
            case Place::Wave:
                return "stage " + std::to_string(first_ + 1) + " wave " +
                       std::to_string(second_ + 1);
            case Place::Area:
                return "area " + std::to_string(first_ + 1);
            case Place::Endless:
                return "End_Less_Params";
            default:
                return "";
        }
    }

    // The number is cast straight to Place, so 1 to 4 stand for Stage, Wave, Area and Endless in
    // the order of that enum.
    void at(int place, size_t first, size_t second = 0) {
        place_ = static_cast<Place>(place);
        first_ = first;
        second_ = second;
    }

    // Returns false in every case, so a reader can report a fault and leave with one return
    // statement. A later call overwrites the earlier message.
    bool fail(const std::string& why) {
        std::string place = where();
        *why_ = place.empty() ? why : place + ": " + why;
        return false;
    }

    template <size_t N>
    const Value* array(const Value& object, const char (&key)[N]) {
        const Value* v = find(object, key);
        if (v == nullptr || !v->IsArray()) {
            fail(std::string("\"") + key + "\" must be an array");
            return nullptr;
        }
        return v;
    }

    template <size_t N>
    bool string(const Value& object, const char (&key)[N], std::string* out) {
        const Value* v = find(object, key);
        if (v == nullptr || !v->IsString()) {
            return fail(std::string("\"") + key + "\" must be a string");
        }
        out->assign(v->GetString(), v->GetStringLength());
        return true;
    }

    template <size_t N>
    bool optionalString(const Value& object, const char (&key)[N], std::string* out) {
        return find(object, key) == nullptr || string(object, key, out);
    }

    // Range and type are both strict: 40000 is refused, and so is 3.0, which the parser stores as
    // a double. IsInt() must be tested before GetInt() is called.
    template <size_t N>
    bool int16(const Value& object, const char (&key)[N], int16_t* out) {
        const Value* v = find(object, key);
        if (v == nullptr || !v->IsInt() || v->GetInt() < std::numeric_limits<int16_t>::min() ||
            v->GetInt() > std::numeric_limits<int16_t>::max()) {
            return fail(std::string("\"") + key + "\" must be an integer of 16 bits");
        }
        *out = static_cast<int16_t>(v->GetInt());
        return true;
    }

    // A creature type's weight: any JSON number, clamped to 0 to 100 (logged).
    bool weight(const Value& object, float* out) {
        const Value* v = find(object, "prob");
        if (v == nullptr || !v->IsNumber()) {
            return fail("\"prob\" must be a number");
        }
        double d = v->GetDouble();
        // Written as a negated range so that a NaN, which fails every comparison, is caught too
        // and becomes 0. A weight of 250 becomes 100 and one of -5 becomes 0; unlike a fault in
        // number(), neither rejects the document.
        if (!(d >= 0.0 && d <= 100.0)) {
            double clamped = d > 100.0 ? 100.0 : 0.0;
            engine::log("StagesSystem: %s: weight %g is outside 0 to 100; %g is used",
                        where().c_str(), d, clamped);
            d = clamped;
        }
        *out = static_cast<float>(d);
        return true;
    }

    template <size_t N>
    bool number(const Value& object, const char (&key)[N], float* out) {
        const Value* v = find(object, key);
        // A missing or non-numeric member becomes NAN, so the single test below covers it along
        // with infinities. The bound of 1e30 lies under the largest float, about 3.4e38, so the
        // cast to float stays finite.
        double d = v != nullptr && v->IsNumber() ? v->GetDouble() : NAN;
        if (!std::isfinite(d) || std::fabs(d) > 1e30) {
            return fail(std::string("\"") + key + "\" must be a number");
        }
        *out = static_cast<float>(d);
        return true;
    }

    // The member is optional, and without it the map is left as it is. When a reward name occurs
    // twice, the later count replaces the earlier one; they are not added up.
    bool readRewards(const Value& object, std::map<std::string, int>* out) {
        const Value* rewards = find(object, "rewards");
        if (rewards == nullptr) {
            return true;
        }
        if (!rewards->IsArray()) {
            return fail("\"rewards\" must be an array");
        }
        for (const Value& reward : rewards->GetArray()) {
            std::string name;
            // An entry that is not an object is no special case: find() returns null for it, and
            // string() then reports the missing name.
            const Value* count = find(reward, "count");
            if (!string(reward, "reward", &name)) {
                return false;
            }
            if (count == nullptr || !count->IsInt()) {
                return fail("\"count\" must be an integer");
            }
            (*out)[name] = count->GetInt();
        }
        return true;
    }

    // Stage numbers start at 1 while the position in m_Stages starts at 0. A malformed wave fails
    // the whole document, whereas a wave with a pattern out of range only drops out of its stage.
    bool readStage(const Value& waves, rapidjson::SizeType i, Stage* stage) {
        at(1, i);
        if (!waves.IsArray()) {
            return fail("a stage must be an array of waves");
        }
        stage->number = static_cast<int16_t>(i + 1);
        if (i + 1 > static_cast<rapidjson::SizeType>(std::numeric_limits<int16_t>::max())) {
            return fail("too many stages");
        }
        stage->waves.reserve(waves.Size());
        for (rapidjson::SizeType j = 0; j < waves.Size(); ++j) {
            const Value& object = waves[j];
            // The position is set anew for each wave, so that fail() and the log lines below name
            // this wave and not the one before it.
            at(2, i, j);
            if (!object.IsObject()) {
                return fail("a wave must be an object");
            }
            Wave wave;
            if (!int16(object, "pattern", &wave.pattern) || !number(object, "delay", &wave.delay)) {
                return false;
            }
            const Value* probabilities = array(object, "probabilities");
            if (probabilities == nullptr) {
                return false;
            }
            wave.probabilities.reserve(probabilities->Size());
            for (const Value& entry : probabilities->GetArray()) {
                Probabilities p;
                if (!string(entry, "jtype", &p.jtype) || !weight(entry, &p.prob)) {
                    return false;
                }
                // Kept as written: the creature factory stands in a known type for an unknown
                // one when the wave is spawned.
                if (globbos_ != nullptr && known_.count(p.jtype) == 0 &&
                    unknownLogged_.insert(p.jtype).second) {
                    engine::log(
                        "StagesSystem: %s: creature type \"%s\" is not in the configuration; "
                        "kept",
                        where().c_str(), p.jtype.c_str());
                }
                wave.probabilities.push_back(std::move(p));
            }
            // Rewards are taken from the last wave in the file only: of three waves, the one with
            // j = 2. This stands before the pattern test so that a last wave that is dropped still
            // gives its rewards to the stage.
            if (j + 1 == waves.Size() && !readRewards(object, &stage->rewards)) {
                return false;
            }
            // The spawner has no pattern for it: the stage goes on without this wave.
            if (wave.pattern < 0 || wave.pattern >= StagesSystem::kPatternCount) {
                engine::log(
                    "StagesSystem: %s: pattern %d is not one of the %d patterns; the wave "
                    "is dropped",
                    where().c_str(), wave.pattern, StagesSystem::kPatternCount);
                // Later waves move up: if the second of three is dropped, the third becomes
                // waves[1], although log messages still call it wave 3.
                continue;
            }
            stage->waves.push_back(std::move(wave));
        }
        return true;
    }

    bool readArea(const Value& object, rapidjson::SizeType i, Areas* area) {
        at(3, i);
        if (!object.IsObject()) {
            return fail("an area must be an object");
        }
        // Areas count from 0 in file order, so an area's index equals its position in m_Areas.
        // getAreaCountForStage() and getStartStageForArea() rely on this.
        area->index = static_cast<int16_t>(i);
        if (!int16(object, "Start", &area->start) || !int16(object, "End", &area->end) ||
            !string(object, "Bg", &area->bg) || !string(object, "MonsterPng", &area->monsterPng)) {
            return false;
        }
        const Value* dialogList = find(object, "Dialogs");
        // An area may have no dialogs, but each dialog that is present needs its position, stage,
        // icon and text; one bad entry rejects the document.
        if (dialogList != nullptr) {
            if (!dialogList->IsArray()) {
                return fail("\"Dialogs\" must be an array");
            }
            for (const Value& entry : dialogList->GetArray()) {
                dialogs dialog;
                std::string pos;
                if (!string(entry, "pos", &pos) || !int16(entry, "stage", &dialog.stage) ||
                    !string(entry, "icon", &dialog.icon)) {
                    return false;
                }
                dialog.pos = UiUtils::ccpointFromString(pos);
                const Value* lines = array(entry, "text");
                if (lines == nullptr) {
                    return false;
                }
                for (const Value& line : lines->GetArray()) {
                    if (!line.IsString()) {
                        return fail("a dialog line must be a string");
                    }
                    dialog.text.emplace_back(line.GetString(), line.GetStringLength());
                }
                area->dialogs.push_back(std::move(dialog));
            }
        }
        std::string iconBg;
        // Without this member the area keeps the default colour of its record. The configured
        // colour loses its alpha, since only red, green and blue are copied.
        if (find(object, "iconBg") != nullptr) {
            if (!string(object, "iconBg", &iconBg)) {
                return false;
            }
            engine::Color4B c = UiUtils::colorFromConfig(iconBg);
            area->iconBg = engine::Color3B(c.r, c.g, c.b);
        }
        return optionalString(object, "icon", &area->icon) && readRewards(object, &area->rewards);
    }

    // The && chain stops at the first member that fails, so the message names that one and the
    // members after it are not read.
    bool readEndless(const Value& object, EndlessParams* out) {
        at(4, 0);
        return int16(object, "Easy_End_WaveCount", &out->easyEndWaveCount) &&
               int16(object, "Medium_End_WaveCount", &out->mediumEndWaveCount) &&
               number(object, "Globbo_Damage_Factor", &out->globboDamageFactor) &&
               number(object, "Globbo_Health_Factor", &out->globboHealthFactor) &&
               number(object, "Globbo_Reload_Factor", &out->globboReloadFactor) &&
               number(object, "Globbo_Speed", &out->globboSpeed) &&
               number(object, "Globbo_Speed_Cap", &out->globboSpeedCap) &&
               int16(object, "Recyle_Factor_Wave_Number", &out->recyleFactorWaveNumber);
    }

    // at() casts plain numbers to these values, so reordering them would put the wrong place in
    // the messages.
    enum class Place { None, Stage, Wave, Area, Endless };
    // Borrowed from the caller's JSON document, which must outlive the reader.
    const Value* globbos_;
    std::unordered_set<std::string> known_;
    // Types already reported, so that an unknown type used in many waves is logged once per
    // document.
    std::unordered_set<std::string> unknownLogged_;
    std::string* why_;
    // Stays None until the first at(), so faults of the document itself, such as a missing
    // "Stages", are reported without a place.
    Place place_ = Place::None;
    size_t first_ = 0;
    size_t second_ = 0;
};

// The pointer leads into config and is valid only while that document lives unchanged. Null means
// that creature types are not checked, not that the load fails.
const Value* creatureTable(const Value& config) {
    const Value* globbos = find(config, "globbos");
    return globbos != nullptr && globbos->IsObject() ? globbos : nullptr;
}

// Replaces the old vectors, so pointers handed out earlier by getAreaForStage() or
// voidIndexToArea() must not be used afterwards. The ready flag is left to the caller.
void commit(StagesSystem::LevelData&& data) {
    StagesSystem::m_Stages = std::move(data.stages);
    StagesSystem::m_Areas = std::move(data.areas);
    StagesSystem::m_EndlessParams = data.endless;
}

}  // namespace

std::vector<Stage> StagesSystem::m_Stages;
std::vector<Areas> StagesSystem::m_Areas;
EndlessParams StagesSystem::m_EndlessParams;
bool StagesSystem::isFileReady = false;

bool StagesSystem::readLevelData(const rapidjson::Value& document, const rapidjson::Value* globbos,
                                 LevelData* out, std::string* why) {
    // Takes the message when the caller passes no why, so LevelReader can write through its
    // pointer without a test. It is declared before the reader because the reader keeps its
    // address.
    std::string scratch;
    LevelReader reader(globbos, why != nullptr ? why : &scratch);
    *out = LevelData();
    bool ok = reader.read(document, out);
    if (!ok) {
        *out = LevelData();
    }
    return ok;
}

bool StagesSystem::readLevelDataFromText(const std::string& text, const rapidjson::Value* globbos,
                                         LevelData* out, std::string* why) {
    // Parsed in place from a copy: the records copy every string they keep, and the document
    // does not outlive this call.
    std::string buffer = text;
    // Declared after the buffer and therefore destroyed before it, which matters because the
    // parsed strings can lie inside the buffer.
    rapidjson::Document document;
    std::string error;
    if (!engine::json::parseInPlace(document, &buffer, &error)) {
        if (why != nullptr) {
            *why = "it does not parse: " + error;
        }
        *out = LevelData();
        return false;
    }
    return readLevelData(document, globbos, out, why);
}

void StagesSystem::getStagesVector() {
    engine::log("++ StagesSystem::getStagesVector");
    // Holds after a fallback that ended without stages as well: only reset() makes another load
    // possible.
    if (isFileReady) {
        engine::log("StagesSystem: the level data is already loaded; the call is ignored");
        return;
    }
    std::string writable = engine::FileUtils::getWritablePath();
    std::string stagesPath = writable + "/Stages.json";
    std::string configPath = writable + "/GameConfig.json";
    std::string stagesText = LeanPlumVariable::get_file_contents(stagesPath.c_str());
    std::string configText = LeanPlumVariable::get_file_contents(configPath.c_str());

    std::string why;
    LevelData data;
    rapidjson::Document config;
    std::string error;
    // The two files are accepted or refused together. A configuration that does not parse also
    // discards the stages beside it, so that stages are not combined with a configuration from
    // another source.
    bool usable = false;
    // Any configuration that parses is kept: each reader checks the members it needs.
    if (!engine::json::parse(config, configText, &error)) {
        why = "GameConfig.json does not parse: " + error;
    } else if (!readLevelDataFromText(stagesText, creatureTable(config), &data, &why)) {
        why = "Stages.json: " + why;
    } else {
        usable = true;
    }
    if (!usable) {
        engine::log("StagesSystem: the level files in the writable directory are not usable (%s)",
                    why.c_str());
        LeanPlumVariable::resetFiles();
        pickFilesFromLocal();
        return;
    }
    commit(std::move(data));
    // The configuration was read and parsed here already: it is handed over, not read again.
    GameConfig::initializeWith(config, configText);
    isFileReady = true;
    engine::log("-- StagesSystem::getStagesVector");
}

void StagesSystem::pickFilesFromLocal() {
    engine::log("++ StagesSystem::pickFilesFromLocal");
    // The configuration comes first here: the creature types of the asset copy are checked
    // against it.
    GameConfig::initialize();
    std::string path = engine::FileUtils::fullPathForFilename("Stages.json");
    std::string text = LeanPlumVariable::get_file_contents(path.c_str());
    // Points into GameConfig::config, which is why the configuration has to be initialised above
    // and left alone until the stages are read.
    const rapidjson::Value* globbos = creatureTable(GameConfig::config);
    LevelData data;
    std::string why;
    if (!readLevelDataFromText(text, globbos, &data, &why)) {
        // The load has ended all the same: the game is told it is ready (with no stages), so
        // that the splash does not wait for ever.
        std::string message = "The level data " + path + " is not usable: " + why;
        engine::log("StagesSystem: %s", message.c_str());
        engine::MessageBox(message.c_str(), "Level data");
    } else {
        commit(std::move(data));
    }
    isFileReady = true;
    engine::log("--pickFilesFromLocal");
}

// Both ends belong to the area: one from 0 to 9 holds stages 0 and 9. Where areas overlap, the
// first in file order wins. The pointer leads into m_Areas and lasts until the next commit() or
// reset(); a stage in no area gives null.
Areas* StagesSystem::getAreaForStage(int16_t stage) {
    for (Areas& area : m_Areas) {
        if (area.start <= stage && stage <= area.end) {
            return &area;
        }
    }
    return nullptr;
}

// Returns an area's index, not a number of areas. With 30 stages in three areas of ten, starting
// at 0, stage 12 gives 1 and stage 30, past the end, gives the last index, 2. A negative stage or
// one in a gap between areas gives 0. With nothing loaded, stage 0 gives -1, so check the result
// before using it as an index.
int StagesSystem::getAreaCountForStage(int16_t stage) {
    if (stage < 0) {
        return 0;
    }
    for (const Areas& area : m_Areas) {
        if (area.start <= stage && stage <= area.end) {
            return area.index;
        }
    }
    if (static_cast<size_t>(stage) >= m_Stages.size()) {
        return static_cast<int>(m_Areas.size()) - 1;
    }
    return 0;
}

Areas* StagesSystem::voidIndexToArea(int16_t index) {
    for (Areas& area : m_Areas) {
        if (area.index == index) {
            return &area;
        }
    }
    return nullptr;
}

// An area out of range gives 0, which a caller cannot tell from an area that really starts at
// stage 0.
int StagesSystem::getStartStageForArea(int16_t area) {
    if (area < 0 || static_cast<size_t>(area) >= m_Areas.size()) {
        return 0;
    }
    return m_Areas[area].start;
}

std::string StagesSystem::summary() {
    if (!isFileReady) {
        return "Level data: not loaded";
    }
    return "Level data: " + std::to_string(m_Stages.size()) + " stages in " +
           std::to_string(m_Areas.size()) + " areas";
}

// Clears the flag together with the data, so the next getStagesVector() reads the files again. The
// configuration held by GameConfig is not touched here.
void StagesSystem::reset() {
    m_Stages.clear();
    m_Areas.clear();
    m_EndlessParams = EndlessParams();
    isFileReady = false;
}
