// The play layer's frame: firing, the creatures' depth, power-up and projectile hits, kill
// rewards, attacks on the wall, the power-up buttons and the wave clock; aiming from touches;
// creature projectiles reaching the wall and the wall's shake.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "base/Log.h"
#include "base/UserDefault.h"
#include "data/Analytics.h"
#include "data/GameConfig.h"
#include "data/Inventory.h"
#include "data/StagesSystem.h"
#include "engine/ActionInterval.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/ParticleSystem.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "gameplay/Cannon.h"
#include "gameplay/CutScene.h"
#include "gameplay/CutScenesMonster.h"
#include "gameplay/Enemy.h"
#include "gameplay/GameScene.h"
#include "gameplay/GameplaySound.h"
#include "gameplay/ParticleBurst.h"
#include "gameplay/PauseScreen.h"
#include "gameplay/PowerUp.h"
#include "quests/QuestSystem.h"
#include "sam/AnimNode.h"

namespace {

constexpr const char* kFireParticle = "OtherAssets/fireParticle.png";
constexpr const char* kTipPicture = "Globbo_Head.png";
constexpr const char* kTipLine = "Careful, The monsters can destroy your wall.";

// A negative sugar count is reported as 0; cast directly, -1 would add 65535 to the counter.
uint16_t amountOf(int16_t count) {
    return count > 0 ? static_cast<uint16_t>(count) : 0;
}

void count(Counters counter, uint16_t amount = 1) {
    Analytics::sharedAnalytics()->addValue(counter, amount);
}

// A weapon projectile of this frame with its box, worked out once.
struct Shot {
    // The node is borrowed from the projectile list, so it must not be used once the shot is spent
    // and removed.
    engine::Node* node;
    engine::Rect box;
    bool spent;
};

}  // namespace

// --- the frame ----------------------------------------------------------------------------------

void GameScene::update(float dt) {
    QuestSystem* quest = QuestSystem::sharedQuestSystem();
    // The flag is set before the popup opens, so it shows once, in the first frame in which there
    // are tasks.
    if (!questPopupShown && quest->taskCount != 0) {
        questPopupShown = true;
        showQuestPopUp();
    }
    // The pause screen and the sugar button are served before the state is tested, so they stay
    // current while the stage itself stands still.
    if (m_pPauseScreen != nullptr) {
        m_pPauseScreen->update();
    }
    refreshSugarButton();
    // A stage that is laid out starts in its first frame, and that frame already plays on below.
    if (state == LAID_OUT) {
        state = PLAYING;
    }
    // Anything but play lifts the finger from the weapon in each frame, so no shot leaves during a
    // pause or after the end.
    if (state != PLAYING) {
        stopFiring();
        return;
    }
    // A running cut scene holds the rest of the frame, including the wave clock, so no wave comes
    // due behind it.
    if (!runCutScene()) {
        return;
    }
    // Until an endless run's mode is chosen the weapon fires only under a finger, so that the
    // sign shot is the one the player aimed at.
    const bool choosing = isChoosingMode();
    // stopFiring cleared the flag during a pause or a cut scene. This presses the trigger again,
    // so that the player need not touch the screen to go on shooting.
    if (!autoFire && !choosing && m_pCannon != nullptr) {
        m_pCannon->informFingerDown(nullptr);
        autoFire = true;
    }
    waveTimer += dt;
    if (m_pScoreCounter != nullptr) {
        m_pScoreCounter->setString(std::to_string(sugar));
    }
    if (m_pCannon != nullptr && autoFire) {
        // The shot goes to the last point set by aimAt, also when no finger is down.
        projectiles.add(m_pCannon->launchProjectile(aimPoint));
    }
    // Finished flights leave every frame, whether or not a creature is there to meet them.
    projectiles.removeFinished();
    // Shots already fly at this point, so a sign can be hit, but creatures, power-ups and waves
    // wait until a mode is chosen.
    if (isEndless && modeChoice == -1) {
        selectMode();
        return;
    }
    // The creatures come before the wave clock because that clock needs to know whether any were
    // left on the field.
    const bool creatureSeen = creaturePass(dt);
    updatePowerUpButtons(dt);
    runWaveTimer(creatureSeen);
}

