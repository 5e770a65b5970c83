// The play layer's waves: story waves from the level data, the endless mode (its difficulty
// chosen by shooting one of three signs, then its loop over the stages with growing creature
// factors), victory, defeat, the end of an endless run and the end banner.

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "base/Json.h"
#include "base/Log.h"
#include "base/UserDefault.h"
#include "bridge/LeanPlumVariable.h"
#include "data/Analytics.h"
#include "data/GameConfig.h"
#include "data/Inventory.h"
#include "data/StagesSystem.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/ParticleSystem.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"
#include "gameplay/AreaElements.h"
#include "gameplay/Cannon.h"
#include "gameplay/EndlessResultEntry.h"
#include "gameplay/Enemy.h"
#include "gameplay/GameScene.h"
#include "gameplay/ProjectileList.h"
#include "gameplay/ResultScreen.h"
#include "ui/SoundEffects.h"

namespace {

constexpr const char* kBannerFont = "MapScreen/CarterOne.ttf";
constexpr const char* kVictoryParticles = "OtherAssets/victory_sfx.plist";
constexpr const char* kSignNames[] = {"Easy", "Medium", "Hard"};
// The three signs get the tags 16, 32 and 48. buildEndlessSigns sets them and selectMode finds the
// signs again by the same product, so both must use this step.
constexpr int kSignTagStep = 16;

engine::UserDefault& settings() {
    return engine::UserDefault::getInstance();
}

void count(Counters counter, uint16_t amount = 1) {
    Analytics::sharedAnalytics()->addValue(counter, amount);
}

// lrand48 yields 0 to 2^31 - 1, so dividing by 2^31 gives a value from 0 up to but excluding 1. A
// size multiplied by it and truncated therefore stays below that size.
double randomFraction() {
    return static_cast<double>(lrand48()) / 2147483648.0;
}

// Gives null for a negative index or one past the end, which callers must test: stageIndex does
// run one past the last stage in endless mode. The pointer refers into m_Stages and holds only
// while that vector is unchanged.
const Stage* stageAt(int index) {
    if (index < 0 || static_cast<size_t>(index) >= StagesSystem::m_Stages.size()) {
        return nullptr;
    }
    return &StagesSystem::m_Stages[static_cast<size_t>(index)];
}

// An unknown stage counts as having no waves, so waveFinished goes straight to victory for it
// instead of starting another wave.
size_t waveCount(int index) {
    const Stage* stage = stageAt(index);
    return stage != nullptr ? stage->waves.size() : 0;
}

// An endless stage index of the level data within its stages.
int16_t endlessStage(int16_t index) {
    // With no stages at all, last is -1 and the outer max still returns 0, an index that does not
    // exist. That is why endLessGenerator checks for an empty list before it uses stageIndex.
    const int last = static_cast<int>(StagesSystem::m_Stages.size()) - 1;
    return static_cast<int16_t>(std::max(0, std::min<int>(index, last)));
}

int wallHealth(const Cannon* cannon) {
    return cannon != nullptr ? cannon->m_health : 0;
}

}  // namespace

// --- story waves --------------------------------------------------------------------------------

void GameScene::waveGenerator() {
    const Stage* stage = stageAt(stageIndex);
    if (stage == nullptr) {
        engine::log("GameScene::waveGenerator: no stage %d in the level data", stageIndex);
        return;
    }
    const size_t waves = stage->waves.size();
    std::vector<Enemy*> creatures;
    if (static_cast<size_t>(wavesSpawned) < waves) {
        creatures = StagesSystem::populateEnemiesForWave(stageIndex, wavesSpawned);
    }
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // wavesSpawned still counts the waves before this one. In a stage of five, a count of 3 shows
    // "Wave 4" and a count of 4 shows "Final Wave"; a stage with a single wave shows only "Final
    // Wave".
    showBanner(static_cast<size_t>(wavesSpawned) + 1 == waves
                   ? std::string("Final Wave")
                   : "Wave " + std::to_string(wavesSpawned + 1),
               win.height * 0.75f, GameConfig::ScaleFactorForUIMin);
    for (Enemy* creature : creatures) {
        creature->MoveTowardsBase();
        addCreature(creature);
    }
    // The bar is set before the count goes up, so the wave now starting still counts as remaining:
    // the third wave of four starts at 50, not at 25.
    if (stageProgress != nullptr) {
        stageProgress->setPercentage(getCurrentProgress());
    }
    if (static_cast<size_t>(wavesSpawned) < waves) {
        waveDelay = static_cast<int16_t>(stage->waves[static_cast<size_t>(wavesSpawned)].delay);
    }
    // The increment has to follow the banner, the progress and the delay, which use the old value
    // as the index of this wave. From here on the count includes the running wave.
    ++wavesSpawned;
    playWaveSound();
}

