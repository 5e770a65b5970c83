/*
 * Runs the pause overlay inside a real stage and checks its switches, its confirmation dialog and
 * its quest rows. The tests call the click handlers or tap nodes, let time pass, and then read
 * labels, settings, recorded host calls and the director's next scene. A stage must exist before
 * the overlay can be reached, and openDialog also needs stage_ to be set. Quests live in a shared
 * system that giveQuest fills directly, so they can be set before or after the stage is built.
 */
#include "gameplay/PauseScreen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/gameplay/StageTest.h"
#include "base/Clock.h"
#include "ccb/AnimationManager.h"
#include "dailybonus/DailyBonusSystem.h"
#include "engine/LabelTTF.h"
#include "engine/Sprite.h"
#include "engine/TransitionFade.h"
#include "frontend/DavuZeziBuy.h"
#include "quests/QuestSystem.h"
#include "ui/AnimTransition.h"
#include "ui/TextImageButton.h"

namespace {

// One task for giveQuest. The tests fill it by position, so the field order matters. A limit of 0
// minutes means an untimed task, and the start is given as an age in seconds so that it follows
// the test clock.
struct QuestTask {
    Counters counter;
    uint32_t quantity;
    int minutes;
    uint32_t progress;
    long startedSecondsAgo;
    const char* info;
};

class PauseScreenTest : public zozi_test::StageTest {
  protected:
    // The quest system is shared and outlives the fixture, so a quest left in it would show up in
    // the next test's stage.
    void TearDown() override {
        QuestSystem::sharedQuestSystem()->reset();
        StageTest::TearDown();
    }
    PauseScreen* pauseScreen() { return layer()->m_pPauseScreen; }
    // The current quest, as the quest system would hold it.
    void giveQuest(const std::vector<QuestTask>& list) {
        QuestSystem* quest = QuestSystem::sharedQuestSystem();
        const size_t n = list.size();
        // The count and the three arrays describe the same tasks by index, so they are replaced
        // together and with the same length.
        quest->taskCount = static_cast<int16_t>(n);
        quest->tasks = std::make_unique<Task[]>(n);
        quest->progress = std::make_unique<uint32_t[]>(n);
        quest->startTime = std::make_unique<int32_t[]>(n);
        for (size_t i = 0; i < n; ++i) {
            quest->tasks[i].task = list[i].counter;
            quest->tasks[i].quantity = list[i].quantity;
            quest->tasks[i].timeLimit = list[i].minutes;
            quest->tasks[i].info = list[i].info;
            quest->progress[i] = list[i].progress;
            // Start times are absolute seconds on the engine clock: an age of 90 is stored as now
            // minus 90.
            quest->startTime[i] =
                static_cast<int32_t>(engine::Clock::now() - list[i].startedSecondsAgo);
        }
    }
    std::string running() { return pauseScreen()->animationManager->getRunningSequenceName(); }
    // Pauses the stage, presses home or restart, and lets time run after both steps. The result
    // can be null, so callers assert on it before touching its buttons.
    DavuZeziBuy* openDialog(bool home) {
        stage_->pauseClicked(nullptr);
        advance(0.3f);
        if (home) {
            pauseScreen()->homeClicked(nullptr);
        } else {
            pauseScreen()->restartClicked(nullptr);
        }
        advance(0.35f);
        return pauseScreen()->getConfirmationDialog();
    }
    GameScene* stage_ = nullptr;
};

TEST_F(PauseScreenTest, TheSwitchesChangeTheirSettingsMarksAndVolumes) {
    stage_ = startStage(2);
    ASSERT_NE(stage_, nullptr);
    stage_->pauseClicked(nullptr);
    struct Case {
        // A pointer to the click handler lets the same steps run for the music and the sound
        // switch.
        void (PauseScreen::*press)(engine::Ref*);
        const char* key;
        engine::Sprite* mark;
        bool music;
    };
    const Case cases[] = {
        {&PauseScreen::musicClicked, "isVolumeOn", pauseScreen()->musicOff, true},
        {&PauseScreen::soundClicked, "isSoundOn", pauseScreen()->soundOff, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        ASSERT_NE(c.mark, nullptr);
        // The mark stands for "off", so it starts hidden and its visibility is the reverse of the
        // setting.
        EXPECT_FALSE(c.mark->isVisible());
        const size_t clicks = soundCount("button");
        (pauseScreen()->*c.press)(nullptr);
        // The default is the opposite of what is expected, so a key that was not written fails the
        // check. The read after the second press does the same with false.
        EXPECT_FALSE(settings().getBoolForKey(c.key, true));
        EXPECT_TRUE(c.mark->isVisible());
        EXPECT_FLOAT_EQ(c.music ? audio()->getBackgroundMusicVolume() : audio()->getEffectsVolume(),
                        0);
        EXPECT_EQ(soundCount("button"), clicks);  // no click when turning off
        (pauseScreen()->*c.press)(nullptr);
        EXPECT_TRUE(settings().getBoolForKey(c.key, false));
        EXPECT_FALSE(c.mark->isVisible());
        EXPECT_FLOAT_EQ(c.music ? audio()->getBackgroundMusicVolume() : audio()->getEffectsVolume(),
                        1);
        // The count was taken before both presses, so one more click here belongs to turning the
        // switch back on.
        EXPECT_EQ(soundCount("button"), clicks + 1);
    }
}

TEST_F(PauseScreenTest, HomeCostsALifeInAStoryStageOnly) {
    for (bool endless : {false, true}) {
        SCOPED_TRACE(endless ? "endless" : "story");
        // Host calls are recorded across passes. Without this the life used in the story pass
        // would be counted again in the endless one.
        host_.clear();
        stage_ = startStage(2, endless);
        ASSERT_NE(stage_, nullptr);
        // The stop count also carries over between passes, so it is compared with its value just
        // before the dialog.
        const int16_t stops = DailyBonusSystem::sharedDailyBonusSystem()->stopCount;
        DavuZeziBuy* dialog = openDialog(true);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->Timer->getString() == PauseScreen::kEndlessWarning, endless);
        pauseScreen()->homeClicked(nullptr);  // a second press while it is open does nothing
        EXPECT_EQ(pauseScreen()->getConfirmationDialog(), dialog);
        tapNode(dialog->LeftButton);
        // A second tap on the same button must not take another life or stop the daily bonus
        // twice: the counts below allow one of each.
        tapNode(dialog->LeftButton);
        EXPECT_EQ(host_.countOf("consumeLife"), endless ? 0u : 1u);
        EXPECT_EQ(DailyBonusSystem::sharedDailyBonusSystem()->stopCount, stops + 1);
        EXPECT_NE(dynamic_cast<AnimTransition*>(director()->getNextScene()), nullptr);
        advance(6);  // the hub arrives
    }
}

TEST_F(PauseScreenTest, RestartPlaysTheStageAgainAndAnEndlessRunAsAnEndlessRun) {
    struct Case {
        bool endless;
        size_t lives;
        bool endlessAgain;
        int16_t stage;
    };
    // Restarting story stage 5 costs one life and gives stage 5 again. Restarting an endless run
    // costs none and gives an endless stage with index 0.
    const Case cases[] = {{false, 1, false, 5}, {true, 0, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.endless ? "endless" : "story");
        host_.clear();
        // Set to 5 for both cases, so the endless case also shows that its new run does not pick
        // up the saved story stage.
        settings().setIntegerForKey("currentStage", 5);
        stage_ = startStage(c.endless ? 0 : 5, c.endless);
        ASSERT_NE(stage_, nullptr);
        DavuZeziBuy* dialog = openDialog(false);
        ASSERT_NE(dialog, nullptr);
        tapNode(dialog->LeftButton);
        EXPECT_EQ(host_.countOf("consumeLife"), c.lives);
        // The new stage is read from inside the fade, before the transition has finished and made
        // it the running scene.
        auto* fade = dynamic_cast<engine::TransitionFadeTR*>(director()->getNextScene());
        ASSERT_NE(fade, nullptr);
        GameScene* again = GameScene::playLayerOf(fade->getInScene());
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->isEndless, c.endlessAgain);
        EXPECT_EQ(again->stageIndex, c.stage);
        // The restarted stage opens with the power-up selection again instead of going straight
        // into play.
        EXPECT_NE(again->getChildByTag(GameScene::kSelectionTag), nullptr);
        // Lets the fade play on before the next pass starts another stage.
        advance(2);
    }
}

TEST_F(PauseScreenTest, TheDialogClosesFirstThenTheOverlay) {
    stage_ = startStage(2);
    ASSERT_NE(stage_, nullptr);
    DavuZeziBuy* dialog = openDialog(true);
    ASSERT_NE(dialog, nullptr);
    tapNode(dialog->RightButton);  // "No"
    advance(0.3f);
    EXPECT_EQ(pauseScreen()->getConfirmationDialog(), nullptr);
    // Refusing closes the dialog alone: the overlay stays up, the stage stays paused and no life
    // is taken.
    EXPECT_TRUE(pauseScreen()->isVisible());
    EXPECT_EQ(stage_->state, GameScene::PAUSED);
    EXPECT_EQ(host_.countOf("consumeLife"), 0u);
}

TEST_F(PauseScreenTest, TheQuestRowsShowTheirProgressTimeLeftAndTicks) {
    stage_ = startStage(2);
    ASSERT_NE(stage_, nullptr);
    // 10 of 40 done gives 25% and leaves 30 for the title. The limit of 5 minutes is 300 seconds,
    // and 90 of them have passed, so 210 remain, shown as 03:30.
    giveQuest({{GLOBBO_KILLED, 40, 5, 10, 90, "Squash %d Globbos in %s"},
               {GLOBBO_SHOT, 20, 5, 0, 0, "Shoot %d in %s minutes"},
               {SUGAR_COLLECTED, 30, 0, 30, 0, "Collect %d sugar"},
               {STAGES_COMPLETED, 2, 0, 0, 0, "Win %d stages"}});  // a fourth: no row
    pauseScreen()->show();
    EXPECT_EQ(running(), "appearWithQuest");
    struct Row {
        const char* title;
        const char* progress;
        bool timer;
        const char* time;
        bool tick;
    };
    const Row rows[] = {{"Squash 30 Globbos in 03:30", "25%", true, "03:30", false},
                        {"Shoot 20 in 05:00 minutes", "0%", true, "05:00", false},
                        {"Collect 30 sugar", "100%", false, "", true}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(pauseScreen()->TaskNode[i]->isVisible());
        EXPECT_EQ(pauseScreen()->TaskTitle[i]->getString(), rows[i].title);
        EXPECT_EQ(pauseScreen()->ProgressText[i]->getString(), rows[i].progress);
        // The tick replaces the percentage. The finished row still has "100%" as its text, but the
        // label is hidden.
        EXPECT_EQ(pauseScreen()->ProgressText[i]->isVisible(), !rows[i].tick);
        EXPECT_EQ(pauseScreen()->TimerNode[i]->isVisible(), rows[i].timer);
        if (rows[i].timer) {
            EXPECT_EQ(pauseScreen()->TimerText[i]->getString(), rows[i].time);
        }
        EXPECT_EQ(pauseScreen()->TickTask[i]->isVisible(), rows[i].tick);
    }
    // Moving the clock alone does not redraw the rows, so update is called by hand. 210 seconds
    // less 30 leaves 180, which is 03:00.
    engine::Clock::advance(30);
    pauseScreen()->update();
    EXPECT_EQ(pauseScreen()->TimerText[0]->getString(), "03:00");
    advance(0.3f);
    pauseScreen()->hide();
    // The closing sequence must match the opening one: a pause shown with quest rows is also
    // hidden with them.
    EXPECT_EQ(running(), "hideWithQuest");
}

