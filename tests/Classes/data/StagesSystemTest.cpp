/*
 * Drives the loading of level data end to end: each test writes a Stages.json and a
 * GameConfig.json into the fixture's folders, starts a load through FilesReadyCallback() or
 * StagesSystem::getStagesVector(), and then reads the static members that the load filled. The
 * writable copy is tried first, and a copy that cannot be used makes the load ask the host for
 * resetFiles and take the asset copy. The count of resetFiles calls and the number of stages
 * therefore tell which copy was used. Because the results are static, a test that loads afresh
 * more than once calls resetGameData() in between.
 */
#include "data/StagesSystem.h"

#include <gtest/gtest.h>

#include "Classes/data/GameDataTest.h"
#include "data/FilesReadyCallback.h"

using zozi_test::GameDataTest;
using zozi_test::LogCapture;
using zozi_test::readFile;
using zozi_test::writeFile;

namespace {

std::string smallStages() {
    return readFile(std::string(ZOZI_TEST_FIXTURES) + "/data/stages_small.json");
}

// Changes only the first occurrence. If the text to replace is absent the test fails with that
// text in the message, so a changed fixture cannot quietly turn a damaged-data case into one that
// loads undamaged data.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

class StagesSystemTest : public GameDataTest {
  protected:
    void placeWritable(const std::string& stages, const std::string& config) {
        writeFile(inWritable("Stages.json"), stages);
        writeFile(inWritable("GameConfig.json"), config);
    }
    // A recognisable asset copy: the small fixture plus a fifth stage.
    std::string assetStages() {
        // The extra stage is empty and goes in at the front, so every stage of the fixture moves
        // up by one. Tests tell the copies apart by size: 5 stages from the assets, 4 from the
        // writable folder.
        return replaced(smallStages(), "\"Stages\": [", "\"Stages\": [[],");
    }
};

}  // namespace

TEST_F(StagesSystemTest, LoadsAValidWritableCopy) {
    placeWritable(smallStages(), zozi_test::smallConfig());
    FilesReadyCallback();
    ASSERT_TRUE(StagesSystem::isFileReady);
    // No reset means that the writable copy was accepted as it stood, not replaced by the assets.
    EXPECT_EQ(host_.countOf("resetFiles"), 0u);
    EXPECT_TRUE(GameConfig::isConfigRead);
    EXPECT_EQ(StagesSystem::summary(), "Level data: 4 stages in 2 areas");

    const auto& stages = StagesSystem::m_Stages;
    ASSERT_EQ(stages.size(), 4u);
    // Stage numbers count from 1 while positions in the vector count from 0.
    EXPECT_EQ(stages[0].number, 1);
    ASSERT_EQ(stages[0].waves.size(), 2u);
    EXPECT_EQ(stages[0].waves[1].pattern, 33);
    EXPECT_FLOAT_EQ(stages[0].waves[1].delay, 7.5f);
    ASSERT_EQ(stages[0].waves[1].probabilities.size(), 2u);
    EXPECT_EQ(stages[0].waves[1].probabilities[1].jtype, "Zub1");
    EXPECT_FLOAT_EQ(stages[0].waves[1].probabilities[1].prob, 70.0f);
    // Only the last wave's rewards count, and a repeated name keeps the last count.
    EXPECT_EQ(stages[0].rewards,
              (std::map<std::string, int>{{"COINS", 60}, {"BUFF_WALLHEALTH", 1}}));
    // A stage without waves keeps its place, so the numbers of the stages after it do not shift.
    EXPECT_TRUE(stages[1].waves.empty());
    EXPECT_EQ(stages[1].number, 2);
    EXPECT_TRUE(stages[2].waves[0].probabilities.empty());

    const auto& areas = StagesSystem::m_Areas;
    ASSERT_EQ(areas.size(), 2u);
    EXPECT_EQ(areas[0].icon, "Orange");
    EXPECT_EQ(areas[0].iconBg, engine::Color3B(255, 0, 255));
    EXPECT_TRUE(areas[0].dialogs.empty());
    EXPECT_EQ(areas[1].index, 1);
    EXPECT_EQ(areas[1].icon, "Blue");
    // The fixture writes this colour as "300,20,30,255". Each part is cut to 8 bits, so 300
    // becomes 300 - 256 = 44, and the fourth number has no place in a Color3B.
    EXPECT_EQ(areas[1].iconBg, engine::Color3B(44, 20, 30));
    ASSERT_EQ(areas[1].dialogs.size(), 1u);
    EXPECT_FLOAT_EQ(areas[1].dialogs[0].pos.x, 12.5f);
    EXPECT_FLOAT_EQ(areas[1].dialogs[0].pos.y, -3.0f);
    EXPECT_EQ(areas[1].dialogs[0].text, (std::vector<std::string>{"Hello", "Again"}));
    EXPECT_EQ(areas[1].rewards.at("WEAPON1"), 1);
    EXPECT_EQ(StagesSystem::m_EndlessParams.mediumEndWaveCount, 3);
    EXPECT_FLOAT_EQ(StagesSystem::m_EndlessParams.globboSpeedCap, 2.0f);
    EXPECT_EQ(StagesSystem::m_EndlessParams.recyleFactorWaveNumber, 4);
}

