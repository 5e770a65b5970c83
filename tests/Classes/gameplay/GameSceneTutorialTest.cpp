// The in-stage tutorials, step by step: shooting and a power-up on the first stage, buying sugar
// on the second; a shooter meets every step of both, and no control pressed at any step leaves
// the player stuck.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Classes/gameplay/StageTest.h"
#include "base/NotificationCenter.h"
#include "bridge/LeanPlumVariable.h"
#include "ccb/AnimationManager.h"
#include "engine/Application.h"
#include "engine/MenuItemImage.h"

namespace {

class GameSceneTutorialTest : public zozi_test::StageTest {
  protected:
    std::string running() const {
        return layer()->ftueAnimation != nullptr ? layer()->ftueAnimation->getRunningSequenceName()
                                                 : "";
    }
    // Steps frames until the step is reached (at most `seconds`).
    bool reach(int16_t step, float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            if (layer()->tutorialStep == step) {
                return true;
            }
            this->step(1);
        }
        return layer()->tutorialStep == step;
    }

    // A player who does what the screen asks and otherwise only shoots: play on the power-up
    // selection, power-up button 1 at the "Power" hint, the sugar button at "BuyMarbles", and
    // else a touch on the creature nearest the wall (which also places a waiting power-up,
    // closes a hint and closes the pause screen).
    void followHints() {
        GameScene* stage = layer();
        if (PowerUpSelectionScreen* selection = overlay()) {
            selection->playCLicked(nullptr);
            return;
        }
        const int16_t at = stage->tutorialStep;
        if (at == waitAt_) {
            return;
        }
        if ((at == 7 || at == 8) && stage->pendingSlot == -1) {
            press(stage->p1MenuItem);
        }
        if (at == 17) {
            press(stage->SugarButton);
            return;
        }
        tap(nearestCreatureAim());
    }
    // Plays as followHints does, a move every quarter second, until `done` holds (checked after
    // every frame and every move) or `seconds` have passed; records each step the tutorial
    // shows the player, in order.
    template <class Done>
    bool playUntil(Done done, float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            note();
            if (done()) {
                return true;
            }
            if (frame % 15 == 0) {
                followHints();
                note();
                if (done()) {
                    return true;
                }
            }
            step(1);
        }
        note();
        return done();
    }
    void note() {
        if (seen_.empty() || seen_.back() != layer()->tutorialStep) {
            seen_.push_back(layer()->tutorialStep);
        }
    }
    // The tutorial at the step (step 1 exists only under the selection overlay; any other step
    // is wanted in play). A hint's second run (steps 4 and 8) comes to a player who lets its
    // first run pass unanswered.
    bool playUntilStep(int16_t wanted, float seconds) {
        waitAt_ = wanted == 4 || wanted == 8 ? wanted - 1 : -1;
        const bool reached = playUntil(
            [&] {
                return layer()->tutorialStep == wanted && (wanted == 1 || overlay() == nullptr);
            },
            seconds);
        waitAt_ = -1;
        return reached;
    }
    // Plays on to the stage's end; its result screen then shows and the back key leaves it.
    void playToTheEnd(float seconds) {
        ASSERT_TRUE(playUntil([&] { return layer()->isOver(); }, seconds))
            << "still at step " << layer()->tutorialStep << ", state " << layer()->state;
        advance(4);
        ASSERT_TRUE(layer()->resultScreen->isVisible());
        for (int press = 0; press < 3; ++press) {
            pressBack();
            if (director()->getNextScene() != nullptr) {
                return;  // on its way to the map
            }
            advance(1);  // a reward shown on the result screen takes a press first
        }
        ADD_FAILURE() << "the back key does not leave the result screen";
    }

    std::vector<int16_t> seen_;
    int16_t waitAt_ = -1;  // the step at which followHints lets the hint run again
};

