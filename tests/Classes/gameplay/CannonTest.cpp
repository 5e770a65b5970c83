#include "gameplay/Cannon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "bridge/FriendRecords.h"
#include "bridge/LeanPlumVariable.h"
#include "bridge/Quorix.h"
#include "ccb/NodeLoaderLibrary.h"
#include "ccb/SceneReader.h"
#include "data/GameConfig.h"
#include "data/Inventory.h"
#include "engine/SpriteFrameCache.h"
#include "gameplay/CannonLoader.h"
#include "gameplay/ProjectileList.h"
#include "sam/AnimNode.h"
#include "support/GameplayFixture.h"

namespace {

class CannonTest : public zozi_test::GameplayTest {
  protected:
    // A weapon at (160, 60) on the field, first reload done.
    Cannon* readyCannon() {
        Cannon* cannon = addCannon();
        EXPECT_NE(cannon, nullptr);
        cannon->loadNewProjectile();
        advance(cannon->m_reloadTime + kFrame);
        EXPECT_TRUE(cannon->isReady());
        return cannon;
    }
    // Frames at which shots leave while launching at the aim every frame.
    std::vector<int> shotFrames(Cannon* cannon, const engine::Vec2& aim, int frames) {
        std::vector<int> at;
        for (int f = 1; f <= frames; ++f) {
            step(1);
            if (engine::Sprite* shot = cannon->launchProjectile(aim)) {
                at.push_back(f);
                projectiles_.add(shot);
            }
        }
        return at;
    }

    ProjectileList projectiles_;
};

TEST_F(CannonTest, StatisticsFollowTheWeaponItsLevelAndTheBuffs) {
    struct Case {
        Inventory::Items weapon;
        int level;
        unsigned long speedBuffs, reloadBuffs, damageBuffs;
        int16_t speed;
        float reload;
        int16_t damage;
    };
    // Weapon i at level L: speed 300 + 20i + 25L, reload 0.9 - 0.05i - 0.05L, damage
    // 10 + 4i + 5L; buff factors 0.04, 0.03 and 0.05 per item, at most 10 items.
    const Case cases[] = {
        {Inventory::WEAPON0, 0, 0, 0, 0, 300, 0.9f, 10},
        {Inventory::WEAPON3, 2, 0, 0, 0, 410, 0.65f, 32},
        {Inventory::WEAPON1, 1, 15, 3, 2, 483, 0.8f - 3 * 0.8f * 0.03f, 20},
        // A level past the last record (a damaged save) reads the last record.
        {Inventory::WEAPON0, 9, 0, 0, 0, 400, 0.7f, 30},
    };
    for (const Case& c : cases) {
        Inventory::eqipWeapon(c.weapon);
        Inventory::UpgradeList[c.weapon] = static_cast<uint8_t>(c.level);
        Inventory::setItemCount(Inventory::BUFF_BULLETSPEED, c.speedBuffs);
        Inventory::setItemCount(Inventory::BUFF_WEAPONRELOAD, c.reloadBuffs);
        Inventory::setItemCount(Inventory::BUFF_WEAPONDMG, c.damageBuffs);
        Cannon* cannon = Cannon::create();
        ASSERT_NE(cannon, nullptr);
        EXPECT_EQ(cannon->m_bulletSpeed, c.speed) << c.weapon << " " << c.level;
        EXPECT_NEAR(cannon->m_reloadTime, c.reload, 1e-5f) << c.weapon << " " << c.level;
        EXPECT_EQ(cannon->m_damage, c.damage) << c.weapon << " " << c.level;
        const int index = Inventory::configIndex(c.weapon);
        EXPECT_EQ(cannon->getAnim()->getFilePath(), std::string(ZOZI_SOURCE_ASSETS) +
                                                        "/ZoziAnimations/ig_zozi_w" +
                                                        std::to_string(index) + ".sam");
        EXPECT_EQ(cannon->m_shotSfx, GameConfig::config["weapons"][index]["sfx"].GetString());
    }
}

TEST_F(CannonTest, ItemThatIsNoWeaponFallsBackToTheFirst) {
    Inventory::EquippedItems[0] = 17;
    zozi_test::LogCapture log;
    Cannon* cannon = Cannon::create();
    ASSERT_NE(cannon, nullptr);
    EXPECT_EQ(cannon->m_bulletSpeed, 300);
    EXPECT_TRUE(log.contains("is no weapon"));
}

TEST_F(CannonTest, ReloadNeverDropsBelowAFrame) {
    useShippedConfigWith([](rapidjson::Document& doc) {
        setMember(doc, {"buffs", "BUFF_WEAPONRELOAD"}, "factor", "0.2");
    });
    Inventory::setItemCount(Inventory::BUFF_WEAPONRELOAD, 10);  // 0.9 - 10 x 0.18 < 0
    Cannon* cannon = readyCannon();
    EXPECT_FLOAT_EQ(cannon->m_reloadTime, kFrame);
    // At most one shot a frame.
    EXPECT_EQ(shotFrames(cannon, engine::Vec2(200, 300), 10).size(), 10u);
}

TEST_F(CannonTest, FiresOncePerReload) {
    Cannon* cannon = readyCannon();  // reload 0.9 s: 54 frames
    const std::vector<int> at = shotFrames(cannon, engine::Vec2(200, 300), 180);
    EXPECT_EQ(at, (std::vector<int>{1, 55, 109, 163}));
    // A faster weapon fires more often.
    Inventory::UpgradeList[Inventory::WEAPON0] = 4;  // reload 0.7 s: 42 frames
    Cannon* fast = readyCannon();
    EXPECT_EQ(shotFrames(fast, engine::Vec2(200, 300), 180).size(), 5u);
    // While a reload runs a further start is ignored.
    fast->loadNewProjectile();
    fast->loadNewProjectile();
    EXPECT_EQ(fast->getNumberOfRunningActions(), 1u);
}

TEST_F(CannonTest, ProjectileLeavesTheMuzzleTintedAndSpinning) {
    Cannon* cannon = readyCannon();
    engine::Sprite* shot = cannon->launchProjectile(engine::Vec2(200, 300));
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->getParent(), field());
    EXPECT_EQ(shot->getZOrder(), 11);
    EXPECT_EQ(shot->getPosition(), cannon->getPosition() + engine::Vec2(13, 50));
    EXPECT_FLOAT_EQ(shot->getScale(), 0.5f);
    EXPECT_EQ(shot->getColor(), engine::Color3B(255, 0, 0));  // "1,0.00,0.00,1"
    EXPECT_EQ(shot->getNumberOfRunningActions(), 2u);
    EXPECT_TRUE(cannon->isReloading());
    EXPECT_EQ(soundsPlayed(), std::vector<std::string>{cannon->m_shotSfx});
    // No shot sound on the sound-reduced device.
    LeanPlumVariable::m_isS2 = true;
    advance(1.0f);
    ASSERT_NE(cannon->launchProjectile(engine::Vec2(200, 300)), nullptr);
    EXPECT_EQ(soundsPlayed().size(), 1u);
}