bool GameScene::runCutScene() {
    if (bossCutScene == nullptr) {
        // True lets the frame go on. Without a cut scene that is always so; with one, not before
        // it is done.
        return true;
    }
    if (bossCutScene->playCutScene()) {
        bossCutScene->playInAnimation();
        return false;
    }
    // The state is read again here, as it may have changed while the cut scene took its step.
    if (state != PLAYING) {
        stopFiring();
        return false;
    }
    if (!bossCutScene->isCutSceneDone()) {
        return false;
    }
    if (bossCutScene->switchToMainTrack()) {
        engine::AudioEngine::getInstance()->playBackgroundMusic(kInGameMusic, true);
        bossCutScene->setMusicToggle(false);
    }
    return true;
}

void GameScene::stopFiring() {
    // Clearing the flag stops the launches in update, while the cannon hears of a lifted finger.
    // It is called again in each frame without play, so repeating it has to stay harmless.
    autoFire = false;
    if (m_pCannon != nullptr) {
        m_pCannon->informFingerUp(nullptr);
    }
}

bool GameScene::creaturePass(float dt) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float rowHeight = win.height / 10;
    bool seen = false;
    // Finished creatures are collected and removed after the loop. The result is true for any
    // creature still among the children, even one dead, hidden or above the window, so a wave does
    // not count as cleared too early.
    std::vector<Enemy*> gone;
    // The creatures are taken first and held: the pass reorders the children (depth) and
    // removes projectiles, which are children too.
    std::vector<Enemy*> field;
    for (engine::Node* child : getChildren()) {
        if (auto* creature = dynamic_cast<Enemy*>(child)) {
            // The reference keeps the creature alive through the pass even if something removes it
            // from the layer. It is given back in the last loop.
            creature->retain();
            field.push_back(creature);
        }
    }
    std::vector<Shot> shots;
    shots.reserve(projectiles.size());
    // The boxes are taken once before the loop, so each shot is compared from one fixed place with
    // every creature of this frame.
    for (engine::Node* shot : projectiles.items()) {
        shots.push_back({shot, shot->boundingBox(), false});
    }
    for (Enemy* creature : field) {
        seen = true;
        // An invisible creature is done with and gets removed; a dead but visible one stays on the
        // field and takes no more hits.
        if (!creature->isVisible()) {
            gone.push_back(creature);
            continue;
        }
        if (creature->m_isDead) {
            continue;
        }
        const engine::Rect box = creature->boundingBox();
        // A creature takes part once its middle is inside the window: at a height of 800, a middle
        // at 810 is still skipped.
        if (box.getMidY() > win.height) {
            continue;  // not on the field yet
        }
        // Lower creatures are drawn in front. In a window 800 high a row is 80: y = 400 gives 10 -
        // 5 = 5, y = 80 gives 9. The order is set only when it changes, so children are not
        // reordered for nothing.
        const int z = 10 - static_cast<int>(std::lround(creature->getPositionY() / rowHeight));
        if (creature->getZOrder() != z) {
            creature->setZOrder(z);
        }
        // Power-ups and shots share this flag, so a creature is rewarded once, by whichever killed
        // it first. Power-ups are asked first.
        bool paid = false;
        powerUpHits(creature, &paid);
        for (Shot& shot : shots) {
            // Readiness and box are asked again for each shot, because the hit before may have
            // changed the creature.
            if (shot.spent || !shot.box.intersectsRect(creature->boundingBox()) ||
                !creature->isReadyToTakeDmg()) {
                continue;
            }
            creature->hurt(m_pCannon != nullptr ? m_pCannon->m_damage : 0);
            showBurst(engine::Vec2(shot.box.getMidX(), shot.box.getMaxY()));
            if (creature->m_isDead && !paid) {
                payKillByProjectile(creature);
                paid = true;
            }
            // A shot hits one creature only. The mark keeps the next creatures from touching a
            // node that has just left the list.
            shot.spent = true;
            projectiles.remove(shot.node);
        }
        // The game is over, so the remaining creatures are not handled. It has to be a break and
        // not a return, or the removals and releases below would be missed.
        if (wallContact(creature, dt)) {
            break;
        }
    }
    // Removal comes before the release: the held reference keeps each creature valid while it
    // leaves the layer.
    for (Enemy* creature : gone) {
        creature->removeFromParent();
    }
    for (Enemy* creature : field) {
        creature->release();
    }
    return seen;
}