// Configuration without an "sfx" section is accepted silently, while a "wave_start" that is
// missing, empty or not an array is logged. Either way the wave goes on without a sound.
void GameScene::playWaveSound() {
    const rapidjson::Value* sfx = engine::json::member(GameConfig::config, "sfx");
    if (sfx == nullptr) {
        return;
    }
    const rapidjson::Value* list = engine::json::member(*sfx, "wave_start");
    if (list == nullptr || !list->IsArray() || list->Empty()) {
        engine::log("GameScene: \"wave_start\" is not a list of sounds; the wave starts silent");
        return;
    }
    // Of two or more the last is never picked, as the game has always done.
    const auto pick =
        static_cast<rapidjson::SizeType>(static_cast<double>(list->Size() - 1) * randomFraction());
    // For four entries the product stays below 3 and truncates to 0, 1 or 2; for a single entry it
    // is 0. The check for an empty list above matters here, since its size minus one would wrap
    // around.
    const rapidjson::Value& sound = (*list)[pick];
    if (sound.IsString()) {
        engine::AudioEngine::getInstance()->playEffect(sound.GetString(), false);
    }
}

// wavesSpawned includes the wave that just ended, so 1 means the first wave is over. The tutorial
// test comes before waveGenerator raises the count. Steps 11 and 15 are only marked here;
// ftueHandler acts on them by showing the overlay and pausing.
void GameScene::waveFinished() {
    if (tutorialStep == 10 && wavesSpawned == 1) {
        tutorialStep = 11;
    } else if (tutorialStep == 14 && wavesSpawned == 2) {
        tutorialStep = 15;
    }
    if (static_cast<size_t>(wavesSpawned) < waveCount(stageIndex)) {
        waveTimer = 0;
        waveGenerator();
        return;
    }
    victory();
}

// The result is the percentage of waves not yet started, so it falls from 100 to 0. With four
// waves, one started gives 75 and four started give 0, even while the last wave is still being
// fought.
float GameScene::getCurrentProgress() const {
    const size_t waves = waveCount(stageIndex);
    if (waves == 0) {
        return 0;  // outside the level data, or a stage without waves
    }
    return 100.0f - static_cast<float>(wavesSpawned) * 100.0f / static_cast<float>(waves);
}

// The difference is taken in signed arithmetic and clamped, so using more sugar than was collected
// in the counters gives 0 and not a huge unsigned number.
uint32_t GameScene::sugarLeft() const {
    Analytics* analytics = Analytics::sharedAnalytics();
    const int left =
        static_cast<int>(analytics->getValue(SUGAR_COLLECTED)) - analytics->getValue(SUGAR_USED);
    return static_cast<uint32_t>(std::max(left, 0));
}

// --- the end of a stage -------------------------------------------------------------------------

void GameScene::victory() {
    // victory and handleGameOver share this guard, so whichever comes first settles the stage.
    // Without it a second call would count the stage again and could move areaIndex on twice.
    if (state == OVER) {
        return;  // settled already
    }
    stopDailyPlayTime();
    settings().setIntegerForKey("currentStage", stageIndex);
    // The unlocked stage only moves forward. With 5 stored, winning stage 2 again leaves it at 5,
    // and winning stage 5 raises it to 6.
    if (stageIndex >= settings().getIntegerForKey("UnlockedStage", 0)) {
        settings().setIntegerForKey("UnlockedStage", stageIndex + 1);
    }
    engine::log("Stage Over Bro!");
    count(STAGES_COMPLETED);
    const int health = wallHealth(m_pCannon);
    // The comparison is with the cannon's own maximum, so an undamaged wall counts as flawless
    // whatever that maximum is. Without a cannon nothing is counted.
    if (m_pCannon != nullptr && std::max(health, 0) >= m_pCannon->m_maxHealth) {
        count(FLAWLESS_STAGE);
    }
    state = OVER;
    enableMenus(false);
    if (stageProgress != nullptr) {
        stageProgress->setPercentage(0);
    }
    SoundEffects::playSound(health == 100 ? "flawless_victory"
                            : health > 50 ? "victory"
                                          : "shaky_victory");
    // This comes before the test for a result screen because it also moves areaIndex on, which
    // must happen even if there is no screen to receive the rewards.
    handAreaRewardsToResult();
    if (resultScreen == nullptr) {
        engine::log("GameScene: no result screen; the stage is won without one");
        return;
    }
    resultScreen->stageIndex = stageIndex;
    resultScreen->intitalizeBeforeCall(sugarLeft(), static_cast<uint32_t>(std::max(health, 0)),
                                       stageIndex);
    resultScreen->runAction(
        createGameEndSequence(resultScreen, callfunc_selector(ResultScreen::appear)));
}

