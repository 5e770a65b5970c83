#include "gameplay/Enemy.h"

#include <gtest/gtest.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "bridge/LeanPlumVariable.h"
#include "data/GameConfig.h"
#include "data/Inventory.h"
#include "engine/ParticleSystem.h"
#include "engine/Sprite.h"
#include "sam/AnimNode.h"
#include "support/GameplayFixture.h"

namespace {

// A complete entry with the keys of `extra` (JSON members, without braces) set over it.
std::string entry(const std::string& extra = "", const std::string& model = "Globbos/Zub1.sam") {
    rapidjson::Document doc;
    doc.Parse((R"({"health": 50, "score": 10, "damage": 10, "speed": 40, "range": 0,
                  "reloadtime": 0.5, "bulletspeed": 200, "model": ")" +
               model + R"(", "scale": 1, "sugar": [{"p": 100, "count": 2}]})")
                  .c_str());
    rapidjson::Document changes;
    changes.Parse(("{" + extra + "}").c_str());
    EXPECT_FALSE(changes.HasParseError()) << extra;
    for (auto& member : changes.GetObject()) {
        rapidjson::Value key(member.name, doc.GetAllocator());
        rapidjson::Value value(member.value, doc.GetAllocator());
        doc.RemoveMember(member.name.GetString());
        doc.AddMember(key, value, doc.GetAllocator());
    }
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    doc.Accept(writer);
    return buffer.GetString();
}

// The seed whose first draw, modulo 100, is r100.
long seedForHundredth(int r100) {
    for (long seed = 0;; ++seed) {
        srand48(seed);
        if (lrand48() % 100 == r100) {
            return seed;
        }
    }
}

class EnemyTest : public zozi_test::GameplayTest {
  protected:
    // A creature of a test type, defined by its entry, on the field.
    Enemy* creature(const std::string& json, const engine::Vec2& at = engine::Vec2(100, 300)) {
        useCreatures({{"Test", json}});
        Enemy* e = addCreature("Test", at);
        EXPECT_NE(e, nullptr);
        return e;
    }
    static std::string section(Enemy* e) { return e->getAnim()->currentSectionName(); }
    // Plays "attack" through to its end.
    void attack(Enemy* e) {
        e->playDamage();
        advance(1.0f);
    }
    int childrenOfKind(bool (*is)(engine::Node*)) const {
        int n = 0;
        for (engine::Node* child : field()->getChildren()) {
            n += is(child) ? 1 : 0;
        }
        return n;
    }
    static bool isBurst(engine::Node* n) { return dynamic_cast<engine::ParticleSystem*>(n); }
    static bool isShot(engine::Node* n) {
        return dynamic_cast<engine::Sprite*>(n) != nullptr && dynamic_cast<Enemy*>(n) == nullptr;
    }
};

// A window whose two UI factors differ: ScaleFactorForUIMin 1.5, ScaleFactorForUIMax 1.6667.
class EnemyScaledTest : public EnemyTest {
  protected:
    engine::Size windowSize() const override { return engine::Size(480, 800); }
};