void GameScene::powerUpHits(Enemy* creature, bool* paid) {
    for (PowerUp* powerUp : powerUps) {
        if (powerUp == nullptr) {
            continue;
        }
        // With two active power-ups, slot 0 strikes first. The creature is asked for readiness
        // again before the second, and the kill is credited to the one after whose turn it is
        // found dead.
        if (powerUp->isActive()) {
            if (creature->isReadyToTakeDmg()) {
                powerUp->hurtThem(creature);
            }
            if (creature->m_isDead && !*paid) {
                payKillByPowerUp(creature, powerUp);
                *paid = true;
            }
        } else if (powerUp->getItem() == Inventory::KULFI && creature->getAnim() != nullptr &&
                   creature->getAnim()->currentSectionName() == "idle") {
            creature->hurt(-1);
            count(FREEZE_BY_KULFI);
        }
    }
}

bool GameScene::wallContact(Enemy* creature, float dt) {
    // True is returned only when the wall has fallen and the game over was handled. Without a wall
    // or a cannon there is nothing to attack.
    if (cb2 == nullptr || m_pCannon == nullptr) {
        return false;
    }
    const engine::Rect wall = cb2->boundingBox();
    if (!creature->isInRange(wall)) {
        return false;
    }
    // A creature that shoots from a distance halts as soon as it is in range; the others halt at
    // the wall's top edge. With that edge at 120, a walker at y = 110 stops.
    if (creature->isStopAndShoot() || creature->getPositionY() <= wall.getMaxY()) {
        creature->stopAllActions();
    }
    // The creature's own update is driven from here, so this call happens only while it is in
    // range of the wall.
    creature->update(dt);
    if (!creature->m_isDead && creature->isAttackReady()) {
        // The key reads as true until showFirstDamageTip stores false, so the tip comes with the
        // first attack and not again.
        if (engine::UserDefault::getInstance().getBoolForKey("isFirstDamage", true)) {
            showFirstDamageTip();
        }
        // Damage is passed as negative health: an attack of 5 adds -5.
        m_pCannon->addToHealth(static_cast<int16_t>(-creature->getDamage()));
        creature->playDamage();
    }
    // The first health lost breaks the shield. It stays in place until OnAnimSectionEnd removes
    // it, so the section test keeps the animation and the banner from starting over in each frame.
    if (shieldNode != nullptr && std::max<int>(m_pCannon->m_health, 0) < m_pCannon->m_maxHealth &&
        shieldNode->currentSectionName() != "die") {
        shieldNode->playSection("die", false);
        addTextToTheMiddleOfTheScreen("Shield Destroyed!");
    }
    // This is tested even when this creature did not strike. The true result stops the pass, so
    // the next creature cannot end the game a second time.
    if (m_pCannon->m_health < 1) {
        handleGameOver();
        return true;
    }
    return false;
}

void GameScene::payMysteryKill(Enemy* creature) {
    if (creature->isMysteryGlobbo()) {
        count(KILLED_MYSTERY_GLOBBO);
        showCoasterForDailyBonus();
    }
}

