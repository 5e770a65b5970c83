#include "gameplay/PowerUp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "bridge/LeanPlumVariable.h"
#include "data/Analytics.h"
#include "data/GameConfig.h"
#include "data/Inventory.h"
#include "engine/Sprite.h"
#include "gameplay/Enemy.h"
#include "sam/AnimNode.h"
#include "support/GameplayFixture.h"

namespace {

// What one activation looked like, in seconds from the activation (-1: never).
struct Timeline {
    float opened = -1;
    float closed = -1;
    float left = -1;  // the animation left the field
    float ready = -1;
};

class PowerUpTest : public zozi_test::GameplayTest {
  protected:
    // Reads the shipped configuration with keys of the first upgrade level of every power-up
    // set, and with the creature "Target" (100 health, standing still, 40 x 40).
    void useLevel(const std::vector<std::pair<std::string, std::string>>& keys) {
        useShippedConfigWith([&](rapidjson::Document& doc) {
            setMember(doc, {"globbos"}, "Target",
                      R"({"health": 100, "speed": 1, "model": "Globbos/Tobrel1.sam",
                          "scale": 0.5, "sugar": [{"p": 100, "count": 1}]})");
            for (int i = 0; i < 7; ++i) {
                for (const auto& key : keys) {
                    setMember(doc, {"powerups", std::to_string(i), "upgrades", "0"}, key.first,
                              key.second);
                }
            }
        });
    }

    // Frames as the play layer runs them: the hits of the open window, then the update.
    Timeline play(PowerUp* p, float seconds, const std::vector<Enemy*>& creatures = {}) {
        Timeline t;
        const int frames = static_cast<int>(std::ceil(seconds / kFrame));
        for (int f = 1; f <= frames; ++f) {
            step(1);
            const float now = f * kFrame;
            if (p->isActive()) {
                for (Enemy* c : creatures) {
                    if (c->isReadyToTakeDmg()) {
                        p->hurtThem(c);
                    }
                }
            }
            const bool wasActive = p->isActive();
            p->update(kFrame);
            if (p->isActive() && t.opened < 0) {
                t.opened = now;
            }
            if (wasActive && !p->isActive() && t.closed < 0) {
                t.closed = now;
            }
            if (p->getAnimNode()->getParent() == nullptr && t.left < 0) {
                t.left = now;
            }
            if (p->isReady() && t.ready < 0) {
                t.ready = now;
            }
        }
        return t;
    }
};

