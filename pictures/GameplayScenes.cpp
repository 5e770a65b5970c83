/*
 * Builds still-life scenes from live gameplay objects: creatures, cannons, walls and power-ups are
 * created, placed on a plain ground layer by grid arithmetic and put into the wanted state through
 * their own methods. An object that cannot be created is skipped and the rest of the scene is
 * still returned. The configuration, the sprite frame cache and the equipped weapon are shared
 * with the rest of the process; weaponsScene changes the last of these while it works and puts it
 * back.
 */
#include "pictures/GameplayScenes.h"

#include "base/Log.h"
#include "data/GameConfig.h"
#include "data/Inventory.h"
#include "engine/LayerColor.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "gameplay/Cannon.h"
#include "gameplay/Enemy.h"
#include "gameplay/PowerUp.h"
#include "sam/AnimNode.h"

namespace pictures {

namespace {

// A scene with the play field's sky-blue ground.
engine::Scene* fieldScene(engine::Layer** layer) {
    engine::Scene* scene = engine::Scene::create();
    engine::LayerColor* ground = engine::LayerColor::create(engine::Color4B(96, 150, 90, 255));
    // The scene owns the ground as its child, so the pointer handed out through layer is good for
    // as long as the scene lives.
    scene->addChild(ground);
    *layer = ground;
    return scene;
}

// A wall node as the stage's scene file has it: two halves of "Wall_1.png" of the level's sheet.
engine::Node* makeWall(int level) {
    // The sheet has to be in the frame cache before the halves are made, since they are looked up
    // by frame name.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
        "Walls/wall_" + std::to_string(level) + ".plist");
    engine::Node* wall = engine::Node::create();
    wall->setContentSize(engine::Size(320, 64));
    wall->setAnchorPoint(engine::Vec2(0.5f, 0));
    for (int tag = 0; tag <= 1; ++tag) {
        engine::Sprite* half = engine::Sprite::createWithSpriteFrameName("Wall_1.png");
        if (half == nullptr) {
            engine::log("pictures: the wall sheet of level %d has no Wall_1.png", level);
            // Gives the node without its missing half instead of null, so the caller can place it
            // without a check.
            return wall;
        }
        // Tag 0 sits at x 80 and tag 1 at x 240, the centres of the two halves of the 320 wide
        // wall; the right one is mirrored.
        half->setPosition(80 + 160 * tag, 32);
        half->setFlipX(tag == 1);
        wall->addChild(half, 0, tag);
    }
    return wall;
}

}  // namespace

engine::Scene* creaturesScene(const std::string& section) {
    engine::Layer* layer = nullptr;
    engine::Scene* scene = fieldScene(&layer);
    if (!GameConfig::config.IsObject() || !GameConfig::config.HasMember("globbos") ||
        !GameConfig::config["globbos"].IsObject()) {
        engine::log("pictures: the configuration has no creatures");
        return scene;
    }
    const rapidjson::Value& globbos = GameConfig::config["globbos"];
    int index = 0;
    // The index advances in the loop header, so a type that cannot be created leaves its cell
    // empty and the others keep their places.
    for (auto it = globbos.MemberBegin(); it != globbos.MemberEnd(); ++it, ++index) {
        Enemy* creature = Enemy::create(it->name.GetString());
        if (creature == nullptr) {
            continue;
        }
        const int column = index % 5;
        const int row = index / 5;
        creature->setScale(0.45f);
        // Index 7 is column 2, row 1, which puts the creature at (160, 308).
        creature->setPosition(36 + 62 * column, 400 - 92 * row);
        creature->getAnim()->playSection(section, true);
        layer->addChild(creature, 10 - row);
    }
    return scene;
}

engine::Scene* weaponsScene() {
    engine::Layer* layer = nullptr;
    engine::Scene* scene = fieldScene(&layer);
    const Inventory::Items weapons[] = {Inventory::WEAPON0, Inventory::WEAPON1, Inventory::WEAPON2,
                                        Inventory::WEAPON3, Inventory::WEAPON4, Inventory::WEAPON5};
    const Inventory::Items equipped = Inventory::getEquippedWeapon();
    for (int i = 0; i < 6; ++i) {
        // Cannon::create takes no weapon, so the choice is made through the inventory before each
        // cannon is created.
        Inventory::eqipWeapon(weapons[i]);
        Cannon* cannon = Cannon::create();
        if (cannon == nullptr) {
            continue;
        }
        // Weapon 4 is column 1, row 1, at (160, 130).
        cannon->setPosition(60 + 100 * (i % 3), 330 - 200 * (i / 3));
        if (i < 3) {
            cannon->informFingerDown(nullptr);
        }
        layer->addChild(cannon);
    }
    Inventory::eqipWeapon(equipped);
    return scene;
}

engine::Scene* wallStagesScene() {
    engine::Layer* layer = nullptr;
    engine::Scene* scene = fieldScene(&layer);
    const int16_t blows[] = {0, 30, 55};
    for (int i = 0; i < 3; ++i) {
        Cannon* cannon = Cannon::create();
        engine::Node* wall = makeWall(0);
        wall->setPosition(160, 340 - 150 * i);
        layer->addChild(wall);
        if (cannon == nullptr) {
            continue;
        }
        // Hidden, because only the wall is to be seen, but kept in the scene since the health that
        // the blows reduce belongs to the cannon.
        cannon->setVisible(false);
        layer->addChild(cannon);
        cannon->setWallNode(wall);
        // Blows as a share of the wall's health: none, a third, more than half.
        cannon->addToHealth(static_cast<int16_t>(-(cannon->m_maxHealth * blows[i]) / 100));
    }
    return scene;
}

engine::Scene* powerUpsScene() {
    engine::Layer* layer = nullptr;
    engine::Scene* scene = fieldScene(&layer);
    for (int i = 0; i < 7; ++i) {
        PowerUp* powerUp = new PowerUp();
        // Counts up from CHAPPAL_OF_DEATH, so the seven power-ups must stay consecutive in
        // Inventory::Items.
        if (!powerUp->initWithData(
                static_cast<Inventory::Items>(Inventory::CHAPPAL_OF_DEATH + i))) {
            powerUp->release();
            continue;
        }
        // A holder node keeps the power-up alive as long as its drawing is on screen.
        engine::Node* holder = engine::Node::create();
        holder->setUserObject(powerUp);
        powerUp->release();
        layer->addChild(holder);
        sam::AnimNode* anim = powerUp->getAnimNode();
        anim->setPosition(60 + 100 * (i % 3), 300 - 120 * (i / 3));
        layer->addChild(anim);
        powerUp->activate();
    }
    return scene;
}

}  // namespace pictures