TEST_F(GameSceneTutorialTest, TheFirstStageTeachesShootingAndAPowerUp) {
    settings().setBoolForKey("ShowFtue", true);
    GameScene* stage = startStage(0);
    ASSERT_NE(stage, nullptr);
    ASSERT_TRUE(reach(3, 1));
    ASSERT_NE(stage->ftueNode, nullptr);
    EXPECT_TRUE(stage->ftueNode->isVisible());
    EXPECT_EQ(running(), "Shoot");
    EXPECT_EQ(stage->state, GameScene::PLAYING);  // shooting is taught while playing
    ASSERT_TRUE(reach(4, 2));                     // "Shoot" ended: it runs again after 1 s
    advance(1.1f);
    EXPECT_EQ(running(), "Shoot");
    tap(engine::Vec2(200, 300));  // the first touch only closes the hint
    EXPECT_EQ(stage->tutorialStep, 5);
    EXPECT_FALSE(stage->ftueNode->isVisible());

    // Once the sugar pays for the first power-up: the hint, and the stage waits.
    stage->sugar = 100;
    ASSERT_TRUE(reach(7, 1));
    EXPECT_EQ(running(), "Power");
    EXPECT_EQ(stage->state, GameScene::PAUSED);
    tap(engine::Vec2(200, 300));  // a touch on the field does not resume now
    EXPECT_EQ(stage->state, GameScene::PAUSED);
    stage->p1Clicked(nullptr);  // works while paused, and resumes
    EXPECT_EQ(stage->state, GameScene::PLAYING);
    EXPECT_EQ(stage->pendingSlot, 0);
    tap(engine::Vec2(180, 320));  // the chappal lands there
    EXPECT_EQ(stage->tutorialStep, 9);
    step(2);
    EXPECT_EQ(stage->tutorialStep, 18);
    EXPECT_FALSE(settings().getBoolForKey("ShowFtue", true));
    EXPECT_FALSE(stage->ftueNode->isVisible());
}

// The hint points at button 1 and pauses the stage until it is pressed: it waits for a button 1
// that can be pressed, since nothing reloads while the stage is paused.
TEST_F(GameSceneTutorialTest, ThePowerUpHintWaitsForItsButtonToHaveReloaded) {
    settings().setBoolForKey("ShowFtue", true);
    GameScene* stage = buildStage(0);
    ASSERT_NE(stage, nullptr);
    overlay()->m_slot1 = static_cast<int16_t>(Inventory::KULFI - Inventory::CHAPPAL_OF_DEATH);
    play();
    ASSERT_TRUE(reach(3, 1));
    tap(engine::Vec2(200, 300));
    ASSERT_EQ(stage->tutorialStep, 5);
    stage->sugar = 100;         // bought with coins, say
    stage->p1Clicked(nullptr);  // the freeze goes off before the hint
    PowerUp* kulfi = stage->getPowerUp(0);
    ASSERT_FALSE(kulfi->isReady());
    ASSERT_TRUE(stage->hasEnoughSugar());
    step(2);
    EXPECT_EQ(stage->tutorialStep, 5);
    EXPECT_EQ(stage->state, GameScene::PLAYING);
    ASSERT_TRUE(reach(7, 30));
    EXPECT_TRUE(kulfi->isReady());
    stage->p1Clicked(nullptr);
    EXPECT_EQ(stage->state, GameScene::PLAYING);
}

// Once the stage is over the lesson's pause never comes: it would hold the result screen back.
TEST_F(GameSceneTutorialTest, AStageWonJustAsThePowerUpLessonWouldShowShowsItsResult) {
    settings().setBoolForKey("ShowFtue", true);
    GameScene* stage = startStage(0);
    ASSERT_NE(stage, nullptr);
    ASSERT_TRUE(reach(3, 1));
    tap(engine::Vec2(200, 300));
    ASSERT_EQ(stage->tutorialStep, 5);
    // The last creature gone and the sugar for the lesson in, both for one frame.
    stage->wavesSpawned = static_cast<int16_t>(StagesSystem::m_Stages[0].waves.size());
    for (Enemy* creature : creatures()) {
        creature->removeFromParent();
    }
    stage->sugar = 100;
    step(1);
    ASSERT_TRUE(stage->isOver());
    advance(4);
    EXPECT_TRUE(stage->resultScreen->isVisible());
    EXPECT_EQ(stage->tutorialStep, 5);
}