TEST_F(CannonTest, FlightsFollowTheAimAndEndAtTheFieldsEdge) {
    // The weapon at (160, 60), 300 points a second, on a 320 x 480 field.
    struct Case {
        engine::Vec2 aim;
        bool launches;
        engine::Vec2 end;
    };
    const Case cases[] = {
        {{100, 59}, false, {}},   // below the weapon
        {{160, 300}, false, {}},  // on the centre line
        // To the side it points to, along the line through the aim point.
        {{200, 100}, true, {320, 220}},
        {{60, 160}, true, {0, 220}},
        // Steep: out through the top edge, not on towards a far-off side.
        {{161, 400}, true, {160 + 420.0f / 340, 480}},
    };
    for (const Case& c : cases) {
        Cannon* cannon = readyCannon();
        engine::Sprite* shot = cannon->launchProjectile(c.aim);
        EXPECT_EQ(shot != nullptr, c.launches) << c.aim.x << "," << c.aim.y;
        if (shot == nullptr) {
            EXPECT_TRUE(cannon->isReady());
            continue;
        }
        const float flight = (c.end - engine::Vec2(160, 60)).length() / 300;
        advance(flight - 2 * kFrame);
        EXPECT_TRUE(shot->isVisible());
        advance(3 * kFrame);
        EXPECT_FALSE(shot->isVisible()) << c.aim.x << "," << c.aim.y;
        EXPECT_NEAR(shot->getPositionX(), c.end.x, 0.01f);
        EXPECT_NEAR(shot->getPositionY(), c.end.y, 0.01f);
        cannon->removeFromParent();
    }
}

TEST_F(CannonTest, FinishedProjectilesLeaveEveryFrame) {
    Cannon* cannon = readyCannon();
    shotFrames(cannon, engine::Vec2(300, 100), 60);
    // Shots at frames 1 and 55; the first one's flight (0.55 s to x = 320) has ended.
    ASSERT_EQ(projectiles_.size(), 2u);
    const size_t onField = field()->getChildrenCount();
    EXPECT_EQ(projectiles_.removeFinished(), 1u);
    EXPECT_EQ(projectiles_.size(), 1u);
    EXPECT_EQ(field()->getChildrenCount(), onField - 1);
    // A hit removes its projectile at once.
    engine::Node* hit = projectiles_.items()[0];
    projectiles_.remove(hit);
    EXPECT_TRUE(projectiles_.empty());
    EXPECT_EQ(field()->getChildrenCount(), onField - 2);
}