// An area ends when the next stage belongs to a later one. With areaIndex 1, a next stage in area
// 1 returns early, while one in area 2 hands over the rewards of area 1 and leaves areaIndex at 2.
// A next stage without an area also ends the current one.
void GameScene::handAreaRewardsToResult() {
    Areas* next = StagesSystem::getAreaForStage(static_cast<int16_t>(stageIndex + 1));
    if (next != nullptr && areaIndex >= next->index) {
        return;  // the area goes on after this stage
    }
    // The finished area must be looked up before areaIndex is raised, or the rewards of the
    // following area would be given.
    Areas* area = StagesSystem::voidIndexToArea(areaIndex);
    ++areaIndex;
    if (area == nullptr || resultScreen == nullptr) {
        return;
    }
    std::map<std::string, int> handed;
    for (const auto& reward : area->rewards) {
        const Inventory::Items item = Inventory::Str2Item(reward.first.c_str());
        // The range test relies on the enum order from WEAPON0 to POWERUP6. Items inside it are
        // handed over only while still locked; items outside it, which cannot be unlocked this
        // way, are handed over regardless.
        const bool unlockable = item >= Inventory::WEAPON0 && item <= Inventory::POWERUP6;
        if (!unlockable || !Inventory::isItemUnlocked(item)) {
            engine::log("Rewards: %s", reward.first.c_str());
            handed[reward.first] = reward.second;
        }
    }
    // This replaces the screen's earlier rewards, and does so with an empty map when everything in
    // the area was already unlocked.
    resultScreen->rewards = handed;
}

void GameScene::handleGameOver() {
    if (state == OVER) {
        return;  // settled already
    }
    stopDailyPlayTime();
    // Endless runs leave before the story bookkeeping, so they neither count as a failed stage nor
    // cost a life. endEndlessRun sets the OVER state itself.
    if (isEndless) {
        endEndlessRun();
        return;
    }
    settings().setIntegerForKey("currentStage", stageIndex);
    count(STAGES_FAILED);
    LeanPlumVariable::consumeLife();
    engine::log("GameOver Bro!");
    state = OVER;
    enableMenus(false);
    if (resultScreen != nullptr) {
        resultScreen->stageIndex = stageIndex;
        // Unlike victory, which passes the stage index last, a defeat passes -1. The wall's health
        // is clamped first, because a negative value would become huge when cast to unsigned.
        resultScreen->intitalizeBeforeCall(
            sugarLeft(), static_cast<uint32_t>(std::max(wallHealth(m_pCannon), 0)), -1);
        resultScreen->runAction(
            createGameEndSequence(resultScreen, callfunc_selector(ResultScreen::appear)));
    }
    SoundEffects::playSound("defeat");
}

