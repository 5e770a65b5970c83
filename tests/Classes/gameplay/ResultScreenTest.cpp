#include "gameplay/ResultScreen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "Classes/gameplay/StageTest.h"
#include "base/FileUtils.h"
#include "bridge/LeanPlumVariable.h"
#include "engine/LabelTTF.h"
#include "gameplay/EndStory.h"
#include "ui/AnimTransition.h"
#include "ui/ShadowLabel.h"
#include "ui/TextImageButton.h"

namespace {

class ResultScreenTest : public zozi_test::StageTest {
  protected:
    void SetUp() override {
        StageTest::SetUp();
        host_.answerBool("isLoggedInGoogle", true);
        stage_ = buildStage(2);
        ASSERT_NE(stage_, nullptr);
        result_ = stage_->resultScreen;
        ASSERT_NE(result_, nullptr);
        host_.clear();
    }
    void TearDown() override {
        LeanPlumVariable::CoinFactorSugar = 0.5;
        LeanPlumVariable::CoinFactorHealth = 1.0;
        StageTest::TearDown();
    }
    // The stage's own coin rewards in the level data.
    static uint32_t stageCoins(int stage) {
        const auto& rewards = StagesSystem::m_Stages[static_cast<size_t>(stage)].rewards;
        auto coinsEntry = rewards.find("COINS");
        return coinsEntry != rewards.end() ? static_cast<uint32_t>(coinsEntry->second) : 0;
    }
    std::vector<std::string> row(const std::string& event) {
        for (const auto& call : host_.callsOf("logCounter")) {
            if (call.args.at(0) == event) {
                return call.args;
            }
        }
        ADD_FAILURE() << "no row " << event;
        return std::vector<std::string>(10);
    }
    GameScene* stage_ = nullptr;
    ResultScreen* result_ = nullptr;
};

TEST_F(ResultScreenTest, TheSettlementCreditsSugarHealthAndTheBonusOfAVictory) {
    struct Case {
        const char* name;
        uint32_t sugar;
        uint32_t health;
        int16_t stage;
        std::map<std::string, int> areaRewards;
        uint32_t sugarCoins;
        uint32_t healthCoins;
        uint32_t bonus;
        const char* heading;
        const char* line;
    };
    const uint32_t own = stageCoins(2);
    const Case cases[] = {
        {"victory, 3.5 rounded up", 7, 0, 2, {}, 4, 0, own, "Victory", "You cleared Stage 3"},
        // "COINS" and a name that is no item pay coins; an item pays nothing here.
        {"area rewards",
         0,
         10,
         2,
         {{"COINS", 100}, {"Bogus", 5}, {"WEAPON1", 1}},
         0,
         10,
         own + 105,
         "Victory",
         "You cleared Stage 3"},
        {"defeat: no bonus", 7, 30, -1, {{"COINS", 100}}, 4, 30, 0, "Defeat", "You lost!"},
        {"a negative reward pays nothing",
         0,
         0,
         2,
         {{"COINS", -500}},
         0,
         0,
         own,
         "Victory",
         "You cleared Stage 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        result_->won = false;
        result_->rewards = c.areaRewards;
        result_->stageIndex = 2;
        const uint32_t before = coins();
        const uint32_t earned = total(COINS_EARNED);
        result_->intitalizeBeforeCall(c.sugar, c.health, c.stage);
        EXPECT_EQ(result_->sugarCoins, c.sugarCoins);
        EXPECT_EQ(result_->healthCoins, c.healthCoins);
        EXPECT_EQ(result_->stageBonus, c.bonus);
        EXPECT_EQ(result_->totalCoins, c.sugarCoins + c.healthCoins + c.bonus);
        EXPECT_EQ(coins() - before, result_->totalCoins);
        EXPECT_EQ(total(COINS_EARNED) - earned, result_->totalCoins);
        EXPECT_EQ(result_->m_heading->getString(), c.heading);
        EXPECT_EQ(result_->stageIndicator->getString(), c.line);
        EXPECT_EQ(result_->won, c.stage >= 0);
        EXPECT_EQ(result_->variableCounter->getString(), std::to_string(c.sugar));
        EXPECT_EQ(result_->total_wallhealth->getString(), "0");
        EXPECT_FLOAT_EQ(result_->stageIndicator->getScale(), 0);
    }
    // The inventory and the counters were saved.
    EXPECT_TRUE(engine::FileUtils::isFileExist(Inventory::filePath()));
    EXPECT_TRUE(engine::FileUtils::isFileExist(Analytics::filePath()));
}

TEST_F(ResultScreenTest, ALargeTotalReachesTheCounterWhole) {
    LeanPlumVariable::CoinFactorHealth = 1000;
    result_->intitalizeBeforeCall(0, 100, -1);
    EXPECT_EQ(result_->totalCoins, 100000u);
    EXPECT_EQ(total(COINS_EARNED), 100000u);
}

TEST_F(ResultScreenTest, TheRemoteFactorsGiveCoinsWithinRange) {
    struct Case {
        uint32_t count;
        double factor;
        uint32_t coins;
    };
    const Case cases[] = {
        {7, 0.5, 4},
        {0, 0.5, 0},
        {10, -2, 0},
        {10, std::nan(""), 0},
        {4000000000u, 1e9, std::numeric_limits<uint32_t>::max()},
        {3, 1.0, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ResultScreen::coinsFor(c.count, c.factor), c.coins)
            << c.count << " x " << c.factor;
    }
}

TEST_F(ResultScreenTest, FiveRowsTwoScoresAndTheRunsCountersStartAgain) {
    Inventory::EquippedItems[2] = Inventory::NO_ITEM;  // an empty second slot
    Analytics* analytics = Analytics::sharedAnalytics();
    analytics->addValue(KILLED_BY_POWERUP, 3);
    analytics->addValue(GLOBBO_SHOT, 7);
    analytics->addValue(GLOBBO_KILLED, 10);
    analytics->addValue(POWERUP_SLOT1_USED, 2);
    analytics->addValue(SUGAR_COLLECTED, 9);
    result_->stageIndex = 2;
    result_->intitalizeBeforeCall(9, 100, 2);
    const auto boards = host_.callsOf("updateLeaderboardScore");
    ASSERT_EQ(boards.size(), 2u);
    EXPECT_EQ(boards[0].args, (std::vector<std::string>{ZOZI_LEADERBOARD_POWERUP_KILLS, "3"}));
    EXPECT_EQ(boards[1].args, (std::vector<std::string>{ZOZI_LEADERBOARD_PROJECTILE_KILLS, "7"}));
    std::vector<std::string> events;
    for (const auto& call : host_.callsOf("logCounter")) {
        events.push_back(call.args.at(0));
    }
    EXPECT_EQ(events, (std::vector<std::string>{"game_wallet", "game_powerups", "game_weapon",
                                                "game_wall", "gameplay"}));
    const std::vector<std::string> wallet = row("game_wallet");
    EXPECT_EQ(wallet[2], std::to_string(coins()));
    EXPECT_EQ(wallet[3], std::to_string(result_->stageBonus + result_->sugarCoins));
    EXPECT_EQ(wallet[5], "Stage 2");
    EXPECT_EQ(wallet[6], "Victory");
    EXPECT_EQ(row("game_powerups"),
              (std::vector<std::string>{"game_powerups", "", "CHAPPAL_OF_DEATH", "0", "2", "", "",
                                        "Stage 2", "Victory", ""}));
    EXPECT_EQ(row("game_wall")[2], "Wall level 1");
    EXPECT_EQ(row("gameplay"), (std::vector<std::string>{"gameplay", "", "Victory", "Area 0",
                                                         "Stage 2", "", "", "", "", ""}));
    for (Counters counter :
         {KILLED_BY_POWERUP, GLOBBO_SHOT, GLOBBO_KILLED, POWERUP_SLOT1_USED, SUGAR_COLLECTED}) {
        EXPECT_EQ(run(counter), 0) << counter;
    }
    EXPECT_EQ(total(GLOBBO_KILLED), 10u);
}

TEST_F(ResultScreenTest, UnusableLevelsAndStagesAreCheckedNotRead) {
    zozi_test::LogCapture log;
    Inventory::UpgradeList[Inventory::WALL] = 40;
    result_->stageIndex = 500;
    result_->rewards = {{"COINS", 20}};
    result_->intitalizeBeforeCall(0, 0, 500);
    EXPECT_EQ(result_->stageBonus, 20u);
    EXPECT_EQ(row("game_wall")[2], "");
    EXPECT_TRUE(log.contains("stage 500 is not in the level data"));
    EXPECT_TRUE(log.contains("\"walls\" has no level 40"));
}

TEST_F(ResultScreenTest, TheLastStageOfAnAreaCountsTheAreaOnce) {
    result_->stageIndex = 6;
    result_->intitalizeBeforeCall(0, 0, 6);
    EXPECT_EQ(total(AREA_FINISHED), 1u);
    result_->intitalizeBeforeCall(0, 0, -1);  // a defeat there counts nothing
    EXPECT_EQ(total(AREA_FINISHED), 1u);
}

TEST_F(ResultScreenTest, ThePopupLeadsHomeOrToTheEndingAfterTheLastStage) {
    result_->intitalizeBeforeCall(0, 50, 2);
    stage_->setKeypadEnabled(false);
    result_->appear();
    EXPECT_TRUE(result_->isVisible());
    EXPECT_TRUE(stage_->isKeypadEnabled());
    EXPECT_EQ(soundCount("result"), 1u);
    EXPECT_TRUE(result_->actionButton->isVisible());
    EXPECT_EQ(result_->total_wallhealth->getString(), std::to_string(result_->totalCoins));
    tapNode(result_->actionButton);
    EXPECT_NE(dynamic_cast<AnimTransition*>(director()->getNextScene()), nullptr);
    advance(6);

    stage_ = buildStage(74);
    ASSERT_NE(stage_, nullptr);
    stage_->resultScreen->stageIndex = 74;
    stage_->resultScreen->intitalizeBeforeCall(0, 50, 74);
    stage_->resultScreen->appear();
    stage_->resultScreen->homeClicked(nullptr);
    step(1);
    ASSERT_NE(director()->getRunningScene(), nullptr);
    EXPECT_NE(dynamic_cast<EndStory*>(director()->getRunningScene()->getChildren().at(0)), nullptr);
}

}  // namespace
