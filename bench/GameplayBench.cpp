// The creatures' share of a stage's frame, with the shipped configuration and animations:
// a full wave of 25 creatures walking down and attacking the wall for 600 frames (10 s), and a
// crowd of 200 creatures walking with 100 of the weapon's projectiles in flight, tested against
// each other every frame as the play layer does. Times are per frame.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "FullWave.h"
#include "base/FileUtils.h"
#include "base/Log.h"
#include "data/GameConfig.h"
#include "data/StagesSystem.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "gameplay/Cannon.h"
#include "gameplay/Enemy.h"
#include "gameplay/PlayField.h"
#include "gameplay/ProjectileList.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The play layer's part in the frame: the wall's hit box, its shake and the arrival of shots.
class BenchField : public engine::Layer, public PlayField {
  public:
    static BenchField* create() {
        auto* field = new BenchField();
        field->init();
        field->autorelease();
        return field;
    }
    engine::Rect getWallBox() const override { return engine::Rect(0, 0, 320, 64); }
    void rockWall() override { ++rocks; }
    void enemyProjectileReached(engine::Node* projectile) override {
        damage += projectile->getTag();
        projectile->removeFromParent();
    }
    long rocks = 0;
    long damage = 0;
};

// The shipped assets and configuration on a 320 x 480 window, once per process; the engine's
// log is dropped so that the creatures' entry and exit lines do not time the terminal.
void prepareOnce() {
    static bool prepared = false;
    if (prepared) {
        return;
    }
    prepared = true;
    engine::setLogSink([](const std::string&) {});
    char dir[] = "/tmp/zozi-bench-XXXXXX";
    if (mkdtemp(dir) == nullptr) {
        return;
    }
    engine::FileUtils::setWritablePath(dir);
    engine::FileUtils::setAssetPath(ZOZI_ASSET_DIR_FOR_BENCH);
    std::string config;
    engine::FileUtils::readFile(std::string(ZOZI_ASSET_DIR_FOR_BENCH) + "/GameConfig.json",
                                &config);
    engine::FileUtils::writeFileAtomically(std::string(dir) + "/GameConfig.json", config);
    engine::Director::getInstance()->reset();
    engine::Director::getInstance()->setFrameSize(engine::Size(320, 480));
    GameConfig::initialize();
}

// A running scene with the field; the director is reset first.
BenchField* startField() {
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    director->setFrameSize(engine::Size(320, 480));
    engine::Scene* scene = engine::Scene::create();
    BenchField* field = BenchField::create();
    scene->addChild(field);
    director->runWithScene(scene);
    director->mainLoop(0.0f);
    return field;
}

// A wave of the first areas' creatures on the full 5 x 5 pattern.
void useFullWave() {
    Stage stage;
    stage.waves.assign(1, fullWaveOfTheFirstAreas());
    StagesSystem::m_Stages.assign(1, stage);
}

// The play layer's wall contact for one creature: within reach it stands, its clock runs and
// it attacks when ready.
void wallContact(Enemy* creature, const engine::Rect& wall, Cannon* cannon, float dt) {
    if (creature->m_isDead || !creature->isInRange(wall)) {
        return;
    }
    if (creature->isStopAndShoot() || creature->getPositionY() <= wall.getMaxY()) {
        creature->stopAllActions();
    }
    creature->update(dt);
    if (creature->isAttackReady()) {
        cannon->addToHealth(static_cast<int16_t>(-creature->getDamage()));
        creature->playDamage();
    }
}

