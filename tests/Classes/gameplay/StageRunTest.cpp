// Stages played through: firing, kills and their rewards, attacks on the wall, waves by time or
// on a clear field, victory and defeat each settled once, the endless mode, and one golden run.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "Classes/gameplay/StageTest.h"
#include "base/Clock.h"
#include "base/NotificationCenter.h"
#include "bridge/LeanPlumVariable.h"
#include "bridge/Quorix.h"
#include "dailybonus/DailyBonusPopUp.h"
#include "dailybonus/DailyBonusSystem.h"
#include "engine/Application.h"
#include "engine/LabelTTF.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"
#include "frontend/DavuZeziBuy.h"
#include "gameplay/CutScene.h"
#include "gameplay/EndlessRewardScreen.h"
#include "support/PopupLookup.h"
#include "ui/AnimTransition.h"
#include "ui/AnimatedButtons.h"
#include "ui/ShadowLabel.h"
#include "ui/TextImageButton.h"

namespace {

class StageRunTest : public zozi_test::StageTest {
  protected:
    void background() {
        engine::NotificationCenter::getInstance().postNotification(engine::APP_BACKGROUND);
    }
    // The texts of the labels on the layer (the banners).
    std::vector<std::string> banners() const {
        std::vector<std::string> texts;
        for (engine::Node* child : layer()->getChildren()) {
            if (auto* label = dynamic_cast<engine::LabelTTF*>(child)) {
                texts.push_back(label->getString());
            }
        }
        return texts;
    }
    bool hasBanner(const std::string& text) const {
        for (const std::string& shown : banners()) {
            if (shown == text) {
                return true;
            }
        }
        return false;
    }
    // A stage whose waves have all been started, with one creature waiting above the window
    // (present, so the stage goes on, but out of reach): it is won once the field is clear.
    GameScene* stageWithoutWavesLeft(int stage) {
        GameScene* layer = buildStage(stage);
        if (layer != nullptr) {
            layer->wavesSpawned = static_cast<int16_t>(
                StagesSystem::m_Stages[static_cast<size_t>(stage)].waves.size());
            creatureAt("Tobrel1", engine::Vec2(140, 900));
            play();
        }
        return layer;
    }
    // A creature worth 7 sugar in the weapon's line, shot down by a finger held on it for 6 s;
    // false when it cannot be made.
    bool shootACreatureWorthSevenSugar() {
        Enemy* target = creatureAt("Tobrel1", engine::Vec2(140, 280));
        if (target == nullptr) {
            return false;
        }
        target->m_sugarCount = 7;
        touchDown(engine::Vec2(170, 400));
        advance(6);
        touchUp(engine::Vec2(170, 400));
        return true;
    }
    // Every creature goes at once.
    void clearField() {
        for (Enemy* creature : creatures()) {
            creature->setVisible(false);
        }
    }
    // A creature projectile of the damage arriving at the wall.
    void shotLands(int damage) {
        engine::Sprite* shot = engine::Sprite::create("OtherAssets/fireParticle.png");
        shot->setTag(damage);
        layer()->addChild(shot);
        layer()->enemyProjectileReached(shot);
    }
    size_t countSound(const char* key) { return soundCount(key); }
    // The daily bonus with the shipped sample list (today: three mystery creatures for 100
    // coins) and no stored state, on as after a stage of an earlier run.
    DailyBonusSystem* dailyBonusOn() {
        zozi_test::writeFile(
            writable_ + "/DailyBonusList.plist",
            zozi_test::readFile(std::string(ZOZI_SOURCE_ASSETS) + "/desktop/DailyBonusList.plist"));
        std::remove(DailyBonusSystem::saveFilePath().c_str());  // a fresh day's state
        DailyBonusSystem* daily = DailyBonusSystem::sharedDailyBonusSystem();
        daily->reset();
        daily->load();
        daily->stop();
        return daily;
    }
    // Home or restart through the pause screen, confirmed.
    void leaveThroughPauseScreen(GameScene* stage, bool home) {
        stage->pauseClicked(nullptr);
        advance(0.3f);
        if (home) {
            stage->m_pPauseScreen->homeClicked(nullptr);
        } else {
            stage->m_pPauseScreen->restartClicked(nullptr);
        }
        advance(0.35f);
        DavuZeziBuy* dialog = stage->m_pPauseScreen->getConfirmationDialog();
        ASSERT_NE(dialog, nullptr);
        tapNode(dialog->LeftButton);
    }
    // Holds a finger on the endless sign of the mode until a sign is chosen, then lifts it.
    void holdFingerOnSign(GameScene* stage, int mode) {
        engine::Node* sign = stage->getChildByTag(16 * mode);
        ASSERT_NE(sign, nullptr) << mode;
        const engine::Vec2 at = sign->getPosition() + engine::Vec2(2, 0);  // off the centre line
        touchDown(at);
        for (int frame = 0; frame < 300 && stage->modeChoice == -1; ++frame) {
            step(1);
        }
        touchUp(at);
    }
};

TEST_F(StageRunTest, TappingAimsTheWeaponAndAKillPaysSugarAndCounters) {
    GameScene* stage = stageWithoutWavesLeft(2);
    ASSERT_NE(stage, nullptr);
    Enemy* target = creatureAt("Tobrel1", engine::Vec2(140, 280));
    ASSERT_NE(target, nullptr);
    target->retain();  // it leaves the field once it has died
    const int16_t sugarDrop = target->m_sugarCount;
    touchDown(engine::Vec2(170, 400));
    EXPECT_EQ(stage->aimPoint, engine::Vec2(170, 400));
    EXPECT_FLOAT_EQ(stage->m_pCannon->getRotation(),
                    getAngle(stage->m_pCannon->getPosition(), engine::Vec2(170, 400)));
    advance(6);
    touchUp(engine::Vec2(170, 400));
    EXPECT_TRUE(target->m_isDead);
    EXPECT_EQ(stage->state, GameScene::PLAYING);
    target->release();
    EXPECT_EQ(total(GLOBBO_KILLED), 1u);
    EXPECT_EQ(total(GLOBBO_SHOT), 1u);
    EXPECT_EQ(total(SUGAR_COLLECTED), static_cast<uint32_t>(sugarDrop));
    EXPECT_EQ(total(KILLED_BY_KITCHENZOOKA), 1u);
    // The cubes fly to the counter; the sugar counts as each arrives.
    advance(2);
    EXPECT_EQ(stage->sugar, static_cast<uint32_t>(sugarDrop));
    EXPECT_EQ(stage->m_pScoreCounter->getString(), std::to_string(sugarDrop));
}

// Each kill counter a kill can reach, row by row: the weapon's (story or endless), the boss's and
// the endless difficulty's; each row adds to its own counters and to none of the others.
TEST_F(StageRunTest, AKillAddsToItsOwnWeaponBossAndDifficultyCountersAlone) {
    const std::vector<Counters> all = {KILLED_BY_KITCHENZOOKA,
                                       KILLED_BY_GRAMAGUN,
                                       KILLED_BY_CRICKETGUN,
                                       KILLED_BY_GIZMOTHUNDER,
                                       DESTROY_GLOBBOS_KITCHENZOOKA_ENDLESS,
                                       DESTROY_GLOBBOS_GRAMAGUN_ENDLESS,
                                       DESTROY_GLOBBOS_CRICKETGUN_ENDLESS,
                                       DESTROY_GLOBBOS_GIZMOTHUNDER_ENDLESS,
                                       DESTROY_BOSS1,
                                       DESTROY_BOSS4,
                                       DESTROY_BOSS8,
                                       DESTROY_BOSS10,
                                       DESTROY_BOSS,
                                       GLOBBOS_KILLED_EASY,
                                       GLOBBOS_KILLED_MEDIUM,
                                       GLOBBOS_KILLED_HARD};
    struct Case {
        const char* name;
        Inventory::Items weapon;  // or COINS: no weapon counter asked for
        const char* creature;     // or "": no creature counter asked for
        int16_t endlessMode;      // 0: a story stage
        std::vector<Counters> counted;
    };
    const Inventory::Items none = Inventory::COINS;
    const Case cases[] = {
        {"kitchenzooka", Inventory::WEAPON0, "", 0, {KILLED_BY_KITCHENZOOKA}},
        {"gramagun", Inventory::WEAPON1, "", 0, {KILLED_BY_GRAMAGUN}},
        {"cricket gun", Inventory::WEAPON2, "", 0, {KILLED_BY_CRICKETGUN}},
        {"gizmothunder", Inventory::WEAPON3, "", 0, {KILLED_BY_GIZMOTHUNDER}},
        {"fifth weapon", Inventory::WEAPON4, "", 0, {}},
        {"kitchenzooka, endless",
         Inventory::WEAPON0,
         "",
         2,
         {DESTROY_GLOBBOS_KITCHENZOOKA_ENDLESS}},
        {"gramagun, endless", Inventory::WEAPON1, "", 2, {DESTROY_GLOBBOS_GRAMAGUN_ENDLESS}},
        {"cricket gun, endless", Inventory::WEAPON2, "", 2, {DESTROY_GLOBBOS_CRICKETGUN_ENDLESS}},
        {"gizmothunder, endless",
         Inventory::WEAPON3,
         "",
         2,
         {DESTROY_GLOBBOS_GIZMOTHUNDER_ENDLESS}},
        {"first boss", none, "BossZub1", 0, {DESTROY_BOSS1, DESTROY_BOSS}},
        {"fourth boss", none, "BossTobrel2", 0, {DESTROY_BOSS4, DESTROY_BOSS}},
        {"eighth boss", none, "BossQuenlowe2", 0, {DESTROY_BOSS8, DESTROY_BOSS}},
        {"tenth boss", none, "BossPalvo2", 0, {DESTROY_BOSS10, DESTROY_BOSS}},
        {"another boss", none, "BossZub2", 0, {DESTROY_BOSS}},
        {"no boss", none, "Zub1", 0, {}},
        {"easy", none, "", 1, {GLOBBOS_KILLED_EASY}},
        {"medium", none, "", 2, {GLOBBOS_KILLED_MEDIUM}},
        {"hard", none, "", 3, {GLOBBOS_KILLED_HARD}},
    };
    GameScene* stage = buildStage(2);
    ASSERT_NE(stage, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Analytics::shutdown();
        stage->isEndless = c.endlessMode != 0;
        stage->endlessMode = c.endlessMode;
        if (c.weapon != none) {
            Inventory::eqipWeapon(c.weapon);
            stage->setCounterForWeapons();
        } else if (*c.creature != '\0') {
            stage->updateCountersBasedOnMonsters(c.creature);
        } else {
            stage->addGlobbosKilledCounterEndlessMode();
        }
        for (Counters counter : all) {
            const bool counted =
                std::find(c.counted.begin(), c.counted.end(), counter) != c.counted.end();
            EXPECT_EQ(run(counter), counted ? 1 : 0) << "counter " << counter;
        }
    }
}

// Creatures nearer the wall are drawn over those behind them: the depth goes by tenths of the
// window's height (48 points here), rounded to the nearest.
TEST_F(StageRunTest, ACreaturesDepthGoesByItsTenthOfTheFieldRounded) {
    GameScene* stage = stageWithoutWavesLeft(2);
    ASSERT_NE(stage, nullptr);
    stage->aimPoint = engine::Vec2(20, 470);  // shoot elsewhere
    struct Case {
        float y;
        int z;
    };
    const Case cases[] = {{23, 10}, {24, 9}, {71, 9}, {72, 8}, {300, 4}, {420, 1}};
    std::vector<Enemy*> placed;
    for (const Case& c : cases) {
        placed.push_back(creatureAt("Zub1", engine::Vec2(40 + 40 * placed.size(), c.y)));
        ASSERT_NE(placed.back(), nullptr);
    }
    step(1);
    for (size_t k = 0; k < placed.size(); ++k) {
        EXPECT_EQ(placed[k]->getZOrder(), cases[k].z) << "at " << cases[k].y;
    }
}

TEST_F(StageRunTest, ATouchBelowTheWeaponAimsAtItsMirror) {
    GameScene* stage = stageWithoutWavesLeft(2);
    ASSERT_NE(stage, nullptr);
    const engine::Vec2 weapon = stage->m_pCannon->getPosition();
    struct Case {
        engine::Vec2 touch;
        engine::Vec2 aim;
        float rotation;
    };
    const Case cases[] = {
        {{200, 300}, {200, 300}, getAngle(weapon, {200, 300})},
        {{100, 20}, {220, 2 * weapon.y - 20}, getAngle(weapon, {100, 20}) + 180},
        // Straight below: the mirror is straight above, and so is the weapon.
        {{weapon.x, 10}, {320 - weapon.x, 2 * weapon.y - 10}, 360},
    };
    for (const Case& c : cases) {
        tap(c.touch);
        EXPECT_EQ(stage->aimPoint, c.aim) << c.touch.x << "," << c.touch.y;
        EXPECT_FLOAT_EQ(stage->m_pCannon->getRotation(), c.rotation);
    }
}

TEST_F(StageRunTest, ACreatureAtTheWallAttacksItAndTheFirstHitShowsTheTipOnce) {
    settings().setBoolForKey("isFirstDamage", true);
    GameScene* stage = stageWithoutWavesLeft(2);
    ASSERT_NE(stage, nullptr);
    stage->aimPoint = engine::Vec2(20, 470);  // shoot elsewhere
    const int16_t full = stage->m_pCannon->m_health;
    Enemy* biter = creatureAt("Zub1", engine::Vec2(140, 40));
    ASSERT_NE(biter, nullptr);
    const int16_t bite = biter->getDamage();
    ASSERT_GT(bite, 0);
    for (int frame = 0; frame < 600 && stage->m_pCannon->m_health == full; ++frame) {
        step(1);
    }
    EXPECT_EQ(stage->m_pCannon->m_health, full - bite);
    auto* tip = dynamic_cast<CutScene*>(stage->getChildByTag(CutScene::kTag));
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->getText()->getString(), "Careful, The monsters can destroy your wall.");
    EXPECT_EQ(stage->state, GameScene::PAUSED);
    EXPECT_FALSE(settings().getBoolForKey("isFirstDamage", true));
    advance(3);
    EXPECT_EQ(stage->m_pCannon->m_health, full - bite);  // everything waits
    tap(engine::Vec2(160, 300));
    EXPECT_EQ(stage->getChildByTag(CutScene::kTag), nullptr);
    EXPECT_EQ(stage->state, GameScene::PLAYING);
    for (int frame = 0; frame < 600 && stage->m_pCannon->m_health == full - bite; ++frame) {
        step(1);
    }
    EXPECT_EQ(stage->m_pCannon->m_health, full - 2 * bite);
    EXPECT_EQ(stage->getChildByTag(CutScene::kTag), nullptr);  // once per installation
}