void GameScene::endEndlessRun() {
    state = OVER;
    Analytics* analytics = Analytics::sharedAnalytics();
    EndlessRunResult result;
    result.mode = endlessMode;
    result.kills = analytics->getValue(GLOBBO_KILLED);
    result.waves = endlessWaves;
    result.stageIndex = stageIndex;

    const std::string wavesKey = "WaveCount_" + std::to_string(endlessMode);
    // The run's own count is the default, so the first run in a mode equals the best and is
    // stored. The comparison below accepts ties too: with 12 stored, a run of 12 waves fires the
    // trigger again and one of 11 does not.
    result.bestWaves = settings().getIntegerForKey(wavesKey, endlessWaves);
    if (endlessWaves >= result.bestWaves) {
        settings().setIntegerForKey(wavesKey, endlessWaves);
        settings().flush();
        result.bestWaves = endlessWaves;
        const Counters triggers[] = {EASY_HIGHSCORE_WAVES_TRIGGER, MEDIUM_HIGHSCORE_WAVES_TRIGGER,
                                     HARD_HIGHSCORE_WAVES_TRIGGER};
        // Modes 1 to 3 map to entries 0 to 2. The check keeps a run that ended before a sign was
        // shot from indexing outside the array.
        if (endlessMode >= 1 && endlessMode <= 3) {
            count(triggers[endlessMode - 1]);
        }
    }
    // Kills are judged separately from waves, so one run can set either record without the other.
    const std::string killsKey = "GlobboCount_" + std::to_string(endlessMode);
    const int kills = static_cast<int>(result.kills);
    result.bestKills = settings().getIntegerForKey(killsKey, kills);
    if (kills >= result.bestKills) {
        settings().setIntegerForKey(killsKey, kills);
        settings().flush();
        result.bestKills = kills;
        const Counters triggers[] = {EASY_HIGHSCORE_GLOBBOS_TRIGGER,
                                     MEDIUM_HIGHSCORE_GLOBBOS_TRIGGER,
                                     HARD_HIGHSCORE_GLOBBOS_TRIGGER};
        if (endlessMode >= 1 && endlessMode <= 3) {
            count(triggers[endlessMode - 1]);
        }
    }
    // Integer division gives one life for each full 50 waves: 49 waves give none and 120 give two.
    result.livesWon = endlessWaves / 50;
    if (result.livesWon > 0) {
        LeanPlumVariable::addLifes(result.livesWon);
    }
    EndlessResultEntry::present(this, result);
    setCountersBasedOnMode();
    // The reset must stay last among the users of the run's counters: the kills were copied into
    // the result above, before this call.
    analytics->resetRunValues();
    analytics->save();
}

void GameScene::setCountersBasedOnMode() {
    // Counters take an unsigned 16-bit amount, in which -1 would turn into 65535, hence the clamp
    // to 0.
    const uint16_t waves = static_cast<uint16_t>(std::max<int16_t>(endlessWaves, 0));
    switch (endlessMode) {
        case 1:
            count(WAVES_CLEARED_EASY, waves);
            break;
        case 2:
            count(WAVES_CLEARED_MEDIUM, waves);
            break;
        case 3:
            count(WAVES_CLEARED_HARD, waves);
            break;
        default:
            break;
    }
}

// Builds the delayed callback for the caller to run on the target, and as a side effect puts the
// banner on the target's parent straight away. The target must already be a child of the
// GameScene; otherwise there is no banner and only the delay and callback remain.
engine::Action* createGameEndSequence(engine::Node* target, engine::SEL_CallFunc callback) {
    if (target == nullptr) {
        engine::log("createGameEndSequence: no target");
        return nullptr;
    }
    auto* stage = dynamic_cast<GameScene*>(target->getParent());
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float ui = GameConfig::ScaleFactorForUI;
    const float uiMin = GameConfig::ScaleFactorForUIMin;
    if (stage != nullptr) {
        stage->setKeypadEnabled(false);
        // Progress reaches 0 as soon as the last wave starts, so it cannot tell a win from a
        // defeat during that wave. The wall's health settles it: a wall at 0 in the final wave
        // gives "Defeat!".
        const bool won = stage->getCurrentProgress() <= 0 && stage->m_pCannon != nullptr &&
                         stage->m_pCannon->m_health > 0;
        if (won) {
            for (int i = 0; i < 2; ++i) {
                engine::ParticleSystem* sparks = engine::ParticleSystem::create(kVictoryParticles);
                if (sparks == nullptr) {
                    break;
                }
                sparks->setScaleX(-ui);
                sparks->setScaleY(ui);
                sparks->setPosition(win.width * 0.5f, win.height + 20 * ui);
                sparks->setAutoRemoveOnFinish(true);
                stage->addChild(sparks, 11112);
            }
        }
        engine::LabelTTF* banner =
            engine::LabelTTF::create(won ? "Victory!" : "Defeat!", kBannerFont, 40);
        // The banner starts invisible at the top edge, then fades in while it drops to the middle
        // of the screen.
        banner->setOpacity(0);
        banner->setScale(uiMin);
        banner->setColor(engine::Color3B(255, 255, 0));
        banner->setPosition(win.width * 0.5f, win.height);
        stage->addChild(banner, 12);
        banner->runAction(engine::Sequence::create(
            engine::Spawn::create(engine::EaseOut::create(engine::FadeIn::create(0.5f), 3.0f),
                                  engine::EaseElasticOut::create(engine::MoveTo::create(
                                      0.5f, engine::Vec2(win.width * 0.5f, win.height * 0.5f)))),
            engine::DelayTime::create(1.0f)));
    }
    // The banner's own sequence takes 0.5 + 1.0 seconds, so it has been resting for two seconds
    // when the callback runs at 2.5.
    return engine::Sequence::create(
        engine::DelayTime::create(2.5f),
        engine::CallFunc::createWithTarget(target, [target, callback] { (target->*callback)(); }));
}