TEST_F(StagesSystemTest, LookupsOfAreasAndStages) {
    placeWritable(smallStages(), zozi_test::smallConfig());
    StagesSystem::getStagesVector();
    ASSERT_TRUE(StagesSystem::isFileReady);
    // Make stage 9 covered by no area, and add an overlapping area after the first two.
    Areas overlap = StagesSystem::m_Areas[1];
    // The copy now spans stages 1 to 2, which the first two areas already hold. Being last in the
    // list it must never win: stage 1 still gives area 0 and stage 2 still gives area 1.
    overlap.index = 2;
    overlap.start = 1;
    overlap.end = 2;
    StagesSystem::m_Areas.push_back(overlap);
    struct Case {
        int16_t stage;
        int count;
        int areaIndex;  // -1 = no area
    };
    // Inside an area the count is the number of areas listed before the one found. Stages 4 and 9
    // lie past every area and still count 2, so the count alone does not show that a stage is
    // covered; the null from getAreaForStage does.
    for (Case c : {Case{-1, 0, -1}, Case{0, 0, 0}, Case{1, 0, 0}, Case{2, 1, 1}, Case{3, 1, 1},
                   Case{4, 2, -1}, Case{9, 2, -1}}) {
        EXPECT_EQ(StagesSystem::getAreaCountForStage(c.stage), c.count) << c.stage;
        Areas* area = StagesSystem::getAreaForStage(c.stage);
        EXPECT_EQ(area != nullptr ? area->index : -1, c.areaIndex) << c.stage;
    }
    EXPECT_EQ(StagesSystem::getStartStageForArea(1), 2);
    EXPECT_EQ(StagesSystem::getStartStageForArea(-1), 0);
    // With the added area there are three, so 3 is the first index out of range. Such an index
    // gives 0, which is also a stage that exists, so callers cannot read it as an error.
    EXPECT_EQ(StagesSystem::getStartStageForArea(3), 0);
    // The pointer is to the element in m_Areas itself, not to a copy.
    EXPECT_EQ(StagesSystem::voidIndexToArea(2), &StagesSystem::m_Areas[2]);
    EXPECT_EQ(StagesSystem::voidIndexToArea(7), nullptr);
}