TEST_F(EnemyScaledTest, ReadsItsEntryWithTheScaleFactors) {
    struct Case {
        const char* name;
        std::string json;
        int16_t health, damage, speed, range, teleport, bullet;
        uint32_t movement;
        bool canTakeDamage;
        float offset;
    };
    const Case cases[] = {
        {"everything", R"({"health": 120, "score": 15, "damage": 10, "speed": 40, "range": 50,
            "teleportRange": 200, "reloadtime": 1.25, "bulletspeed": 150,
            "projectile": "globbo_spit.png", "attackoffset": 0.5, "atk_sfx": "a.wav",
            "die_sfx": "d.wav", "hrt_sfx": ["h1.wav", "h2.wav"], "movement": "zigzag",
            "sugar": [{"p": 100, "count": 4}], "model": "Globbos/Zub2.sam", "scale": 0.5})",
         // The larger factor is a float just below 5/3: 150 of bullet speed give 249.
         120, 10, 60, 75, 333, 249, Enemy::ZIGZAG, true, 0.5f},
        // Without "teleportRange": 300 points by the smaller factor.
        {"required only", entry(), 50, 10, 60, 0, 450, 333, Enemy::STRAIGHT, true, 1.0f},
        {"leaps", entry(R"("movement": "Appear_From_Middle")"), 50, 10, 60, 0, 450, 333,
         Enemy::APPEAR_FROM_MIDDLE, false, 1.0f},
        {"unknown keyword", entry(R"("movement": "HOP")"), 50, 10, 60, 0, 450, 333, Enemy::STRAIGHT,
         true, 1.0f},
        {"teleports", entry(R"("movement": "TELEPORT_NOW")"), 50, 10, 60, 0, 450, 333,
         Enemy::TELEPORT, true, 1.0f},
        {"strafes", entry(R"("movement": "MOVESIDEWARDS")"), 50, 10, 60, 0, 450, 333,
         Enemy::MOVESIDEWARDS, true, 1.0f},
        // Health beyond the 16 bits is held at their top, not wrapped.
        {"huge health", R"({"health": 100000, "score": 1, "damage": 1, "speed": 10, "range": 0,
            "reloadtime": 1, "bulletspeed": 10, "model": "Globbos/Zub1.sam", "scale": 1,
            "sugar": [{"p": 100, "count": 1}]})",
         32767, 1, 15, 0, 450, 16, Enemy::STRAIGHT, true, 1.0f},
    };
    for (const Case& c : cases) {
        Enemy* e = creature(c.json);
        ASSERT_NE(e, nullptr) << c.name;
        EXPECT_EQ(e->m_maxHealth, c.health) << c.name;
        EXPECT_EQ(e->m_health, c.health) << c.name;
        EXPECT_EQ(e->m_damage, c.damage) << c.name;
        EXPECT_EQ(e->m_speed, c.speed) << c.name;
        EXPECT_EQ(e->m_range, c.range) << c.name;
        EXPECT_EQ(e->m_teleportRange, c.teleport) << c.name;
        EXPECT_EQ(e->m_bulletSpeed, c.bullet) << c.name;
        EXPECT_EQ(e->m_movement, c.movement) << c.name;
        EXPECT_EQ(e->isReadyToTakeDmg(), c.canTakeDamage) << c.name;
        EXPECT_FLOAT_EQ(e->m_attackOffset, c.offset) << c.name;
    }
    Enemy* full = creature(cases[0].json);
    EXPECT_EQ(full->m_score, 15);
    EXPECT_FLOAT_EQ(full->m_reloadTime, 1.25f);
    EXPECT_EQ(full->m_projectile, "globbo_spit.png");
    EXPECT_EQ(full->m_attackSfx, "a.wav");
    EXPECT_EQ(full->m_dieSfx, "d.wav");
    EXPECT_EQ(full->m_hurtSfx, (std::vector<std::string>{"h1.wav", "h2.wav"}));
    EXPECT_EQ(full->m_sugarCount, 4);
    // The creature covers its drawing: drawing scale 0.5 of an 80 x 80 animation.
    EXPECT_FLOAT_EQ(full->m_baseScale, 0.5f);
    EXPECT_EQ(full->getContentSize(), engine::Size(40, 40));
    EXPECT_EQ(full->getAnim()->getAnchorPoint(), engine::Vec2(0, 0));
    EXPECT_EQ(section(full), "walk");
    EXPECT_TRUE(full->getAnim()->hasTimeEvent("attack", 0));
}

TEST_F(EnemyTest, UnknownTypeReadsTobrel) {
    zozi_test::LogCapture log;
    Enemy* e = addCreature("NoSuchGlobbo", engine::Vec2(100, 300));
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(log.contains("no creature NoSuchGlobbo in the configuration; drawn as Tobrel1"));
    EXPECT_EQ(e->m_type, "Tobrel1");
    EXPECT_EQ(e->getAnim()->getFilePath(),
              std::string(ZOZI_SOURCE_ASSETS) + "/Globbos/Tobrel1.sam");
}

TEST_F(EnemyTest, DrawingThatCannotBeMadeRefusesTheCreature) {
    useCreatures({{"Ghost", entry("", "Globbos/Nope.sam")}});
    zozi_test::LogCapture log;
    EXPECT_EQ(Enemy::create("Ghost"), nullptr);
    EXPECT_TRUE(log.contains("no drawing"));
}

