#pragma once
// The level data: stages with their waves, the map areas and the endless-mode parameters, all
// from one JSON document, "Stages.json".
//
// The Java side places "Stages.json" and "GameConfig.json" in the writable directory and calls
// FilesReadyCallback. The writable level data is used when both documents parse and the level
// data has the shape the game needs (required keys present with their JSON types); otherwise
// the Java side is asked to reset its files and the copy among the app's assets is read. Within
// a usable document, a creature type the configuration lacks is kept as written (logged; the
// creature factory stands in a known type), a weight outside 0 to 100 is clamped and a wave
// whose pattern is not one of the 34 is dropped, each with a log line. A fallback copy that is
// not usable either is reported in the log and in a message box. Either way the load ends with
// the data ready, so the splash never waits for ever.

#include <rapidjson/document.h>

#include <cstdint>
#include <string>
#include <vector>

#include "data/LevelRecords.h"

class Enemy;

class StagesSystem {
  public:
    static constexpr int kPatternCount = 34;

    static std::vector<Stage> m_Stages;
    static std::vector<Areas> m_Areas;
    static EndlessParams m_EndlessParams;
    // Set once the level data is loaded; never cleared.
    static bool isFileReady;

    // Loads the level data with the fallback described above. Once the data is ready, further
    // calls are ignored (logged), so the records are never doubled.
    static void getStagesVector();
    // Loads the level data from the asset copy of "Stages.json".
    static void pickFilesFromLocal();

    // The first area, in order, with start <= stage <= end; null when none.
    static Areas* getAreaForStage(int16_t stage);
    // An area index: 0 for stage < 0; the first matching area; when none matches, the last
    // area's index if stage >= the number of stages, else 0.
    static int getAreaCountForStage(int16_t stage);
    // The first area whose index is the argument; null when none.
    static Areas* voidIndexToArea(int16_t index);
    // The start of the area at that position; 0 outside 0 to number of areas - 1.
    static int getStartStageForArea(int16_t area);

    // The creatures of wave `wave` of stage `stage` (indexes from 0): one per set cell of the
    // wave's spawn pattern, column by column and within a column from the row nearest the
    // screen, each of a type drawn by the wave's weights and scaled by ScaleFactorForUIMax x 0.8
    // (or the day's mystery creature, see spawnMysteryGlobbo), placed in formation just above
    // the top edge of the window. Autoreleased and not yet added to any parent. Empty (logged)
    // for a stage or wave that does not exist or a pattern outside the table; a cell whose
    // creature cannot be made is left empty (logged).
    static std::vector<Enemy*> populateEnemiesForWave(int stage, int wave);
    // The day's mystery creature for a cell of a wave, once a minute of play in stages: when
    // the daily bonus's timer is up, a creature of today's mystery type (autoreleased, marked
    // as a mystery creature, at its own scale), and the timer starts again. Null otherwise,
    // and when today's type cannot be made (logged); the cell then gets a drawn creature.
    static Enemy* spawnMysteryGlobbo();

    // The records of one document.
    struct LevelData {
        std::vector<Stage> stages;
        std::vector<Areas> areas;
        EndlessParams endless;
    };
    // Reads a parsed "Stages.json" into *out after checking its shape. `globbos` is the
    // configuration's creature table, used only to log the types it lacks (null: none logged).
    // Returns false with *why naming the first fault.
    static bool readLevelData(const rapidjson::Value& document, const rapidjson::Value* globbos,
                              LevelData* out, std::string* why);
    // The same from the text, parsed first.
    static bool readLevelDataFromText(const std::string& text, const rapidjson::Value* globbos,
                                      LevelData* out, std::string* why);

    // One line on the loaded data: "Level data: 75 stages in 10 areas", or
    // "Level data: not loaded".
    static std::string summary();

    // Back to the state at process start (tests).
    static void reset();
};