TEST_F(PowerUpTest, ReadsItsLevelAndTheBuffs) {
    struct Case {
        Inventory::Items item;
        int level;
        unsigned long damageBuffs, costBuffs;
        double costFactor;
        int damage, cost;
        float area;
        int movement;
        bool isAuto;
    };
    // Power-up i at level L: damage 30 + 5i + 10L (Kulfi 0), sugar 20 + 5i (the first one 10),
    // aoe 60 + 10L.
    const Case cases[] = {
        {Inventory::CHAPPAL_OF_DEATH, 0, 0, 0, 0.03, 30, 10, 60, PowerUp::STRAIGHT, false},
        {Inventory::DOG, 2, 3, 0, 0.03, 63, 25, 80, PowerUp::ZIGZAG, false},  // 55 + 3 x 2.75
        {Inventory::KULFI, 1, 0, 0, 0.03, 0, 30, 70, PowerUp::NONE, true},
        // 12 cost buffs count as 10: int(10 - 10 x 0.5).
        {Inventory::CHAPPAL_OF_DEATH, 0, 0, 12, 0.05, 30, 5, 60, PowerUp::STRAIGHT, false},
        // A cost pushed below zero would raise the sugar.
        {Inventory::CHAPPAL_OF_DEATH, 0, 0, 10, 0.2, 30, 0, 60, PowerUp::STRAIGHT, false},
        // A level past the last record reads the last record.
        {Inventory::POWERUP5, 7, 0, 0, 0.03, 85, 45, 90, PowerUp::STRAIGHT, false},
    };
    for (const Case& c : cases) {
        useShippedConfigWith([&](rapidjson::Document& doc) {
            setMember(doc, {"buffs", "BUFF_POWERCOST"}, "factor", std::to_string(c.costFactor));
        });
        Inventory::UpgradeList[c.item] = static_cast<uint8_t>(c.level);
        Inventory::setItemCount(Inventory::BUFF_POWERDMG, c.damageBuffs);
        Inventory::setItemCount(Inventory::BUFF_POWERCOST, c.costBuffs);
        PowerUp* p = addPowerUp(c.item, engine::Vec2(160, 100), false);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->getItem(), c.item);
        EXPECT_EQ(p->getDamage(), c.damage) << c.item;
        EXPECT_EQ(p->getSugarCost(), c.cost) << c.item;
        EXPECT_FLOAT_EQ(p->getArea(), c.area) << c.item;
        EXPECT_EQ(p->getMovement(), c.movement) << c.item;
        EXPECT_EQ(p->isAuto(), c.isAuto) << c.item;
        EXPECT_EQ(p->getAnimNode()->getAnimId(), c.item);
        EXPECT_TRUE(p->getAnimNode()->hasTimeEvent("intro", 0));
    }
    PowerUp none;
    EXPECT_EQ(none.getItem(), 22);
    EXPECT_EQ(none.getMovement(), PowerUp::NONE);
    EXPECT_FALSE(none.initWithData(7));
}

class PowerUpScaledTest : public PowerUpTest {
  protected:
    engine::Size windowSize() const override { return engine::Size(640, 960); }
};

TEST_F(PowerUpScaledTest, AreaAndAnimationFollowTheWindow) {
    PowerUp* p = addPowerUp(Inventory::CHAPPAL_OF_DEATH, engine::Vec2(320, 200), false);
    EXPECT_FLOAT_EQ(p->getArea(), 120);
    EXPECT_FLOAT_EQ(p->getAnimNode()->getScale(), 2);
}

TEST_F(PowerUpTest, ActivationNeedsAPlaceAndIsRefusedWhileActive) {
    auto* loose = new PowerUp();
    ASSERT_TRUE(loose->initWithData(Inventory::CRACKER));
    zozi_test::LogCapture log;
    EXPECT_FALSE(loose->activate());
    EXPECT_TRUE(log.contains("Please add animNode to a parent"));
    loose->release();

    // Ready after its first frame, before its animation is on the field.
    auto* p = new PowerUp();
    ASSERT_TRUE(p->initWithData(Inventory::CRACKER));
    EXPECT_FALSE(p->isReady());
    p->update(kFrame);
    EXPECT_TRUE(p->isReady());
    field()->addChild(p->getAnimNode());
    ASSERT_TRUE(p->activate());
    EXPECT_FALSE(p->isReady());
    EXPECT_EQ(p->getAnimNode()->currentSectionName(), "intro");
    play(p, 0.5f);
    ASSERT_TRUE(p->isActive());
    EXPECT_FALSE(p->activate());

    Analytics* counters = Analytics::sharedAnalytics();
    EXPECT_EQ(counters->getValue(POWERUP_USED), 1);
    EXPECT_EQ(counters->getValue(CRACKER_USED), 1);
    EXPECT_EQ(counters->getValue(CHAPPAL_USED), 0);
    p->release();
}