TEST_F(EnemyTest, IncompleteEntriesTakeDefaults) {
    zozi_test::LogCapture log;
    // Only a drawing: every other required key is missing.
    Enemy* bare = creature(R"({"model": "Globbos/Zub1.sam"})");
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->m_health, 100);
    EXPECT_EQ(bare->m_damage, 0);
    EXPECT_EQ(bare->m_speed, 30);
    EXPECT_EQ(bare->m_sugarCount, 1);
    EXPECT_FLOAT_EQ(bare->m_baseScale, 1.0f);
    EXPECT_TRUE(log.contains("lacks the number \"health\""));
    EXPECT_TRUE(log.contains("has no \"sugar\" list"));

    // An empty sugar list drops one cube.
    EXPECT_EQ(creature(entry())->m_sugarCount, 2);
    Enemy* noSugar = creature(R"({"health": 5, "model": "Globbos/Zub1.sam", "sugar": []})");
    EXPECT_EQ(noSugar->m_sugarCount, 1);

    // More parts to recolour than colours: the parts without one keep their own.
    Enemy* tinted =
        creature(entry(R"("colorparts": ["body", "eyes"], "partcol": ["255,0,0,255"])"));
    EXPECT_EQ(tinted->getAnim()->getPartSprite("body")->getColor(), engine::Color3B(255, 0, 0));
    EXPECT_EQ(tinted->getAnim()->getPartSprite("eyes")->getColor(), engine::Color3B(255, 255, 255));
    EXPECT_TRUE(tinted->getAnim()->getPartSprite("eyes")->isVisible());
    EXPECT_TRUE(log.contains("has no colour"));
}

TEST_F(EnemyTest, DamageBuffSoftensBlowsButNeverHeals) {
    struct Case {
        double factor;
        unsigned long items;
        int damage;
        int16_t expected;
    };
    const Case cases[] = {
        {0.05, 3, 10, 8},   // trunc(10 - 3 x 0.5)
        {0.05, 15, 10, 5},  // 15 items count as 10
        {0.2, 10, 10, 0},   // 10 - 20 would heal the wall
        {0.05, 0, 10, 10},
    };
    for (const Case& c : cases) {
        useShippedConfigWith([&](rapidjson::Document& doc) {
            setMember(doc, {"buffs", "BUFF_GLOBBODMG"}, "factor", std::to_string(c.factor));
            setMember(doc, {"globbos"}, "Test",
                      R"({"health": 5, "damage": )" + std::to_string(c.damage) +
                          R"(, "model": "Globbos/Zub1.sam", "sugar": [{"p": 100, "count": 1}]})");
        });
        Inventory::setItemCount(Inventory::BUFF_GLOBBODMG, c.items);
        Enemy* e = addCreature("Test", engine::Vec2(100, 300));
        EXPECT_EQ(e->m_damage, c.expected) << c.factor << " x " << c.items;
    }
}

TEST(ProbCalculatorTest, PicksByRunningPercentElseTheFirst) {
    rapidjson::Document two;
    two.Parse(R"([{"p": 30, "count": 1}, {"p": 70, "count": 2}])");
    rapidjson::Document shortList;
    shortList.Parse(R"([{"p": 20, "count": 3}, {"p": 30, "count": 0}])");
    struct Case {
        const rapidjson::Document* list;
        int r100;
        int count;
    };
    const Case cases[] = {
        {&two, 29, 1}, {&two, 30, 2}, {&two, 99, 2}, {&shortList, 75, 3}, {&shortList, 20, 0}};
    for (const Case& c : cases) {
        srand48(seedForHundredth(c.r100));
        const rapidjson::Value* pick = probCalculator(*c.list);
        ASSERT_NE(pick, nullptr);
        EXPECT_EQ((*pick)["count"].GetInt(), c.count) << "draw " << c.r100;
    }
    rapidjson::Document empty;
    empty.Parse("[]");
    zozi_test::LogCapture log;
    EXPECT_EQ(probCalculator(empty), nullptr);
    EXPECT_EQ(probCalculator(two[0]), nullptr);
}

