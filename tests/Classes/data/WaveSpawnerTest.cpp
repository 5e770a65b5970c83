#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "base/Clock.h"
#include "dailybonus/DailyBonusSystem.h"
#include "data/GameConfig.h"
#include "data/SpawnPatterns.h"
#include "data/StagesSystem.h"
#include "gameplay/Enemy.h"
#include "support/GameplayFixture.h"

namespace {

int creaturesIn(int pattern) {
    int n = 0;
    for (int cell = 0; cell < g_PatternCells; ++cell) {
        n += g_PatternList[pattern * g_PatternCells + cell];
    }
    return n;
}

TEST(SpawnPatternsTest, EveryPatternHoldsItsCreatures) {
    const int expected[g_PatternCount] = {1,  10, 7,  11, 10, 25, 15, 9,  5,  9, 13, 17,
                                          13, 5,  5,  6,  15, 5,  10, 17, 13, 8, 8,  12,
                                          16, 9,  12, 9,  13, 3,  4,  5,  6,  6};
    for (int p = 0; p < g_PatternCount; ++p) {
        EXPECT_EQ(creaturesIn(p), expected[p]) << "pattern " << p;
    }
    for (uint8_t cell : g_PatternList) {
        EXPECT_LE(cell, 1);
    }
    // Pattern 0 is the one middle cell (row 2, column 2); pattern 5 fills the grid; 7 and 27
    // are the same cross.
    for (int cell = 0; cell < g_PatternCells; ++cell) {
        EXPECT_EQ(g_PatternList[cell], cell == 2 * g_GridSize + 2 ? 1 : 0) << cell;
        EXPECT_EQ(g_PatternList[5 * g_PatternCells + cell], 1) << cell;
        EXPECT_EQ(g_PatternList[7 * g_PatternCells + cell],
                  g_PatternList[27 * g_PatternCells + cell]);
    }
}

Wave waveOf(const std::vector<std::pair<std::string, float>>& weights, int16_t pattern = 0) {
    Wave wave;
    wave.pattern = pattern;
    for (const auto& w : weights) {
        Probabilities p;
        p.jtype = w.first;
        p.prob = w.second;
        wave.probabilities.push_back(p);
    }
    return wave;
}

TEST(WaveTypeTest, RunningWeightsAreTruncatedAndReachedInclusively) {
    struct Case {
        std::vector<std::pair<std::string, float>> weights;
        int r;
        const char* type;
    };
    const Case cases[] = {
        // The first type covers one draw more than its weight.
        {{{"A", 30}, {"B", 70}}, 0, "A"},
        {{{"A", 30}, {"B", 70}}, 30, "A"},
        {{{"A", 30}, {"B", 70}}, 31, "B"},
        {{{"A", 30}, {"B", 70}}, 99, "B"},
        // Weights that leave the top draws uncovered give them to "Tobrel1".
        {{{"A", 30}, {"B", 30}}, 30, "A"},
        {{{"A", 30}, {"B", 30}}, 31, "B"},
        {{{"A", 30}, {"B", 30}}, 60, "B"},
        {{{"A", 30}, {"B", 30}}, 61, "Tobrel1"},
        // Fractions are dropped step by step: the running sums stay 0.
        {{{"A", 0.5f}, {"B", 0.5f}}, 0, "A"},
        {{{"A", 0.5f}, {"B", 0.5f}}, 1, "Tobrel1"},
        {{}, 0, "Tobrel1"},
        {{}, 99, "Tobrel1"},
        // A weight far beyond any draw still picks its type.
        {{{"A", 1e30f}}, 99, "A"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(waveOf(c.weights).getTypeForProbability(c.r), c.type) << "r " << c.r;
    }
}

// A 480 x 800 window: columns 80 points apart, rows 96 apart starting 48 above the top edge.
class WaveSpawnerTest : public zozi_test::GameplayTest {
  protected:
    engine::Size windowSize() const override { return engine::Size(480, 800); }

    void setWave(const Wave& wave) {
        Stage stage;
        stage.number = 1;
        stage.waves.push_back(wave);
        StagesSystem::m_Stages.assign(1, stage);
    }
};

TEST_F(WaveSpawnerTest, PatternZeroPlacesOneCreatureInTheMiddleCell) {
    setWave(waveOf({{"Zub1", 100}}, 0));
    std::vector<Enemy*> wave = StagesSystem::populateEnemiesForWave(0, 0);
    ASSERT_EQ(wave.size(), 1u);
    Enemy* creature = wave[0];
    EXPECT_EQ(creature->m_type, "Zub1");
    EXPECT_FLOAT_EQ(creature->getScale(), GameConfig::ScaleFactorForUIMax * 0.8f);
    EXPECT_EQ(creature->getParent(), nullptr);
    const float width = creature->boundingBox().size.width;
    EXPECT_FLOAT_EQ(creature->getPositionX(), width / 2 + 2 * 480.0f / 6);
    EXPECT_FLOAT_EQ(creature->getPositionY(), 800 + 2.5f * 480.0f / 5);
}

TEST_F(WaveSpawnerTest, FullPatternGoesColumnByColumnFromTheNearestRow) {
    setWave(waveOf({{"Tobrel1", 50}, {"Zub1", 50}}, 5));
    std::vector<Enemy*> wave = StagesSystem::populateEnemiesForWave(0, 0);
    ASSERT_EQ(wave.size(), 25u);
    std::set<std::string> types;
    for (size_t k = 0; k < wave.size(); ++k) {
        const int i = static_cast<int>(k) / 5;
        const int j = static_cast<int>(k) % 5;
        const float width = wave[k]->boundingBox().size.width;
        EXPECT_FLOAT_EQ(wave[k]->getPositionX(), width / 2 + i * 80.0f) << k;
        EXPECT_FLOAT_EQ(wave[k]->getPositionY(), 848 + j * 96.0f) << k;
        types.insert(wave[k]->m_type);
    }
    EXPECT_EQ(types, (std::set<std::string>{"Tobrel1", "Zub1"}));
}

TEST_F(WaveSpawnerTest, WaveWithoutTypesSpawnsTobrels) {
    setWave(waveOf({}, 2));
    std::vector<Enemy*> wave = StagesSystem::populateEnemiesForWave(0, 0);
    ASSERT_EQ(wave.size(), 7u);
    for (Enemy* creature : wave) {
        EXPECT_EQ(creature->m_type, "Tobrel1");
    }
}

TEST_F(WaveSpawnerTest, RefusesWavesItCannotPlace) {
    setWave(waveOf({{"Zub1", 100}}, 0));
    zozi_test::LogCapture log;
    EXPECT_TRUE(StagesSystem::populateEnemiesForWave(-1, 0).empty());
    EXPECT_TRUE(StagesSystem::populateEnemiesForWave(1, 0).empty());
    EXPECT_TRUE(StagesSystem::populateEnemiesForWave(0, 1).empty());
    for (int16_t pattern : {int16_t(-1), int16_t(34)}) {
        setWave(waveOf({{"Zub1", 100}}, pattern));
        EXPECT_TRUE(StagesSystem::populateEnemiesForWave(0, 0).empty()) << pattern;
    }
    EXPECT_EQ(log.count("StagesSystem::populateEnemiesForWave"), 5u);
}

TEST_F(WaveSpawnerTest, CellWhoseCreatureCannotBeDrawnStaysEmpty) {
    useCreatures({{"Ghost", R"({"health": 10, "speed": 20, "model": "Globbos/Nope.sam",
                                "scale": 1, "sugar": [{"p": 100, "count": 1}]})"}});
    // Pattern 29: three creatures in row 1, columns 1 to 3.
    setWave(waveOf({{"Ghost", 100}}, 29));
    zozi_test::LogCapture log;
    EXPECT_TRUE(StagesSystem::populateEnemiesForWave(0, 0).empty());
    EXPECT_EQ(log.count("no creature Ghost for cell"), 3u);

    // An unknown name is no fault: it becomes a Tobrel.
    setWave(waveOf({{"Nobody", 100}}, 29));
    std::vector<Enemy*> wave = StagesSystem::populateEnemiesForWave(0, 0);
    ASSERT_EQ(wave.size(), 3u);
    EXPECT_EQ(wave[0]->m_type, "Tobrel1");
}

// Once a minute of play in stages is up with today's task open, one cell of the next wave holds
// the day's mystery creature in place of a drawn one: at its own scale, placed like the others.
// Then the minute starts again.
TEST_F(WaveSpawnerTest, AMinuteOfPlayPutsTheDaysMysteryCreatureInOneCell) {
    zozi_test::writeFile(
        writable_ + "/DailyBonusList.plist",
        zozi_test::readFile(std::string(ZOZI_SOURCE_ASSETS) + "/desktop/DailyBonusList.plist"));
    DailyBonusSystem* daily = DailyBonusSystem::sharedDailyBonusSystem();
    daily->load();
    daily->stop();  // a stage has ended before: the daily bonus is on
    ASSERT_EQ(daily->todaysMystreyGlobbo(), "MysteryZub");
    ASSERT_EQ(daily->getMaxTaskCount(), 3u);
    // Pattern 29: three creatures in row 1, columns 1 to 3.
    setWave(waveOf({{"Zub1", 100}}, 29));
    struct Case {
        const char* what;
        long played;        // seconds since the stage started
        uint32_t carried;   // seconds carried from earlier stages today
        uint32_t progress;  // of today's three kills
        const char* type;   // today's mystery creature
        bool mystery;
    };
    const Case cases[] = {
        {"59 s", 59, 0, 0, "MysteryZub", false},
        {"60 s", 60, 0, 0, "MysteryZub", true},
        {"40 s and 20 s carried", 40, 20, 2, "MysteryZub", true},
        {"today's task done", 600, 0, 3, "MysteryZub", false},
        {"no mystery creature configured", 60, 0, 0, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        daily->progress = c.progress;
        daily->mysteryGlobbo = c.type;
        daily->playSeconds = c.carried;
        daily->start();
        engine::Clock::advance(c.played);
        std::vector<Enemy*> wave = StagesSystem::populateEnemiesForWave(0, 0);
        ASSERT_EQ(wave.size(), 3u);
        EXPECT_EQ(wave[0]->isMysteryGlobbo(), c.mystery);
        EXPECT_EQ(wave[0]->m_type, c.mystery ? "MysteryZub" : "Zub1");
        for (size_t k = 1; k < wave.size(); ++k) {
            EXPECT_FALSE(wave[k]->isMysteryGlobbo()) << k;
            EXPECT_EQ(wave[k]->m_type, "Zub1") << k;
        }
        if (!c.mystery) {
            continue;
        }
        EXPECT_FLOAT_EQ(wave[0]->getScale(), 1.0f);
        EXPECT_FLOAT_EQ(wave[0]->getPositionX(), wave[0]->boundingBox().size.width / 2 + 80);
        EXPECT_FLOAT_EQ(wave[0]->getPositionY(), 944);
        // The next one is a minute of play away.
        engine::Clock::advance(59);
        for (Enemy* creature : StagesSystem::populateEnemiesForWave(0, 0)) {
            EXPECT_FALSE(creature->isMysteryGlobbo());
        }
        engine::Clock::advance(1);
        EXPECT_TRUE(StagesSystem::populateEnemiesForWave(0, 0)[0]->isMysteryGlobbo());
    }
}

}  // namespace