TEST_F(StageRunTest, AWaveStartedInTheFrameOfTheFirstDamageTipWaitsWithTheOthers) {
    settings().setBoolForKey("isFirstDamage", true);
    GameScene* stage = startStage(2);
    ASSERT_NE(stage, nullptr);
    stage->aimPoint = engine::Vec2(20, 470);  // shoot elsewhere
    Enemy* biter = creatureAt("Zub1", engine::Vec2(140, 40));
    ASSERT_NE(biter, nullptr);
    // In the next frame the biter attacks (the tip pauses the stage) and the next wave is due.
    biter->m_attackTimer = biter->m_reloadTime;
    stage->waveTimer = stage->waveDelay;
    const std::vector<Enemy*> before = creatures();
    step(1);
    ASSERT_EQ(stage->state, GameScene::PAUSED);
    ASSERT_EQ(stage->wavesSpawned, 2);
    std::vector<std::pair<Enemy*, engine::Vec2>> wave;
    for (Enemy* creature : creatures()) {
        if (std::find(before.begin(), before.end(), creature) == before.end()) {
            wave.emplace_back(creature, creature->getPosition());
        }
    }
    ASSERT_FALSE(wave.empty());
    advance(3);
    for (const auto& [creature, at] : wave) {
        EXPECT_EQ(creature->getPosition(), at);
    }
    tap(engine::Vec2(160, 300));  // the tip closes and they walk
    advance(1);
    EXPECT_NE(wave.front().first->getPosition(), wave.front().second);
}