TEST_F(EnemyTest, HitsPauseStunAndKill) {
    Enemy* e = creature(entry(R"("hrt_sfx": ["h1.wav", "h2.wav"], "die_sfx": "d.wav")"));
    e->MoveTowardsBase();
    e->m_attackTimer = 0.3f;

    // A stun: health kept, clock restarted, idle and paused until the next hit.
    e->hurt(0);
    EXPECT_EQ(e->m_health, 50);
    EXPECT_FLOAT_EQ(e->m_attackTimer, 0);
    EXPECT_EQ(section(e), "idle");
    EXPECT_TRUE(e->getAnim()->isLooping());
    EXPECT_TRUE(e->isSchedulerAndActionsPaused());
    const float y = e->getPositionY();
    advance(1.0f);
    EXPECT_FLOAT_EQ(e->getPositionY(), y);

    // The wake-up: one health more, "hurt", then it walks on.
    e->hurt(-1);
    EXPECT_EQ(e->m_health, 51);
    EXPECT_EQ(section(e), "hurt");
    advance(0.6f);
    EXPECT_EQ(section(e), "walk");
    EXPECT_FALSE(e->isSchedulerAndActionsPaused());
    EXPECT_LT(e->getPositionY(), y);

    // Hits: of two hurt sounds only the first is ever played.
    for (int i = 0; i < 5; ++i) {
        e->hurt(10);
        advance(0.6f);
    }
    EXPECT_EQ(e->m_health, 1);
    // The wake-up's hurt and the five hits.
    EXPECT_EQ(soundsPlayed(), std::vector<std::string>(6, "h1.wav"));

    // Death: once, with its sound and section; then hidden for the play layer to remove.
    e->hurt(1);
    EXPECT_TRUE(e->m_isDead);
    EXPECT_EQ(section(e), "die");
    EXPECT_EQ(e->getNumberOfRunningActions(), 0u);
    e->die();
    e->hurt(5);
    EXPECT_EQ(soundsPlayed().size(), 7u);
    EXPECT_EQ(soundsPlayed().back(), "d.wav");
    advance(1.1f);
    EXPECT_FALSE(e->isVisible());
}

TEST_F(EnemyTest, HealthSaturatesInsteadOfWrapping) {
    Enemy* e = creature(entry());
    e->m_health = 32767;
    // A wake-up at the top of the range must not wrap to a negative health and kill.
    e->hurt(-1);
    EXPECT_FALSE(e->m_isDead);
    EXPECT_EQ(e->m_health, 32767);
    e->m_health = 5;
    e->hurt(5);
    EXPECT_TRUE(e->m_isDead);
}

TEST_F(EnemyTest, SoundReducedDeviceKeepsSectionsAndBurstsButNoSound) {
    LeanPlumVariable::m_isS2 = true;
    Enemy* e = creature(entry(R"("hrt_sfx": ["h.wav"], "die_sfx": "d.wav", "atk_sfx": "a.wav")"),
                        engine::Vec2(100, 40));
    attack(e);
    EXPECT_EQ(childrenOfKind(isBurst), 1);
    e->hurt(1);
    EXPECT_EQ(section(e), "hurt");
    e->die();
    EXPECT_EQ(section(e), "die");
    EXPECT_TRUE(soundsPlayed().empty());
}

TEST_F(EnemyTest, ReachTest) {
    Enemy* e = creature(entry());
    // A 40 x 61 box: a melee reach of 30 points.
    e->setScale(1);
    e->setContentSize(engine::Size(40, 61));
    const engine::Rect wall(0, 0, 100, 20);  // centre (50, 10), half width 50
    // Centres 80 apart: 30 + 50 > 80 is false; 79.5 apart it holds.
    e->setPosition(30, 10 + 80 - 30.5f);
    EXPECT_FALSE(e->isInRange(wall));
    e->setPosition(30, 10 + 79.5f - 30.5f);
    EXPECT_TRUE(e->isInRange(wall));
    // Off the screen sideways it is never in reach.
    e->setPosition(-1, 0);
    EXPECT_FALSE(e->isInRange(engine::Rect(-50, -50, 100, 100)));
    e->setPosition(321, 0);
    EXPECT_FALSE(e->isInRange(engine::Rect(270, -50, 100, 100)));
    // A ranged creature reaches by its range and hurts only through its projectile.
    Enemy* shooter = creature(entry(R"("range": 40, "damage": 25)"));
    EXPECT_EQ(shooter->getDamage(), 0);
    EXPECT_EQ(e->getDamage(), 10);
    EXPECT_TRUE(e->isStopAndShoot());
}

