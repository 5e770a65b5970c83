#pragma once
// The play layer: one stage, or one endless run, read from "GamePlay.ccbi". It carries the weapon
// and wall (Cannon), the pause screen and the result screen as members of its scene file, owns
// the run's two power-ups and runs the stage's per-frame loop: firing, hits, kills, wall damage,
// the power-up buttons and sugar, the waves and the endless mode, the in-stage tutorials and the
// end of the stage.
//
// The way into a stage: getScene() builds a scene holding the play layer (tag 111) with the
// power-up selection overlay on it (also tag 111, a child of the layer); the caller replaces the
// running scene with it and calls setCurentStage(stage, endless) on the play layer. The
// overlay's play button equips the two power-ups, calls setPowerUps and schedules the loop.
//
// States (`state`): 2 initialised, 3 laid out, 1 playing, 0 paused, 4 over. A stage that is over
// never plays again: pausing keeps it over, and no resume, interruption or tip leaves it, so a
// stage is settled exactly once.
//
// The members are split by concept over GameScene*.cpp: the layer itself (this file's
// GameScene.cpp), the frame loop (GameSceneLoop.cpp), the waves and the end of a stage
// (GameSceneWaves.cpp), the buttons, sugar and HUD (GameSceneHud.cpp) and the tutorials
// (GameSceneTutorial.cpp).

#include <cstdint>
#include <string>

#include "ccb/MemberBinding.h"
#include "ccb/MenuSelectorResolver.h"
#include "data/LevelRecords.h"
#include "engine/ActionInstant.h"
#include "engine/Layer.h"
#include "gameplay/PlayField.h"
#include "gameplay/ProjectileList.h"
#include "sam/AnimListener.h"

namespace engine {
class Action;
class LabelTTF;
class LayerColor;
class MenuItemImage;
class ProgressTimer;
class Scene;
class Sprite;
namespace ccb {
class AnimationManager;
}
}  // namespace engine
namespace sam {
class AnimNode;
}
class Cannon;
class CutScenesMonster;
class Enemy;
class PauseScreen;
class PowerUp;
class ResultScreen;

