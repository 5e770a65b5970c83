/*
 * Drives the popup that ends a stage, from the settlement of the coins to the way out of it.
 * intitalizeBeforeCall() comes first: it works out the coins, credits them, reports the run and
 * saves. appear() then shows the area's rewards one by one, where there is one to show, and after
 * the last of them counts the coins up while `state` moves on to 8. The tests step the frames
 * themselves and read the popup's fields, the inventory, the counters and the calls recorded by
 * the host. Inventory and counters keep adding up between settlements, so some tests compare with
 * a reading taken just before.
 */
#include "gameplay/ResultScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "Classes/gameplay/StageTest.h"
#include "base/FileUtils.h"
#include "bridge/LeanPlumVariable.h"
#include "data/GameConfig.h"
#include "engine/LabelTTF.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "gameplay/EndStory.h"
#include "ui/AnimTransition.h"
#include "ui/ShadowLabel.h"
#include "ui/TextImageButton.h"

namespace {

// Gives each test a freshly built stage 2 and the popup that belongs to it. Stage numbers are
// zero-based here: index 2 is the one the popup calls "Stage 3".
class ResultScreenTest : public zozi_test::StageTest {
  protected:
    void SetUp() override {
        StageTest::SetUp();
        // Set before the stage is built, so the host already reports a login to whatever asks
        // during the building.
        host_.answerBool("isLoggedInGoogle", true);
        stage_ = buildStage(2);
        ASSERT_NE(stage_, nullptr);
        result_ = stage_->resultScreen;
        ASSERT_NE(result_, nullptr);
        // Drops the calls recorded while the stage was built, so that counts and rows in a test
        // come from what the test itself does.
        host_.clear();
    }
    // The two factors are static and outlive a test; those that change them rely on this reset to
    // 0.5 and 1.0, the values the other tests reckon with.
    void TearDown() override {
        LeanPlumVariable::CoinFactorSugar = 0.5;
        LeanPlumVariable::CoinFactorHealth = 1.0;
        StageTest::TearDown();
    }
    // The stage's own coin rewards in the level data.
    static uint32_t stageCoins(int stage) {
        const auto& rewards = StagesSystem::m_Stages[static_cast<size_t>(stage)].rewards;
        // A stage without a "COINS" entry counts as 0, so the expected bonus is then made up of
        // the area rewards alone.
        auto coinsEntry = rewards.find("COINS");
        return coinsEntry != rewards.end() ? static_cast<uint32_t>(coinsEntry->second) : 0;
    }
    // Finds the arguments of the first logged row with this event name; later rows of the same
    // name are not seen, so call it after a single settlement.
    std::vector<std::string> row(const std::string& event) {
        for (const auto& call : host_.callsOf("logCounter")) {
            if (call.args.at(0) == event) {
                return call.args;
            }
        }
        ADD_FAILURE() << "no row " << event;
        // Ten empty fields stand in for a row not found, so the callers' indexes (up to 6) stay in
        // range and the test reports a failure instead of crashing.
        return std::vector<std::string>(10);
    }
    // Steps frames until the popup's state is the one given (10 s at most); the seconds taken.
    float stepUntilState(int wanted) {
        float seconds = 0;
        // The limit ends the loop if the state never comes; the check below then fails and the
        // test goes on. If the state is already the wanted one, no frame is stepped and the result
        // is 0.
        while (result_->state != wanted && seconds < 10) {
            step(1);
            seconds += kFrame;
        }
        EXPECT_EQ(result_->state, wanted);
        return seconds;
    }
    GameScene* stage_ = nullptr;
    // Points to the popup of stage_, so a test that builds another stage must fetch it again.
    ResultScreen* result_ = nullptr;
};

TEST_F(ResultScreenTest, TheSettlementCreditsSugarHealthAndTheBonusOfAVictory) {
    // `stage` is the stage won, or -1 for a defeat. `bonus` joins the stage's own coins and the
    // coins of the area rewards.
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
    // With the factors at 0.5 for sugar and 1.0 for health, 7 sugar give 3.5, rounded to 4, and 10
    // health give 10. In the second case the area adds 100 + 5 to the stage's own coins.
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
        // Cleared so that a victory has to set it again and cannot inherit it from the case
        // before.
        result_->won = false;
        result_->rewards = c.areaRewards;
        result_->stageIndex = 2;
        // Every case credits the same wallet and counter, so only the differences from these two
        // readings belong to the case.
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
        // The box starts with the sugar collected, not its coins: "7" in the first case, although
        // it pays 4. The total starts at "0" because the count has not begun.
        EXPECT_EQ(result_->variableCounter->getString(), std::to_string(c.sugar));
        EXPECT_EQ(result_->total_wallhealth->getString(), "0");
        // Scaled to nothing until the count is over; the reveal below ends with it at 0.5.
        EXPECT_FLOAT_EQ(result_->stageIndicator->getScale(), 0);
    }
    // The inventory and the counters were saved as the last settlement left them (the
    // first-run grant wrote both files before any settlement).
    EXPECT_EQ(zozi_test::readFile(Inventory::filePath()), Inventory::toBytes());
    EXPECT_EQ(zozi_test::readFile(Analytics::filePath()), Analytics::sharedAnalytics()->toBytes());
}