void BM_FullWaveWalksAndAttacks(benchmark::State& state) {
    prepareOnce();
    constexpr int kFrames = 600;
    long attacks = 0;
    for (auto _ : state) {
        state.PauseTiming();
        srand48(7);
        BenchField* field = startField();
        Cannon* cannon = Cannon::create();
        field->addChild(cannon, 12);
        useFullWave();
        std::vector<Enemy*> wave = StagesSystem::populateEnemiesForWave(0, 0);
        for (Enemy* creature : wave) {
            // The formation starts on the screen's upper half, so the wave reaches the wall.
            creature->setPositionY(creature->getPositionY() - 400);
            field->addChild(creature, 10);
            creature->MoveTowardsBase();
        }
        state.ResumeTiming();
        engine::Director* director = engine::Director::getInstance();
        const engine::Rect wall = field->getWallBox();
        for (int frame = 0; frame < kFrames; ++frame) {
            director->mainLoop(kFrame);
            for (Enemy* creature : wave) {
                wallContact(creature, wall, cannon, kFrame);
            }
        }
        attacks += field->rocks + field->damage;
        state.PauseTiming();
        engine::Director::getInstance()->reset();
        state.ResumeTiming();
    }
    if (attacks == 0) {
        state.SkipWithError("no creature reached the wall");
    }
    state.counters["per_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kFrames,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FullWaveWalksAndAttacks)->Unit(benchmark::kMillisecond);

void BM_CrowdWithProjectilesInFlight(benchmark::State& state) {
    prepareOnce();
    constexpr int kCreatures = 200;
    constexpr int kProjectiles = 100;
    srand48(7);
    BenchField* field = startField();
    useFullWave();
    std::vector<Enemy*> crowd;
    for (int row = 0; crowd.size() < kCreatures; ++row) {
        for (Enemy* creature : StagesSystem::populateEnemiesForWave(0, 0)) {
            if (crowd.size() == kCreatures) {
                break;
            }
            // Rows of the crowd stacked upwards, so they walk for minutes.
            creature->setPositionY(creature->getPositionY() + row * 320.0f);
            creature->m_movement = Enemy::STRAIGHT;
            creature->retain();
            field->addChild(creature, 10);
            creature->MoveTowardsBase();
            crowd.push_back(creature);
        }
    }
    ProjectileList projectiles;
    int launched = 0;
    auto launch = [&]() {
        engine::Sprite* shot = engine::Sprite::create("Weapons/bullet_w0.png");
        const float x = static_cast<float>((launched++ * 37) % 320);
        shot->setPosition(x, 60);
        shot->setScale(0.5f);
        field->addChild(shot, 11);
        // Slow flights, so that 100 are in the air at once.
        shot->runAction(engine::Sequence::create(
            engine::MoveTo::create(4.0f + static_cast<float>(launched % 5), engine::Vec2(x, 480)),
            engine::Hide::create()));
        shot->runAction(engine::RotateBy::create(4.0f, 10000000.0f));
        projectiles.add(shot);
    };
    while (projectiles.size() < kProjectiles) {
        launch();
    }
    engine::Director* director = engine::Director::getInstance();
    long overlaps = 0;
    std::vector<engine::Rect> shotBoxes;
    for (auto _ : state) {
        director->mainLoop(kFrame);
        projectiles.removeFinished();
        while (projectiles.size() < kProjectiles) {
            launch();
        }
        // Each spinning shot's box once a frame, then every creature against every shot.
        shotBoxes.clear();
        for (engine::Node* shot : projectiles.items()) {
            shotBoxes.push_back(shot->boundingBox());
        }
        for (Enemy* creature : crowd) {
            const engine::Rect box = creature->boundingBox();
            creature->setZOrder(10 - static_cast<int>(creature->getPositionY() / 48.0f + 0.5f));
            for (const engine::Rect& shot : shotBoxes) {
                overlaps += shot.intersectsRect(box) ? 1 : 0;
            }
        }
    }
    benchmark::DoNotOptimize(overlaps);
    state.counters["creatures"] = kCreatures;
    state.counters["projectiles"] = kProjectiles;
    projectiles.clear();
    for (Enemy* creature : crowd) {
        creature->release();
    }
    director->reset();
}
BENCHMARK(BM_CrowdWithProjectilesInFlight)->Unit(benchmark::kMicrosecond);

}  // namespace