TEST_F(GameSceneTutorialTest, TheSecondStageTeachesBuyingSugarAndTopsTheCoinsUp) {
    settings().setBoolForKey("ShowMabrlesFtue", true);
    Inventory::setItemCount(Inventory::COINS, 0);
    GameScene* stage = startStage(1);
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->tutorialStep, 10);
    EXPECT_FALSE(stage->SugarButton->isEnabled());
    ASSERT_TRUE(reach(11, 15));  // the second wave starts
    step(1);
    EXPECT_EQ(stage->tutorialStep, 12);
    EXPECT_EQ(running(), "MoreMarbles");
    EXPECT_EQ(coins(), 50u);
    EXPECT_EQ(stage->state, GameScene::PAUSED);
    ASSERT_TRUE(reach(13, 2));
    tap(engine::Vec2(200, 300));
    EXPECT_EQ(stage->tutorialStep, 14);
    EXPECT_EQ(stage->state, GameScene::PLAYING);
    // The topped-up coins turn the sugar button on.
    step(1);
    EXPECT_TRUE(stage->SugarButton->isEnabled());
    ASSERT_TRUE(reach(15, 15));  // the third wave
    step(1);
    EXPECT_EQ(stage->tutorialStep, 16);
    EXPECT_EQ(running(), "BuyMarbles");
    stage->buySugar(nullptr);  // too early: ignored
    EXPECT_EQ(coins(), 50u);
    ASSERT_TRUE(reach(17, 2));
    tap(engine::Vec2(200, 300));  // ignored at this step
    EXPECT_EQ(stage->state, GameScene::PAUSED);
    stage->buySugar(nullptr);  // ends the tutorial and buys
    EXPECT_EQ(stage->tutorialStep, 18);
    EXPECT_FALSE(settings().getBoolForKey("ShowMabrlesFtue", true));
    EXPECT_EQ(stage->state, GameScene::PLAYING);
    EXPECT_EQ(coins(), 0u);
    advance(1);
    EXPECT_GE(stage->sugar, static_cast<uint32_t>(LeanPlumVariable::SugarPerPremium));
}

// Sugar bought before the lesson asks for it spends the coins the lesson tops up: the lesson is
// learnt, and ends with that purchase.
TEST_F(GameSceneTutorialTest, SugarBoughtBeforeTheLessonAsksEndsIt) {
    settings().setBoolForKey("ShowMabrlesFtue", true);
    Inventory::setItemCount(Inventory::COINS, 0);
    GameScene* stage = startStage(1);
    ASSERT_NE(stage, nullptr);
    ASSERT_TRUE(reach(13, 20));
    tap(engine::Vec2(200, 300));
    ASSERT_EQ(stage->tutorialStep, 14);
    stage->buySugar(nullptr);
    EXPECT_EQ(coins(), 0u);
    EXPECT_EQ(stage->tutorialStep, 18);
    EXPECT_FALSE(settings().getBoolForKey("ShowMabrlesFtue", true));
    EXPECT_FALSE(stage->ftueNode->isVisible());
    advance(15);  // the third wave starts without a hint
    EXPECT_EQ(stage->wavesSpawned, 3);
    EXPECT_EQ(stage->state, GameScene::PLAYING);
}