TEST_F(StageRunTest, WavesFollowOnTheirDelayOrAsSoonAsTheFieldIsClear) {
    GameScene* stage = startStage(0);
    ASSERT_NE(stage, nullptr);
    const Stage& level = StagesSystem::m_Stages[0];
    const int waves = static_cast<int>(level.waves.size());
    ASSERT_GE(waves, 3);
    EXPECT_EQ(stage->wavesSpawned, 1);
    EXPECT_TRUE(hasBanner("Wave 1"));
    EXPECT_EQ(stage->waveDelay, static_cast<int16_t>(level.waves[0].delay));
    EXPECT_FLOAT_EQ(stage->stageProgress->getPercentage(), 100);
    // By time: the second wave comes in the frame that reaches the first one's delay,
    // creatures or not. Frames of 1/64 s add up exactly to the delay.
    stage->waveTimer = 0;
    const int frames = stage->waveDelay * 64;
    ASSERT_GT(frames, 1);
    step(frames - 1, 1.0f / 64);
    EXPECT_EQ(stage->wavesSpawned, 1);
    ASSERT_GT(living(), 0u);
    step(1, 1.0f / 64);
    EXPECT_EQ(stage->wavesSpawned, 2);
    EXPECT_NEAR(stage->stageProgress->getPercentage(), 100 - 100.0f / waves, 0.01);
    // On a clear field: the next wave comes at once, the last one as "Final Wave".
    for (int next = 3; next <= waves; ++next) {
        clearField();
        step(2);
        EXPECT_EQ(stage->wavesSpawned, next);
        EXPECT_EQ(hasBanner("Final Wave"), next == waves);
    }
    // With every wave started, the stage is won in the first frame without a creature.
    clearField();
    step(2);
    EXPECT_EQ(stage->state, GameScene::OVER);
    EXPECT_FLOAT_EQ(stage->stageProgress->getPercentage(), 0);
}