TEST_F(PowerUpTest, HitWindowExitAndReload) {
    // Windows open 0.4 s into "intro" (0.75 s long); "exit" lasts 0.5 s.
    struct Case {
        Inventory::Items item;
        const char* duration;
        const char* reload;
        Timeline expected;
    };
    const Case cases[] = {
        // Open while "intro" ends: it goes when the window closes; ready 5 s after that.
        {Inventory::CHAPPAL_OF_DEATH, "2", "5", {0.4f, 2.4f, 2.9f, 7.38f}},
        {Inventory::DOG, "2", "5", {0.4f, 2.4f, 2.9f, 7.38f}},
        {Inventory::KULFI, "2", "5", {0.4f, 2.4f, 2.9f, 7.38f}},
        // Closed before "intro" ends: it goes at the end of "intro"...
        {Inventory::CHAPPAL_OF_DEATH, "0.2", "5", {0.4f, 0.6f, 1.25f, 5.58f}},
        {Inventory::DOG, "0.2", "5", {0.4f, 0.6f, 1.25f, 5.58f}},
        // ...but Kulfi always goes when its window closes.
        {Inventory::KULFI, "0.2", "5", {0.4f, 0.6f, 1.1f, 5.58f}},
        // A reload shorter than the way off the field waits for the animation to leave.
        {Inventory::CRACKER, "2", "0.1", {0.4f, 2.4f, 2.9f, 2.9f}},
    };
    for (const Case& c : cases) {
        useLevel({{"duration", c.duration}, {"reloadtime", c.reload}});
        PowerUp* p = addPowerUp(c.item, engine::Vec2(160, 100));
        ASSERT_NE(p, nullptr);
        const Timeline t = play(p, 9);
        const std::string label = std::to_string(c.item) + " for " + c.duration + " s";
        EXPECT_NEAR(t.opened, c.expected.opened, 0.02f) << label;
        EXPECT_NEAR(t.closed, c.expected.closed, 0.02f) << label;
        EXPECT_NEAR(t.left, c.expected.left, 0.02f) << label;
        EXPECT_NEAR(t.ready, c.expected.ready, 0.02f) << label;
        // Gone without a move left behind.
        EXPECT_EQ(p->getAnimNode()->getNumberOfRunningActions(), 0u) << label;
    }
}

TEST_F(PowerUpTest, OffsetPastTheIntroOpensTheWindowAsItEnds) {
    // The window still opens before the end of "intro" is handled, so the power-up stays for
    // its whole window instead of going at once.
    useShippedConfigWith([](rapidjson::Document& doc) {
        setMember(doc, {"powerups", "3"}, "attackoffset", "5");
    });
    PowerUp* p = addPowerUp(Inventory::CRACKER, engine::Vec2(160, 100));
    const Timeline t = play(p, 4.0f);
    EXPECT_NEAR(t.opened, 0.75f, 0.02f);
    EXPECT_NEAR(t.closed, 2.75f, 0.02f);
    EXPECT_NEAR(t.left, 3.25f, 0.02f);
}

TEST_F(PowerUpTest, ProgressRunsFromTheWindowsClose) {
    useLevel({{"reloadtime", "5"}});
    PowerUp* p = addPowerUp(Inventory::SCREAM, engine::Vec2(160, 100));
    EXPECT_FLOAT_EQ(p->getProgress(), 100);
    play(p, 2.4f);  // the window has just closed
    EXPECT_NEAR(p->getProgress(), 100, 1.0f);
    play(p, 2.5f);
    EXPECT_NEAR(p->getProgress(), 50, 1.0f);
}