TEST_F(EnemyTest, AttackClockRunsOnlyWhenUpdated) {
    Enemy* e = creature(entry());  // reload 0.5 s
    advance(2.0f);
    EXPECT_FALSE(e->isAttackReady());
    for (int i = 0; i < 4; ++i) {
        e->update(0.125f);
    }
    EXPECT_FALSE(e->isAttackReady());  // 0.5 is not past 0.5
    e->update(0.125f);
    EXPECT_TRUE(e->isAttackReady());
    EXPECT_FLOAT_EQ(e->m_attackTimer, 0);
    EXPECT_FALSE(e->isAttackReady());
}

TEST_F(EnemyTest, MeleeBlowSparksShakesTheWallAndIdles) {
    Enemy* e =
        creature(entry(R"("atk_sfx": "a.wav", "movement": "STRAIGHT")"), engine::Vec2(100, 40));
    attack(e);
    EXPECT_EQ(field()->rocks, 1);
    EXPECT_EQ(childrenOfKind(isBurst), 1);
    const std::string melee = GameConfig::config["sfx"]["melee_dmg"].GetString();
    EXPECT_EQ(soundsPlayed(), (std::vector<std::string>{"a.wav", melee}));
    EXPECT_EQ(section(e), "idle");
    // Flyers walk on in place after their attack.
    Enemy* flyer = creature(entry(R"("movement": "HORIZONTAL_BEZIER")"), engine::Vec2(100, 40));
    attack(flyer);
    EXPECT_EQ(section(flyer), "walk");
}

TEST_F(EnemyTest, RangedShotCarriesItsDamageToTheWall) {
    field()->wallBox = engine::Rect(60, 0, 200, 60);  // centre (160, 30), half width 100
    Enemy* e = creature(entry(R"("range": 100, "damage": 7, "bulletspeed": 100,
                                 "projectile": "globbo_spit.png")"),
                        engine::Vec2(120, 200));
    // The shot leaves at the end of "attack" (0.75 s) from the creature's left side.
    e->playDamage();
    advance(0.8f);
    ASSERT_EQ(childrenOfKind(isShot), 1);
    EXPECT_TRUE(field()->reachedDamage.empty());
    // 200 / 100 seconds of flight to the rim of the round hit box above the creature: the box
    // is 200 wide, the shot starts 40 left of its middle.
    advance(2.0f);
    EXPECT_EQ(field()->reachedDamage, std::vector<int>{7});
    ASSERT_EQ(field()->reachedAt.size(), 1u);
    EXPECT_NEAR(field()->reachedAt[0].x, 152, 0.01f);
    EXPECT_NEAR(field()->reachedAt[0].y, 30 + std::sqrt(100.0f * 100 - 40 * 40), 0.01f);
    EXPECT_EQ(childrenOfKind(isShot), 0);
    EXPECT_EQ(field()->rocks, 0);
}

TEST_F(EnemyTest, ShotFromBeyondTheWallsSideLandsAtItsMiddleHeight) {
    field()->wallBox = engine::Rect(140, 0, 40, 60);  // centre (160, 30), half width 20
    Enemy* e = creature(entry(R"("range": 100, "bulletspeed": 100)"), engine::Vec2(10, 100));
    attack(e);
    advance(1.0f);
    ASSERT_EQ(field()->reachedAt.size(), 1u);
    EXPECT_EQ(field()->reachedAt[0], engine::Vec2(42, 30));
}

TEST_F(EnemyTest, DefaultOffsetStillShootsBeforeTheSectionSwitches) {
    // Without "attackoffset" the event sits at the very end of "attack".
    Enemy* e = creature(entry(R"("range": 100, "bulletspeed": 1000)"), engine::Vec2(100, 100));
    attack(e);
    EXPECT_EQ(field()->reachedDamage.size(), 1u);
    EXPECT_EQ(section(e), "idle");
}