TEST_F(StageRunTest, VictoryIsSettledOnceEvenWithTheAppGoingAwayDuringTheBanner) {
    settings().setIntegerForKey("UnlockedStage", 2);
    GameScene* stage = stageWithoutWavesLeft(2);
    ASSERT_NE(stage, nullptr);
    const uint32_t before = coins();
    clearField();
    step(2);
    ASSERT_EQ(stage->state, GameScene::OVER);
    EXPECT_EQ(total(STAGES_COMPLETED), 1u);
    EXPECT_EQ(total(FLAWLESS_STAGE), 1u);
    EXPECT_EQ(settings().getIntegerForKey("UnlockedStage", 0), 3);
    EXPECT_EQ(countSound("flawless_victory"), 1u);
    EXPECT_TRUE(hasBanner("Victory!"));
    ResultScreen* result = stage->resultScreen;
    EXPECT_TRUE(result->won);
    const uint32_t credited = coins() - before;
    EXPECT_EQ(credited, result->totalCoins);
    EXPECT_GT(credited, 0u);
    EXPECT_FALSE(stage->isKeypadEnabled());

    // Inside the banner nothing opens the pause screen, and nothing plays the stage again.
    background();
    stage->pauseClicked(nullptr);
    pressBack();
    EXPECT_FALSE(stage->m_pPauseScreen->isVisible());
    EXPECT_EQ(stage->state, GameScene::OVER);
    stage->resume();
    stage->healthDialogCallback();
    EXPECT_EQ(stage->state, GameScene::OVER);
    advance(2.6f);
    EXPECT_TRUE(result->isVisible());
    EXPECT_TRUE(stage->isKeypadEnabled());
    EXPECT_EQ(coins() - before, credited);
    EXPECT_EQ(total(STAGES_COMPLETED), 1u);
    EXPECT_EQ(host_.countOf("consumeLife"), 0u);
    // A home left from a pause screen that was somehow open costs nothing after the win.
    stage->m_pPauseScreen->goToHomeScreen(nullptr);
    EXPECT_EQ(host_.countOf("consumeLife"), 0u);
}

// The victory's sound goes by the wall's health itself (exactly 100, above 50, the rest), and
// the flawless counter by the wall's maximum.
TEST_F(StageRunTest, TheVictorySoundAndTheFlawlessCountGoByTheWallLeft) {
    struct Case {
        int16_t max;
        int16_t left;
        const char* sound;
        bool flawless;
    };
    const Case cases[] = {
        {100, 100, "flawless_victory", true},
        {100, 99, "victory", false},
        {100, 51, "victory", false},
        {100, 50, "shaky_victory", false},
        {150, 150, "victory", true},
        {150, 149, "victory", false},
        {80, 80, "victory", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.left) + " of " + std::to_string(c.max));
        GameScene* stage = stageWithoutWavesLeft(2);
        ASSERT_NE(stage, nullptr);
        stage->m_pCannon->m_maxHealth = c.max;
        stage->m_pCannon->m_health = c.left;
        clearField();
        step(2);
        ASSERT_EQ(stage->state, GameScene::OVER);
        for (const char* sound : {"flawless_victory", "victory", "shaky_victory"}) {
            EXPECT_EQ(countSound(sound), std::string(sound) == c.sound ? 1u : 0u) << sound;
        }
        EXPECT_EQ(total(FLAWLESS_STAGE), c.flawless ? 1u : 0u);
        TearDown();
        SetUp();
    }
}

TEST_F(StageRunTest, TheBackKeyLeavesTheResultScreenForHome) {
    GameScene* stage = stageWithoutWavesLeft(2);
    ASSERT_NE(stage, nullptr);
    clearField();
    advance(3);
    ASSERT_TRUE(stage->resultScreen->isVisible());
    pressBack();
    EXPECT_NE(dynamic_cast<AnimTransition*>(director()->getNextScene()), nullptr);
}

TEST_F(StageRunTest, AShotThatBringsTheWallDownEndsTheStageOnceAndLaterShotsChangeNothing) {
    GameScene* stage = buildStage(2);
    ASSERT_NE(stage, nullptr);
    play();
    stage->m_pCannon->m_health = 3;
    shotLands(5);
    ASSERT_EQ(stage->state, GameScene::OVER);
    EXPECT_EQ(host_.countOf("consumeLife"), 1u);
    EXPECT_EQ(total(STAGES_FAILED), 1u);
    EXPECT_EQ(countSound("defeat"), 1u);
    EXPECT_TRUE(hasBanner("Defeat!"));
    EXPECT_EQ(stage->resultScreen->m_heading->getString(), "Defeat");
    const int16_t health = stage->m_pCannon->m_health;
    const uint32_t coinsNow = coins();
    shotLands(5);
    background();
    advance(3);
    EXPECT_EQ(stage->m_pCannon->m_health, health);
    EXPECT_EQ(host_.countOf("consumeLife"), 1u);
    EXPECT_EQ(total(STAGES_FAILED), 1u);
    EXPECT_EQ(coins(), coinsNow);
    EXPECT_TRUE(stage->resultScreen->isVisible());
    EXPECT_FALSE(stage->m_pPauseScreen->isVisible());
}

// The wall falls when its health reaches 0, by a creature's blow (in the frame of the blow) or
// by a creature's shot: one point left keeps the stage going.
TEST_F(StageRunTest, TheWallFallsAtExactlyNoHealthLeftByABlowOrAShot) {
    struct Case {
        bool shot;
        int left;  // the wall's health after the hit
        bool over;
    };
    const Case cases[] = {{false, 1, false}, {false, 0, true}, {false, -1, true},
                          {true, 1, false},  {true, 0, true},  {true, -1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shot ? "shot" : "blow") + " leaving " + std::to_string(c.left));
        GameScene* stage = stageWithoutWavesLeft(2);
        ASSERT_NE(stage, nullptr);
        stage->aimPoint = engine::Vec2(20, 470);  // shoot elsewhere
        if (c.shot) {
            stage->m_pCannon->m_health = static_cast<int16_t>(5 + c.left);
            shotLands(5);
        } else {
            Enemy* biter = creatureAt("Zub1", engine::Vec2(140, 40));
            ASSERT_NE(biter, nullptr);
            const int16_t before = static_cast<int16_t>(biter->getDamage() + c.left);
            stage->m_pCannon->m_health = before;
            for (int frame = 0; frame < 600 && stage->m_pCannon->m_health == before; ++frame) {
                step(1);
            }
        }
        EXPECT_EQ(stage->m_pCannon->m_health, c.left);
        EXPECT_EQ(stage->state == GameScene::OVER, c.over);
        EXPECT_EQ(total(STAGES_FAILED), c.over ? 1u : 0u);
        TearDown();
        SetUp();
    }
}

TEST_F(StageRunTest, AShotLandingAfterVictoryChangesNothing) {
    GameScene* stage = stageWithoutWavesLeft(2);
    ASSERT_NE(stage, nullptr);
    clearField();
    step(2);
    ASSERT_EQ(stage->state, GameScene::OVER);
    const int16_t health = stage->m_pCannon->m_health;
    const uint32_t coinsNow = coins();
    shotLands(500);
    EXPECT_EQ(stage->m_pCannon->m_health, health);
    EXPECT_EQ(host_.countOf("consumeLife"), 0u);
    EXPECT_EQ(total(STAGES_FAILED), 0u);
    advance(3);
    EXPECT_TRUE(stage->resultScreen->won);
    EXPECT_EQ(coins(), coinsNow);
}