TEST_F(PowerUpTest, HitsFreezesAndDamage) {
    // A creature of 100 health in the hit area for a window of 2 s: hurt once a second.
    struct Case {
        Inventory::Items item;
        engine::Vec2 creatureAt;
        const char* aoe;
        int16_t health;
        const char* section;
    };
    const Case cases[] = {
        {Inventory::CHAPPAL_OF_DEATH, {150, 80}, "60", 40, "walk"},  // 30, twice
        {Inventory::CRACKER, {150, 80}, "60", 10, "walk"},           // 45, twice
        // Kulfi's hit does no damage: it stuns.
        {Inventory::KULFI, {150, 80}, "60", 100, "idle"},
        // Outside the square of side 2 x 60 around the power-up.
        {Inventory::CHAPPAL_OF_DEATH, {240, 80}, "60", 100, "walk"},
        // No area: the animation's own box (64 x 64 around (160, 100)).
        {Inventory::CHAPPAL_OF_DEATH, {180, 60}, "0", 40, "walk"},
        {Inventory::CHAPPAL_OF_DEATH, {200, 60}, "0", 100, "walk"},
    };
    for (const Case& c : cases) {
        useLevel({{"aoe", c.aoe}});
        Enemy* target = addCreature("Target", c.creatureAt);  // 32 x 32
        PowerUp* p = addPowerUp(c.item, engine::Vec2(160, 100), false);
        // No movement, so the area stays where the test put it.
        p->getAnimNode()->setPosition(160, 100);
        ASSERT_TRUE(p->activate());
        p->getAnimNode()->stopAllActions();
        play(p, 2.5f, {target});
        const std::string label = std::to_string(c.item) + " aoe " + c.aoe;
        EXPECT_EQ(target->m_health, c.health) << label;
        EXPECT_EQ(target->getAnim()->currentSectionName(), c.section) << label;
        EXPECT_EQ(target->isSchedulerAndActionsPaused(), std::string(c.section) == "idle") << label;
        target->removeFromParent();
    }
}

TEST_F(PowerUpTest, StraightFlightClimbsTwoScreens) {
    useLevel({{"duration", "4"}});
    PowerUp* p = addPowerUp(Inventory::CHAPPAL_OF_DEATH, engine::Vec2(160, 100));
    // Up by 2H in (2H / ((H + h) / duration)) x 0.8 s: 960 points in 5.65 s.
    const float time = (960.0f / ((480 + 64) / 4.0f)) * 0.8f;
    play(p, 2.0f);
    EXPECT_NEAR(p->getAnimNode()->getPositionY(), 100 + 960 * 2.0f / time, 1.0f);
}

TEST_F(PowerUpTest, ReusedAnimationMovesOnlyByItsNewFlight) {
    // The climb (5.65 s) outlasts the window (0.4 to 4.4 s) and "exit" (to 4.9 s).
    useLevel({{"duration", "4"}, {"reloadtime", "1"}});
    PowerUp* p = addPowerUp(Inventory::CHAPPAL_OF_DEATH, engine::Vec2(160, 100));
    sam::AnimNode* anim = p->getAnimNode();
    const Timeline first = play(p, 6.0f);
    EXPECT_NEAR(first.left, 4.9f, 0.02f);
    ASSERT_TRUE(p->isReady());

    anim->setPosition(160, 100);
    field()->addChild(anim);
    ASSERT_TRUE(p->activate());
    EXPECT_EQ(anim->getNumberOfRunningActions(), 1u);
    const float time = (960.0f / ((480 + 64) / 4.0f)) * 0.8f;
    play(p, 1.0f);
    EXPECT_NEAR(anim->getPositionY(), 100 + 960 / time, 1.0f);
}

