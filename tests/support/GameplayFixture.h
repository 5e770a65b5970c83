#pragma once
// The fixture of the stage's pieces: the engine fixture with the game data reset, the shipped
// assets and "GameConfig.json" in use, and a running scene holding a stand-in play layer
// (`field()`) with the wall's hit box. Helpers put each piece on the field as a stage would:
// a creature of any type, the weapon, the wall of any level and a power-up.
//
// A picture test can build a whole tableau with them, for example:
//   Enemy* zub = addCreature("Zub1", engine::Vec2(80, 300));
//   zub->getAnim()->playSection("attack", true);
//   Cannon* cannon = addCannon();
//   engine::Node* wall = addWall(2);
//   cannon->setWallNode(wall);
//   PowerUp* chappal = addPowerUp(Inventory::CHAPPAL_OF_DEATH, engine::Vec2(160, 200));

#include <rapidjson/document.h>

#include <functional>
#include <string>
#include <vector>

#include "data/Inventory.h"
#include "engine/Layer.h"
#include "gameplay/PlayField.h"
#include "support/EngineFixture.h"

class Cannon;
class Enemy;
class PowerUp;
namespace engine {
class Scene;
}

namespace zozi_test {

// The stand-in of the play layer: a full-window layer that is a PlayField, recording what the
// creatures ask of it.
class TestField : public engine::Layer, public PlayField {
  public:
    static TestField* create();

    engine::Rect getWallBox() const override { return wallBox; }
    void rockWall() override { ++rocks; }
    // Records the projectile's damage (its tag) and removes it, as the play layer does.
    void enemyProjectileReached(engine::Node* projectile) override;

    engine::Rect wallBox;
    int rocks = 0;
    std::vector<int> reachedDamage;
    std::vector<engine::Vec2> reachedAt;
};

class GameplayTest : public EngineTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The running scene's stand-in play layer.
    TestField* field() const { return field_; }
    engine::Scene* scene() const { return scene_; }

    // A creature of the type on the field at the position, scaled as the spawner scales it;
    // its mover is not started. Null when it cannot be made.
    Enemy* addCreature(const std::string& type, const engine::Vec2& position);
    // The weapon at the middle of the bottom of the window, on the field at z 12.
    Cannon* addCannon();
    // A wall node as the stage's scene file has it: two halves of "Wall_1.png" from the sheet
    // of the wall level (tag 0 at the left, tag 1 flipped at the right) on the field at z 10,
    // along the bottom of the window.
    engine::Node* addWall(int level);
    // A power-up of the item (owned by the fixture), its animation added to the field at the
    // position and activated when `activate`. Null when it cannot be made.
    PowerUp* addPowerUp(Inventory::Items item, const engine::Vec2& position, bool activate = true);
    // Reads a configuration text in place of the shipped one (and the scale factors).
    void useConfig(const std::string& text);
    // Reads the shipped configuration after the edit.
    void useShippedConfigWith(const std::function<void(rapidjson::Document&)>& edit);
    // Reads the shipped configuration with the "globbos" entries (name, JSON object text) set.
    void useCreatures(const std::vector<std::pair<std::string, std::string>>& entries);
    // Sets doc[path...][key] to the parsed JSON text; the path names objects by key and arrays
    // by index ("powerups", "2", "upgrades", "0").
    static void setMember(rapidjson::Document& doc, const std::vector<std::string>& path,
                          const std::string& key, const std::string& json);

    // The files of the sound effects played since the test began, in order.
    std::vector<std::string> soundsPlayed() const;

  private:
    engine::Scene* scene_ = nullptr;
    TestField* field_ = nullptr;
    std::vector<PowerUp*> powerUps_;
};

}  // namespace zozi_test
