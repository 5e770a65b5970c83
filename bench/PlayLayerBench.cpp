// The play layer's whole frame: a story stage built as the map builds it, under way with 200
// creatures walking down, the weapon firing with the finger held down, and both power-ups in
// play (the one placed by a tap and the weapon's own). The director's frame runs the layer's
// loop (firing, hits of projectiles and power-ups, kills, the wall, the waves, the HUD), the
// actions and the animations. Time per frame.
//
// Every run builds its stage afresh, whatever ran before in the process: the game data back to
// its state at process start, a new writable directory, a fixed clock and a seeded random
// generator. So that every measured frame looks alike however many frames the run holds, the
// configuration copied for the run makes the power-ups last for ten minutes, the creatures too
// tough to die and harmless to the wall (they still walk, attack and shoot), and the stage's
// waves are the benchmark's own: one full 5 x 5 wave of the first areas' creatures.

#include <benchmark/benchmark.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "FullWave.h"
#include "base/Clock.h"
#include "base/FileUtils.h"
#include "base/Json.h"
#include "base/Log.h"
#include "base/UserDefault.h"
#include "data/GameConfig.h"
#include "data/Inventory.h"
#include "data/PlayerData.h"
#include "data/StagesSystem.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/TouchDispatcher.h"
#include "gameplay/Cannon.h"
#include "gameplay/Enemy.h"
#include "gameplay/GameScene.h"
#include "gameplay/PowerUp.h"
#include "gameplay/PowerUpSelectionScreen.h"
#include "support/GameDataReset.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kCreatures = 200;
constexpr int kStage = 2;

// The shipped configuration with long power-ups and tough, harmless creatures.
bool writeBenchConfig(const std::string& dir) {
    std::string text;
    rapidjson::Document config;
    if (!engine::FileUtils::readFile(std::string(ZOZI_ASSET_DIR_FOR_BENCH) + "/GameConfig.json",
                                     &text) ||
        !engine::json::parse(config, text, nullptr) || !config.IsObject()) {
        return false;
    }
    if (config.HasMember("powerups") && config["powerups"].IsArray()) {
        for (auto& powerUp : config["powerups"].GetArray()) {
            if (!powerUp.HasMember("upgrades") || !powerUp["upgrades"].IsArray()) {
                continue;
            }
            for (auto& level : powerUp["upgrades"].GetArray()) {
                if (level.IsObject() && level.HasMember("duration")) {
                    level["duration"].SetDouble(600.0);
                }
            }
        }
    }
    if (config.HasMember("globbos") && config["globbos"].IsObject()) {
        for (auto& globbo : config["globbos"].GetObject()) {
            if (globbo.value.IsObject() && globbo.value.HasMember("health") &&
                globbo.value.HasMember("damage")) {
                globbo.value["health"].SetInt(30000);
                globbo.value["damage"].SetInt(0);
            }
        }
    }
    rapidjson::StringBuffer out;
    rapidjson::Writer<rapidjson::StringBuffer> writer(out);
    config.Accept(writer);
    return engine::FileUtils::writeFileAtomically(dir + "/GameConfig.json", out.GetString());
}

// The game data as at process start, in a fresh writable directory with the bench
// configuration and the shipped level data, the stage's waves replaced by one full wave; the
// log is dropped. False when a file cannot be read or written.
bool prepareRun() {
    engine::setLogSink([](const std::string&) {});
    zozi_test::resetGameData();
    char dir[] = "/tmp/zozi-bench-play-XXXXXX";
    if (mkdtemp(dir) == nullptr) {
        return false;
    }
    engine::FileUtils::setWritablePath(dir);
    engine::FileUtils::setAssetPath(ZOZI_ASSET_DIR_FOR_BENCH);
    engine::UserDefault::purgeSharedUserDefault();
    engine::Clock::setFixedTime(1773144000);
    srand48(11);
    std::string stages;
    if (!writeBenchConfig(dir) ||
        !engine::FileUtils::readFile(std::string(ZOZI_ASSET_DIR_FOR_BENCH) + "/Stages.json",
                                     &stages) ||
        !engine::FileUtils::writeFileAtomically(std::string(dir) + "/Stages.json", stages)) {
        return false;
    }
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    director->setFrameSize(engine::Size(320, 480));
    GameConfig::initialize();
    StagesSystem::getStagesVector();
    if (StagesSystem::m_Stages.size() <= static_cast<size_t>(kStage)) {
        return false;
    }
    StagesSystem::m_Stages[static_cast<size_t>(kStage)].waves.assign(1, fullWaveOfTheFirstAreas());
    PlayerData::bringUp();
    engine::UserDefault& settings = engine::UserDefault::getInstance();
    settings.setBoolForKey("ShowFtue", false);
    settings.setBoolForKey("ShowMabrlesFtue", false);
    settings.setBoolForKey("isFirstDamage", false);
    Inventory::unlockItem(Inventory::CHAPPAL_OF_DEATH);
    Inventory::unlockItem(Inventory::KULFI);
    Inventory::EquippedItems[1] = static_cast<uint8_t>(Inventory::CHAPPAL_OF_DEATH);
    Inventory::EquippedItems[2] = static_cast<uint8_t>(Inventory::KULFI);
    return true;
}

