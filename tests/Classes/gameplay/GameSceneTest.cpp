// The play layer itself: building and laying out a stage, the stage set-up, pausing, the
// background event and the back key.

#include "gameplay/GameScene.h"

#include <gtest/gtest.h>

#include <string>

#include "Classes/gameplay/StageTest.h"
#include "base/NotificationCenter.h"
#include "engine/Application.h"
#include "engine/LabelTTF.h"
#include "engine/MenuItemImage.h"
#include "engine/ProgressTimer.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "gameplay/CutScenesMonster.h"

namespace {

// Adds the background event to the shared stage fixture; building, starting, touching and stepping
// a stage all come from the base class.
class GameSceneTest : public zozi_test::StageTest {
  protected:
    // The observers run inside the post, so a test can read the stage's state right after this
    // call without stepping a frame.
    void background() {
        engine::NotificationCenter::getInstance().postNotification(engine::APP_BACKGROUND);
    }
};

TEST_F(GameSceneTest, TheStageIsBuiltUnderItsSelectionAndLaidOut) {
    GameScene* stage = buildStage(3);
    ASSERT_NE(stage, nullptr);
    // Each box shown while building becomes a failure with its own title and text, so one run
    // names all the problems at once.
    for (const auto& box : engine::shownMessageBoxes()) {
        ADD_FAILURE() << box.first << ": " << box.second;
    }
    EXPECT_EQ(stage->getTag(), GameScene::kPlayLayerTag);
    ASSERT_NE(overlay(), nullptr);
    // The three orders keep the layers apart: the selection at 17 covers the weapon at 12, which
    // stands in front of the wall at 10.
    EXPECT_EQ(overlay()->getZOrder(), 17);
    EXPECT_EQ(stage->state, GameScene::LAID_OUT);
    ASSERT_NE(stage->m_pCannon, nullptr);
    EXPECT_EQ(stage->m_pCannon->getWallNode(), stage->m_pWall);
    EXPECT_EQ(stage->m_pCannon->getZOrder(), 12);
    EXPECT_EQ(stage->m_pWall->getZOrder(), 10);
    EXPECT_FALSE(stage->cb2->isVisible());
    EXPECT_FALSE(stage->m_pPauseScreen->isVisible());
    EXPECT_FALSE(stage->resultScreen->isVisible());
    ASSERT_NE(stage->pauseAnimation, nullptr);
    EXPECT_EQ(stage->m_pPauseScreen->animationManager, stage->pauseAnimation);
    ASSERT_NE(stage->stageProgress, nullptr);
    // The progress bar starts full, not empty.
    EXPECT_FLOAT_EQ(stage->stageProgress->getPercentage(), 100);
    EXPECT_EQ(stage->aimPoint, engine::Vec2(150, 350));
    EXPECT_EQ(stage->m_pScoreCounter->getString(), "0");
    // The wall shows the picture of the player's wall level.
    auto* half = dynamic_cast<engine::Sprite*>(stage->m_pWall->getChildByTag(0));
    // The wall's picture hangs on a child found by tag 0. The texture cache returns the same
    // object for the same path, so comparing pointers is enough to compare pictures.
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(half->getTexture(),
              engine::TextureCache::getInstance()->addImage("Walls/wall_0.png"));
    // The area's background; the stage is remembered.
    EXPECT_EQ(stage->areaIndex, 0);
    // The default of -1 tells a stage that was never stored from stage 3.
    EXPECT_EQ(settings().getIntegerForKey("currentStage", -1), 3);
    // Nothing runs behind the overlay.
    step(30);
    // Thirty frames have passed and the stage has neither started nor spawned a creature: leaving
    // LAID_OUT takes the selection's play or the back key.
    EXPECT_EQ(stage->state, GameScene::LAID_OUT);
    EXPECT_TRUE(creatures().empty());
}

// The second stage of a run loads the wall level's sheet again after the starting wall's frames
// were dropped: its damage pictures are there when the wall breaks.
TEST_F(GameSceneTest, EveryStageOfARunHasItsWallsDamagePictures) {
    for (int run = 0; run < 2; ++run) {
        GameScene* stage = startStage(3);
        ASSERT_NE(stage, nullptr);
        engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
        for (const char* name : {"Wall_1.png", "WallD_1.png", "w_destroyed.png"}) {
            ASSERT_TRUE(frames->hasSpriteFrame(name)) << "stage " << run + 1 << " " << name;
            // The name alone would also match a frame left from another wall's sheet; the texture
            // ties it to this wall level.
            EXPECT_EQ(frames->getSpriteFrameByName(name)->getTexture(),
                      engine::TextureCache::getInstance()->addImage("Walls/wall_0.png"))
                << name;
        }
        zozi_test::LogCapture log;
        // Brings the weapon to exactly 1 health: with 100 left, the change is -99. That is low
        // enough for the destroyed picture, yet the weapon is not at zero, which could end the
        // stage.
        stage->m_pCannon->addToHealth(static_cast<int16_t>(-stage->m_pCannon->m_health + 1));
        EXPECT_EQ(stage->m_pCannon->getWallFrameName(), "w_destroyed.png");
        EXPECT_FALSE(log.contains("no wall frame")) << "stage " << run + 1;
    }
}

TEST_F(GameSceneTest, TheTutorialsBelongToTheirStoryStagesOnly) {
    struct Case {
        int stage;
        bool endless;
        bool showFtue;
        bool showMarbles;
        // The expected tutorialStep right after building: 1 opens the shooting tutorial, 10 the
        // sugar tutorial, and 0 means none.
        int16_t step;
    };
    // Each tutorial needs its own stage, its own setting and a story run. Stage 1 with ShowFtue
    // off still gives 10, since only ShowMabrlesFtue counts there; with that one off it gives 0,
    // and stage 2 gives 0 with both on.
    const Case cases[] = {
        {0, false, true, true, 1},  {1, false, true, true, 10}, {1, false, false, true, 10},
        {0, false, false, true, 0}, {2, false, true, true, 0},  {1, false, true, false, 0},
        {0, true, true, true, 0},   {1, true, true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stage) + (c.endless ? " endless" : ""));
        // The settings have to be in place before buildStage, because the starting step is chosen
        // while the stage is built.
        settings().setBoolForKey("ShowFtue", c.showFtue);
        settings().setBoolForKey("ShowMabrlesFtue", c.showMarbles);
        // No row plays stage 42, so finding 42 afterwards proves that nothing was written.
        settings().setIntegerForKey("currentStage", 42);
        GameScene* stage = buildStage(c.stage, c.endless);
        ASSERT_NE(stage, nullptr);
        EXPECT_EQ(stage->tutorialStep, c.step);
        EXPECT_EQ(stage->isEndless, c.endless);
        EXPECT_EQ(stage->m_pPauseScreen->endlessMode, c.endless);
        // Endless runs never write the story stage.
        EXPECT_EQ(settings().getIntegerForKey("currentStage", -1), c.endless ? 42 : c.stage);
        // The sugar tutorial's hint node is already loaded at this point but stays hidden until a
        // later wave brings its first hint.
        if (c.step == 10) {
            ASSERT_NE(stage->ftueNode, nullptr);
            EXPECT_FALSE(stage->ftueNode->isVisible());
        }
    }
}