// The caller's paid flag makes sure this runs once per creature. The rewards shared with
// payKillByProjectile have to be kept the same in both; only the counters for the cause differ.
void GameScene::payKillByPowerUp(Enemy* creature, PowerUp* killer) {
    payMysteryKill(creature);
    addSugarCubes(creature);
    count(GLOBBO_KILLED);
    addGlobbosKilledCounterEndlessMode();
    updateCountersBasedOnMonsters(creature->m_type);
    // The sugar is reported in full at the kill, although the cubes deliver it one at a time
    // later.
    count(SUGAR_COLLECTED, amountOf(creature->m_sugarCount));
    count(KILLED_BY_POWERUP);
    switch (killer->getItem()) {
        case Inventory::CHAPPAL_OF_DEATH:
            count(KILLED_BY_CHAPPAL);
            break;
        case Inventory::DOG:
            count(KILLED_BY_DOG);
            break;
        case Inventory::CRACKER:
            count(KILLED_BY_CRACKER);
            break;
        case Inventory::SCREAM:
            count(KILLED_BY_SCREAM);
            break;
        // Other power-ups are counted only in the general number above.
        default:
            break;
    }
}

void GameScene::payKillByProjectile(Enemy* creature) {
    payMysteryKill(creature);
    addSugarCubes(creature);
    count(SUGAR_COLLECTED, amountOf(creature->m_sugarCount));
    count(GLOBBO_KILLED);
    addGlobbosKilledCounterEndlessMode();
    updateCountersBasedOnMonsters(creature->m_type);
    setCounterForWeapons();
    count(GLOBBO_SHOT);
}

void GameScene::addGlobbosKilledCounterEndlessMode() {
    if (!isEndless) {
        return;
    }
    // Modes 1 to 3 each have a counter; with any other value nothing is counted here.
    switch (endlessMode) {
        case 1:
            count(GLOBBOS_KILLED_EASY);
            break;
        case 2:
            count(GLOBBOS_KILLED_MEDIUM);
            break;
        case 3:
            count(GLOBBOS_KILLED_HARD);
            break;
        default:
            break;
    }
}

// The exact names feed a counter of their own, and any type containing "Boss" also feeds the
// general one: "BossZub1" adds to DESTROY_BOSS1 and to DESTROY_BOSS, "BossZub2" only to the
// latter.
void GameScene::updateCountersBasedOnMonsters(const std::string& type) {
    if (type == "BossZub1") {
        count(DESTROY_BOSS1);
    } else if (type == "BossTobrel2") {
        count(DESTROY_BOSS4);
    } else if (type == "BossQuenlowe2") {
        count(DESTROY_BOSS8);
    } else if (type == "BossPalvo2") {
        count(DESTROY_BOSS10);
    }
    if (type.find("Boss") != std::string::npos) {
        count(DESTROY_BOSS);
    }
}

void GameScene::setCounterForWeapons() {
    // The weapon equipped at the moment of the kill gets the credit, in either its endless or its
    // stage counter, never in both.
    switch (Inventory::getEquippedWeapon()) {
        case Inventory::WEAPON0:
            count(isEndless ? DESTROY_GLOBBOS_KITCHENZOOKA_ENDLESS : KILLED_BY_KITCHENZOOKA);
            break;
        case Inventory::WEAPON1:
            count(isEndless ? DESTROY_GLOBBOS_GRAMAGUN_ENDLESS : KILLED_BY_GRAMAGUN);
            break;
        case Inventory::WEAPON2:
            count(isEndless ? DESTROY_GLOBBOS_CRICKETGUN_ENDLESS : KILLED_BY_CRICKETGUN);
            break;
        case Inventory::WEAPON3:
            count(isEndless ? DESTROY_GLOBBOS_GIZMOTHUNDER_ENDLESS : KILLED_BY_GIZMOTHUNDER);
            break;
        default:
            break;
    }
}