// 100 health x 1000 = 100000, more than 16 bits can hold (65535), so a narrower type on the way to
// the counter would show. No sugar and a defeat keep other coins out of the sum.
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
    // A negative factor and NaN both give 0. 4000000000 x 1e9 is far above the range of uint32_t
    // and stops at its maximum; converting such a double without a check would be undefined
    // behaviour in C++.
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
    // Different numbers for each counter, so that a value ending up in the wrong row or score is
    // noticed.
    analytics->addValue(KILLED_BY_POWERUP, 3);
    analytics->addValue(GLOBBO_SHOT, 7);
    analytics->addValue(GLOBBO_KILLED, 10);
    analytics->addValue(POWERUP_SLOT1_USED, 2);
    analytics->addValue(SUGAR_COLLECTED, 9);
    result_->stageIndex = 2;
    result_->intitalizeBeforeCall(9, 100, 2);
    // The scores carry this run's 3 and 7, so they have to be read from the counters before those
    // are set back to zero.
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
    // This field holds the bonus and the sugar coins only; the 100 coins for wall health are in
    // the wallet's balance above but not here.
    EXPECT_EQ(wallet[3], std::to_string(result_->stageBonus + result_->sugarCoins));
    // The rows use the zero-based index, so stage 2 is "Stage 2" here while the popup's text says
    // "Stage 3".
    EXPECT_EQ(wallet[5], "Stage 2");
    EXPECT_EQ(wallet[6], "Victory");
    // The "2" is the count of uses of slot 1 set above; the fields of the empty second slot stay
    // blank, so the columns after them keep their places.
    EXPECT_EQ(row("game_powerups"),
              (std::vector<std::string>{"game_powerups", "", "CHAPPAL_OF_DEATH", "0", "2", "", "",
                                        "Stage 2", "Victory", ""}));
    EXPECT_EQ(row("game_wall")[2], "Wall level 1");
    EXPECT_EQ(row("gameplay"), (std::vector<std::string>{"gameplay", "", "Victory", "Area 0",
                                                         "Stage 2", "", "", "", "", ""}));
    // The settlement clears the run's values but leaves the totals: the 10 kills below remain
    // after the run's own count is back at 0.
    for (Counters counter :
         {KILLED_BY_POWERUP, GLOBBO_SHOT, GLOBBO_KILLED, POWERUP_SLOT1_USED, SUGAR_COLLECTED}) {
        EXPECT_EQ(run(counter), 0) << counter;
    }
    EXPECT_EQ(total(GLOBBO_KILLED), 10u);
}

TEST_F(ResultScreenTest, UnusableLevelsAndStagesAreCheckedNotRead) {
    zozi_test::LogCapture log;
    // Neither wall level 40 nor stage 500 exists in the data. Each is logged and left out: the
    // wall's field stays empty, and the bonus is the area's 20 coins alone.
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
    // Index 6 closes an area. It stays set for the defeat below, so the index alone must not be
    // enough to count the area as finished.
    result_->stageIndex = 6;
    result_->intitalizeBeforeCall(0, 0, 6);
    EXPECT_EQ(total(AREA_FINISHED), 1u);
    result_->intitalizeBeforeCall(0, 0, -1);  // a defeat there counts nothing
    EXPECT_EQ(total(AREA_FINISHED), 1u);
}