TEST_F(StageRunTest, AStageWithoutWavesIsWonAtOnceWithoutDividingByItsWaves) {
    StagesSystem::m_Stages[2].waves.clear();
    GameScene* stage = startStage(2);
    ASSERT_NE(stage, nullptr);
    EXPECT_FLOAT_EQ(stage->getCurrentProgress(), 0);
    step(1);
    EXPECT_EQ(stage->state, GameScene::OVER);
    EXPECT_FLOAT_EQ(stage->stageProgress->getPercentage(), 0);
    EXPECT_TRUE(hasBanner("Victory!"));
}

TEST_F(StageRunTest, TheWallShakesAtLeastOnePointOnASmallWindow) {
    GameScene* stage = stageWithoutWavesLeft(2);
    ASSERT_NE(stage, nullptr);
    GameConfig::ScaleFactorForUIMin = 0.1f;
    const engine::Vec2 rest = stage->m_pWall->getPosition();
    stage->rockWall();
    step(6);
    EXPECT_FLOAT_EQ(stage->m_pWall->getPositionY(), rest.y + 1);
    advance(0.2f);
    EXPECT_EQ(stage->m_pWall->getPosition(), rest);
}

// One stage from the selection's play button to the result screen's home button, won and lost:
// a creature worth 7 sugar is shot, a shot costs the wall `damage`, and the settlement pays
// ceil(7 x 0.5) = 4 coins for the sugar, 1 a point of the wall's health left and, on a win,
// stage 3's bonus of 70.
TEST_F(StageRunTest, AStageFromThePlayButtonToTheHubSettlesItsCoinsCountersSavesAndScores) {
    host_.answerBool("isLoggedInGoogle", true);
    ASSERT_DOUBLE_EQ(LeanPlumVariable::CoinFactorSugar, 0.5);
    ASSERT_DOUBLE_EQ(LeanPlumVariable::CoinFactorHealth, 1.0);
    struct Case {
        const char* name;
        int damage;
        uint32_t coins;  // credited
        uint32_t completed;
        uint32_t failed;
        size_t livesTaken;
        const char* heading;
    };
    const Case cases[] = {
        {"won", 12, 4 + 88 + 70, 1, 0, 0, "Victory"},
        {"lost", 100, 4, 0, 1, 1, "Defeat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Inventory::setItemCount(Inventory::COINS, 1000);
        host_.clear();
        const uint32_t earned = total(COINS_EARNED);
        const uint32_t killed = total(GLOBBO_KILLED);
        const uint32_t shot = total(GLOBBO_SHOT);
        const uint32_t byWeapon = total(KILLED_BY_KITCHENZOOKA);
        const uint32_t completed = total(STAGES_COMPLETED);
        const uint32_t failed = total(STAGES_FAILED);

        GameScene* stage = stageWithoutWavesLeft(2);
        ASSERT_NE(stage, nullptr);
        ASSERT_TRUE(shootACreatureWorthSevenSugar());
        ASSERT_EQ(total(GLOBBO_KILLED), killed + 1);
        shotLands(c.damage);
        clearField();
        step(2);
        ASSERT_EQ(stage->state, GameScene::OVER);

        // Settled at the end: coins, counters, saves and the two scores.
        ResultScreen* result = stage->resultScreen;
        EXPECT_EQ(result->m_heading->getString(), c.heading);
        EXPECT_EQ(coins(), 1000 + c.coins);
        EXPECT_EQ(total(COINS_EARNED) - earned, c.coins);
        EXPECT_EQ(total(GLOBBO_SHOT) - shot, 1u);
        EXPECT_EQ(total(KILLED_BY_KITCHENZOOKA) - byWeapon, 1u);
        EXPECT_EQ(total(STAGES_COMPLETED) - completed, c.completed);
        EXPECT_EQ(total(STAGES_FAILED) - failed, c.failed);
        for (Counters counter : {GLOBBO_KILLED, GLOBBO_SHOT, SUGAR_COLLECTED, SUGAR_USED}) {
            EXPECT_EQ(run(counter), 0) << counter;  // the next stage counts afresh
        }
        EXPECT_EQ(host_.countOf("consumeLife"), c.livesTaken);
        const auto boards = host_.callsOf("updateLeaderboardScore");
        ASSERT_EQ(boards.size(), 2u);
        EXPECT_EQ(boards[0].args,
                  (std::vector<std::string>{ZOZI_LEADERBOARD_POWERUP_KILLS,
                                            std::to_string(total(KILLED_BY_POWERUP))}));
        EXPECT_EQ(boards[1].args, (std::vector<std::string>{ZOZI_LEADERBOARD_PROJECTILE_KILLS,
                                                            std::to_string(total(GLOBBO_SHOT))}));
        EXPECT_EQ(zozi_test::readFile(Analytics::filePath()),
                  Analytics::sharedAnalytics()->toBytes());
        Inventory::setItemCount(Inventory::COINS, 0);
        ASSERT_TRUE(Inventory::load());
        EXPECT_EQ(coins(), 1000 + c.coins);

        // The popup, counted up, leads home through its button.
        advance(2.6f);
        ASSERT_TRUE(result->isVisible());
        result->skipClicked(nullptr);
        step(1);
        ASSERT_TRUE(result->actionButton->isVisible());
        tapNode(result->actionButton);
        advance(6);
        EXPECT_NE(dynamic_cast<HomeScene*>(director()->getRunningScene()), nullptr);
        EXPECT_EQ(coins(), 1000 + c.coins);  // nothing more on the way
        EXPECT_EQ(host_.countOf("updateLeaderboardScore"), 2u);
        EXPECT_EQ(host_.countOf("consumeLife"), c.livesTaken);
    }
}

// A stage left half-played through the pause screen's home button is never settled: the next
// stage or endless run starts its own counts all the same, and pays or reports only its own.
TEST_F(StageRunTest, AStageLeftThroughThePauseScreenLeavesNothingInTheNextRunsCounts) {
    const Counters perRun[] = {KILLED_BY_POWERUP,  GLOBBO_SHOT,        GLOBBO_KILLED,
                               POWERUP_SLOT1_USED, POWERUP_SLOT2_USED, SUGAR_COLLECTED,
                               SUGAR_USED};
    for (bool endless : {false, true}) {
        SCOPED_TRACE(endless ? "then an endless run" : "then a story stage");
        // The stage left: a kill that pays 7 sugar, 30 sugar spent on power-ups and a power-up
        // kill.
        GameScene* left = stageWithoutWavesLeft(2);
        ASSERT_NE(left, nullptr);
        ASSERT_TRUE(shootACreatureWorthSevenSugar());
        Analytics* analytics = Analytics::sharedAnalytics();
        analytics->addValue(SUGAR_USED, 30);
        analytics->addValue(POWERUP_SLOT1_USED, 2);
        analytics->addValue(POWERUP_SLOT2_USED, 1);
        analytics->addValue(KILLED_BY_POWERUP, 1);
        for (Counters counter : perRun) {
            ASSERT_GT(run(counter), 0) << counter;
        }
        left->pauseClicked(nullptr);
        advance(0.3f);
        left->m_pPauseScreen->homeClicked(nullptr);
        advance(0.35f);
        ASSERT_NE(left->m_pPauseScreen->getConfirmationDialog(), nullptr);
        tapNode(left->m_pPauseScreen->getConfirmationDialog()->LeftButton);
        advance(6);
        ASSERT_NE(dynamic_cast<HomeScene*>(director()->getRunningScene()), nullptr);

        GameScene* next = endless ? startStage(0, true) : stageWithoutWavesLeft(2);
        ASSERT_NE(next, nullptr);
        for (Counters counter : perRun) {
            EXPECT_EQ(run(counter), 0) << counter;
        }
        zozi_test::LogCapture log;
        if (endless) {
            // A run of 3 waves without a kill reports none.
            next->endlessMode = 2;
            next->modeChoice = 1;
            next->endlessWaves = 3;
            next->m_pCannon->m_health = 1;
            shotLands(10);
            ASSERT_EQ(next->state, GameScene::OVER);
            EXPECT_TRUE(log.contains("mode 2 ended after 3 waves with 0 kills"));
            advance(3);
            continue;
        }
        // A stage won with one kill of 7 sugar pays for its 7 sugar.
        ASSERT_TRUE(shootACreatureWorthSevenSugar());
        clearField();
        step(2);
        ASSERT_EQ(next->state, GameScene::OVER);
        EXPECT_EQ(next->resultScreen->sugarCollected, 7u);
        EXPECT_EQ(next->resultScreen->sugarCoins, 4u);
        advance(3);
    }
}

TEST_F(StageRunTest, TheEndlessModeIsChosenByShootingASignAndLoopsHarder) {
    GameScene* stage = startStage(0, true);
    ASSERT_NE(stage, nullptr);
    stage->aimPoint = engine::Vec2(20, 70);  // nowhere near the signs
    step(1);
    EXPECT_EQ(stage->modeChoice, -1);
    for (int tag : {16, 32, 48}) {
        ASSERT_NE(stage->getChildByTag(tag), nullptr) << tag;
    }
    advance(2.1f);  // the signs come down
    holdFingerOnSign(stage, 3);
    EXPECT_EQ(stage->modeChoice, 0);
    EXPECT_EQ(stage->endlessMode, 3);
    EXPECT_EQ(stage->stageIndex, StagesSystem::m_EndlessParams.mediumEndWaveCount);
    stage->aimPoint = engine::Vec2(20, 470);
    advance(2.6f);
    EXPECT_EQ(stage->modeChoice, 1);
    EXPECT_EQ(stage->getChildByTag(48), nullptr);
    step(2);
    EXPECT_EQ(stage->endlessWaves, 1);
    EXPECT_TRUE(hasBanner("Wave 1"));
    EXPECT_FALSE(creatures().empty());

    // Past the last stage the run loops back to the medium start, its creatures stronger.
    clearField();
    stage->stageIndex = static_cast<int16_t>(StagesSystem::m_Stages.size() - 1);
    stage->wavesSpawned = static_cast<int16_t>(StagesSystem::m_Stages.back().waves.size());
    step(2);
    clearField();
    step(2);
    EXPECT_EQ(stage->stageIndex, StagesSystem::m_EndlessParams.mediumEndWaveCount);
    EXPECT_NEAR(stage->healthFactor, StagesSystem::m_EndlessParams.globboHealthFactor, 1e-6);
    EXPECT_NEAR(stage->damageFactor, StagesSystem::m_EndlessParams.globboDamageFactor, 1e-6);
    EXPECT_NEAR(stage->speedFactor, StagesSystem::m_EndlessParams.globboSpeed, 1e-6);
    EXPECT_GT(stage->endlessWaves, 1);
}

// With fewer areas than signs, a sign without its area draws the card's own creature; the run is
// chosen, played and ended all the same.
TEST_F(StageRunTest, TheEndlessSignsStandWithFewerAreasThanSigns) {
    struct Case {
        size_t areas;
        std::vector<std::string> unmatched;
    };
    const Case cases[] = {{1,
                           {"1 for the endless sign Easy", "2 for the endless sign Medium",
                            "3 for the endless sign Hard"}},
                          {2, {"2 for the endless sign Medium", "3 for the endless sign Hard"}}};
    const std::vector<Areas> shipped = StagesSystem::m_Areas;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.areas);
        ASSERT_GT(shipped.size(), c.areas);
        StagesSystem::m_Areas.assign(shipped.begin(), shipped.begin() + static_cast<long>(c.areas));
        zozi_test::LogCapture log;
        GameScene* stage = startStage(0, true);
        ASSERT_NE(stage, nullptr);
        stage->aimPoint = engine::Vec2(20, 70);
        step(1);
        EXPECT_EQ(log.count("for the endless sign"), c.unmatched.size());
        for (const std::string& line : c.unmatched) {
            EXPECT_TRUE(log.contains("no area " + line)) << line;
        }
        for (int tag : {16, 32, 48}) {
            ASSERT_NE(stage->getChildByTag(tag), nullptr) << tag;
        }
        advance(2.1f);
        holdFingerOnSign(stage, 3);
        EXPECT_EQ(stage->endlessMode, 3);
        stage->aimPoint = engine::Vec2(20, 470);
        advance(3);
        EXPECT_EQ(stage->endlessWaves, 1);
        stage->m_pCannon->m_health = 1;
        shotLands(10);
        EXPECT_EQ(stage->state, GameScene::OVER);
        EXPECT_NE(stage->getChildByTag(EndlessRewardScreen::kTag), nullptr);
        advance(1);
    }
}

