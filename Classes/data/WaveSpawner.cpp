// The wave spawner of the level data: the creatures of one wave, in formation above the screen.

#include <cmath>
#include <cstdlib>

#include "base/Log.h"
#include "dailybonus/DailyBonusSystem.h"
#include "data/GameConfig.h"
#include "data/SpawnPatterns.h"
#include "data/StagesSystem.h"
#include "engine/Director.h"
#include "gameplay/Enemy.h"

namespace {

constexpr const char* kDefaultType = "Tobrel1";
// Running weights beyond this already cover every draw; capping them keeps the truncation to a
// whole number defined however large the weights are.
constexpr double kWeightCap = 1.0e6;

}  // namespace

std::string Wave::getTypeForProbability(int r) const {
    int sum = 0;
    for (const Probabilities& entry : probabilities) {
        const double next = static_cast<double>(sum) + entry.prob;
        sum =
            std::isnan(next)
                ? sum
                : static_cast<int>(std::trunc(std::fmax(-kWeightCap, std::fmin(next, kWeightCap))));
        if (sum >= r) {
            return entry.jtype;
        }
    }
    return kDefaultType;
}

Enemy* StagesSystem::spawnMysteryGlobbo() {
    DailyBonusSystem* daily = DailyBonusSystem::sharedDailyBonusSystem();
    if (!daily->isTimeUp()) {
        return nullptr;
    }
    // The next one is due a minute of play later, whether or not this one can be made: a
    // creature that cannot be made is not tried again for every cell of the wave.
    daily->resetTimerForGlobboSpawn();
    const std::string type = daily->todaysMystreyGlobbo();
    Enemy* creature = type.empty() ? nullptr : Enemy::create(type);
    if (creature == nullptr) {
        engine::log(
            "StagesSystem::spawnMysteryGlobbo: no mystery creature \"%s\"; the cell "
            "gets a drawn one",
            type.c_str());
        return nullptr;
    }
    creature->setMysteryGlobbo(true);
    return creature;
}

std::vector<Enemy*> StagesSystem::populateEnemiesForWave(int stage, int wave) {
    std::vector<Enemy*> creatures;
    if (stage < 0 || stage >= static_cast<int>(m_Stages.size())) {
        engine::log("StagesSystem::populateEnemiesForWave: no stage %d", stage);
        return creatures;
    }
    const std::vector<Wave>& waves = m_Stages[static_cast<size_t>(stage)].waves;
    if (wave < 0 || wave >= static_cast<int>(waves.size())) {
        engine::log("StagesSystem::populateEnemiesForWave: stage %d has no wave %d", stage, wave);
        return creatures;
    }
    const Wave record = waves[static_cast<size_t>(wave)];
    const int pattern = record.pattern;
    if (pattern < 0 || pattern >= g_PatternCount) {
        engine::log(
            "StagesSystem::populateEnemiesForWave: wave %d of stage %d names pattern %d, "
            "outside the %d patterns",
            wave, stage, pattern, g_PatternCount);
        return creatures;
    }
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float cell = win.width / g_GridSize;
    const float spacing = win.width / (g_GridSize + 1);
    for (int i = 0; i < g_GridSize; ++i) {
        for (int j = 0; j < g_GridSize; ++j) {
            if (g_PatternList[pattern * g_PatternCells + j * g_GridSize + i] == 0) {
                continue;
            }
            const long n = lrand48();
            Enemy* creature = spawnMysteryGlobbo();
            if (creature == nullptr) {
                const int r = static_cast<int>(static_cast<double>(n) / 2147483648.0 * 100.0);
                const std::string type = record.getTypeForProbability(r);
                creature = Enemy::create(type);
                if (creature == nullptr) {
                    engine::log(
                        "StagesSystem::populateEnemiesForWave: no creature %s for cell "
                        "(%d, %d); the cell stays empty",
                        type.c_str(), i, j);
                    continue;
                }
                creature->setScale(GameConfig::ScaleFactorForUIMax * 0.8f);
            }
            const float y = win.height + cell * 0.5f + j * cell;
            const float x = creature->boundingBox().size.width * 0.5f + i * spacing;
            creature->setPosition(x, y);
            creatures.push_back(creature);
        }
    }
    return creatures;
}