// With the shipped level data, a player who only aims at the creatures (and does what the hints
// ask) meets every step of both tutorials, in order, before the stage ends. (Steps 4 and 8 are
// the hints' second runs, which a player who answers at once does not wait for.)
TEST_F(GameSceneTutorialTest, AShooterMeetsEveryStepOfBothTutorials) {
    settings().setBoolForKey("ShowFtue", true);
    settings().setBoolForKey("ShowMabrlesFtue", true);
    Inventory::setItemCount(Inventory::COINS, 0);
    struct Case {
        int stage;
        std::vector<int16_t> steps;
    };
    const Case cases[] = {{0, {1, 3, 5, 7, 9, 18}}, {1, {10, 11, 12, 13, 14, 15, 16, 17, 18}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        seen_.clear();
        ASSERT_NE(buildStage(c.stage), nullptr);
        EXPECT_TRUE(
            playUntil([&] { return layer()->tutorialStep == 18 || layer()->isOver(); }, 120));
        seen_.erase(std::remove_if(seen_.begin(), seen_.end(),
                                   [](int16_t at) { return at == 4 || at == 8; }),
                    seen_.end());
        EXPECT_EQ(seen_, c.steps);
        EXPECT_FALSE(layer()->isOver());
        EXPECT_GT(living(), 0u);  // the lesson's power-up has creatures to land on
        playToTheEnd(200);
    }
    EXPECT_EQ(total(POWERUP_USED), 1u);
}

// Whatever a player presses at any step of either tutorial, the stage goes on to its end. Each
// row reaches its step as the hints are followed, presses one control once, and plays on; the
// first tutorial is played with the default power-ups (both placed by a tap) and with two that
// go off at once.
TEST_F(GameSceneTutorialTest, NoControlAtAnyTutorialStepLeavesThePlayerStuck) {
    enum Control { kButton1, kButton2, kSugarButton, kField, kPauseButton, kBackKey, kBackground };
    const char* const names[] = {"button 1",     "button 2", "sugar button", "field",
                                 "pause button", "back key", "background"};
    struct Tutorial {
        int stage;
        Inventory::Items slot1;
        Inventory::Items slot2;
        uint32_t coins;  // none on the second stage: its tutorial tops them up
        std::vector<int16_t> steps;
    };
    const Tutorial tutorials[] = {
        {0, Inventory::CHAPPAL_OF_DEATH, Inventory::DOG, 100, {1, 3, 4, 5, 7, 8, 9}},
        // Only a placed power-up reaches step 9.
        {0, Inventory::KULFI, Inventory::CRACKER, 100, {1, 3, 4, 5, 7, 8}},
        {1, Inventory::CHAPPAL_OF_DEATH, Inventory::DOG, 0, {10, 11, 12, 13, 14, 15, 16, 17}},
    };
    for (const Tutorial& tutorial : tutorials) {
        for (int16_t at : tutorial.steps) {
            for (int control = kButton1; control <= kBackground; ++control) {
                SCOPED_TRACE(std::string(names[control]) + " at step " + std::to_string(at) +
                             " with power-up " + std::to_string(tutorial.slot1) + " first");
                TearDown();
                SetUp();
                settings().setBoolForKey("ShowFtue", true);
                settings().setBoolForKey("ShowMabrlesFtue", true);
                Inventory::setItemCount(Inventory::COINS, tutorial.coins);
                GameScene* stage = buildStage(tutorial.stage);
                ASSERT_NE(stage, nullptr);
                overlay()->m_slot1 =
                    static_cast<int16_t>(tutorial.slot1 - Inventory::CHAPPAL_OF_DEATH);
                overlay()->m_slot2 =
                    static_cast<int16_t>(tutorial.slot2 - Inventory::CHAPPAL_OF_DEATH);
                // Sugar for either button, as bought with coins: the lesson comes at once.
                stage->sugar = 60;
                if (!playUntilStep(at, 120)) {
                    ADD_FAILURE() << "step " << at << " not reached";
                    continue;
                }
                stage->sugar = std::max<uint32_t>(stage->sugar, 60);
                switch (control) {
                    case kButton1:
                        press(stage->p1MenuItem);
                        break;
                    case kButton2:
                        press(stage->p2MenuItem);
                        break;
                    case kSugarButton:
                        press(stage->SugarButton);
                        break;
                    case kField:
                        tap(engine::Vec2(180, 320));
                        break;
                    case kPauseButton:
                        stage->pauseClicked(nullptr);  // its button is not a member
                        break;
                    case kBackKey:
                        pressBack();
                        break;
                    default:
                        engine::NotificationCenter::getInstance().postNotification(
                            engine::APP_BACKGROUND);
                        break;
                }
                playToTheEnd(240);  // each row goes on after a failure, naming its own
            }
        }
    }
}

// With an "auto" power-up in slot 0 the lesson loops for the whole stage (only placing a power-up
// ends it). The pause screen opened then closes on a touch, though the freeze reloads only in
// play, and the result screen still answers the back key.
TEST_F(GameSceneTutorialTest, WithAnAutoPowerUpFirstTheLessonLoopsAndTheResultScreenStillLeaves) {
    settings().setBoolForKey("ShowFtue", true);
    GameScene* stage = buildStage(0);
    ASSERT_NE(stage, nullptr);
    overlay()->m_slot1 = static_cast<int16_t>(Inventory::KULFI - Inventory::CHAPPAL_OF_DEATH);
    overlay()->m_slot2 = static_cast<int16_t>(Inventory::CRACKER - Inventory::CHAPPAL_OF_DEATH);
    play();
    press(stage->SugarButton);  // the freeze's sugar at once, for coins
    ASSERT_TRUE(playUntilStep(8, 120));
    EXPECT_EQ(stage->getPowerUp(0)->getItem(), Inventory::KULFI);
    press(stage->p1MenuItem);
    EXPECT_EQ(stage->state, GameScene::PLAYING);
    EXPECT_FALSE(stage->getPowerUp(0)->isReady());
    advance(0.5f);
    stage->pauseClicked(nullptr);
    ASSERT_EQ(stage->state, GameScene::PAUSED);
    playToTheEnd(240);
    EXPECT_EQ(stage->tutorialStep, 8);
    EXPECT_TRUE(settings().getBoolForKey("ShowFtue", false));
}

}  // namespace
