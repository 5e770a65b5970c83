// The stage's buttons and counters: the power-up buttons (auto and tap-to-place), their costs
// and glows, the kills of power-ups, buying sugar with coins and the sugar button.

#include <gtest/gtest.h>

#include <string>

#include "Classes/gameplay/StageTest.h"
#include "bridge/LeanPlumVariable.h"
#include "engine/LabelTTF.h"
#include "engine/LayerColor.h"
#include "engine/MenuItemImage.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"
#include "sam/AnimNode.h"

namespace {

class GameSceneHudTest : public zozi_test::StageTest {
  protected:
    // A stage with the two power-ups equipped, its waves all started and one creature kept
    // above the window so that it goes on.
    GameScene* stageWith(Inventory::Items first, Inventory::Items second) {
        for (Inventory::Items item : {first, second}) {
            Inventory::unlockItem(item);
        }
        Inventory::EquippedItems[1] = static_cast<uint8_t>(first);
        Inventory::EquippedItems[2] = static_cast<uint8_t>(second);
        GameScene* stage = buildStage(2);
        if (stage != nullptr) {
            stage->wavesSpawned = 3;
            creatureAt("Tobrel1", engine::Vec2(140, 900));
            play();
            stage->aimPoint = engine::Vec2(20, 70);  // the weapon shoots out of the way
        }
        return stage;
    }
    bool hasLabel(const std::string& text) const {
        for (engine::Node* child : layer()->getChildren()) {
            auto* label = dynamic_cast<engine::LabelTTF*>(child);
            if (label != nullptr && label->getString() == text) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(GameSceneHudTest, AnAutoPowerUpStartsAtTheWeaponAndIsPaidForAtOnce) {
    GameScene* stage = stageWith(Inventory::KULFI, Inventory::DOG);
    ASSERT_NE(stage, nullptr);
    PowerUp* kulfi = stage->getPowerUp(0);
    ASSERT_NE(kulfi, nullptr);
    ASSERT_TRUE(kulfi->isAuto());
    const uint32_t cost = static_cast<uint32_t>(kulfi->getSugarCost());
    stage->sugar = cost - 1;
    stage->p1Clicked(nullptr);  // not enough sugar: nothing
    EXPECT_TRUE(kulfi->isReady());
    EXPECT_EQ(kulfi->getAnimNode()->getParent(), nullptr);
    stage->sugar = cost + 5;
    step(1);
    EXPECT_TRUE(stage->glowSprites[0]->isVisible());  // ready and affordable
    stage->p1Clicked(nullptr);
    EXPECT_EQ(kulfi->getAnimNode()->getParent(), stage);
    EXPECT_EQ(kulfi->getAnimNode()->getPosition(), stage->m_pCannon->getPosition());
    EXPECT_FALSE(kulfi->isReady());
    EXPECT_EQ(stage->sugar, 5u);
    EXPECT_EQ(stage->slotArmed[0], 0);
    EXPECT_FALSE(stage->glowSprites[0]->isVisible());
    EXPECT_EQ(run(POWERUP_SLOT1_USED), 1);
    EXPECT_EQ(run(SUGAR_USED), cost);
    EXPECT_EQ(total(POWERUP_USED), 1u);
    step(1);
    EXPECT_TRUE(stage->cooldownTimers[0]->isVisible());
    stage->sugar = 500;
    stage->p1Clicked(nullptr);  // reloading: nothing
    EXPECT_EQ(stage->sugar, 500u);
}

TEST_F(GameSceneHudTest, TapToPlacePowerUpsWaitForATouchAboveTheWeapon) {
    GameScene* stage = stageWith(Inventory::CHAPPAL_OF_DEATH, Inventory::DOG);
    ASSERT_NE(stage, nullptr);
    stage->sugar = 100;
    step(1);
    stage->p1Clicked(nullptr);
    EXPECT_EQ(stage->pendingSlot, 0);
    ASSERT_NE(stage->highlightLayer, nullptr);
    // The second button takes the waiting over; the first one's glow shows again.
    stage->p2Clicked(nullptr);
    EXPECT_EQ(stage->pendingSlot, 1);
    EXPECT_EQ(stage->slotArmed[0], 0);
    EXPECT_TRUE(stage->glowSprites[0]->isVisible());
    const engine::Vec2 aim = stage->aimPoint;
    touchDown(engine::Vec2(200, 300));
    PowerUp* dentures = stage->getPowerUp(1);
    EXPECT_EQ(dentures->getAnimNode()->getParent(), stage);
    EXPECT_FALSE(dentures->isReady());
    EXPECT_EQ(stage->sugar, 100u - static_cast<uint32_t>(dentures->getSugarCost()));
    EXPECT_EQ(run(POWERUP_SLOT2_USED), 1);
    EXPECT_EQ(stage->pendingSlot, -1);
    EXPECT_EQ(stage->slotArmed[1], 0);
    EXPECT_EQ(stage->highlightLayer, nullptr);
    EXPECT_EQ(stage->aimPoint, aim);  // the placing touch does not aim
    touchMove(engine::Vec2(210, 310));
    EXPECT_EQ(stage->aimPoint, aim);  // nor does the drag that follows it, once
    touchMove(engine::Vec2(220, 320));
    EXPECT_EQ(stage->aimPoint, engine::Vec2(220, 320));
    touchUp(engine::Vec2(220, 320));
    // Outside the tutorial the placement moves no tutorial step.
    EXPECT_EQ(stage->tutorialStep, 0);
    // The first power-up while the second is active counts as two at once.
    advance(0.5f);
    ASSERT_TRUE(dentures->isActive());
    stage->p1Clicked(nullptr);
    tap(engine::Vec2(120, 300));
    EXPECT_EQ(total(SIMULTANIUS_POWERUP), 1u);
}

// A power-up is offered (its glow) and used with at least its sugar cost, exactly the cost
// leaving no sugar; one cube short, the button and the touch do nothing.
TEST_F(GameSceneHudTest, APowerUpTakesExactlyItsSugarCost) {
    struct Case {
        Inventory::Items item;  // in the first slot: one started at once, one placed by a touch
        int extra;              // sugar beyond the cost
    };
    for (const Case& c :
         {Case{Inventory::KULFI, -1}, Case{Inventory::KULFI, 0}, Case{Inventory::KULFI, 1},
          Case{Inventory::CHAPPAL_OF_DEATH, -1}, Case{Inventory::CHAPPAL_OF_DEATH, 0},
          Case{Inventory::CHAPPAL_OF_DEATH, 1}}) {
        SCOPED_TRACE(Inventory::Item2Str(c.item) + " " + std::to_string(c.extra));
        GameScene* stage = stageWith(c.item, Inventory::DOG);
        ASSERT_NE(stage, nullptr);
        PowerUp* powerUp = stage->getPowerUp(0);
        ASSERT_NE(powerUp, nullptr);
        const int cost = powerUp->getSugarCost();
        ASSERT_GT(cost, 1);
        stage->sugar = static_cast<uint32_t>(cost + c.extra);
        step(1);
        const bool affordable = c.extra >= 0;
        EXPECT_EQ(stage->glowSprites[0]->isVisible(), affordable);
        stage->p1Clicked(nullptr);
        if (!powerUp->isAuto()) {
            tap(engine::Vec2(200, 300));
        }
        EXPECT_EQ(powerUp->isReady(), !affordable);
        EXPECT_EQ(stage->sugar, static_cast<uint32_t>(affordable ? c.extra : cost + c.extra));
        EXPECT_EQ(run(SUGAR_USED), affordable ? cost : 0);
        TearDown();
        SetUp();
    }
}

TEST_F(GameSceneHudTest, ACreatureKilledByTwoPowerUpsIsPaidForOnce) {
    GameScene* stage = stageWith(Inventory::CHAPPAL_OF_DEATH, Inventory::CRACKER);
    ASSERT_NE(stage, nullptr);
    Enemy* target = creatureAt("Tobrel1", engine::Vec2(140, 240));
    ASSERT_NE(target, nullptr);
    target->m_health = 1;
    target->setMysteryGlobbo(true);  // a day's mystery creature counts once too
    const uint16_t sugar = static_cast<uint16_t>(target->m_sugarCount);
    for (PowerUp* p : {stage->getPowerUp(0), stage->getPowerUp(1)}) {
        p->getAnimNode()->setPosition(target->getPosition() + engine::Vec2(25, 25));
        stage->addChild(p->getAnimNode());
        p->activate();
    }
    for (int frame = 0; frame < 120 && !target->m_isDead; ++frame) {
        step(1);
    }
    ASSERT_TRUE(target->m_isDead);
    EXPECT_EQ(run(GLOBBO_KILLED), 1);
    EXPECT_EQ(run(KILLED_BY_POWERUP), 1);
    EXPECT_EQ(run(SUGAR_COLLECTED), sugar);
    EXPECT_EQ(total(KILLED_BY_CHAPPAL) + total(KILLED_BY_CRACKER), 1u);
    EXPECT_EQ(run(KILLED_MYSTERY_GLOBBO), 1);
    EXPECT_EQ(run(GLOBBO_SHOT), 0);
}

// A power-up's kill goes to its own counter and to no other's.
TEST_F(GameSceneHudTest, APowerUpsKillCountsForThatPowerUpAlone) {
    const Counters own[] = {KILLED_BY_CHAPPAL, KILLED_BY_DOG, KILLED_BY_CRACKER, KILLED_BY_SCREAM};
    struct Case {
        Inventory::Items item;
        int counter;  // index into own, or -1 for a power-up without a counter of its own
    };
    for (const Case& c :
         {Case{Inventory::CHAPPAL_OF_DEATH, 0}, Case{Inventory::DOG, 1},
          Case{Inventory::CRACKER, 2}, Case{Inventory::SCREAM, 3}, Case{Inventory::POWERUP5, -1}}) {
        SCOPED_TRACE(Inventory::Item2Str(c.item));
        const Inventory::Items partner =
            c.item == Inventory::CHAPPAL_OF_DEATH ? Inventory::DOG : Inventory::CHAPPAL_OF_DEATH;
        GameScene* stage = stageWith(c.item, partner);
        ASSERT_NE(stage, nullptr);
        PowerUp* killer = stage->getPowerUp(0);
        ASSERT_NE(killer, nullptr);
        // Placed below the creature, on its way up, or started at the weapon with the creature
        // by it.
        const engine::Vec2 at = killer->isAuto()
                                    ? stage->m_pCannon->getPosition() + engine::Vec2(0, 60)
                                    : engine::Vec2(140, 300);
        Enemy* target = creatureAt("Tobrel1", at);
        ASSERT_NE(target, nullptr);
        target->m_health = 1;
        stage->sugar = 500;
        stage->p1Clicked(nullptr);
        if (!killer->isAuto()) {
            tap(at - engine::Vec2(0, 150));
        }
        for (int frame = 0; frame < 300 && !target->m_isDead; ++frame) {
            step(1);
        }
        ASSERT_TRUE(target->m_isDead);
        EXPECT_EQ(total(KILLED_BY_POWERUP), 1u);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(total(own[k]), k == c.counter ? 1u : 0u) << "counter " << k;
        }
        TearDown();
        SetUp();
    }
}

TEST_F(GameSceneHudTest, KulfiAtRestWakesTheCreaturesStandingIdle) {
    GameScene* stage = stageWith(Inventory::KULFI, Inventory::DOG);
    ASSERT_NE(stage, nullptr);
    Enemy* frozen = creatureAt("Tobrel1", engine::Vec2(140, 240));
    frozen->hurt(0);  // stunned: standing idle
    const int16_t health = frozen->m_health;
    step(1);
    EXPECT_EQ(frozen->m_health, health + 1);
    EXPECT_EQ(frozen->getAnim()->currentSectionName(), "hurt");
    EXPECT_EQ(total(FREEZE_BY_KULFI), 1u);
}

TEST_F(GameSceneHudTest, AnEmptySlotIsNeverReadAndItsButtonDoesNothing) {
    zozi_test::LogCapture log;
    GameScene* stage = stageWith(Inventory::CHAPPAL_OF_DEATH, Inventory::DOG);
    ASSERT_NE(stage, nullptr);
    Inventory::EquippedItems[1] = Inventory::WALL;  // no power-up
    Inventory::EquippedItems[2] = 40;               // no item at all
    stage->setPowerUps();
    EXPECT_EQ(stage->getPowerUp(0), nullptr);
    EXPECT_EQ(stage->getPowerUp(1), nullptr);
    EXPECT_TRUE(log.contains("slot 1 holds no power-up (item 12)"));
    stage->sugar = 1000;
    EXPECT_FALSE(stage->hasEnoughSugar());
    stage->p1Clicked(nullptr);
    stage->p2Clicked(nullptr);
    advance(1);
    EXPECT_EQ(stage->sugar, 1000u);
}

TEST_F(GameSceneHudTest, SugarIsBoughtWithFiftyCoins) {
    GameScene* stage = stageWith(Inventory::CHAPPAL_OF_DEATH, Inventory::DOG);
    ASSERT_NE(stage, nullptr);
    Inventory::setItemCount(Inventory::COINS, 50);
    step(1);
    EXPECT_TRUE(stage->SugarButton->isEnabled());
    const size_t clicks = soundCount("button");
    stage->buySugar(nullptr);
    EXPECT_EQ(coins(), 0u);
    EXPECT_FALSE(stage->SugarButton->isEnabled());
    EXPECT_EQ(soundCount("button"), clicks + 1);
    EXPECT_EQ(stage->sugar, 0u);  // it counts when the coins land
    advance(1);
    EXPECT_EQ(stage->sugar, static_cast<uint32_t>(LeanPlumVariable::SugarPerPremium));
    // Without the coins: the notice, and nothing else.
    stage->buySugar(nullptr);
    EXPECT_TRUE(hasLabel("Not enough coins"));
    EXPECT_EQ(stage->sugar, static_cast<uint32_t>(LeanPlumVariable::SugarPerPremium));
    // The button follows the coins, as long as the menus are on.
    Inventory::setItemCount(Inventory::COINS, 80);
    step(1);
    EXPECT_TRUE(stage->SugarButton->isEnabled());
    stage->enableMenus(false);
    step(1);
    EXPECT_FALSE(stage->SugarButton->isEnabled());
}

TEST_F(GameSceneHudTest, NoSugarIsBoughtBehindTheSelectionNorOnceTheStageIsOver) {
    Inventory::setItemCount(Inventory::COINS, 500);
    GameScene* stage = buildStage(2);
    ASSERT_NE(stage, nullptr);
    stage->buySugar(nullptr);
    EXPECT_EQ(coins(), 500u);
    play();
    stage->m_pCannon->m_health = 1;
    Enemy* biter = creatureAt("Zub1", engine::Vec2(140, 40));
    ASSERT_NE(biter, nullptr);
    for (int frame = 0; frame < 600 && stage->state != GameScene::OVER; ++frame) {
        step(1);
    }
    ASSERT_EQ(stage->state, GameScene::OVER);
    stage->buySugar(nullptr);
    advance(1);
    EXPECT_EQ(coins(), 500u + stage->resultScreen->totalCoins);
    EXPECT_EQ(stage->sugar, 0u);
}

}  // namespace