TEST_F(EnemyTest, MapBossPlaysAttackWithoutEffects) {
    Enemy* melee = creature(entry(), engine::Vec2(100, 40));
    Enemy* ranged = creature(entry(R"("range": 100)"), engine::Vec2(200, 40));
    melee->m_attackEventsOn = false;
    ranged->m_attackEventsOn = false;
    attack(melee);
    attack(ranged);
    EXPECT_EQ(childrenOfKind(isBurst), 0);
    EXPECT_EQ(childrenOfKind(isShot), 0);
    EXPECT_EQ(field()->rocks, 0);
}

TEST_F(EnemyTest, MoversFollowTheirPaths) {
    // Window 320 x 480, speed 40; the creature's box is 80 x 0.8 = 64 points.
    struct Point {
        float seconds;
        float x, y;
    };
    struct Case {
        const char* extra;
        engine::Vec2 start;
        std::vector<Point> path;
    };
    const std::vector<Case> cases = {
        {R"("movement": "STRAIGHT")",
         {100, 400},
         {{0, 100, 400}, {5, 100, 200}, {10, 100, 0}, {12, 100, 0}}},
        // Down to its range in trunc(200 / 40) s, a second, gone for two, 100 points lower,
        // then on down in (480 - 200) / 40 s.
        {R"("movement": "TELEPORT_NOW", "teleportRange": 200)",
         {100, 400},
         {{5, 100, 200}, {7.5f, 100, 200}, {8.05f, 100, 99.3f}, {15.2f, 100, 0}}},
        // Comes up inside the screen (600 - 480 + 64), waits 2.5 s, walks down.
        {R"("movement": "APPEAR_FROM_MIDDLE")",
         {100, 600},
         {{0, 100, 184}, {2.5f, 100, 184}, {4.8f, 100, 92}, {7.2f, 100, 0}}},
        // Mirrored to the left, one and a half rows above its row, strafing 2W and back.
        {R"("movement": "MOVESIDEWARDS")",
         {100, 600},
         {{0, -100, 216}, {8, 220, 216}, {16, 540, 216}, {24, 220, 216}}},
        // Flyers enter at the left; after a pass (a wait of 100 / 64 - 1 s, two curves of
        // (320 + 480) / 80 s) they are back there.
        {R"("movement": "HORIZONTAL_BEZIER")", {100, 400}, {{0, -64, 160}, {20.7f, -64, 160}}},
        {R"("movement": "HORIZONTAL_BEZIER_REVERSE")",
         {100, 400},
         {{0, -64, 360}, {20.7f, -64, 360}}},
    };
    for (const Case& c : cases) {
        Enemy* e = creature(entry(c.extra), c.start);
        e->MoveTowardsBase();
        float now = 0;
        for (const Point& p : c.path) {
            advance(p.seconds - now);
            now = p.seconds;
            EXPECT_NEAR(e->getPositionX(), p.x, 1.0f) << c.extra << " at " << p.seconds;
            EXPECT_NEAR(e->getPositionY(), p.y, 1.0f) << c.extra << " at " << p.seconds;
        }
        e->removeFromParent();
    }
}

TEST_F(EnemyTest, TeleportVanishesAndReappearsWithSparkles) {
    Enemy* e = creature(entry(R"("movement": "TELEPORT_NOW", "teleportRange": 200)"),
                        engine::Vec2(100, 400));
    e->MoveTowardsBase();
    advance(6.1f);
    EXPECT_FLOAT_EQ(e->getScale(), 0);
    EXPECT_EQ(childrenOfKind(isBurst), 1);
    advance(2.0f);
    EXPECT_FLOAT_EQ(e->getScale(), 0.8f);
    // The first burst has played out; the second bursts where the creature reappears.
    ASSERT_EQ(childrenOfKind(isBurst), 1);
    for (engine::Node* child : field()->getChildren()) {
        if (isBurst(child)) {
            EXPECT_NEAR(child->getPositionY(), 100, 0.01f);
        }
    }
}