void GameScene::updatePowerUpButtons(float dt) {
    for (int i = 0; i < 2; ++i) {
        PowerUp* powerUp = powerUps[i];
        if (powerUp == nullptr) {
            continue;
        }
        // The power-up moves on first, so the timer and the glow below show this frame's state.
        powerUp->update(dt);
        if (engine::ProgressTimer* timer = cooldownTimers[i]) {
            timer->setVisible(!powerUp->isReady());
            if (!powerUp->isReady()) {
                timer->setPercentage(powerUp->getProgress());
            }
        }
        engine::Sprite* glow = glowSprites[i];
        if (glow == nullptr) {
            continue;
        }
        // Stopping the spin removes its tag, so the glow can start again once enough sugar has
        // been collected.
        if (sugar < static_cast<uint32_t>(std::max(0, powerUp->getSugarCost()))) {
            glow->stopAllActions();
            glow->setVisible(false);
        } else if (powerUp->isReady() && slotArmed[i] == 0 &&
                   glow->getActionByTag(kGlowActionTag) == nullptr) {
            // The tag test above lets only one spin run; without it a new one would be added in
            // each frame. 20 degrees per 0.1 seconds make a full turn in 1.8 seconds.
            glow->setVisible(true);
            engine::Action* spin =
                engine::RepeatForever::create(engine::RotateBy::create(0.1f, 20));
            spin->setTag(kGlowActionTag);
            glow->runAction(spin);
        }
    }
}

void GameScene::runWaveTimer(bool creatureSeen) {
    const size_t stages = StagesSystem::m_Stages.size();
    if (stages == 0) {
        return;
    }
    // The index is checked for a negative value before it is cast, and against the list before the
    // stage is read.
    const bool waveLeft = stageIndex >= 0 && static_cast<size_t>(stageIndex) < stages &&
                          static_cast<size_t>(wavesSpawned) <
                              StagesSystem::m_Stages[static_cast<size_t>(stageIndex)].waves.size();
    // When the delay has passed the next wave comes even if creatures are still on the field. This
    // holds only while the stage has waves left.
    if (waveLeft && waveTimer >= waveDelay) {
        waveTimer = 0;
        if (isEndless) {
            endLessGenerator();
        } else {
            waveFinished();
        }
        return;
    }
    // An empty field does not wait for the clock: with a delay of 20 seconds and the last creature
    // gone after 12, the stage moves on at 12. With no waves left, this is the only way on.
    if (!creatureSeen) {
        waveTimer = 0;
        if (isEndless) {
            endLessGenerator();
        } else {
            waveFinished();
        }
    }
    ftueHandler();
}

// --- the wall -----------------------------------------------------------------------------------

engine::Rect GameScene::getWallBox() const {
    return cb2 != nullptr ? cb2->boundingBox() : engine::Rect();
}

void GameScene::rockWall() {
    if (m_pWall == nullptr) {
        return;
    }
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // A small window gives a factor below 1/5: the shake is still at least one point.
    const long range = std::max(1L, static_cast<long>(GameConfig::ScaleFactorForUIMin * 5));
    // With a factor of 2 the range is 10 and the wall rises by 1 to 10 points.
    const float rise = static_cast<float>(lrand48() % range + 1);
    // The way back is an absolute position, the middle of the bottom edge, so shakes that overlap
    // cannot leave the wall shifted.
    m_pWall->runAction(
        engine::Sequence::create(engine::MoveBy::create(0.1f, engine::Vec2(0, rise)),
                                 engine::MoveTo::create(0.1f, engine::Vec2(win.width * 0.5f, 0))));
}

void GameScene::enemyProjectileReached(engine::Node* projectile) {
    if (projectile == nullptr) {
        return;
    }
    showBurst(projectile->getPosition());
    GameplaySound::playKey("projectile_dmg");
    // The stage is settled once it is over: a shot still in flight then changes nothing.
    if (state != OVER && m_pCannon != nullptr) {
        // The projectile's tag carries its damage: a tag of 7 takes 7 from the health.
        m_pCannon->addToHealth(static_cast<int16_t>(-projectile->getTag()));
    }
    // Position and tag have been read by now, so the projectile can go; it must not be used after
    // this.
    projectile->removeFromParent();
    // Only a stage in play can be lost here, so several shots arriving after the end do not
    // trigger the game over again.
    if (state == PLAYING && m_pCannon != nullptr && m_pCannon->m_health < 1) {
        handleGameOver();
    }
}

