#pragma once
// The fixture of whole stages: the front end's fixture (shipped assets, configuration and level
// data, a phone with 5 lives), the player's starting items granted, the tutorials and the
// first-damage tip already seen (tests that want them turn them back on), and helpers that
// build a stage as the map does, press its overlay's play button, put creatures on the field,
// read the counters and swap in a scene file that lacks some of its members.

#include <filesystem>
#include <string>
#include <vector>

#include "Classes/frontend/FrontendTest.h"
#include "base/FileUtils.h"
#include "data/Analytics.h"
#include "data/Inventory.h"
#include "data/PlayerData.h"
#include "engine/Scene.h"
#include "gameplay/Cannon.h"
#include "gameplay/Enemy.h"
#include "gameplay/GameScene.h"
#include "gameplay/PauseScreen.h"
#include "gameplay/PowerUp.h"
#include "gameplay/PowerUpSelectionScreen.h"
#include "gameplay/ResultScreen.h"
#include "sam/AnimCache.h"

namespace zozi_test {

class StageTest : public FrontendTest {
  protected:
    void SetUp() override {
        FrontendTest::SetUp();
        loadShippedLevels();
        PlayerData::bringUp();
        settings().setBoolForKey("ShowFtue", false);
        settings().setBoolForKey("ShowMabrlesFtue", false);
        settings().setBoolForKey("isFirstDamage", false);
        engine::clearShownMessageBoxes();
    }
    void TearDown() override {
        layer_ = nullptr;
        FrontendTest::TearDown();
        sam::AnimCache::destroyInstance();
    }

    // A stage built as the map builds it and made the running scene; its overlay is still up.
    GameScene* buildStage(int stage, bool endless = false) {
        engine::Scene* scene = GameScene::getScene();
        layer_ = GameScene::playLayerOf(scene);
        if (layer_ == nullptr) {
            ADD_FAILURE() << "no play layer";
            return nullptr;
        }
        runScene(scene);
        layer_->setCurentStage(stage, endless);
        return layer_;
    }
    PowerUpSelectionScreen* overlay() const {
        return layer_ == nullptr ? nullptr
                                 : dynamic_cast<PowerUpSelectionScreen*>(
                                       layer_->getChildByTag(GameScene::kSelectionTag));
    }
    // Presses "play" on the overlay and runs the layer's first two frames: laid out ->
    // playing, and the boss introduction's turn (done at once on most stages).
    void play() {
        PowerUpSelectionScreen* selection = overlay();
        ASSERT_NE(selection, nullptr);
        selection->playCLicked(nullptr);
        step(2);
    }
    // A stage started right away.
    GameScene* startStage(int stage, bool endless = false) {
        GameScene* layer = buildStage(stage, endless);
        if (layer != nullptr) {
            play();
        }
        return layer;
    }
    GameScene* layer() const { return layer_; }

    // A creature of the type on the field, standing where it is put (its walk not started).
    Enemy* creatureAt(const std::string& type, const engine::Vec2& at) {
        Enemy* creature = Enemy::create(type);
        if (creature == nullptr) {
            ADD_FAILURE() << "no creature " << type;
            return nullptr;
        }
        creature->setScale(GameConfig::ScaleFactorForUIMax * 0.8f);
        creature->setPosition(at);
        layer_->addChild(creature);
        return creature;
    }
    std::vector<Enemy*> creatures() const {
        std::vector<Enemy*> found;
        for (engine::Node* child : layer_->getChildren()) {
            if (auto* creature = dynamic_cast<Enemy*>(child)) {
                found.push_back(creature);
            }
        }
        return found;
    }
    // Creatures that have not died yet.
    size_t living() const {
        size_t n = 0;
        for (Enemy* creature : creatures()) {
            n += creature->m_isDead ? 0 : 1;
        }
        return n;
    }

    // Points the asset path at a copy of the shipped assets in which the scene file (a path
    // under the assets) has each quoted member name renamed "gone"; false (with a failure) when
    // the file lacks one of them.
    bool useAssetsWithout(const std::string& file, const std::vector<std::string>& members) {
        namespace fs = std::filesystem;
        const std::string copy = writable_ + "/assets";
        fs::remove_all(copy);
        fs::create_directories(copy);
        const fs::path changed = fs::path(file).begin()->string();
        for (const auto& entry : fs::directory_iterator(ZOZI_SOURCE_ASSETS)) {
            if (entry.path().filename() != changed) {
                fs::create_symlink(entry.path(), copy + "/" + entry.path().filename().string());
            }
        }
        if (changed != file) {  // a file in a folder: the folder's other files stay shared
            const fs::path folder = fs::path(ZOZI_SOURCE_ASSETS) / changed;
            fs::create_directories(copy + "/" + changed.string());
            for (const auto& entry : fs::directory_iterator(folder)) {
                fs::create_symlink(entry.path(),
                                   fs::path(copy) / changed / entry.path().filename());
            }
            fs::remove(copy + "/" + file);
        }
        std::string text = readFile(std::string(ZOZI_SOURCE_ASSETS) + "/" + file);
        for (const std::string& member : members) {
            const std::string quoted = "\"" + member + "\"";
            const size_t at = text.find(quoted);
            if (at == std::string::npos) {
                ADD_FAILURE() << file << " has no member " << member;
                return false;
            }
            text.replace(at, quoted.size(), "\"gone\"");
        }
        writeFile(copy + "/" + file, text);
        engine::FileUtils::setAssetPath(copy);
        return true;
    }

    static uint16_t run(Counters counter) {
        return Analytics::sharedAnalytics()->getValue(counter);
    }
    static uint32_t total(Counters counter) {
        return Analytics::sharedAnalytics()->getAccumValue(counter);
    }
    static uint32_t coins() { return Inventory::getItemCount(Inventory::COINS); }

    GameScene* layer_ = nullptr;
};

}  // namespace zozi_test