// --- endless mode -------------------------------------------------------------------------------

void GameScene::endLessGenerator() {
    // modeChoice steers this method: -2 builds the signs, -1 waits for selectMode to see a hit,
    // and 0 waits while the chosen sign plays its exit. Other values go on to spawn waves.
    if (modeChoice == 0 || modeChoice == -1) {
        return;
    }
    if (modeChoice == -2) {
        buildEndlessSigns();
        modeChoice = -1;
        return;
    }
    const EndlessParams& params = StagesSystem::m_EndlessParams;
    const size_t stages = StagesSystem::m_Stages.size();
    if (stages == 0) {
        return;
    }
    if (stageIndex < 0 || static_cast<size_t>(stageIndex) >= stages) {
        // The last stage has been played: round again from the medium start, harder.
        stageIndex = endlessStage(params.mediumEndWaveCount);
        wavesSpawned = 0;
        // The factors compound with each round. A health factor of 1.5 in the level data
        // multiplies the creatures' health factor by 1.5 after one round and by 2.25 after two.
        healthFactor *= params.globboHealthFactor;
        damageFactor *= params.globboDamageFactor;
        speedFactor *= params.globboSpeed;
    }
    if (static_cast<size_t>(wavesSpawned) >= waveCount(stageIndex)) {
        ++stageIndex;
        wavesSpawned = 0;
    }
    // The background is swapped only when the stage lies in another area than the last one, so
    // stages within an area keep the picture. areaIndex is updated with it, or the fade would
    // start again on the next wave.
    if (Areas* area = StagesSystem::getAreaForStage(stageIndex)) {
        if (area->index != areaIndex) {
            areaIndex = area->index;
            replaceBgForFadeInOut(engine::Sprite::create(area->bg));
        }
    }
    const Stage* stage = stageAt(stageIndex);
    // Running out of the last stage ends up here. With 20 stages, stageIndex goes from 19 to 20,
    // this call spawns nothing, and the next one takes the branch above that starts a new round.
    if (stage == nullptr || static_cast<size_t>(wavesSpawned) >= stage->waves.size()) {
        return;
    }
    waveTimer = 0;
    std::vector<Enemy*> creatures = StagesSystem::populateEnemiesForWave(stageIndex, wavesSpawned);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // The banner numbers waves across the whole run with endlessWaves, since wavesSpawned starts
    // again at 0 in each stage.
    showBanner("Wave " + std::to_string(endlessWaves + 1), win.height * 0.75f,
               GameConfig::ScaleFactorForUIMin);
    for (Enemy* creature : creatures) {
        creature->setFactorsForEndlessMode(healthFactor, reloadFactor, damageFactor, speedFactor,
                                           params.globboSpeedCap);
        creature->MoveTowardsBase();
        addCreature(creature);
    }
    waveDelay = static_cast<int16_t>(stage->waves[static_cast<size_t>(wavesSpawned)].delay);
    ++wavesSpawned;
    ++endlessWaves;
    playWaveSound();
}