void touch(bool down, const engine::Vec2& at) {
    engine::TouchDispatcher* touches = engine::Director::getInstance()->getTouchDispatcher();
    if (down) {
        touches->touchesBegan({{0, at}});
    } else {
        touches->touchesEnded({{0, at}});
    }
}

void BM_PlayLayerFrameWith200CreaturesAndBothPowerUps(benchmark::State& state) {
    if (!prepareRun()) {
        state.SkipWithError("the shipped configuration or level data cannot be read");
        return;
    }
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = GameScene::getScene();
    GameScene* layer = GameScene::playLayerOf(scene);
    if (layer == nullptr) {
        state.SkipWithError("no stage scene");
        return;
    }
    layer->setCurentStage(kStage, false);
    director->runWithScene(scene);
    director->mainLoop(0.0f);
    auto* selection =
        dynamic_cast<PowerUpSelectionScreen*>(layer->getChildByTag(GameScene::kSelectionTag));
    if (selection == nullptr || layer->m_pCannon == nullptr) {
        state.SkipWithError("the stage has no selection overlay or weapon");
        return;
    }
    selection->playCLicked(nullptr);
    for (int frame = 0; frame < 3; ++frame) {
        director->mainLoop(kFrame);
    }
    // The stage's waves are all counted as started: the crowd is the field.
    layer->wavesSpawned =
        static_cast<int16_t>(StagesSystem::m_Stages[static_cast<size_t>(kStage)].waves.size());
    layer->m_pCannon->m_health = 30000;
    // The stage's own first wave is on its way in already; the crowd makes up the rest.
    int placed = 0;
    for (engine::Node* child : layer->getChildren()) {
        placed += dynamic_cast<Enemy*>(child) != nullptr ? 1 : 0;
    }
    for (int row = 0; placed < kCreatures; ++row) {
        std::vector<Enemy*> wave = StagesSystem::populateEnemiesForWave(kStage, 0);
        if (wave.empty()) {
            state.SkipWithError("the stage's first wave has no creatures");
            return;
        }
        for (Enemy* creature : wave) {
            if (placed == kCreatures) {
                break;
            }
            // Rows stacked upwards, so the crowd walks in for minutes.
            creature->setPositionY(creature->getPositionY() - 200.0f + row * 160.0f);
            layer->addChild(creature, 10);
            creature->MoveTowardsBase();
            ++placed;
        }
    }
    // Both power-ups: the placed one where the crowd comes down, then the weapon's own, and
    // the finger held down on the field to fire.
    layer->sugar = 1000;
    layer->p1Clicked(nullptr);
    touch(true, engine::Vec2(150, 300));
    touch(false, engine::Vec2(150, 300));
    layer->p2Clicked(nullptr);
    touch(true, engine::Vec2(200, 360));
    for (int frame = 0; frame < 60; ++frame) {  // both on their way in
        director->mainLoop(kFrame);
    }
    PowerUp* first = layer->getPowerUp(0);
    PowerUp* second = layer->getPowerUp(1);
    if (first == nullptr || second == nullptr || !first->isActive() || !second->isActive()) {
        state.SkipWithError("the two power-ups are not both in play");
        return;
    }
    // The weapon's projectiles in flight, summed over the measured frames.
    size_t inFlight = 0;
    for (auto _ : state) {
        director->mainLoop(kFrame);
        inFlight += layer->projectiles.size();
    }
    size_t creatures = 0;
    for (engine::Node* child : layer->getChildren()) {
        creatures += dynamic_cast<Enemy*>(child) != nullptr ? 1 : 0;
    }
    state.counters["creatures_at_end"] = static_cast<double>(creatures);
    state.counters["projectiles_per_frame"] =
        benchmark::Counter(static_cast<double>(inFlight), benchmark::Counter::kAvgIterations);
    state.counters["both_powerups_at_end"] = first->isActive() && second->isActive() ? 1 : 0;
    state.counters["playing_at_end"] = layer->state == GameScene::PLAYING ? 1 : 0;
    const bool held = first->isActive() && second->isActive() &&
                      layer->state == GameScene::PLAYING &&
                      creatures == static_cast<size_t>(kCreatures) && inFlight > 0;
    touch(false, engine::Vec2(200, 360));
    director->reset();
    if (!held) {
        state.SkipWithError(
            "the field did not keep its creatures, the weapon's fire and both power-ups to the "
            "end");
    }
}
// A fixed run of 400 frames (under seven seconds of play), so that every machine times the
// same frames; the field would hold for minutes.
BENCHMARK(BM_PlayLayerFrameWith200CreaturesAndBothPowerUps)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(400)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace
