/*
 * Runs endless stages to their end and checks the result popup, along with the calls that reach
 * the recording host: lives granted, the leaderboard score and the analytics rows. Most tests go
 * through endRun, which sets up a finished run and lets handleGameOver build the popup, then fetch
 * it from the stage by tag. The host's call record is cleared just before the run ends, so the
 * counts in a test cover the ending and what follows it. Further tests cover an unlisted mode, a
 * purchase after the end, a missing icon holder and a share that yields no picture.
 */
#include "gameplay/EndlessRewardScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/gameplay/StageTest.h"
#include "base/FileUtils.h"
#include "bridge/LeanPlumVariable.h"
#include "engine/LabelTTF.h"
#include "engine/Sprite.h"
#include "ui/AnimTransition.h"

namespace {

class EndlessRewardScreenTest : public zozi_test::StageTest {
  protected:
    void SetUp() override {
        StageTest::SetUp();
        host_.answerBool("isLoggedInGoogle", true);
    }
    // Restores the static share path that one test redirects. GoogleTest calls TearDown even after
    // a failed ASSERT, so the change can't leak into later tests.
    void TearDown() override {
        LeanPlumVariable::ExternalPath = kStartPath;
        StageTest::TearDown();
    }
    // An endless run of the mode that ends with the wall's fall after the waves and kills.
    GameScene* endRun(int16_t mode, int16_t waves, uint16_t kills) {
        // A helper that returns a value can't use ASSERT macros, so a failed start comes back as
        // nullptr and each caller asserts on it.
        GameScene* stage = startStage(0, true);
        if (stage == nullptr) {
            return nullptr;
        }
        // Mode, waves and kills must all be in place before handleGameOver, because the popup and
        // the rows are made from them during that call.
        stage->endlessMode = mode;
        stage->endlessWaves = waves;
        // This adds to a running counter rather than setting it: a second run of 57 kills would
        // show 114 if nothing had reset the counter in between.
        Analytics::sharedAnalytics()->addValue(GLOBBO_KILLED, kills);
        host_.clear();
        stage->handleGameOver();
        return stage;
    }
    // Gives nullptr both when no child has the tag and when the tagged child is of another type.
    EndlessRewardScreen* popupOf(GameScene* stage) {
        return dynamic_cast<EndlessRewardScreen*>(stage->getChildByTag(EndlessRewardScreen::kTag));
    }
    std::vector<std::string> row(const std::string& event) {
        for (const auto& call : host_.callsOf("logCounter")) {
            if (call.args.at(0) == event) {
                return call.args;
            }
        }
        // A missing row is a non-fatal failure. The ten empty strings returned keep the callers'
        // indexes, up to 9, within bounds, so the remaining checks still run.
        ADD_FAILURE() << "no row " << event;
        return std::vector<std::string>(10);
    }
    // Initialised when the fixture is constructed, before the test body runs, so it holds the path
    // as it was before any redirect.
    const std::string kStartPath = LeanPlumVariable::ExternalPath;
};

TEST_F(EndlessRewardScreenTest, TheRunEndsOnThePopupWithItsBestsLivesScoreAndRows) {
    struct Case {
        int16_t mode;
        const char* code;
        const char* board;
    };
    const Case cases[] = {{1, "EE", ZOZI_LEADERBOARD_ENDLESS_EASY},
                          {2, "EM", ZOZI_LEADERBOARD_ENDLESS_MEDIUM},
                          {3, "EH", ZOZI_LEADERBOARD_ENDLESS_HARD}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // The stored best of 200 beats this run's 120 waves, so the popup must show the old best
        // instead of the new count.
        settings().setIntegerForKey("WaveCount_" + std::to_string(c.mode), 200);
        // The blank fields 5, 6 and 9 checked in the game_powerups row depend on this slot being
        // empty.
        Inventory::EquippedItems[2] = Inventory::NO_ITEM;
        GameScene* stage = endRun(c.mode, 120, 57);
        ASSERT_NE(stage, nullptr);
        EndlessRewardScreen* popup = popupOf(stage);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getZOrder(), 13);
        EXPECT_FLOAT_EQ(popup->getScale(), GameConfig::ScaleFactorForUIMin);
        EXPECT_EQ(popup->globbosKilled->getString(), "57");
        EXPECT_EQ(popup->wavesCleared->getString(), "120");
        EXPECT_EQ(popup->BestWavesCleared->getString(), "200");  // the earlier best stands
        EXPECT_EQ(popup->BestglobbosKilled->getString(), "57");
        EXPECT_EQ(popup->rewardCount->getString(), "2");  // 120 waves / 50
        ASSERT_EQ(host_.countOf("addLifes"), 1u);
        EXPECT_EQ(host_.callsOf("addLifes")[0].args.at(0), "2");
        EXPECT_EQ(popup->m_modeCode, c.code);
        ASSERT_EQ(popup->areaImage->getChildrenCount(), 1u);
        // The score posted is the number of kills, 57, not the 120 waves, and it goes to the board
        // of the mode played.
        const auto boards = host_.callsOf("updateLeaderboardScore");
        ASSERT_EQ(boards.size(), 1u);
        EXPECT_EQ(boards[0].args, (std::vector<std::string>{c.board, "57"}));

        std::vector<std::string> events;
        for (const auto& call : host_.callsOf("logCounter")) {
            events.push_back(call.args.at(0));
        }
        // Comparing whole vectors pins the order as well as the content: an extra, missing or
        // swapped row fails.
        EXPECT_EQ(events, (std::vector<std::string>{"game_wallet", "game_powerups", "game_weapon",
                                                    "game_wall"}));
        const std::string stageText = "Stage " + std::to_string(stage->stageIndex);
        const std::vector<std::string> wallet = row("game_wallet");
        EXPECT_EQ(wallet[2], std::to_string(coins()));
        EXPECT_EQ(wallet[3], "0");
        EXPECT_EQ(wallet[5], "0");
        EXPECT_EQ(wallet[7], stageText);
        EXPECT_EQ(wallet[8], c.code);
        const std::vector<std::string> powerUps = row("game_powerups");
        EXPECT_EQ(powerUps[5], "");  // the empty second slot
        EXPECT_EQ(powerUps[6], "");
        EXPECT_EQ(powerUps[9], "");
        EXPECT_EQ(row("game_wall")[6], "120");
        EXPECT_EQ(run(GLOBBO_KILLED), 0);  // the play layer starts the counters again after
        advance(1);
    }
}

TEST_F(EndlessRewardScreenTest, AnotherModeKeepsItsCodeAndPostsNothing) {
    EndlessRewardScreen* popup = EndlessRewardScreen::getEndlessResultScreen();
    ASSERT_NE(popup, nullptr);
    show(popup);
    // Set beforehand so that a code left alone can be told from one that was cleared or replaced.
    popup->m_modeCode = "EM";
    popup->setModeIcon(7);
    EXPECT_EQ(popup->m_modeCode, "EM");
    EXPECT_EQ(host_.countOf("updateLeaderboardScore"), 0u);
    EXPECT_EQ(popup->areaImage->getChildrenCount(), 0u);  // there is no icon 7
}

TEST_F(EndlessRewardScreenTest, NoSugarIsBoughtOnceTheRunHasEnded) {
    Inventory::setItemCount(Inventory::COINS, 500);
    GameScene* stage = endRun(2, 10, 3);
    ASSERT_NE(stage, nullptr);
    // Confirms the premise: without the OVER state, the unchanged coins and sugar below would
    // prove nothing about the refusal.
    ASSERT_EQ(stage->state, GameScene::OVER);
    const uint32_t sugar = stage->sugar;
    zozi_test::LogCapture log;
    stage->buySugar(nullptr);
    advance(1);
    EXPECT_EQ(coins(), 500u);
    EXPECT_EQ(stage->sugar, sugar);
    EXPECT_TRUE(log.contains("the stage is over; no sugar bought"));
    EXPECT_NE(popupOf(stage), nullptr);
}

// A scene file without the holder of the mode's icon: the popup shows the run without the icon.
TEST_F(EndlessRewardScreenTest, APopupWithoutItsIconHolderShowsTheRun) {
    // Must come before endRun, since the popup is loaded from its scene file while the run ends.
    ASSERT_TRUE(useAssetsWithout(EndlessRewardScreen::kFile, {"areaImage"}));
    zozi_test::LogCapture log;
    GameScene* stage = endRun(1, 60, 9);
    ASSERT_NE(stage, nullptr);
    EndlessRewardScreen* popup = popupOf(stage);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->areaImage, nullptr);
    EXPECT_TRUE(log.contains("no holder for the icon"));
    EXPECT_EQ(popup->m_modeCode, "EE");
    EXPECT_EQ(popup->wavesCleared->getString(), "60");
    // Only full fifties count: 60 / 50 gives 1 life and the remaining 10 waves earn nothing.
    EXPECT_EQ(popup->rewardCount->getString(), "1");
    EXPECT_EQ(host_.countOf("updateLeaderboardScore"), 1u);
    EXPECT_EQ(host_.countOf("logCounter"), 4u);
    advance(1);
    stage->keyBackClicked();
    EXPECT_NE(dynamic_cast<AnimTransition*>(director()->getNextScene()), nullptr);
}

TEST_F(EndlessRewardScreenTest, WithoutAPictureNothingIsSharedAndHomeFollows) {
    GameScene* stage = endRun(2, 10, 3);
    ASSERT_NE(stage, nullptr);
    EndlessRewardScreen* popup = popupOf(stage);
    ASSERT_NE(popup, nullptr);
    LeanPlumVariable::ExternalPath = writable_ + "/shared";
    // The end of the run has already logged its rows; dropping them lets the zero counts below
    // speak for the share alone.
    host_.clear();
    zozi_test::LogCapture log;
    popup->shareClicked(nullptr);  // no renderer here: no picture is made
    EXPECT_EQ(audio()->effectPlayCount(EndlessRewardScreen::kShutterSound), 1u);
    EXPECT_EQ(host_.countOf("sharePhotoIntent"), 0u);
    EXPECT_EQ(host_.countOf("logCounter"), 0u);
    EXPECT_TRUE(log.contains("the score picture was not saved; nothing shared"));
    EXPECT_FALSE(engine::FileUtils::isFileExist(writable_ + "/shared/score.png"));
    // The flash goes away by itself.
    engine::Scene* running = director()->getRunningScene();
    // Counted while the flash is still on the scene, so its removal shows as exactly one child
    // fewer half a second later.
    const size_t children = running->getChildrenCount();
    advance(0.5f);
    EXPECT_EQ(running->getChildrenCount(), children - 1);

    // The back key leaves through the popup's home button.
    stage->keyBackClicked();
    EXPECT_NE(dynamic_cast<AnimTransition*>(director()->getNextScene()), nullptr);
}

}  // namespace