// The last stage of an area holds its waves back behind the boss introduction; the stage before
// it starts its first wave at once.
TEST_F(GameSceneTest, TheBossIntroductionPlaysBeforeTheFirstWaveOfAnAreasLastStage) {
    // The contrast case: stage 12 also owns a cut scene node, but it stays hidden and the first
    // wave is out as soon as the stage starts.
    GameScene* before = startStage(12);
    ASSERT_NE(before, nullptr);
    ASSERT_NE(before->bossCutScene, nullptr);
    EXPECT_FALSE(before->bossCutScene->isVisible());
    EXPECT_EQ(before->wavesSpawned, 1);
    EXPECT_FALSE(creatures().empty());

    GameScene* stage = startStage(13);
    ASSERT_NE(stage, nullptr);
    CutScenesMonster* cut = stage->bossCutScene;
    ASSERT_NE(cut, nullptr);
    EXPECT_TRUE(cut->isVisible());
    EXPECT_EQ(cut->bossName->getString(), "BossZub2");
    float waited = 0;
    // The limit of five seconds keeps a cut scene that never finishes from hanging the test; the
    // assertion after the loop then reports it.
    while (!cut->isCutSceneDone() && waited < 5) {
        EXPECT_EQ(stage->wavesSpawned, 0);
        EXPECT_TRUE(creatures().empty());
        step(1);
        waited += kFrame;
    }
    ASSERT_TRUE(cut->isCutSceneDone());
    EXPECT_GT(waited, 1.5f);  // "in", the pause and "out"
    // The cut scene's end and the first wave fall on different frames: the count is still 0 when
    // the scene reports done, and becomes 1 with the next step.
    EXPECT_EQ(stage->wavesSpawned, 0);
    step(1);
    EXPECT_EQ(stage->wavesSpawned, 1);
    EXPECT_FALSE(creatures().empty());
    EXPECT_EQ(audio()->musicPath(), GameScene::kInGameMusic);
    EXPECT_TRUE(audio()->musicLoops());
}

