#pragma once
// The fixture of whole stages: the front end's fixture (shipped assets, configuration and level
// data, a phone with 5 lives), the player's starting items granted, the tutorials and the
// first-damage tip already seen (tests that want them turn them back on), and helpers that
// build a stage as the map does, press its overlay's play button, put creatures on the field,
// and read the counters.

#include <cmath>
#include <string>
#include <vector>

#include "Classes/frontend/FrontendTest.h"
#include "base/FileUtils.h"
#include "data/Analytics.h"
#include "data/Inventory.h"
#include "data/PlayerData.h"
#include "engine/MenuItem.h"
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

    // Where a player who only shoots touches: the creature nearest the wall, or `sky` when
    // there is none (never the centre line itself, which fires nothing, nor the top bar).
    engine::Vec2 nearestCreatureAim(engine::Vec2 sky = engine::Vec2(170, 380)) const {
        engine::Vec2 at = sky;
        float lowest = 400;
        for (Enemy* creature : creatures()) {
            const engine::Rect box = creature->boundingBox();
            if (!creature->m_isDead && creature->isVisible() && box.getMidY() < lowest) {
                lowest = box.getMidY();
                at = engine::Vec2(box.getMidX(), box.getMidY());
            }
        }
        if (std::fabs(at.x - 160) < 1) {
            at.x += 2;
        }
        return at;
    }
    // A finger on a button: a hidden or disabled one does nothing.
    static void press(engine::MenuItem* button) {
        if (button != nullptr && button->isVisible() && button->isEnabled()) {
            button->activate();
        }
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