TEST_F(EnemyTest, LeaperCannotBeHurtUntilItLands) {
    Enemy* e = creature(entry(R"("movement": "APPEAR_FROM_MIDDLE")"), engine::Vec2(100, 600));
    e->MoveTowardsBase();
    EXPECT_FALSE(e->isReadyToTakeDmg());
    ASSERT_NE(e->getChildByTag(166), nullptr);
    EXPECT_FLOAT_EQ(e->getAnim()->getPositionY(), 480);  // the drawing drops from the top
    advance(2.4f);
    EXPECT_FALSE(e->isReadyToTakeDmg());
    advance(0.2f);
    EXPECT_TRUE(e->isReadyToTakeDmg());
    EXPECT_NEAR(e->getAnim()->getPositionY(), 0, 0.01f);
}

TEST_F(EnemyTest, ZigzagCrossesHalvesAndLeavesTheGeneratorAlone) {
    Enemy* a = creature(entry(R"("movement": "ZIGZAG")"), engine::Vec2(100, 400));
    Enemy* b = creature(entry(R"("movement": "ZIGZAG")"), engine::Vec2(100, 400));
    srand48(1234);
    a->MoveTowardsBase();
    b->MoveTowardsBase();
    const long next = lrand48();
    // Two creatures starting in the same second take paths of their own, and the generator
    // goes on from its one seeding: four draws each.
    srand48(1234);
    for (int i = 0; i < 8; ++i) {
        lrand48();
    }
    EXPECT_EQ(next, lrand48());

    // Each leg of 100 points (a quarter of the start height) takes 2.5 s and a 0.5 s pause,
    // ending on the other half of the screen.
    float lastX = 100;
    for (int leg = 1; leg <= 4; ++leg) {
        advance(3.0f);
        EXPECT_NEAR(a->getPositionY(), 400 - 100 * leg, 0.5f) << leg;
        EXPECT_NE(a->getPositionX() > 160, lastX > 160) << leg;
        lastX = a->getPositionX();
    }
    EXPECT_NE(a->getPositionX(), b->getPositionX());
}

TEST_F(EnemyTest, SpeedsStayUsableDivisors) {
    zozi_test::LogCapture log;
    Enemy* still = creature(entry(R"("speed": 0, "bulletspeed": 0, "movement": "TELEPORT_NOW")"),
                            engine::Vec2(100, 400));
    EXPECT_EQ(still->m_speed, 1);
    EXPECT_EQ(still->m_bulletSpeed, 1);
    EXPECT_TRUE(log.contains("Enemy: speed 0 of Test raised to 1"));
    EXPECT_TRUE(log.contains("Enemy: bullet speed 0 of Test raised to 1"));
    // The teleporting walk still comes down, slowly: 100 points to its range of 300 in 300 s.
    still->MoveTowardsBase();
    advance(1.0f);
    EXPECT_NEAR(still->getPositionY(), 400 - 100.0f / 300, 0.01f);
}

TEST_F(EnemyTest, EndlessFactors) {
    struct Case {
        double health, reload, damage, speed, cap;
        int16_t maxHealth, expectedDamage, expectedSpeed;
        float expectedReload;
    };
    const Case cases[] = {
        // A speed factor of 1 changes nothing at all.
        {2, 0.5, 3, 1.0, 100, 50, 10, 40, 0.5f},
        {2, 0.5, 3, 1.5, 100, 100, 30, 60, 0.25f},
        {1, 1, 1, 3, 50, 50, 10, 50, 0.5f},  // capped
        // Overflowing factors saturate; a cap of 0 leaves the slowest walk.
        {1e9, 1, 1e9, 2, 0, 32767, 32767, 1, 0.5f},
    };
    for (const Case& c : cases) {
        Enemy* e = creature(entry());
        e->setFactorsForEndlessMode(c.health, c.reload, c.damage, c.speed, c.cap);
        EXPECT_EQ(e->m_maxHealth, c.maxHealth) << c.speed;
        EXPECT_EQ(e->m_health, c.maxHealth) << c.speed;
        EXPECT_EQ(e->m_damage, c.expectedDamage) << c.speed;
        EXPECT_EQ(e->m_speed, c.expectedSpeed) << c.speed;
        EXPECT_FLOAT_EQ(e->m_reloadTime, c.expectedReload) << c.speed;
    }
}

}  // namespace