TEST_F(GameSceneTest, TheBackKeyOnTheSelectionStartsTheStageAsPlayDoes) {
    // Only the first slot is chosen here; the second is left as the fixture has it, which is why
    // DOG is expected there below.
    Inventory::EquippedItems[1] = Inventory::KULFI;
    Inventory::unlockItem(Inventory::KULFI);
    GameScene* stage = buildStage(2);
    ASSERT_NE(stage, nullptr);
    pressBack();
    // The overlay goes within the key press itself, while PLAYING is checked one frame later.
    EXPECT_EQ(overlay(), nullptr);
    step(1);
    EXPECT_EQ(stage->state, GameScene::PLAYING);
    ASSERT_NE(stage->getPowerUp(0), nullptr);
    EXPECT_EQ(stage->getPowerUp(0)->getItem(), Inventory::KULFI);
    EXPECT_EQ(stage->getPowerUp(1)->getItem(), Inventory::DOG);
    EXPECT_EQ(stage->p1SugarCost->getString(),
              std::to_string(stage->getPowerUp(0)->getSugarCost()));
}

TEST_F(GameSceneTest, PausingAndTheBackgroundEvent) {
    GameScene* stage = startStage(2);
    ASSERT_NE(stage, nullptr);
    advance(8);  // the first wave is on its way
    ASSERT_FALSE(creatures().empty());
    Enemy* walker = creatures().front();
    // The walker's position is the measure for the whole test: unchanged while paused, different
    // once the stage runs again.
    const engine::Vec2 before = walker->getPosition();

    background();
    EXPECT_EQ(stage->state, GameScene::PAUSED);
    EXPECT_TRUE(stage->m_pPauseScreen->isVisible());
    EXPECT_EQ(stage->m_pPauseScreen->heading->getString(), "PAUSE");
    advance(1);
    EXPECT_EQ(walker->getPosition(), before);  // everything stands
    background();                              // already paused: nothing more
    EXPECT_EQ(stage->state, GameScene::PAUSED);

    // The back key resumes through the pause screen's hide.
    pressBack();
    EXPECT_EQ(stage->state, GameScene::PLAYING);
    // The state returns to PLAYING at once, but the pause screen stays visible until its hide
    // sequence ends; half a second covers that.
    advance(0.5f);
    EXPECT_FALSE(stage->m_pPauseScreen->isVisible());
    EXPECT_NE(walker->getPosition(), before);

    // The pause button, then a touch on the field resumes.
    stage->pauseClicked(nullptr);
    EXPECT_EQ(stage->state, GameScene::PAUSED);
    // Lets the pause screen finish appearing before the touch that should close it.
    advance(0.5f);
    tap(engine::Vec2(160, 300));
    EXPECT_EQ(stage->state, GameScene::PLAYING);
}

TEST_F(GameSceneTest, TheBackgroundLeavesTheSelectionAndTheHoldingTutorialAlone) {
    GameScene* stage = buildStage(2);
    ASSERT_NE(stage, nullptr);
    background();
    EXPECT_FALSE(stage->m_pPauseScreen->isVisible());
    play();
    // At these steps the tutorial itself holds the stage, so a pause screen on top would get in
    // its way. Only the step number is set here and the stage is not really paused, so PLAYING
    // after the back key shows that the key did not pause it either.
    for (int16_t tutorial : {6, 12, 17}) {
        stage->tutorialStep = tutorial;
        background();
        EXPECT_FALSE(stage->m_pPauseScreen->isVisible()) << tutorial;
        pressBack();
        EXPECT_EQ(stage->state, GameScene::PLAYING) << tutorial;
    }
}