// A "wave_start" entry that is no list of sounds, or an empty one: the waves start silent and the
// stage is played to its end.
TEST_F(StageRunTest, WavesStartSilentWithoutAListOfWaveSounds) {
    const rapidjson::Value& shipped = GameConfig::config["sfx"]["wave_start"];
    ASSERT_TRUE(shipped.IsArray() && !shipped.Empty() && shipped[0].IsString());
    const std::string sound = shipped[0].GetString();
    for (const char* kind : {"empty list", "number", "object"}) {
        SCOPED_TRACE(kind);
        rapidjson::Value& sounds = GameConfig::config["sfx"]["wave_start"];
        if (std::string(kind) == "empty list") {
            sounds.SetArray();
        } else if (std::string(kind) == "number") {
            sounds.SetInt(3);
        } else {
            sounds.SetObject();
        }
        zozi_test::LogCapture log;
        GameScene* stage = startStage(0);
        ASSERT_NE(stage, nullptr);
        EXPECT_EQ(stage->wavesSpawned, 1);
        EXPECT_FALSE(creatures().empty());
        for (int wave = 0; wave < 10 && stage->state != GameScene::OVER; ++wave) {
            clearField();
            step(2);
        }
        EXPECT_EQ(stage->state, GameScene::OVER);
        EXPECT_TRUE(stage->resultScreen->won);
        EXPECT_EQ(log.count("\"wave_start\" is not a list of sounds"),
                  StagesSystem::m_Stages[0].waves.size());  // once a wave
        EXPECT_EQ(audio()->effectPlayCount(sound), 0u);
        advance(3);
    }
}

