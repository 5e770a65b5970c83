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

// The 34 patterns as the designers drew them: five groups of five digits, group j is row j
// (row 0 nearest the screen), digit i within a group is column i (column 0 at the left). Most
// are lopsided, so a table read with rows and columns swapped, or a row moved, shows.
struct DrawnPattern {
    const char* rows;
    int creatures;
};
const DrawnPattern kPatterns[g_PatternCount] = {
    {"00000 00000 00100 00000 00000", 1},   // 0
    {"01010 10101 10001 01010 00100", 10},  // 1
    {"00000 01010 01110 01010 00000", 7},   // 2
    {"10001 10001 10101 10001 10001", 11},  // 3
    {"10001 01010 10100 01010 10001", 10},  // 4
    {"11111 11111 11111 11111 11111", 25},  // 5
    {"11111 00000 11111 00000 11111", 15},  // 6
    {"10001 01010 00100 01010 10001", 9},   // 7
    {"01000 00100 00010 00100 01000", 5},   // 8
    {"11111 00100 00100 00100 00100", 9},   // 9
    {"10001 11011 10101 10001 10001", 13},  // 10
    {"11111 10000 10111 10001 11111", 17},  // 11
    {"11111 00010 00100 01000 11111", 13},  // 12
    {"10000 01000 00100 00010 00001", 5},   // 13
    {"00001 00010 00100 01000 10000", 5},   // 14
    {"01110 00010 00100 00000 00100", 6},   // 15
    {"10101 10101 10101 10101 10101", 15},  // 16
    {"00000 00000 10001 01010 00100", 5},   // 17
    {"00000 11111 00000 11111 00000", 10},  // 18
    {"11111 10001 10101 10001 11111", 17},  // 19
    {"10101 01010 10101 01010 10101", 13},  // 20
    {"00000 00100 01010 11111 00000", 8},   // 21
    {"00100 01010 10001 01010 00100", 8},   // 22
    {"00000 11111 10001 11111 00000", 12},  // 23
    {"11011 11011 00000 11011 11011", 16},  // 24
    {"00100 00100 11111 00100 00100", 9},   // 25
    {"01010 10101 01010 10101 01010", 12},  // 26
    {"10001 01010 00100 01010 10001", 9},   // 27
    {"00100 01110 11111 01110 00100", 13},  // 28
    {"00000 01110 00000 00000 00000", 3},   // 29
    {"10001 00000 01010 00000 00000", 4},   // 30
    {"11111 00000 00000 00000 00000", 5},   // 31
    {"01110 00000 01110 00000 00000", 6},   // 32
    {"10001 00000 01010 00000 10001", 6},   // 33
};

int creaturesIn(int pattern) {
    int n = 0;
    for (int cell = 0; cell < g_PatternCells; ++cell) {
        n += g_PatternList[pattern * g_PatternCells + cell];
    }
    return n;
}

bool drawnCell(int pattern, int row, int column) {
    return kPatterns[pattern].rows[row * (g_GridSize + 1) + column] == '1';
}

TEST(SpawnPatternsTest, EveryPatternHoldsItsCreaturesInTheCellsAsDrawn) {
    for (int p = 0; p < g_PatternCount; ++p) {
        EXPECT_EQ(creaturesIn(p), kPatterns[p].creatures) << "pattern " << p;
        for (int row = 0; row < g_GridSize; ++row) {
            for (int column = 0; column < g_GridSize; ++column) {
                EXPECT_EQ(g_PatternList[p * g_PatternCells + row * g_GridSize + column],
                          drawnCell(p, row, column) ? 1 : 0)
                    << "pattern " << p << " row " << row << " column " << column;
            }
        }
    }
    for (uint8_t cell : g_PatternList) {
        EXPECT_LE(cell, 1);
    }
    // Patterns 7 and 27 are the same cross.
    EXPECT_STREQ(kPatterns[7].rows, kPatterns[27].rows);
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

TEST_F(WaveSpawnerTest, EveryPatternPlacesItsCellsColumnByColumnFromRowZero) {
    for (int16_t p = 0; p < g_PatternCount; ++p) {
        setWave(waveOf({{"Zub1", 100}}, p));
        std::vector<Enemy*> wave = StagesSystem::populateEnemiesForWave(0, 0);
        std::vector<std::pair<int, int>> expected;  // (column, row) in the order of the wave
        for (int column = 0; column < g_GridSize; ++column) {
            for (int row = 0; row < g_GridSize; ++row) {
                if (drawnCell(p, row, column)) {
                    expected.emplace_back(column, row);
                }
            }
        }
        ASSERT_EQ(wave.size(), expected.size()) << "pattern " << p;
        for (size_t k = 0; k < wave.size(); ++k) {
            const float width = wave[k]->boundingBox().size.width;
            EXPECT_FLOAT_EQ(wave[k]->getPositionX(), width / 2 + expected[k].first * 80.0f)
                << "pattern " << p << " creature " << k;
            EXPECT_FLOAT_EQ(wave[k]->getPositionY(), 848 + expected[k].second * 96.0f)
                << "pattern " << p << " creature " << k;
        }
    }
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