void GameScene::showBurst(const engine::Vec2& at) {
    engine::Node* scene = getParent();
    engine::ParticleSystem* burst = ParticleBurst::create(kFireParticle, 10, 0.3f, 0.5f);
    // The burst belongs to the parent scene, not to this layer; without a scene it is simply not
    // shown.
    if (scene == nullptr || burst == nullptr) {
        return;
    }
    burst->setPosition(at);
    scene->addChild(burst);
}

void GameScene::OnAnimSectionEnd(int /*animId*/, const std::string& section) {
    // wallContact starts the "die" section, and its end takes the shield away. Clearing the
    // pointer ends the shield checks there.
    if (section == "die" && shieldNode != nullptr) {
        shieldNode->removeFromParent();
        shieldNode = nullptr;
    }
}

// --- the first-damage tip -----------------------------------------------------------------------

void GameScene::showFirstDamageTip() {
    tipDialog.icon = kTipPicture;
    tipDialog.text.push_back(kTipLine);
    tipDialog.pos = engine::Point(0, 0);
    // The stage stops before the dialog opens. healthDialogCallback starts it again when the
    // dialog is finished, and the failure branch does so itself, or the stage would stay paused.
    pause();
    CutScene* tip = CutScene::create();
    // The dialog is handed over by address, which is why it is a member and not a local that would
    // end with this call.
    if (tip == nullptr ||
        !tip->showDialog(&tipDialog, 0, this, callfunc_selector(GameScene::healthDialogCallback),
                         nullptr, true)) {
        engine::log("GameScene: the first-damage tip could not be shown");
        resume();
    } else {
        tip->resumeSchedulerAndActions();
    }
    // This is stored even when the tip failed, so it is tried only once, and flushed at once so
    // that it survives a sudden end.
    engine::UserDefault::getInstance().setBoolForKey("isFirstDamage", false);
    engine::UserDefault::getInstance().flush();
}

void GameScene::healthDialogCallback() {
    engine::log("+GameScene::healthDialogCallback()");
    resume();
    engine::log("-GameScene::healthDialogCallback()");
}

// --- touches ------------------------------------------------------------------------------------

void GameScene::ccTouchesBegan(const engine::TouchSet& touches) {
    if (touches.empty() || touches.front() == nullptr) {
        return;
    }
    if (state == OVER) {
        return;  // the stage is settled: nothing is aimed or placed any more
    }
    engine::Touch* touch = touches.front();
    if (state == PAUSED && m_pPauseScreen != nullptr && m_pPauseScreen->isVisible()) {
        // The open pause screen closes on a touch at any tutorial step: the pause button and
        // the back key cannot close it while the stage is paused or a tutorial holds them.
        resume();
        return;
    }
    // This touch ends the step and is not used up: it goes on to the checks below and can still
    // aim.
    if (tutorialStep == 13) {
        tutorialStep = 14;
        if (ftueNode != nullptr) {
            ftueNode->setVisible(false);
        }
        resume();
    }
    // Only the sugar button leads on from this step, through buySugar.
    if (tutorialStep == 17) {
        return;
    }
    // A touch on a paused stage only resumes it and does not aim. Steps 6 to 9 are left out so
    // that a waiting power-up can be placed during the hint's pause.
    if (state == PAUSED && !(tutorialStep >= 6 && tutorialStep <= 9)) {
        resume();
        return;
    }
    // The touch is used up by moving the lesson on.
    if (tutorialStep == 3 || tutorialStep == 4) {
        tutorialStep = 5;
        if (ftueNode != nullptr) {
            ftueNode->setVisible(false);
        }
        return;
    }
    autoFire = true;
    placedThisTouch = false;
    if (m_pCannon != nullptr) {
        m_pCannon->informFingerDown(touch);
    }
    const engine::Vec2 at = touch->getLocation();
    // A power-up can be placed only above the cannon. A touch at or below it just aims, and the
    // placement keeps waiting.
    if (m_pCannon != nullptr && at.y > m_pCannon->getPositionY()) {
        placedThisTouch = placePendingPowerUp(at);
    }
    if (!placedThisTouch) {
        aimAt(at);
    }
}