// Until a sign is hit the weapon fires only under a finger: left alone, or after a shot at the
// sky, the run waits; the sign a player holds a finger on is the mode played, and from then on
// the weapon fires by itself.
TEST_F(StageRunTest, TheEndlessSignShotIsTheOneThePlayerAimsAt) {
    for (int mode : {1, 2, 3}) {
        SCOPED_TRACE(mode);
        GameScene* stage = startStage(0, true);
        ASSERT_NE(stage, nullptr);
        advance(5);  // the signs come down and stand; nobody touches
        EXPECT_EQ(stage->modeChoice, -1);
        EXPECT_EQ(stage->projectiles.size(), 0u);
        touchDown(engine::Vec2(20, 200));  // at the sky below the signs
        step(1);
        EXPECT_EQ(stage->projectiles.size(), 1u);
        touchUp(engine::Vec2(20, 200));
        advance(3);
        EXPECT_EQ(stage->modeChoice, -1);
        EXPECT_EQ(stage->projectiles.size(), 0u) << "the shot has landed and no other followed";
        holdFingerOnSign(stage, mode);
        EXPECT_EQ(stage->endlessMode, mode);
        EXPECT_EQ(stage->modeChoice, 0);
        stage->aimPoint = engine::Vec2(20, 470);
        step(30);
        EXPECT_GT(stage->projectiles.size(), 0u);
    }
}

TEST_F(StageRunTest, TheEndOfAnEndlessRunKeepsItsBestsAndPaysLivesForItsWaves) {
    GameScene* stage = startStage(0, true);
    ASSERT_NE(stage, nullptr);
    stage->endlessMode = 2;
    stage->modeChoice = 1;
    stage->endlessWaves = 149;
    Analytics::sharedAnalytics()->addValue(GLOBBO_KILLED, 57);
    zozi_test::LogCapture log;
    stage->m_pCannon->m_health = 1;
    shotLands(10);
    ASSERT_EQ(stage->state, GameScene::OVER);
    EXPECT_EQ(settings().getIntegerForKey("WaveCount_2", 0), 149);
    EXPECT_EQ(settings().getIntegerForKey("GlobboCount_2", 0), 57);
    EXPECT_EQ(total(MEDIUM_HIGHSCORE_WAVES_TRIGGER), 1u);
    EXPECT_EQ(total(MEDIUM_HIGHSCORE_GLOBBOS_TRIGGER), 1u);
    EXPECT_EQ(total(WAVES_CLEARED_MEDIUM), 149u);
    ASSERT_EQ(host_.countOf("addLifes"), 1u);
    EXPECT_EQ(host_.callsOf("addLifes").front().args.at(0), "2");
    EXPECT_EQ(host_.countOf("consumeLife"), 0u);
    EXPECT_EQ(run(GLOBBO_KILLED), 0);  // the run's counters start again
    EXPECT_EQ(countSound("defeat"), 0u);
    EXPECT_TRUE(log.contains("mode 2 ended after 149 waves with 57 kills"));
    // A worse run keeps the bests and triggers nothing.
    settings().setIntegerForKey("WaveCount_2", 200);
    shotLands(10);
    EXPECT_EQ(total(MEDIUM_HIGHSCORE_WAVES_TRIGGER), 1u);
    advance(3);
    EXPECT_NE(director()->getRunningScene(), nullptr);
}

// The day's play time, which brings the mystery creatures, runs from a stage's play button to
// its end, however it ends, and is saved then; time off the stages counts nothing.
TEST_F(StageRunTest, TheDaysPlayTimeRunsFromAStagesStartToItsEnd) {
    enum End { WON, LOST, HOME, RESTART };
    for (End end : {WON, LOST, HOME, RESTART}) {
        SCOPED_TRACE(end);
        DailyBonusSystem* daily = dailyBonusOn();
        engine::Clock::advance(100);  // at the hub and on the power-up overlay
        GameScene* stage = buildStage(2);
        ASSERT_NE(stage, nullptr);
        stage->wavesSpawned =
            static_cast<int16_t>(StagesSystem::m_Stages[2].waves.size());  // none to come
        creatureAt("Tobrel1", engine::Vec2(140, 900));
        engine::Clock::advance(30);
        play();
        engine::Clock::advance(25);
        switch (end) {
            case WON:
                clearField();
                step(2);
                break;
            case LOST:
                stage->m_pCannon->m_health = 1;
                shotLands(10);
                break;
            case HOME:
            case RESTART:
                leaveThroughPauseScreen(stage, end == HOME);
                break;
        }
        advance(6);  // the result screen, the hub or the stage again
        engine::Clock::advance(100);
        EXPECT_EQ(daily->playSeconds, 25u);
        EXPECT_EQ(zozi_test::readFile(DailyBonusSystem::saveFilePath()), daily->toBytes());
    }
}