TEST_F(PauseScreenTest, ATimedTaskPastItsLimitStartsAgain) {
    stage_ = startStage(2);
    ASSERT_NE(stage_, nullptr);
    // Started 301 seconds ago with a limit of 300, so it is one second over. The 10 already done
    // are dropped, and the title goes back to all 40 and the full five minutes.
    giveQuest({{GLOBBO_KILLED, 40, 5, 10, 301, "Squash %d Globbos in %s"}});
    pauseScreen()->update();
    EXPECT_EQ(QuestSystem::sharedQuestSystem()->progress[0], 0u);
    EXPECT_EQ(pauseScreen()->TaskTitle[0]->getString(), "Squash 40 Globbos in 05:00");
    EXPECT_EQ(PauseScreen::timerText(5, 3, 400), "00:00");  // never below nothing
}

TEST_F(PauseScreenTest, AHostileTaskTextIsShownAsTextNeverAsAFormat) {
    stage_ = startStage(2);
    ASSERT_NE(stage_, nullptr);
    giveQuest({{GLOBBO_KILLED, 12, 0, 2, 0, "%s%s%n%99999d %x %p left: %d"}});
    pauseScreen()->show();
    const std::string title = pauseScreen()->TaskTitle[0]->getString();
    // A printf call would widen %99999d to 99,999 characters, so a short title shows that the
    // width was not obeyed.
    EXPECT_LT(title.size(), 200u);
    EXPECT_NE(title.find("%n"), std::string::npos);  // kept as written
}

TEST_F(PauseScreenTest, TheQuestPanelOpensOnceOnTheFirstFrameWithAQuest) {
    // The quest has to be in place before play begins, because the panel opens on the first frame
    // played.
    giveQuest({{GLOBBO_KILLED, 40, 0, 0, 0, "Squash %d Globbos"}});
    stage_ = buildStage(2);
    ASSERT_NE(stage_, nullptr);
    PowerUpSelectionScreen* selection = overlay();
    ASSERT_NE(selection, nullptr);
    // buildStage leaves the selection overlay open, so play is pressed here and the single step
    // after it is the first frame of play.
    selection->playCLicked(nullptr);
    step(1);
    EXPECT_TRUE(stage_->questPopupShown);
    EXPECT_EQ(stage_->state, GameScene::PAUSED);
    EXPECT_EQ(running(), "queststart");
    EXPECT_EQ(pauseScreen()->heading->getString(), "QUESTS");
    advance(0.3f);
    // The panel has had time to come in before the touch, which must both start its closing
    // sequence and resume the stage.
    tap(engine::Vec2(200, 300));  // a touch on the field plays on
    EXPECT_EQ(running(), "hideQuest");
    EXPECT_EQ(stage_->state, GameScene::PLAYING);
    advance(0.3f);
    EXPECT_FALSE(pauseScreen()->isVisible());
    // The quest is still current, so further frames show that the panel does not open and pause
    // the stage a second time.
    step(5);
    EXPECT_EQ(stage_->state, GameScene::PLAYING);
}

}  // namespace