void GameScene::ccTouchesMoved(const engine::TouchSet& touches) {
    if (touches.empty() || touches.front() == nullptr || state == OVER) {
        return;
    }
    // The first movement after a placement is swallowed, so a slight slip of the finger does not
    // swing the cannon. Later movements of the same touch aim again.
    if (placedThisTouch) {
        placedThisTouch = false;
        return;
    }
    aimAt(touches.front()->getLocation());
    autoFire = true;
}

void GameScene::ccTouchesEnded(const engine::TouchSet& /*touches*/) {
    // Lifting the finger stops the weapon only while a mode is being chosen; otherwise it keeps
    // firing at the last point.
    if (isChoosingMode()) {
        stopFiring();
    }
}

void GameScene::ccTouchesCancelled(const engine::TouchSet& touches) {
    ccTouchesEnded(touches);
}

bool GameScene::placePendingPowerUp(const engine::Vec2& touch) {
    if (pendingSlot < 0 || pendingSlot > 1) {
        return false;
    }
    PowerUp* powerUp = powerUps[pendingSlot];
    if (powerUp == nullptr || powerUp->isAuto()) {
        return false;
    }
    bool placed = false;
    // The sugar is checked again because any time may have passed since the button was pressed. If
    // it no longer suffices, the wait is cancelled and nothing is charged.
    if (sugar >= static_cast<uint32_t>(std::max(0, powerUp->getSugarCost()))) {
        sam::AnimNode* animation = powerUp->getAnimNode();
        if (animation != nullptr && animation->getParent() == nullptr) {
            animation->setPosition(touch);
            addChild(animation);
        }
        powerUp->activate();
        // The cost is taken before pendingSlot is cleared below, as it names the slot to charge.
        deductPowerUpCost(pendingSlot);
        // Only the first tutorial moves on by this placement. Its end comes in a running
        // frame: a placement during the hint's pause (a button pressed before it showed) plays
        // on.
        if (tutorialStep >= 1 && tutorialStep <= 8) {
            tutorialStep = 9;
            if (state == PAUSED) {
                resume();
            }
        }
        placed = true;
    }
    // Placed or not, the wait ends here. Both slots are disarmed, so their buttons react again and
    // their glows can return.
    pendingSlot = -1;
    slotArmed[0] = 0;
    slotArmed[1] = 0;
    fadeOutPoerUpHightLight();
    fadeOutPoerUpHightLight();
    return placed;
}

void GameScene::aimAt(const engine::Vec2& touch) {
    if (m_pCannon == nullptr) {
        return;
    }
    const engine::Vec2 weapon = m_pCannon->getPosition();
    // Above the weapon the shot goes straight to the finger.
    if (touch.y > weapon.y) {
        aimPoint = touch;
        m_pCannon->setRotation(getAngle(weapon, touch));
        return;
    }
    const float width = engine::Director::getInstance()->getWinSize().width;
    // A touch at or below the weapon works like pulling a sling. In a window 600 wide with the
    // weapon at (300, 100), a touch at (200, 40) aims at (400, 160), and the added 180 degrees
    // turn the barrel to that opposite side.
    aimPoint = engine::Vec2(width - touch.x, 2 * weapon.y - touch.y);
    m_pCannon->setRotation(getAngle(weapon, touch) + 180);
}