// Today's task asks for three of the day's mystery creatures. Each minute of play in stages
// brings one in the next wave; a player who shoots whatever comes completes the day with the
// third, and back at the hub the reward popup pays the day's 100 coins and saves it, once.
TEST_F(StageRunTest, TheDaysMysteryCreaturesComeWithPlayAndTheDayIsPaidOnceAtTheHub) {
    DailyBonusSystem* daily = dailyBonusOn();
    ASSERT_EQ(daily->getMaxTaskCount(), 3u);
    // One Zub a wave, the next as soon as the field is clear.
    Wave one;
    one.pattern = 0;
    one.delay = 30;
    one.probabilities.resize(1);
    one.probabilities[0].jtype = "Zub1";
    one.probabilities[0].prob = 100;
    StagesSystem::m_Stages[2].waves.assign(500, one);
    GameScene* stage = startStage(2);
    ASSERT_NE(stage, nullptr);

    std::vector<Enemy*> mysteries;  // retained, in the order they came
    std::vector<int> cameAt;        // the second of play of each
    const engine::Vec2 sky(170, 380);
    touchDown(sky);
    for (int second = 0; second < 400 && total(KILLED_MYSTERY_GLOBBO) < 3; ++second) {
        for (int frame = 0; frame < 60; ++frame) {
            touchMove(nearestCreatureAim(sky));
            step(1);
        }
        engine::Clock::advance(1);
        for (Enemy* creature : creatures()) {
            if (creature->isMysteryGlobbo() &&
                std::find(mysteries.begin(), mysteries.end(), creature) == mysteries.end()) {
                creature->retain();
                mysteries.push_back(creature);
                cameAt.push_back(second);
            }
        }
        ASSERT_EQ(stage->state, GameScene::PLAYING) << second;
    }
    touchUp(sky);
    ASSERT_EQ(mysteries.size(), 3u);
    EXPECT_GE(cameAt[0], 60);
    EXPECT_LT(cameAt[0], 75);
    for (size_t k = 0; k < mysteries.size(); ++k) {
        EXPECT_EQ(mysteries[k]->m_type, daily->todaysMystreyGlobbo()) << k;
        EXPECT_TRUE(mysteries[k]->m_isDead) << k;
        if (k > 0) {
            EXPECT_GE(cameAt[k] - cameAt[k - 1], 60) << k;
        }
        mysteries[k]->release();
    }
    EXPECT_EQ(total(KILLED_MYSTERY_GLOBBO), 3u);
    EXPECT_TRUE(daily->isTaskCompleted());

    // Home through the pause screen; the hub offers the reward.
    leaveThroughPauseScreen(stage, true);
    advance(6);
    auto* home = dynamic_cast<HomeScene*>(director()->getRunningScene());
    ASSERT_NE(home, nullptr);
    auto* hub = dynamic_cast<HomeScreen*>(home->getChildren().back());
    auto* popup = zozi_test::popupIn<DailyBonusPopUp>(hub);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getPopupState(), DailyBonusPopUp::REWARD_WAITING);
    const uint32_t before = coins();
    // The host calls of the method whose arguments begin with the texts.
    auto calls = [this](const char* method, const std::vector<std::string>& texts) {
        size_t n = 0;
        for (const auto& call : host_.callsOf(method)) {
            n += call.args.size() >= texts.size() &&
                 std::equal(texts.begin(), texts.end(), call.args.begin());
        }
        return n;
    };
    const size_t saved = calls("Log", {"DailyBonus", "Save"});
    tapNode(popup->closeButton);
    advance(0.3f);
    pressBack();  // while "Tomorrow" plays
    advance(1);
    tapNode(popup->closeButton);  // closes
    advance(1);
    EXPECT_FALSE(PopupContainer::isActive);
    EXPECT_EQ(coins(), before + 100);
    EXPECT_EQ(calls("Log", {"DailyBonus", "Save"}), saved + 1);
    EXPECT_EQ(calls("logCounter", {"gameplay", Quorix::qevid, "DAILYTASK_FINISHED"}), 1u);
    Inventory::setItemCount(Inventory::COINS, 0);
    ASSERT_TRUE(Inventory::load());
    EXPECT_EQ(coins(), before + 100);
    daily->reset();
    daily->load();
    EXPECT_FALSE(daily->isGiftGiven());
    EXPECT_TRUE(daily->isTaskCompleted());
}

TEST_F(StageRunTest, GoldenRunOfTheFirstStage) {
    // The fixture's fixed seed and clock, and a scripted player who, every half second, touches
    // the creature nearest the wall (or the sky when there is none), placing the first power-up
    // there whenever it is ready and paid for, for at most 100 s.
    GameScene* stage = startStage(0);
    ASSERT_NE(stage, nullptr);
    for (int half = 0; half < 200 && stage->state != GameScene::OVER; ++half) {
        const engine::Vec2 at = nearestCreatureAim();
        PowerUp* chappal = stage->getPowerUp(0);
        if (chappal != nullptr && chappal->isReady() &&
            stage->sugar >= static_cast<uint32_t>(chappal->getSugarCost()) && at.y < 300) {
            stage->p1Clicked(nullptr);
        }
        tap(at);
        advance(0.5f);
    }
    struct Record {
        int state;
        int waves;
        uint32_t kills;
        uint32_t shots;
        int health;
        uint32_t coins;
        bool won;
        uint32_t powerUps;
        uint32_t sugar;
    };
    const Record got = {stage->state,
                        stage->wavesSpawned,
                        total(GLOBBO_KILLED),
                        total(GLOBBO_SHOT),
                        stage->m_pCannon->m_health,
                        coins(),
                        stage->resultScreen->won,
                        total(POWERUP_USED),
                        stage->sugar};
    const Record want = {GameScene::OVER, 4, 14, 13, 100, 256, true, 1, 11};
    EXPECT_EQ(got.state, want.state);
    EXPECT_EQ(got.waves, want.waves);
    EXPECT_EQ(got.kills, want.kills);
    EXPECT_EQ(got.shots, want.shots);
    EXPECT_EQ(got.health, want.health);
    EXPECT_EQ(got.coins, want.coins);
    EXPECT_EQ(got.won, want.won);
    EXPECT_EQ(got.powerUps, want.powerUps);
    EXPECT_EQ(got.sugar, want.sugar);
}

}  // namespace