TEST_F(StagesSystemTest, AnUnusableWritableCopyFallsBackToTheAssets) {
    std::string good = smallStages();
    std::string config = zozi_test::smallConfig();
    struct Case {
        const char* what;
        std::string stages;
        std::string config;
    };
    // Each entry spoils one thing in otherwise good data, and one such fault rejects the whole
    // writable copy. Numbers written as text are not converted, and a Start of 40000 is refused
    // because a signed 16-bit stage number ends at 32767.
    const Case cases[] = {
        {"stages missing", "", config},
        {"config missing", good, ""},
        {"stages do not parse", "{\"Stages\": [", config},
        {"no Areas", replaced(good, "\"Areas\"", "\"Aeras\""), config},
        {"pattern is a string", replaced(good, "\"pattern\": 33", "\"pattern\": \"33\""), config},
        {"weight is text", replaced(good, "\"prob\": 70", "\"prob\": \"70\""), config},
        {"delay missing", replaced(good, "\"delay\": 7.5, ", ""), config},
        {"stage is an object", replaced(good, "[],", "{},"), config},
        {"Start too big", replaced(good, "\"Start\": 2", "\"Start\": 40000"), config},
        {"dialog text not strings", replaced(good, "\"Hello\"", "1"), config},
        {"iconBg a number", replaced(good, "\"iconBg\": \"300,20,30,255\"", "\"iconBg\": 3"),
         config},
        {"reward count text", replaced(good, "\"count\": 60", "\"count\": \"60\""), config},
        {"endless key missing", replaced(good, "\"Globbo_Speed\": 1.05,", ""), config},
    };
    for (const Case& c : cases) {
        // Both the loaded data and the host's record of calls outlive a pass of the loop. Without
        // clearing them the count of exactly one resetFiles would fail from the second case on.
        resetGameData();
        host_.clear();
        // The asset copy has to be in place before the load starts, since the fallback reads it
        // within the same getStagesVector() call.
        writeFile(inAssets("Stages.json"), assetStages());
        placeWritable(c.stages, c.config);
        LogCapture log;
        StagesSystem::getStagesVector();
        EXPECT_EQ(host_.countOf("resetFiles"), 1u) << c.what;
        EXPECT_TRUE(log.contains("are not usable")) << c.what;
        EXPECT_TRUE(StagesSystem::isFileReady) << c.what;
        EXPECT_EQ(StagesSystem::m_Stages.size(), 5u) << c.what;  // the asset copy
    }
}

// Values of the right type but out of range are treated differently from the faults above: they
// are clamped, kept or dropped one by one, each with a log line, and the copy is not replaced.
TEST_F(StagesSystemTest, DownloadedLevelDataWithValuesTheGameCannotUseIsKeptAndReady) {
    std::string stages = replaced(smallStages(), "\"Zub1\"", "\"Zub9\"");  // not configured
    stages = replaced(stages, "\"prob\": 70", "\"prob\": 170");
    stages = replaced(stages, "\"prob\": 30", "\"prob\": -5");
    // Patterns run from 0 to 33, so 34 and -1 are the nearest values outside on either side. Only
    // the wave is dropped; its stage remains with no waves.
    stages = replaced(stages, "\"pattern\": 5,", "\"pattern\": 34,");  // stage 3's only wave
    stages = replaced(stages, "\"pattern\": 0, \"delay\": 12", "\"pattern\": -1, \"delay\": 12");
    stages = replaced(stages, "\"Easy_End_WaveCount\": 2", "\"Easy_End_WaveCount\": -3");
    stages = replaced(stages, "\"Medium_End_WaveCount\": 3", "\"Medium_End_WaveCount\": 40");
    placeWritable(stages, zozi_test::smallConfig());
    LogCapture log;
    FilesReadyCallback();
    ASSERT_TRUE(StagesSystem::isFileReady);
    EXPECT_EQ(host_.countOf("resetFiles"), 0u);
    const auto& all = StagesSystem::m_Stages;
    ASSERT_EQ(all.size(), 4u);  // every stage, numbered as before
    EXPECT_EQ(all[3].number, 4);
    ASSERT_EQ(all[0].waves.size(), 2u);
    const Wave& wave = all[0].waves[1];
    // The unknown name survives the load because the spawner deals with it later, by making a
    // Tobrel1 instead.
    EXPECT_EQ(wave.probabilities[1].jtype, "Zub9");
    EXPECT_FLOAT_EQ(wave.probabilities[1].prob, 100.0f);
    EXPECT_FLOAT_EQ(wave.probabilities[0].prob, 0.0f);
    EXPECT_TRUE(all[2].waves.empty());
    EXPECT_TRUE(all[3].waves.empty());
    EXPECT_TRUE(log.contains("creature type \"Zub9\" is not in the configuration; kept"));
    EXPECT_TRUE(log.contains("weight 170 is outside 0 to 100; 100 is used"));
    EXPECT_TRUE(log.contains("stage 3 wave 1: pattern 34 is not one of the 34 patterns"));
    EXPECT_TRUE(log.contains("stage 4 wave 1: pattern -1"));
    // The endless starts are held to the stages there are.
    EXPECT_EQ(StagesSystem::m_EndlessParams.easyEndWaveCount, 0);
    // With 4 stages the last position is 3, so 40 is clamped to 3. The fixture's own value is 3 as
    // well, so it is the log line that proves the clamping.
    EXPECT_EQ(StagesSystem::m_EndlessParams.mediumEndWaveCount, 3);
    EXPECT_TRUE(log.contains("an endless start of stage 40 is outside the 4 stages"));
}

