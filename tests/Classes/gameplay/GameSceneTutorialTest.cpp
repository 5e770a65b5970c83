// The in-stage tutorials, step by step: shooting and a power-up on the first stage, buying sugar
// on the second.

#include <gtest/gtest.h>

#include "Classes/gameplay/StageTest.h"
#include "bridge/LeanPlumVariable.h"
#include "ccb/AnimationManager.h"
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

}  // namespace