class GameScene : public engine::Layer,
                  public engine::ccb::MemberBinding,
                  public engine::ccb::MenuSelectorResolver,
                  public sam::AnimListener,
                  public PlayField {
  public:
    static constexpr const char* kAssertBoxFile = "jni/../../Classes/GameScene.cpp";
    static constexpr const char* kFile = "GamePlay.ccbi";
    static constexpr const char* kFtueFile = "FtueAnimations.ccbi";
    static constexpr const char* kInGameMusic = "Audio/Wnq-InGame2.ogg";
    // The play layer in its scene and the selection overlay on it.
    static constexpr int kPlayLayerTag = 111;
    static constexpr int kSelectionTag = 111;
    static constexpr int kEndlessResultTag = 112;
    static constexpr int kCoinsForSugar = 50;
    static constexpr int kGlowActionTag = 10;

    enum State { PAUSED = 0, PLAYING = 1, INITIALISED = 2, LAID_OUT = 3, OVER = 4 };

    // The stage's scene: the play layer (tag 111) read from kFile with the selection overlay on
    // it, laid out. Null (logged) when the file cannot be read.
    static engine::Scene* getScene();
    // The play layer of a scene made by getScene, or null.
    static GameScene* playLayerOf(engine::Scene* scene);
    static GameScene* create();
    ~GameScene() override;
    // Touch and the back key on; observes the app going to the background; the run's own
    // counts (Analytics::resetRunValues) start again.
    bool init() override;

    bool onAssignMember(engine::Ref* target, const std::string& memberName,
                        engine::Node* node) override;
    engine::SEL_MenuHandler onResolveMenuSelector(engine::Ref* target,
                                                  const std::string& name) override;

    // --- the layer (GameScene.cpp)
    // The layout after the read; getScene runs it once. Shows the "Assert error" box for each
    // member the file lacks that the stage cannot do without.
    void handleScale();
    // Sets the stage (index from 0) up in story or endless mode: area background, the boss
    // introduction, the tutorial of stages 0 and 1 (story mode only).
    void setCurentStage(int stage, bool endless);
    void pause();
    // Resumes once the pause screen closes (its hide sequence started, or it was hidden at once
    // without one); not while only its dialog closes. A stage that is over stays over.
    void resume();
    // The app went to the background: the pause screen opens, unless something else holds the
    // screen (the selection overlay, the end of the stage, the tutorial, the open pause screen).
    void interrupted(engine::Ref* object = nullptr);
    void pauseClicked(engine::Ref* sender);
    void keyBackClicked() override;
    void showQuestPopUp();
    // Swaps the background, keeping its place, scale, anchor and z order; the fading form
    // cross-fades over 3 s.
    void replaceBg(engine::Sprite* sprite);
    void replaceBgForFadeInOut(engine::Sprite* sprite);
    // The day's play time, the daily bonus's clock for its mystery creatures, runs while the
    // stage is played: from its play button to its end, or until the player leaves it. A second
    // start or stop does nothing; the stop saves the daily bonus.
    void startDailyPlayTime();
    void stopDailyPlayTime();
    void onEnterTransitionDidFinish() override {}
    // Leaving the stage's scene ends its play time.
    void onExit() override;
    void showCoasterForDailyBonus() {}
    void addEnvironmentEffect() {}
    void p3Clicked(engine::Ref* /*sender*/) {}

    // --- the frame loop (GameSceneLoop.cpp)
    void update(float dt) override;
    void ccTouchesBegan(const engine::TouchSet& touches) override;
    void ccTouchesMoved(const engine::TouchSet& touches) override;
    // While an endless run's mode is still to be chosen, lifting the finger stops the weapon.
    void ccTouchesEnded(const engine::TouchSet& touches) override;
    void ccTouchesCancelled(const engine::TouchSet& touches) override;
    // PlayField: the wall's hit box ("cb2"), the melee shake, a creature's projectile arriving.
    engine::Rect getWallBox() const override;
    // Shakes the wall by 1 to int(ScaleFactorForUIMin x 5) points (at least 1) and back.
    void rockWall() override;
    // The projectile's damage (its tag) goes to the wall while the stage is on; once it is over
    // the projectile lands without effect. A wall that falls ends the stage.
    void enemyProjectileReached(engine::Node* projectile) override;
    void OnAnimSectionEnd(int animId, const std::string& section) override;
    void addGlobbosKilledCounterEndlessMode();
    void updateCountersBasedOnMonsters(const std::string& type);
    void setCounterForWeapons();
    bool isEnemyInTheMiddle() const { return true; }
    // The first-damage tip has closed.
    void healthDialogCallback();

    // --- waves and the end of a stage (GameSceneWaves.cpp)
    void waveGenerator();
    void waveFinished();
    void endLessGenerator();
    void selectMode();
    void loadGameAfterMode() { modeChoice = 1; }
    // The wall has fallen: defeat, or the end of an endless run.
    void handleGameOver();
    void setCountersBasedOnMode();
    // 100 - waves started x 100 / waves of the stage; 0 for a stage outside the level data or
    // one without waves.
    float getCurrentProgress() const;

    // --- buttons, sugar and HUD (GameSceneHud.cpp)
    // The power-ups of the two equipped slots; a slot holding no power-up stays empty.
    void setPowerUps();
    void p1Clicked(engine::Ref* sender);
    void p2Clicked(engine::Ref* sender);
    void deductPowerUpCost(int slot);
    // There is a power-up in slot 0 and the sugar pays for it.
    bool hasEnoughSugar() const;
    void fadeInPoweUpHighLight();
    void fadeOutPoerUpHightLight();
    void setUpPowerProgressBar(int slot, engine::Node* holder);
    void setCoolDownTime(int slot, float percent);
    void createProgressBar();
    void addSugarCubes(Enemy* creature);
    void addSugar();
    // 50 coins for sugar; refused once the stage is over (after the tutorial's own step).
    void buySugar(engine::Ref* sender);
    void addSugarForTablet();
    void enableMenus(bool enable);
    // The sugar button follows the coins: enabled with 50 or more while the menus are enabled.
    void refreshSugarButton();
    void addTextToTheMiddleOfTheScreen(const std::string& text);
    // The wave banner: the text flies in from the left at the height, stays 1 s and flies out.
    void showBanner(const std::string& text, float y, float scale);

    // --- tutorials (GameSceneTutorial.cpp)
    void addFtueLayer();
    void ftueHandler();
    void onFtueScreenAnimOver();
    void runFtueShoot();
    void runFtuepower();
    void runShowTapToBuy();
    void runShowMarbles();
    // The second tutorial is over (the sugar button at its last step, or a purchase before):
    // the overlay hides, "ShowMabrlesFtue" := false, and a paused stage plays on.
    void endSugarTutorial();
    // Tutorial steps during which the background and the back key leave the stage alone.
    bool isTutorialHolding() const { return tutorialStep >= 6 && tutorialStep <= 17; }

    // --- read by the overlays and the tests
    PowerUp* getPowerUp(int slot) const;
    bool isOver() const { return state == OVER; }
    // An endless run whose difficulty sign has not been shot yet.
    bool isChoosingMode() const { return isEndless && modeChoice < 0; }
    bool areMenusEnabled() const { return menusEnabled; }

    // Bound members.
    engine::Node* m_pWall = nullptr;
    Cannon* m_pCannon = nullptr;
    PauseScreen* m_pPauseScreen = nullptr;
    engine::Sprite* m_pBg = nullptr;
    engine::LabelTTF* m_pScoreCounter = nullptr;
    engine::MenuItemImage* p1MenuItem = nullptr;
    engine::MenuItemImage* p2MenuItem = nullptr;
    engine::MenuItemImage* p3MenuItem = nullptr;
    engine::MenuItemImage* p4MenuItem = nullptr;
    engine::MenuItemImage* SugarButton = nullptr;
    ResultScreen* resultScreen = nullptr;  // the member "ResultScreen"
    engine::Node* cb1 = nullptr;
    engine::Node* cb2 = nullptr;
    engine::Node* ProgressBarNode = nullptr;
    engine::Node* scoreCounteNode = nullptr;
    engine::Node* m_pBGProp = nullptr;
    engine::Sprite* progressSprite = nullptr;
    engine::LabelTTF* p1SugarCost = nullptr;
    engine::LabelTTF* p2SugarCost = nullptr;
    engine::Node* p1CostNode = nullptr;
    engine::Node* p2CostNode = nullptr;
    engine::Sprite* p1BG = nullptr;
    engine::Sprite* p2BG = nullptr;

    // The layer's own state.
    int state = INITIALISED;
    CutScenesMonster* bossCutScene = nullptr;  // a child
    int16_t stageIndex = 0;
    int16_t areaIndex = 0;
    bool isEndless = false;
    int16_t wavesSpawned = 0;
    float waveTimer = 0;
    int16_t waveDelay = 0;
    uint32_t sugar = 0;
    ProjectileList projectiles;
    bool autoFire = false;
    engine::Vec2 aimPoint;
    PowerUp* powerUps[2] = {nullptr, nullptr};                      // owned
    engine::ProgressTimer* cooldownTimers[2] = {nullptr, nullptr};  // children
    engine::Sprite* glowSprites[2] = {nullptr, nullptr};            // children
    int16_t slotArmed[2] = {0, 0};
    int16_t pendingSlot = -1;
    engine::LayerColor* highlightLayer = nullptr;    // a child of m_pBg's parent
    engine::Node* sugarLayer = nullptr;              // a child
    engine::ProgressTimer* stageProgress = nullptr;  // a child of ProgressBarNode
    int16_t tutorialStep = 0;
    engine::Node* ftueNode = nullptr;                        // a child
    engine::ccb::AnimationManager* ftueAnimation = nullptr;  // retained
    dialogs tipDialog;
    sam::AnimNode* shieldNode = nullptr;  // nothing creates it
    int16_t endlessMode = -1;
    int16_t modeChoice = -2;
    int16_t endlessWaves = 0;
    double healthFactor = 1.0;
    double damageFactor = 1.0;
    double speedFactor = 1.0;
    double reloadFactor = 1.0;
    bool questPopupShown = false;
    bool placedThisTouch = false;
    engine::ccb::AnimationManager* pauseAnimation = nullptr;   // retained
    engine::ccb::AnimationManager* resultAnimation = nullptr;  // retained

  private:
    GameScene() = default;
    // The members the stage cannot do without, checked once after the read.
    bool requireMembers();
    // The weapon's wall pictures of the current wall level.
    void applyWallModel();
    // The pause screen opens: shown, and the stage paused.
    void openPauseScreen();
    // A creature of a wave joins the field, paused when the stage is.
    void addCreature(Enemy* creature);

    // The frame loop's parts.
    bool runCutScene();
    void stopFiring();
    // Returns whether a creature was seen.
    bool creaturePass(float dt);
    void powerUpHits(Enemy* creature, bool* paid);
    // Returns true when the stage ended in this contact.
    bool wallContact(Enemy* creature, float dt);
    void payKillByPowerUp(Enemy* creature, PowerUp* killer);
    void payKillByProjectile(Enemy* creature);
    void payMysteryKill(Enemy* creature);
    void updatePowerUpButtons(float dt);
    void runWaveTimer(bool creatureSeen);
    void showFirstDamageTip();
    void showBurst(const engine::Vec2& at);
    // Aims at a touch; true when the touch placed a power-up.
    void aimAt(const engine::Vec2& touch);
    bool placePendingPowerUp(const engine::Vec2& touch);
    void pressPowerUp(int slot);

    // Waves.
    void victory();
    void endEndlessRun();
    void playWaveSound();
    // The rewards of the area this stage ends, without the unlockables already held.
    void handAreaRewardsToResult();
    uint32_t sugarLeft() const;
    void buildEndlessSigns();

    bool menusEnabled = true;
    bool wallShakeRunning = false;
    bool dailyPlayTimeRunning = false;
};

// The end banner on the target's parent play layer ("Victory!" or "Defeat!"), which also
// disables that layer's back key until the result screen shows; returns the action that, run on
// the target, waits 2.5 s and then calls the callback on it.
engine::Action* createGameEndSequence(engine::Node* target, engine::SEL_CallFunc callback);