// With both copies unusable the ready flag is still set, so that flag says the load has ended, not
// that there are any stages. The player gets one message box giving the reason.
TEST_F(StagesSystemTest, AnUnusableAssetCopyIsReportedAndTheLoadStillEnds) {
    placeWritable("{}", zozi_test::smallConfig());
    writeFile(inAssets("Stages.json"), replaced(smallStages(), "\"Areas\"", "\"Aeras\""));
    LogCapture log;
    FilesReadyCallback();
    EXPECT_TRUE(StagesSystem::isFileReady);
    EXPECT_TRUE(StagesSystem::m_Stages.empty());
    ASSERT_EQ(engine::shownMessageBoxes().size(), 1u);
    EXPECT_EQ(engine::shownMessageBoxes()[0].first, "Level data");
    EXPECT_NE(engine::shownMessageBoxes()[0].second.find("\"Areas\" must be an array"),
              std::string::npos);

    // Missing altogether: the same report.
    resetGameData();
    std::remove(inAssets("Stages.json").c_str());
    StagesSystem::getStagesVector();
    EXPECT_TRUE(StagesSystem::isFileReady);
    EXPECT_EQ(engine::shownMessageBoxes().size(), 1u);
}

// No reset happens between the two calls, so the second load has to replace the lists; appending
// would give 8 stages and 4 areas.
TEST_F(StagesSystemTest, ASecondCallbackDoesNotDoubleTheData) {
    placeWritable(smallStages(), zozi_test::smallConfig());
    FilesReadyCallback();
    FilesReadyCallback();
    EXPECT_EQ(StagesSystem::m_Stages.size(), 4u);
    EXPECT_EQ(StagesSystem::m_Areas.size(), 2u);
}

TEST_F(StagesSystemTest, TheShippedLevelDataIsComplete) {
    std::string assets = ZOZI_SOURCE_ASSETS;
    placeWritable(readFile(assets + "/Stages.json"), readFile(assets + "/GameConfig.json"));
    FilesReadyCallback();
    ASSERT_TRUE(StagesSystem::isFileReady);
    EXPECT_EQ(host_.countOf("resetFiles"), 0u);
    EXPECT_EQ(StagesSystem::summary(), "Level data: 75 stages in 10 areas");
    // Holds the first stage not yet covered. Each area must start exactly there, which rules out
    // gaps and overlaps, and after the last area it must equal the 75 stages.
    int16_t next = 0;
    for (const Areas& area : StagesSystem::m_Areas) {
        EXPECT_EQ(area.start, next);
        next = static_cast<int16_t>(area.end + 1);
        // An area's end is inclusive and is used directly as a position in m_Stages. back() needs
        // that stage to have at least one wave.
        const Wave& last = StagesSystem::m_Stages[static_cast<size_t>(area.end)].waves.back();
        ASSERT_FALSE(last.probabilities.empty());
        // rfind with position 0 can match only at the start, so this tests for the prefix "Boss".
        EXPECT_EQ(last.probabilities[0].jtype.rfind("Boss", 0), 0u) << area.index;
        EXPECT_TRUE(GameConfig::config["globbos"].HasMember(last.probabilities[0].jtype.c_str()));
    }
    EXPECT_EQ(next, 75);
    for (const Stage& stage : StagesSystem::m_Stages) {
        EXPECT_FALSE(stage.rewards.empty()) << stage.number;
        for (const Wave& wave : stage.waves) {
            float sum = 0;
            for (const Probabilities& p : wave.probabilities) {
                sum += p.prob;
            }
            // Weights adding up to less than 100 would leave the top draws uncovered, and those
            // turn into Tobrel1.
            EXPECT_FLOAT_EQ(sum, 100.0f) << stage.number;
        }
    }
}