TEST_F(CannonTest, AnglePointsFromOneToTheOther) {
    const float t = std::atan(1.0f) * 180 * 7 / 22;  // 45 degrees with pi as 22/7
    struct Case {
        engine::Vec2 a, b;
        float angle;
    };
    const Case cases[] = {
        {{160, 60}, {60, 160}, 270 + t},   // dx > 0
        {{160, 60}, {260, 160}, 450 - t},  // dx < 0, dy < 0
        {{160, 160}, {260, 60}, 90 + t},   // dx < 0, dy > 0
        {{160, 60}, {160, 300}, 0},        // straight up
        {{160, 160}, {160, 60}, 180},      // straight down: mirrored, the weapon points up
        {{160, 60}, {300, 60}, 90},        // level, to the right
        {{160, 60}, {20, 60}, 270},        // level, to the left
        {{160, 60}, {160, 60}, 0},         // the same point
        {{160, 60}, {161, 400}, 450 - std::atan(340.0f) * 180 * 7 / 22},  // near the axis
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Cannon::getAngle(c.a, c.b), c.angle, 1e-3f) << c.b.x << "," << c.b.y;
        EXPECT_EQ(getAngle(c.a, c.b), Cannon::getAngle(c.a, c.b));
    }
}

TEST_F(CannonTest, HeroineShootsWhileTheFingerIsDownWithHiddenParts) {
    Inventory::eqipWeapon(Inventory::WEAPON3);  // its first level hides the apron
    Cannon* cannon = addCannon();
    sam::AnimNode* zozi = cannon->getAnim();
    EXPECT_EQ(zozi->currentSectionName(), "idle");
    EXPECT_FLOAT_EQ(zozi->getScale(), 1.25f);
    EXPECT_FALSE(zozi->getPartSprite("apron")->isVisible());
    EXPECT_TRUE(zozi->getPartSprite("dress")->isVisible());
    cannon->informFingerDown(nullptr);
    EXPECT_EQ(zozi->currentSectionName(), "shoot");
    EXPECT_TRUE(zozi->isLooping());
    cannon->informFingerUp(nullptr);
    EXPECT_EQ(zozi->currentSectionName(), "idle");
}

TEST_F(CannonTest, WallHealthWithBuffAndFriends) {
    struct Case {
        const char* wall;
        int level;
        unsigned long buffs;
        size_t friends;
        int16_t health, maximum;
    };
    const Case cases[] = {
        // Friends raise the health above the maximum, up to "maxs" of them.
        {R"({"health": 100, "maxs": 5, "spf": 10})", 0, 0, 3, 130, 100},
        {R"({"health": 100, "maxs": 5, "spf": 10})", 0, 0, 9, 150, 100},
        {R"({"health": 100, "maxs": 5, "spf": 10})", 0, 15, 0, 150, 150},  // 10 x 5 %
        // Held within 16 bits.
        {R"({"health": 30000, "maxs": 10, "spf": 1000})", 0, 0, 10, 32767, 30000},
        // A level past the last wall reads the last wall (health 300 in the shipped walls).
        {nullptr, 9, 0, 0, 300, 300},
    };
    for (const Case& c : cases) {
        useShippedConfigWith([&](rapidjson::Document& doc) {
            if (c.wall != nullptr) {
                doc["walls"][0].CopyFrom(rapidjson::Document().Parse(c.wall), doc.GetAllocator());
            }
        });
        Inventory::UpgradeList[Inventory::WALL] = static_cast<uint8_t>(c.level);
        Inventory::setItemCount(Inventory::BUFF_WALLHEALTH, c.buffs);
        Quorix::inAppFbFriends.assign(c.friends, friendInAppPerson());
        Cannon* cannon = Cannon::create();
        EXPECT_EQ(cannon->m_health, c.health) << c.friends << " friends";
        EXPECT_EQ(cannon->m_maxHealth, c.maximum) << c.friends << " friends";
    }
}

class CannonWallTest : public CannonTest {
  protected:
    void SetUp() override {
        CannonTest::SetUp();
        useShippedConfigWith([](rapidjson::Document& doc) {
            doc["walls"][0].CopyFrom(
                rapidjson::Document().Parse(R"({"health": 100, "maxs": 5, "spf": 10,
                                                "model": "Walls/wall_0.plist"})"),
                doc.GetAllocator());
        });
        Quorix::inAppFbFriends.assign(3, friendInAppPerson());
        cannon_ = addCannon();
        wall_ = addWall(0);
        cannon_->setWallNode(wall_);
    }
    // The frame each half shows, tags 0 then 1, in child order.
    std::vector<std::string> halves() const {
        std::vector<std::string> shown;
        for (engine::Node* child : wall_->getChildren()) {
            auto* half = dynamic_cast<engine::Sprite*>(child);
            for (const char* name : {"Wall_1.png", "WallD_1.png", "w_destroyed.png"}) {
                if (half->isFrameDisplayed(
                        engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name))) {
                    shown.push_back(std::to_string(half->getTag()) + " " + name);
                }
            }
        }
        return shown;
    }
    Cannon* cannon_ = nullptr;
    engine::Node* wall_ = nullptr;
};

