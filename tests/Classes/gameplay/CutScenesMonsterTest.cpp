/*
 * Checks the boss introduction that holds up a stage, and the picture shown at the end of the
 * story. The fixture puts the shipped stage list in the writable folder and loads it, since the
 * stage number decides whether an introduction plays. Tests add the cut scene to the field, set
 * its stage, start it and then advance time while asking whether it is done and whether the main
 * music may take over.
 */
#include "gameplay/CutScenesMonster.h"

#include <gtest/gtest.h>

#include <string>

#include "data/StagesSystem.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/RecordingAudioEngine.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "gameplay/EndStory.h"
#include "support/GameplayFixture.h"
#include "ui/AnimTransition.h"

namespace {

class CutScenesMonsterTest : public zozi_test::GameplayTest {
  protected:
    void SetUp() override {
        GameplayTest::SetUp();
        // The copy has to be in place before the stages are asked for below.
        zozi_test::writeFile(writable_ + "/Stages.json",
                             zozi_test::readFile(std::string(ZOZI_SOURCE_ASSETS) + "/Stages.json"));
        StagesSystem::getStagesVector();
    }
    CutScenesMonster* cutScene(int16_t stage) {
        CutScenesMonster* cut = CutScenesMonster::getLater();
        EXPECT_NE(cut, nullptr);
        // An ASSERT can't be used in a function that returns a value, so a null result is guarded
        // here and callers assert on it themselves.
        if (cut != nullptr) {
            field()->addChild(cut, 13);
            cut->setCurrentStage(stage);
        }
        return cut;
    }
};

TEST_F(CutScenesMonsterTest, OnlyTheLastStageOfAnAreaPlaysTheIntroduction) {
    // The second area holds stages 7 to 13.
    for (int16_t stage = 7; stage <= 13; ++stage) {
        SCOPED_TRACE(stage);
        CutScenesMonster* cut = cutScene(stage);
        ASSERT_NE(cut, nullptr);
        EXPECT_FALSE(cut->isVisible());
        // True before the start and false after it on every stage, even those with nothing to
        // show. Stages 7 to 12 are then done at once, while 13 becomes visible and keeps the stage
        // waiting.
        EXPECT_TRUE(cut->playCutScene());
        cut->playInAnimation();
        EXPECT_FALSE(cut->playCutScene());
        EXPECT_EQ(cut->isCutSceneDone(), stage != 13);
        EXPECT_EQ(cut->switchToMainTrack(), stage != 13);
        EXPECT_EQ(cut->isVisible(), stage == 13);
        cut->removeFromParent();
    }
}

TEST_F(CutScenesMonsterTest, TheStageWaitsThroughInThePauseAndOut) {
    CutScenesMonster* cut = cutScene(13);
    ASSERT_NE(cut, nullptr);
    cut->playInAnimation();
    EXPECT_EQ(cut->bossName->getString(), "BossZub2");
    engine::Sprite* boss = engine::Sprite::create("Bosses/BossZub2.png");
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(cut->monster->getTexture(), boss->getTexture());
    // Time adds up over the steps: at 1.2 s there is no music, at 1.45 s it plays once without
    // looping, at 1.95 s the stage still waits, and at 2.15 s it may go on.
    advance(1.2f);
    EXPECT_EQ(engine::RecordingAudioEngine::current()->musicPath(), "");
    advance(0.25f);  // the pause after "in"
    EXPECT_FALSE(cut->isCutSceneDone());
    EXPECT_EQ(engine::RecordingAudioEngine::current()->musicPath(), CutScenesMonster::kMusic);
    EXPECT_FALSE(engine::RecordingAudioEngine::current()->musicLoops());
    advance(0.5f);
    EXPECT_FALSE(cut->isCutSceneDone());
    advance(0.2f);
    EXPECT_TRUE(cut->isCutSceneDone());
    EXPECT_TRUE(cut->switchToMainTrack());
    EXPECT_EQ(cut->getAnimationManager(), nullptr);
}

TEST_F(CutScenesMonsterTest, ABossStageWithoutSequencesDoesNotWait) {
    CutScenesMonster* bare = CutScenesMonster::create();  // no file, so no manager
    field()->addChild(bare);
    // The same stage that waits about two seconds with its sequences. Here it must be done at
    // once, or the stage would never start.
    bare->setCurrentStage(13);
    zozi_test::LogCapture log;
    bare->playInAnimation();
    EXPECT_TRUE(bare->isCutSceneDone());
    EXPECT_TRUE(bare->switchToMainTrack());
    EXPECT_TRUE(log.contains("has no sequence \"in\""));
}

TEST_F(CutScenesMonsterTest, TheBossNameIsCutFromItsPicturesPath) {
    struct Case {
        const char* path;
        const char* name;
    };
    // A dot in the folder part must not end the name: cutting "v1.2/Boss.png" at its first dot
    // would lose "Boss" altogether. Paths without a folder, without an extension or with nothing
    // in them work too.
    const Case cases[] = {
        {"Bosses/BossZub1.png", "BossZub1"},
        {"BossZub1.png", "BossZub1"},
        {"Bosses/BossZub1", "BossZub1"},
        {"v1.2/Boss.png", "Boss"},
        {"./Boss.png", "Boss"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CutScenesMonster::bossNameFromPath(c.path), c.name) << c.path;
    }
}

TEST_F(CutScenesMonsterTest, TheEndingPictureGoesHomeAfterFiveSeconds) {
    engine::Scene* ending = EndStory::getEndStory();
    ASSERT_NE(ending, nullptr);
    runScene(ending);
    auto* story = dynamic_cast<EndStory*>(ending->getChildren().at(0));
    ASSERT_NE(story, nullptr);
    ASSERT_NE(story->m_picture, nullptr);
    EXPECT_FLOAT_EQ(story->m_picture->getScale(), 0.5f);
    EXPECT_EQ(story->getPosition(), engine::Vec2(160, 240));
    // Half a second is exact in binary, so ten steps add up to 5 without rounding. The limit
    // itself does not yet leave the picture; the eleventh step, at 5.5 s, does.
    step(10, 0.5f);  // exactly 5 s: still the picture
    EXPECT_EQ(director()->getNextScene(), nullptr);
    zozi_test::LogCapture quiet;
    step(1, 0.5f);
    EXPECT_NE(dynamic_cast<AnimTransition*>(director()->getRunningScene()), nullptr);
}

}  // namespace
