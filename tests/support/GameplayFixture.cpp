#include "support/GameplayFixture.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdlib>

#include "base/FileUtils.h"
#include "bridge/Quorix.h"
#include "engine/AudioEngine.h"
#include "engine/RecordingAudioEngine.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "gameplay/Cannon.h"
#include "gameplay/Enemy.h"
#include "gameplay/PowerUp.h"
#include "sam/AnimCache.h"
#include "sam/AnimNode.h"
#include "support/GameDataReset.h"

namespace zozi_test {

TestField* TestField::create() {
    auto* field = new TestField();
    if (!field->init()) {
        delete field;
        return nullptr;
    }
    // From here the pool owns the layer, so something must retain it, as adding it to a scene
    // does, before the pool drains.
    field->autorelease();
    return field;
}

void TestField::enemyProjectileReached(engine::Node* projectile) {
    // The tag and position are read first, since removal may drop the last reference to the
    // projectile.
    reachedDamage.push_back(projectile->getTag());
    reachedAt.push_back(projectile->getPosition());
    projectile->removeFromParent();
}

void GameplayTest::SetUp() {
    EngineTest::SetUp();
    resetGameData();
    sam::AnimCache::destroyInstance();
    engine::SpriteFrameCache::destroyInstance();
    engine::TextureCache::destroyInstance();
    engine::AudioEngine::setInstance(nullptr);
    engine::RecordingAudioEngine::current()->reset();
    LeanPlumVariable::m_isS2 = false;
    Quorix::inAppFbFriends.clear();
    engine::FileUtils::setAssetPath(ZOZI_SOURCE_ASSETS);
    useConfig(readFile(std::string(ZOZI_SOURCE_ASSETS) + "/GameConfig.json"));
    scene_ = engine::Scene::create();
    field_ = TestField::create();
    const engine::Size win = director()->getWinSize();
    // The wall's hit box: along the bottom of the window, as tall as the wall.
    field_->wallBox = engine::Rect(0, 0, win.width, 64);
    // The field goes into the scene before the first frame runs, because the scene's reference is
    // what keeps it alive once the pool is drained.
    scene_->addChild(field_);
    runScene(scene_);
}

void GameplayTest::TearDown() {
    for (PowerUp* powerUp : powerUps_) {
        // Gives back the reference that addPowerUp kept from new.
        powerUp->release();
    }
    powerUps_.clear();
    director()->reset();
    engine::AutoreleasePool::current().clear();
    sam::AnimCache::destroyInstance();
    engine::SpriteFrameCache::destroyInstance();
    engine::TextureCache::destroyInstance();
    Quorix::inAppFbFriends.clear();
    LeanPlumVariable::m_isS2 = false;
    resetGameData();
    EngineTest::TearDown();
}

void GameplayTest::useConfig(const std::string& text) {
    GameConfig::reset();
    writeFile(writable_ + "/GameConfig.json", text);
    // The read logs the whole document; keep it out of the test's output.
    LogCapture quiet;
    GameConfig::initialize();
}

void GameplayTest::useShippedConfigWith(const std::function<void(rapidjson::Document&)>& edit) {
    rapidjson::Document doc;
    doc.Parse(readFile(std::string(ZOZI_SOURCE_ASSETS) + "/GameConfig.json").c_str());
    // A failed assertion returns from this helper only: the edit is skipped, the earlier
    // configuration stays and the calling test carries on.
    ASSERT_FALSE(doc.HasParseError());
    edit(doc);
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    doc.Accept(writer);
    useConfig(buffer.GetString());
}

void GameplayTest::useCreatures(const std::vector<std::pair<std::string, std::string>>& entries) {
    useShippedConfigWith([&](rapidjson::Document& doc) {
        for (const auto& entry : entries) {
            setMember(doc, {"globbos"}, entry.first, entry.second);
        }
    });
}

void GameplayTest::setMember(rapidjson::Document& doc, const std::vector<std::string>& path,
                             const std::string& key, const std::string& json) {
    rapidjson::Value* at = &doc;
    for (const std::string& step : path) {
        // A step is an index only where the value reached is an array: "powerups", "2",
        // "upgrades", "0" reads doc["powerups"][2]["upgrades"][0]. Each step must already exist,
        // as only the last key can be added.
        at = at->IsArray() ? &(*at)[static_cast<rapidjson::SizeType>(std::atoi(step.c_str()))]
                           : &(*at)[step.c_str()];
    }
    // The value and its copy use the document's allocator, so their memory lasts as long as the
    // document they go into.
    rapidjson::Document value(&doc.GetAllocator());
    value.Parse(json.c_str());
    ASSERT_FALSE(value.HasParseError()) << json;
    rapidjson::Value copy(value, doc.GetAllocator());
    if (at->HasMember(key.c_str())) {
        (*at)[key.c_str()] = copy;
    } else {
        // The key is copied into the allocator too, since the caller's string may be gone before
        // the document is.
        at->AddMember(rapidjson::Value(key.c_str(), doc.GetAllocator()), copy, doc.GetAllocator());
    }
}

std::vector<std::string> GameplayTest::soundsPlayed() const {
    std::vector<std::string> played;
    for (const auto& effect : engine::RecordingAudioEngine::current()->effects()) {
        played.push_back(effect.path);
    }
    return played;
}

Enemy* GameplayTest::addCreature(const std::string& type, const engine::Vec2& position) {
    Enemy* creature = Enemy::create(type);
    if (creature == nullptr) {
        return nullptr;
    }
    creature->setScale(GameConfig::ScaleFactorForUIMax * 0.8f);
    creature->setPosition(position);
    field_->addChild(creature, 10);
    return creature;
}

Cannon* GameplayTest::addCannon() {
    Cannon* cannon = Cannon::create();
    if (cannon == nullptr) {
        return nullptr;
    }
    const engine::Size win = director()->getWinSize();
    cannon->setScale(GameConfig::ScaleFactorForUIMax);
    cannon->setPosition(win.width / 2, 60 * GameConfig::ScaleFactorForUIMax);
    field_->addChild(cannon, 12);
    return cannon;
}

engine::Node* GameplayTest::addWall(int level) {
    const std::string sheet = "Walls/wall_" + std::to_string(level) + ".plist";
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
    engine::Node* wall = engine::Node::create();
    const engine::Size win = director()->getWinSize();
    wall->setContentSize(engine::Size(320, 64));
    wall->setAnchorPoint(engine::Vec2(0.5f, 0));
    wall->setPosition(win.width / 2, 0);
    wall->setScale(GameConfig::ScaleFactorForUIMax);
    for (int tag = 0; tag <= 1; ++tag) {
        engine::Sprite* half = engine::Sprite::createWithSpriteFrameName("Wall_1.png");
        if (half == nullptr) {
            return nullptr;
        }
        // The halves are placed at x 80 and 240, the quarter points of the 320-wide node, and at
        // half its height. The bottom-centre anchor makes scaling grow the wall up and to both
        // sides from the window's edge.
        half->setPosition(80 + 160 * tag, 32);
        half->setFlipX(tag == 1);
        wall->addChild(half, 0, tag);
    }
    field_->addChild(wall, 10);
    return wall;
}

PowerUp* GameplayTest::addPowerUp(Inventory::Items item, const engine::Vec2& position,
                                  bool activate) {
    auto* powerUp = new PowerUp();
    if (!powerUp->initWithData(item)) {
        powerUp->release();
        return nullptr;
    }
    // The list keeps the reference from new until TearDown; the field is given only the animation
    // node.
    powerUps_.push_back(powerUp);
    powerUp->getAnimNode()->setPosition(position);
    field_->addChild(powerUp->getAnimNode());
    if (activate) {
        // Activation comes last, when the node already has its position and parent.
        powerUp->activate();
    }
    return powerUp;
}

}  // namespace zozi_test