void GameScene::buildEndlessSigns() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    for (int i = 1; i <= 3; ++i) {
        AreaElements* card = AreaElements::readCard();
        if (card == nullptr) {
            continue;
        }
        if (card->AreaNumber != nullptr) {
            card->AreaNumber->setVisible(false);
        }
        if (card->StageNumber != nullptr) {
            card->StageNumber->setVisible(false);
        }
        card->handleScale();
        // The level data may hold fewer areas than signs: such a sign draws the card's own
        // creature on its own colour.
        const Areas* area = static_cast<size_t>(i) < StagesSystem::m_Areas.size()
                                ? &StagesSystem::m_Areas[static_cast<size_t>(i)]
                                : nullptr;
        // Sign i uses area i, not i - 1, so the first area is passed over and the level data needs
        // four areas for three distinct signs.
        if (area == nullptr) {
            engine::log("GameScene: no area %d for the endless sign %s", i, kSignNames[i - 1]);
        }
        card->initalizer(area != nullptr ? area->icon : AreaElements::kFallbackType, "walk", "die");
        if (area != nullptr && card->area != nullptr) {
            card->area->setColor(area->iconBg);
        }
        card->setTag(11);
        card->markedUnlocked();
        card->addSilhouette();
        card->setLock(false);
        card->setSpriteScale(1);

        engine::LabelTTF* label =
            engine::LabelTTF::create(kSignNames[i - 1], "MapScreen/CarterOne.ttf", 20);
        const engine::Size cardSize = card->boundingBox().size;
        label->setColor(engine::Color3B(255, 255, 255));
        label->setPosition(cardSize.width * 0.5f, 0);
        label->setScale(GameConfig::ScaleFactorForUIMin);
        label->setTag(10);

        engine::Node* sign = engine::Node::create();
        sign->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        // A bare node has no size of its own. selectMode tests shots against the sign's bounding
        // box, so the sign needs the card's size, measured after the card was scaled.
        sign->setContentSize(cardSize);
        sign->addChild(card);
        sign->addChild(label);
        // The signs stand at a quarter, half and three quarters of the width: 250, 500 and 750 on
        // a screen 1000 wide.
        const float x = win.width * 0.25f * static_cast<float>(i);
        sign->setPosition(x, win.height + label->boundingBox().size.height);
        addChild(sign, 12, kSignTagStep * i);
        sign->runAction(engine::MoveTo::create(2.0f, engine::Vec2(x, win.height * 0.75f)));
    }
}

void GameScene::selectMode() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const EndlessParams& params = StagesSystem::m_EndlessParams;
    for (int i = 1; i <= 3; ++i) {
        engine::Node* chosen = getChildByTag(kSignTagStep * i);
        // A sign is absent when its card could not be read; the others can still be chosen.
        if (chosen == nullptr) {
            continue;
        }
        const engine::Rect box = chosen->boundingBox();
        bool hit = false;
        for (engine::Node* shot : projectiles.items()) {
            // Hidden shots are ignored, so only a visible one can choose a mode. If shots touch
            // two signs at once, the lower number wins because the search stops at the first hit.
            if (shot->isVisible() && shot->boundingBox().intersectsRect(box)) {
                hit = true;
                break;
            }
        }
        if (!hit) {
            continue;
        }
        endlessMode = static_cast<int16_t>(i);
        // Each mode starts where the easier one is set to end: easy at stage 0, medium at
        // easyEndWaveCount and hard at mediumEndWaveCount, both limited to the stages that exist.
        stageIndex = i == 1   ? 0
                     : i == 2 ? endlessStage(params.easyEndWaveCount)
                              : endlessStage(params.mediumEndWaveCount);
        for (int j = 1; j <= 3; ++j) {
            engine::Node* other = j != i ? getChildByTag(kSignTagStep * j) : nullptr;
            if (other == nullptr) {
                continue;
            }
            // A sign can be hit while still sliding in. Its old move must be stopped, or it would
            // compete with the move back out of the screen.
            other->stopAllActions();
            other->runAction(engine::Sequence::create(
                engine::MoveTo::create(1.0f,
                                       engine::Vec2(other->getPositionX(),
                                                    win.height + other->boundingBox().size.height)),
                engine::RemoveSelf::create()));
        }
        chosen->setVisible(true);
        chosen->stopAllActions();
        // The first second of waiting matches the time the other signs take to leave. With the
        // move and the blinking, the sign takes 2.5 seconds before loadGameAfterMode is called.
        chosen->runAction(engine::Sequence::create(
            engine::DelayTime::create(1.0f),
            engine::MoveTo::create(0.5f, engine::Vec2(win.width * 0.5f, win.height * 0.75f)),
            engine::Blink::create(1.0f, 3), engine::RemoveSelf::create(),
            engine::CallFunc::create(this, &GameScene::loadGameAfterMode)));
        // Zero keeps endLessGenerator idle until the sign's sequence is over. Returning at once
        // keeps a second sign from being chosen in the same pass.
        modeChoice = 0;
        return;
    }
}