TEST_F(CannonWallTest, WallCrossFadesThroughItsDamageStages) {
    // 130 health of a 100 maximum: nothing changes until below 75.
    cannon_->addToHealth(-30);
    cannon_->addToHealth(-25);
    EXPECT_EQ(cannon_->getDamageStage(), Cannon::INTACT);
    EXPECT_EQ(cannon_->getWallFrameName(), "Default");
    cannon_->addToHealth(-1);  // 74
    EXPECT_EQ(cannon_->getDamageStage(), Cannon::DAMAGED);
    EXPECT_EQ(halves(), (std::vector<std::string>{"0 Wall_1.png", "1 Wall_1.png", "0 WallD_1.png",
                                                  "1 WallD_1.png"}));
    auto* fresh = dynamic_cast<engine::Sprite*>(wall_->getChildren()[3]);
    EXPECT_EQ(fresh->getOpacity(), 0);
    EXPECT_TRUE(fresh->isFlipX());
    EXPECT_EQ(fresh->getPosition(), wall_->getChildren()[1]->getPosition());
    advance(3.1f);
    EXPECT_EQ(fresh->getOpacity(), 255);
    advance(3.0f);
    EXPECT_EQ(halves(), (std::vector<std::string>{"0 WallD_1.png", "1 WallD_1.png"}));
    // Further damage within the stage changes nothing.
    cannon_->addToHealth(-10);
    EXPECT_EQ(wall_->getChildrenCount(), 2u);

    cannon_->addToHealth(-14);  // 50: half is still only damaged
    EXPECT_EQ(cannon_->getDamageStage(), Cannon::DAMAGED);
    EXPECT_EQ(wall_->getChildrenCount(), 2u);
    cannon_->addToHealth(-1);  // 49: destroyed for good, and flashing red
    EXPECT_EQ(cannon_->getDamageStage(), Cannon::DESTROYED);
    advance(6.1f);
    EXPECT_EQ(halves(), (std::vector<std::string>{"0 w_destroyed.png", "1 w_destroyed.png"}));
    // Red and back to white every second.
    int leastGreen = 255;
    int mostGreen = 0;
    for (int f = 0; f < 60; ++f) {
        step(1);
        const int green = wall_->getChildren()[0]->getColor().g;
        leastGreen = std::min(leastGreen, green);
        mostGreen = std::max(mostGreen, green);
    }
    EXPECT_LE(leastGreen, 10);
    EXPECT_GE(mostGreen, 245);
    cannon_->addToHealth(-40);
    EXPECT_EQ(wall_->getChildrenCount(), 2u);
}

TEST_F(CannonWallTest, StagesInQuickSuccessionLeaveOnlyTheLastPicture) {
    cannon_->addToHealth(-60);  // 70: damaged
    advance(1.0f);
    cannon_->addToHealth(-30);  // 40: destroyed, while the damaged halves still fade in
    advance(7.0f);
    EXPECT_EQ(halves(), (std::vector<std::string>{"0 w_destroyed.png", "1 w_destroyed.png"}));
}

TEST_F(CannonWallTest, HealthFallingStraightBelowHalfSkipsTheDamagedPicture) {
    cannon_->addToHealth(-90);  // 40
    EXPECT_EQ(cannon_->getWallFrameName(), "w_destroyed.png");
    advance(6.1f);
    EXPECT_EQ(halves(), (std::vector<std::string>{"0 w_destroyed.png", "1 w_destroyed.png"}));
}

TEST_F(CannonTest, SceneFilesMakeTheWeaponThroughItsLoader) {
    engine::ccb::NodeLoaderLibrary* library = engine::ccb::NodeLoaderLibrary::library();
    library->registerNodeLoader(CannonLoader::kClassName, CannonLoader::loader());
    engine::ccb::SceneReader reader(library);
    engine::Node* root = reader.readNodeGraphFromText(
        R"({"version": 1, "root": {"class": "Layer", "children": [{"class": "Sprite",
            "customClass": "Cannon", "position": [160, 60], "tag": 4}]}})",
        "weapon.ccbi");
    ASSERT_NE(root, nullptr);
    auto* cannon = dynamic_cast<Cannon*>(root->getChildByTag(4));
    ASSERT_NE(cannon, nullptr);
    EXPECT_EQ(cannon->getPosition(), engine::Vec2(160, 60));
    EXPECT_NE(cannon->getAnim(), nullptr);
}

}  // namespace