// The course of the popup after appear() with no reward: the creature sequence, the wall
// sequence, the three phases with their box changes, then the button.
TEST_F(ResultScreenTest, TheRevealCountsTheCoinsUpInThreePhasesAndShowsTheButton) {
    // One coin for each sugar makes the box and the total move by the same amounts: 12 sugar are
    // 12 coins.
    LeanPlumVariable::CoinFactorSugar = 1.0;
    result_->stageIndex = 2;
    result_->intitalizeBeforeCall(12, 30, 2);  // sugar 12, health 30, the stage's own bonus
    // The last phase is expected to take the full six steps, which needs a target above 30.
    ASSERT_GT(result_->stageBonus, 30u);
    result_->appear();
    EXPECT_TRUE(result_->isVisible());
    EXPECT_FALSE(result_->showingReward);
    EXPECT_EQ(result_->state, 1);
    EXPECT_FALSE(result_->actionButton->isVisible());
    EXPECT_EQ(soundCount("result"), 1u);

    // State 4 comes before state 3 as well as after it. States 3, 5 and 7 count one part each; 4
    // and 6 are the waits in between, and 8 is the end.
    EXPECT_NEAR(stepUntilState(4), 0.6f + 0.5f, 0.05f);  // "appear_Monsters", then 0.5 s
    EXPECT_NEAR(stepUntilState(3), 0.4f + 1.0f, 0.05f);  // "appear_health", then 1 s
    // Sugar 12: the total shows 0, 5, then 12; the box 12, 7, then 0 (one step a frame).
    std::vector<std::string> totals = {result_->total_wallhealth->getString()};
    // One reading a frame. Only neighbouring repeats are removed below, so a value that came back
    // later would still show up in the list.
    std::vector<std::string> values = {result_->variableCounter->getString()};
    while (result_->state == 3) {
        step(1);
        totals.push_back(result_->total_wallhealth->getString());
        values.push_back(result_->variableCounter->getString());
    }
    // (The settlement's "0" and "12" stand until the first step writes the same.)
    totals.erase(std::unique(totals.begin(), totals.end()), totals.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    EXPECT_EQ(totals, (std::vector<std::string>{"0", "5", "12"}));
    EXPECT_EQ(values, (std::vector<std::string>{"12", "7", "0"}));
    EXPECT_EQ(result_->state, 4);
    advance(1.0f + 0.2f);  // the box shrinks, changes and grows back
    EXPECT_EQ(result_->variableCounterheading->getString(), "Wall health saved");
    EXPECT_EQ(result_->variableCounter->getString(), "30");
    // The whole wait is 2.2 s: 1.2 s have passed in the box change above and 1.0 s is left. The
    // next wait, from state 6 to 7, is measured in one piece.
    EXPECT_NEAR(stepUntilState(5), 1.0f, 0.05f);
    stepUntilState(6);
    // The total carries on from the phase before: 12 from sugar, then 30 more from wall health.
    EXPECT_EQ(result_->total_wallhealth->getString(), std::to_string(12 + 30));
    EXPECT_NEAR(stepUntilState(7), 2.2f, 0.05f);
    EXPECT_EQ(result_->variableCounterheading->getString(), "Stage bonus");
    stepUntilState(8);
    EXPECT_EQ(result_->total_wallhealth->getString(), std::to_string(result_->totalCoins));
    EXPECT_EQ(result_->variableCounter->getString(), "0");
    EXPECT_FALSE(result_->variableBox->isVisible());
    EXPECT_TRUE(result_->actionButton->isVisible());
    EXPECT_FLOAT_EQ(result_->stageIndicator->getScale(), 0.5f);
    // Each phase logged its steps (at most six of 5 coins) and its end.
    std::map<std::string, int> lines;
    for (const auto& call : host_.callsOf("Log")) {
        ++lines[call.args.at(0)];
    }
    EXPECT_EQ(lines["ResultScreen1 : "], 2);  // 12: steps at 0 and 5
    EXPECT_EQ(lines["ResultScreen2 : "], 1);
    EXPECT_EQ(lines["ResultScreen3 : "], 5);  // 30: steps at 0 .. 20 (25 + 5 is not below 30)
    EXPECT_EQ(lines["ResultScreen4 : "], 1);
    EXPECT_EQ(lines["ResultScreen5: "], 6);  // above 30: six steps
    EXPECT_EQ(lines["ResultScreen 6: "], 1);

    tapNode(result_->actionButton);
    EXPECT_NE(dynamic_cast<AnimTransition*>(director()->getNextScene()), nullptr);
}

TEST_F(ResultScreenTest, APhaseOfFiveCoinsOrLessEndsAtOnce) {
    struct Case {
        uint32_t target;
        int steps;
    };
    // A step is taken while the amount shown plus 5 is below the target, six times at most. For 6,
    // 0 + 5 is below 6 and 5 + 5 is not: one step. For 5 there is none. For 31, 25 + 5 is still
    // below, which makes six; 1000 stops at six too.
    for (const Case& c : {Case{0, 0}, Case{5, 0}, Case{6, 1}, Case{31, 6}, Case{1000, 6}}) {
        SCOPED_TRACE(c.target);
        result_->sugarCoins = c.target;
        result_->state = 3;
        int frames = 0;
        while (result_->state == 3 && frames < 20) {
            // The count moves once per call whatever the time passed, so 0 will do and no other
            // part of the stage has to run.
            result_->update(0);
            ++frames;
        }
        // One more frame than steps: the last call writes the exact target, however far it is, and
        // leaves the state. 1000 thus follows directly on the last step.
        EXPECT_EQ(frames, c.steps + 1);
        EXPECT_EQ(result_->total_wallhealth->getString(), std::to_string(c.target));
        EXPECT_EQ(result_->state, 4);
        // The end of the phase starts the box's change to the next heading; stopped here, it does
        // not run on into the next case.
        result_->variableBox->stopAllActions();
    }
}

TEST_F(ResultScreenTest, SkipJumpsToTheEndOfTheCount) {
    result_->intitalizeBeforeCall(40, 40, 2);
    result_->appear();
    // The creatures take 0.6 + 0.5 s, so the wall sequence lasts from 1.1 to 2.5 s and 1.5 s falls
    // inside it.
    advance(1.5f);  // into the wall sequence
    result_->skipClicked(nullptr);
    EXPECT_EQ(result_->state, 8);
    EXPECT_FALSE(result_->skipButton->isEnabled());
    EXPECT_TRUE(result_->actionButton->isVisible());
    EXPECT_EQ(result_->total_wallhealth->getString(), std::to_string(result_->totalCoins));
    // Takes the time to 3.5 s, past the 2.5 s at which the count would have begun.
    advance(2.0f);  // postInitialDelay finds state 8 and keeps it
    EXPECT_EQ(result_->state, 8);

    // Skipped while the creatures still come in: the button's sequence takes the creatures'
    // place, so the count does not start again behind the button.
    stage_ = buildStage(2);
    // The old pointer belongs to the stage before.
    result_ = stage_->resultScreen;
    result_->intitalizeBeforeCall(40, 40, 2);
    result_->appear();
    result_->skipClicked(nullptr);
    // Again longer than the 2.5 s before a count, so a creature sequence still running would have
    // changed the state by now.
    advance(3.0f);
    EXPECT_EQ(result_->state, 8);
}

TEST_F(ResultScreenTest, AreaWeaponsAndPowerUpsAreGrantedSavedAndShownOneByOne) {
    // A std::map is walked in key order, which fixes the order in which the rewards are shown.
    result_->rewards = {{"BUFF_WALLHEALTH", 2}, {"COINS", 500}, {"KULFI", 1},   {"LIVES", 3},
                        {"PREMIUM_COINS", 4},   {"WALL", 1},    {"WEAPON1", 1}, {"WEAPON2", 1}};
    const uint32_t premium = Inventory::getItemCount(Inventory::PREMIUM_COINS);
    const uint32_t wallBuffs = Inventory::getItemCount(Inventory::BUFF_WALLHEALTH);
    const uint32_t weapons = total(WEAPON_UNLOCKED);
    const uint32_t powerUps = total(POWERUP_UNLOCKED);
    result_->stageIndex = 2;
    result_->intitalizeBeforeCall(0, 0, 2);
    // "COINS" and "LIVES", which is no item name, pay coins.
    EXPECT_EQ(result_->stageBonus, stageCoins(2) + 500 + 3);
    result_->appear();
    // Key order: KULFI, WEAPON1, WEAPON2; a weapon shows the picture of its first level. The
    // buff, the lives, the premium coins and the wall are neither shown nor granted.
    struct Shown {
        const char* heading;
        const char* picture;
    };
    const std::vector<Shown> shown = {{"Kulfi Freeze", "PowerUps/p2.png"},
                                      {"Gramagun", "Weapons/gun_w1_l0.png"},
                                      {"Cricketgun", "Weapons/gun_w2_l0.png"}};
    for (const Shown& row : shown) {
        SCOPED_TRACE(row.heading);
        ASSERT_TRUE(result_->showingReward);
        EXPECT_EQ(result_->rewardHeading->getString(), row.heading);
        engine::Texture2D* expected = engine::TextureCache::getInstance()->addImage(row.picture);
        ASSERT_NE(expected, nullptr);
        EXPECT_EQ(result_->rewardIcon->getTexture(), expected);
        // The count waits in state 0 until the last reward has been dismissed.
        EXPECT_EQ(result_->state, 0);
        // The home button moves to the next reward; a second press while it hides does not
        // pass one by.
        result_->homeClicked(nullptr);
        result_->homeClicked(nullptr);
        advance(0.2f + 0.5f + 0.1f);
    }
    EXPECT_FALSE(result_->showingReward);
    EXPECT_EQ(result_->state, 1);
    EXPECT_EQ(director()->getNextScene(), nullptr);  // never home while rewards showed
    EXPECT_TRUE(Inventory::isItemUnlocked(Inventory::KULFI));
    EXPECT_TRUE(Inventory::isItemUnlocked(Inventory::WEAPON1));
    EXPECT_TRUE(Inventory::isItemUnlocked(Inventory::WEAPON2));
    EXPECT_EQ(total(WEAPON_UNLOCKED) - weapons, 2u);
    EXPECT_EQ(total(POWERUP_UNLOCKED) - powerUps, 1u);
    EXPECT_EQ(Inventory::getItemCount(Inventory::PREMIUM_COINS), premium);
    EXPECT_EQ(Inventory::getItemCount(Inventory::BUFF_WALLHEALTH), wallBuffs);
    EXPECT_EQ(host_.countOf("addLifes"), 0u);
    // Granted rewards are taken out of the map, so a later call cannot grant them again; those not
    // granted here stay in it.
    EXPECT_EQ(result_->rewards, (std::map<std::string, int>{{"BUFF_WALLHEALTH", 2},
                                                            {"COINS", 500},
                                                            {"LIVES", 3},
                                                            {"PREMIUM_COINS", 4},
                                                            {"WALL", 1}}));
    // What was granted is on disk.
    Inventory::UnlockList[Inventory::WEAPON2] = 0;
    // The flag was cleared in memory just above, so only the saved file can bring it back.
    ASSERT_TRUE(Inventory::load());
    EXPECT_TRUE(Inventory::isItemUnlocked(Inventory::WEAPON2));
}

TEST_F(ResultScreenTest, AnAreaWithoutWeaponsOrPowerUpsShowsNoRewardAndGoesToTheCount) {
    result_->rewards = {{"BUFF_POWERDMG", 2}, {"LIVES", 1}, {"PREMIUM_COINS", 6}};
    const uint32_t premium = Inventory::getItemCount(Inventory::PREMIUM_COINS);
    const uint32_t buffs = Inventory::getItemCount(Inventory::BUFF_POWERDMG);
    // By the settlement's rule the life pays a coin, its name being no item; buffs and premium
    // coins stay untouched.
    result_->intitalizeBeforeCall(0, 0, 2);
    result_->appear();
    EXPECT_FALSE(result_->showingReward);
    EXPECT_EQ(result_->state, 1);
    EXPECT_EQ(Inventory::getItemCount(Inventory::PREMIUM_COINS), premium);
    EXPECT_EQ(Inventory::getItemCount(Inventory::BUFF_POWERDMG), buffs);
    EXPECT_EQ(host_.countOf("addLifes"), 0u);
}

TEST_F(ResultScreenTest, ARewardWithoutAPictureIsGrantedSavedAndTheNextOneFollows) {
    // An empty picture (the power-up's record), then one that does not load (the weapon's).
    rapidjson::Value& kulfi = GameConfig::config["powerups"][2];
    // Changes the loaded configuration in place. Entry 2 of "powerups" is KULFI, and entry 1 of
    // "weapons" is WEAPON1.
    kulfi["icon"].SetString("", GameConfig::config.GetAllocator());
    rapidjson::Value& gramagun = GameConfig::config["weapons"][1]["upgrades"][0];
    gramagun["GunImg"].SetString("Weapons/no_such_gun.png", GameConfig::config.GetAllocator());
    result_->rewards = {{"KULFI", 1}, {"SCREAM", 1}, {"WEAPON1", 1}};
    // With the old file gone, finding one below means that the grant itself wrote it.
    std::remove(Inventory::filePath().c_str());
    zozi_test::LogCapture log;
    // True means that a reward is now on show. The call grants KULFI, passes it by for want of a
    // picture and stops at SCREAM, leaving WEAPON1 for the next call.
    EXPECT_TRUE(result_->rewardUnlocks());
    EXPECT_EQ(result_->rewardHeading->getString(), "Scream");
    EXPECT_TRUE(Inventory::isItemUnlocked(Inventory::KULFI));
    EXPECT_TRUE(Inventory::isItemUnlocked(Inventory::SCREAM));
    EXPECT_TRUE(log.contains("reward KULFI has no picture to show"));
    EXPECT_TRUE(engine::FileUtils::isFileExist(Inventory::filePath()));
    // False means that nothing is left to show, yet WEAPON1 was granted on the way.
    EXPECT_FALSE(result_->rewardUnlocks());
    EXPECT_TRUE(Inventory::isItemUnlocked(Inventory::WEAPON1));
    EXPECT_TRUE(log.contains("reward WEAPON1 has no picture to show"));
    EXPECT_TRUE(result_->rewards.empty());

    // Only pictureless rewards: the popup goes on to the count.
    result_->rewards = {{"KULFI", 1}};
    // KULFI's picture is still the empty one set above, so appear() finds nothing to show and
    // starts the count at once.
    result_->appear();
    EXPECT_FALSE(result_->showingReward);
    EXPECT_EQ(result_->state, 1);
}

TEST_F(ResultScreenTest, ThePopupLeadsHomeOrToTheEndingAfterTheLastStageWon) {
    struct Case {
        int stage;
        bool won;
        bool ending;
    };
    // Index 74 is the last stage. The ending needs both that stage and a victory: winning stage 2
    // or losing stage 74 leads home.
    for (const Case& c : {Case{2, true, false}, Case{74, false, false}, Case{74, true, true}}) {
        SCOPED_TRACE(c.stage);
        stage_ = buildStage(c.stage);
        ASSERT_NE(stage_, nullptr);
        ResultScreen* result = stage_->resultScreen;
        result->stageIndex = c.stage;
        result->intitalizeBeforeCall(0, 50, c.won ? static_cast<int16_t>(c.stage) : -1);
        // Switched off first, so that it is appear() that has to turn the keys on.
        stage_->setKeypadEnabled(false);
        result->appear();
        EXPECT_TRUE(stage_->isKeypadEnabled());
        result->skipClicked(nullptr);
        result->homeClicked(nullptr);
        step(1);
        engine::Scene* next = director()->getNextScene();
        engine::Scene* running = director()->getRunningScene();
        if (c.ending) {
            ASSERT_NE(running, nullptr);
            EXPECT_NE(dynamic_cast<EndStory*>(running->getChildren().at(0)), nullptr);
        } else {
            // A transition home may still be waiting or may already have become the running scene
            // after one frame; either will do.
            EXPECT_TRUE(dynamic_cast<AnimTransition*>(next) != nullptr ||
                        dynamic_cast<AnimTransition*>(running) != nullptr);
        }
        // Gives the change of scene time to finish before the next case builds its stage.
        advance(6);
    }
}

}  // namespace