TEST_F(GameSceneTest, AResumeThatDoesNotHideThePauseScreenLeavesTheStagePaused) {
    GameScene* stage = startStage(2);
    ASSERT_NE(stage, nullptr);
    stage->pauseClicked(nullptr);
    advance(0.3f);
    // Asking for home opens a confirmation first, and the back key then goes to that dialog before
    // it reaches the pause screen.
    stage->m_pPauseScreen->homeClicked(nullptr);
    ASSERT_NE(stage->m_pPauseScreen->getConfirmationDialog(), nullptr);
    pressBack();  // closes the dialog only
    EXPECT_EQ(stage->state, GameScene::PAUSED);
    EXPECT_TRUE(stage->m_pPauseScreen->isVisible());
    // The dialog needs a moment to close; only when it is gone does the next back key resume the
    // stage.
    advance(0.3f);
    EXPECT_EQ(stage->m_pPauseScreen->getConfirmationDialog(), nullptr);
    pressBack();
    EXPECT_EQ(stage->state, GameScene::PLAYING);
    // Opening and dismissing the confirmation must not cost the player a life.
    EXPECT_EQ(host_.countOf("consumeLife"), 0u);
}

// Without its hide sequence the pause screen closes at once, and no sequence end is left to
// free the pause button.
TEST_F(GameSceneTest, APauseScreenWithoutItsHideSequenceClosesAtOnceAndPausesAgain) {
    // The reduced assets must be in use before the stage is built, since the pause screen's file
    // is read then.
    ASSERT_TRUE(useAssetsWithout("GamePlay/PauseScreen.ccbi", {"hide"}));
    zozi_test::LogCapture log;
    GameScene* stage = startStage(2);
    ASSERT_NE(stage, nullptr);
    // The second round is the real check: a pause button left locked by the first close would keep
    // the stage from pausing again.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        stage->pauseClicked(nullptr);
        EXPECT_EQ(stage->state, GameScene::PAUSED);
        EXPECT_TRUE(stage->m_pPauseScreen->isVisible());
        advance(0.3f);  // "appear" has ended
        pressBack();
        EXPECT_EQ(stage->state, GameScene::PLAYING);
        // No frame has passed since the key press, unlike the usual close, which takes the length
        // of the hide sequence.
        EXPECT_FALSE(stage->m_pPauseScreen->isVisible());
        step(1);
    }
    EXPECT_TRUE(log.contains("no sequence hide; hidden at once"));
}

TEST_F(GameSceneTest, APlayerWith49CoinsSeesTheSugarButtonDisabled) {
    // One coin below the price of 50, to test the limit from both sides: 49 disables the button,
    // 50 enables it.
    Inventory::setItemCount(Inventory::COINS, 49);
    GameScene* stage = buildStage(2);
    ASSERT_NE(stage, nullptr);
    EXPECT_FALSE(stage->SugarButton->isEnabled());
    Inventory::setItemCount(Inventory::COINS, 50);
    // The button is read again only after play, by which time the new coin count has been taken
    // up.
    play();
    EXPECT_TRUE(stage->SugarButton->isEnabled());
}

TEST_F(GameSceneTest, AStoredStageOutsideTheLevelDataPlaysTheNearestStage) {
    zozi_test::LogCapture log;
    GameScene* stage = buildStage(500);
    ASSERT_NE(stage, nullptr);
    // The index is limited to the last stage in the level data, so 500 becomes 74.
    EXPECT_EQ(stage->stageIndex, 74);
    EXPECT_TRUE(log.contains("no stage 500; playing stage 74"));
}

// A copy of the assets whose stage file lacks members: each shows the "Assert error" box and the
// stage still runs.
TEST_F(GameSceneTest, AStageFileWithoutItsMembersShowsTheBoxAndRuns) {
    ASSERT_TRUE(
        useAssetsWithout("GamePlay.ccbi", {"m_pCannon", "cb2", "p1MenuItem", "SugarButton"}));
    zozi_test::LogCapture quiet;
    GameScene* stage = startStage(2);
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->m_pCannon, nullptr);
    EXPECT_EQ(stage->cb2, nullptr);
    size_t boxes = 0;
    for (const auto& box : engine::shownMessageBoxes()) {
        // Only boxes with this title are counted, but the path check below applies to each box
        // shown.
        boxes += box.first == "Assert error" ? 1 : 0;
        EXPECT_NE(box.second.find("jni/../../Classes/GameScene.cpp"), std::string::npos);
    }
    EXPECT_EQ(boxes, 2u);  // the two the stage cannot do without
    // From here on the test mostly asks that nothing crashes: twenty seconds of waves without a
    // weapon, then a pause, a touch and a wall shake, which run with the weapon and cb2 both null.
    advance(20);
    stage->pauseClicked(nullptr);
    tap(engine::Vec2(160, 300));
    stage->rockWall();
    // Creatures on the field show that the waves went on despite the missing members.
    EXPECT_FALSE(creatures().empty());
}

}  // namespace