TEST_F(PowerUpTest, ZigzagCrossesTheScreenAndStaysOnIt) {
    PowerUp* p = addPowerUp(Inventory::DOG, engine::Vec2(160, 100));
    sam::AnimNode* anim = p->getAnimNode();
    EXPECT_EQ(anim->getPosition(), engine::Vec2(0, 64));
    EXPECT_EQ(anim->getZOrder(), 9);
    EXPECT_FALSE(anim->isFlipX());
    // Legs of duration / 4 = 0.5 s to the other side, each followed by a 0.25 s turn; the
    // first turn waits for the end of "intro" (0.75 s), in which the window opens.
    play(p, 0.5f + kFrame);
    EXPECT_NEAR(anim->getPositionX(), 320 - 32, 0.5f);
    EXPECT_NEAR(anim->getPositionY(), 64 + (480 - 64 + 128) / 4.0f, 0.5f);
    EXPECT_EQ(anim->currentSectionName(), "intro");
    EXPECT_TRUE(p->isActive());
    play(p, 0.25f);
    EXPECT_EQ(anim->currentSectionName(), "turn");
    play(p, 0.25f);
    EXPECT_TRUE(anim->isFlipX());
    EXPECT_EQ(anim->currentSectionName(), "run");
    play(p, 0.5f);
    EXPECT_NEAR(anim->getPositionX(), 32, 0.5f);
    // Until it has gone (when its window closes at 2.4 s) it never climbs off the top.
    float highest = 0;
    for (int f = 0; f < 600 && anim->getParent() != nullptr; ++f) {
        play(p, kFrame);
        highest = std::max(highest, anim->getPositionY());
    }
    EXPECT_EQ(anim->getParent(), nullptr);
    EXPECT_LT(highest, 480);
}

TEST_F(PowerUpTest, ZigzagWithAShortWindowStillGoesAndMovesOnceWhenUsedAgain) {
    // The window closes before "intro" ends; the legs under way must not turn it round again.
    useLevel({{"duration", "0.2"}, {"reloadtime", "1"}});
    PowerUp* p = addPowerUp(Inventory::DOG, engine::Vec2(160, 100));
    sam::AnimNode* anim = p->getAnimNode();
    const Timeline first = play(p, 3.0f);
    EXPECT_GT(first.left, 0);
    ASSERT_TRUE(p->isReady());

    field()->addChild(anim);
    ASSERT_TRUE(p->activate());
    EXPECT_EQ(anim->getNumberOfRunningActions(), 1u);
    // The first leg, from (0, 64), takes 0.05 s.
    play(p, 0.05f + kFrame);
    EXPECT_NEAR(anim->getPositionX(), 320 - 32, 0.5f);
}

TEST_F(PowerUpTest, SoundsAndTheEffectOfTheWindow) {
    PowerUp* p = addPowerUp(Inventory::CHAPPAL_OF_DEATH, engine::Vec2(160, 100));
    const rapidjson::Value& entry = GameConfig::config["powerups"][0];
    EXPECT_EQ(soundsPlayed(), std::vector<std::string>{entry["in_sfx"].GetString()});
    play(p, 0.45f);
    EXPECT_EQ(soundsPlayed(), (std::vector<std::string>{entry["in_sfx"].GetString(),
                                                        entry["atk_sfx"].GetString()}));
    auto* effect = dynamic_cast<engine::Sprite*>(field()->getChildByTag(10));
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->getZOrder(), 1);
    // Its side covers the hit area: 2 x 60 points of a 96-point picture.
    EXPECT_FLOAT_EQ(effect->getScale(), 120.0f / 96);
    // It fades for twice the duration and goes.
    play(p, 4.0f);
    EXPECT_EQ(field()->getChildByTag(10), nullptr);
    EXPECT_EQ(soundsPlayed().size(), 2u);  // "out_sfx" is never played

    LeanPlumVariable::m_isS2 = true;
    PowerUp* quiet = addPowerUp(Inventory::CRACKER, engine::Vec2(160, 100));
    play(quiet, 0.5f);
    EXPECT_TRUE(quiet->isActive());
    EXPECT_EQ(soundsPlayed().size(), 2u);
}

TEST_F(PowerUpTest, ReleasedPowerUpLeavesItsAnimationQuiet) {
    auto* p = new PowerUp();
    ASSERT_TRUE(p->initWithData(Inventory::SCREAM));
    sam::AnimNode* anim = p->getAnimNode();
    anim->retain();
    field()->addChild(anim);
    p->release();
    EXPECT_FALSE(anim->hasTimeEvent("intro", 0));
    EXPECT_EQ(anim->getListener(), nullptr);
    anim->playSection("intro", false);
    advance(1.0f);
    anim->release();
}

}  // namespace
