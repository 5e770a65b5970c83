#pragma once
// The end-of-stage popup of story mode, nested in "GamePlay.ccbi" (class "ResultScreen"), hidden
// until the stage ends. When the last wave is beaten or the wall falls, the play layer hands it
// the stage's results and calls intitalizeBeforeCall, which settles the stage at once: the coins
// for the sugar left, the wall health left and, on victory, the stage bonus are credited, the
// counters added, the inventory and the counters saved, two leaderboard scores posted, the
// victory or defeat texts written and five analytics rows sent. The play layer shows the popup
// 2.5 s later through appear().
//
// appear() then reveals it. First the weapons and power-ups of the area's rewards, one at a
// time: each is unlocked and counted when it is shown and the inventory saved; the button or
// "rewardNext" hides it and 0.5 s later appear() shows the next. A reward whose picture is
// missing or does not load is granted and saved all the same and the next one follows at once.
// The area's other rewards (premium coins, buffs) are never shown and never granted by the
// popup; coins, and any name that is no item, pay into the stage bonus. Then the creature
// and wall sequences play and the coins count up in three phases (sugar, wall health, stage
// bonus), at most six steps of 5 a frame each, in a box whose caption and picture change
// between phases; the skip button jumps to the end. At the end the button shows; it leads home
// through the transition with a tip, or to the ending picture after the last stage has been won.
//
// States (state): 0 settled or showing rewards; 1 the creature sequence; 4 the wall sequence, or
// the box changing to the wall-health phase; 3 counting the sugar coins; 5 counting the wall
// health coins; 6 the box changing to the bonus phase; 7 counting the bonus; 8 done.

#include <cstdint>
#include <map>
#include <string>

#include "ccb/MemberBinding.h"
#include "ccb/MenuSelectorResolver.h"
#include "engine/Node.h"
#include "sam/AnimListener.h"

namespace engine {
class LabelTTF;
class Sprite;
namespace ccb {
class AnimationManager;
class NodeLoader;
}  // namespace ccb
}  // namespace engine
namespace sam {
class AnimNode;
}
class ShadowLabel;
class TextImageButton;

class ResultScreen : public engine::Node,
                     public engine::ccb::MemberBinding,
                     public engine::ccb::MenuSelectorResolver,
                     public sam::AnimListener {
  public:
    static constexpr const char* kAssertBoxFile = "jni/../../Classes/ResultScreen.cpp";
    // The last story stage: winning it leads to the ending picture.
    static constexpr int kLastStage = 74;

    static ResultScreen* create();
    // The loader registered under "ResultScreen".
    static engine::ccb::NodeLoader* loader();
    ~ResultScreen() override;
    // Every field clear; observes the app returning to the foreground.
    bool init() override;

    bool onAssignMember(engine::Ref* target, const std::string& memberName,
                        engine::Node* node) override;
    engine::SEL_MenuHandler onResolveMenuSelector(engine::Ref* target,
                                                  const std::string& name) override;

    // The settlement. sugar: the sugar left; health: the wall's health left (both at least 0);
    // stage: the stage index on victory, -1 on defeat. Coins are credited and saved at once;
    // a total of any size reaches COINS_EARNED whole.
    void intitalizeBeforeCall(uint32_t sugar, uint32_t health, int16_t stage);
    void setSugarCollected(uint32_t sugar) { sugarCollected = sugar; }
    void sethealthCollected(uint32_t health) { healthCollected = health; }

    // The coins a count earns with its remote factor: the product rounded up, 0 for a negative
    // product or one that is not a number, and at most the largest uint32.
    static uint32_t coinsFor(uint32_t count, double factor);

    // Shows the popup with the next reward ("appear_reward"), or, with none left, starts the
    // creature sequence (state 1). The play layer calls it at the end of its end banner, and it
    // runs 0.5 s after "hide_reward". The back key works again from here.
    void appear();
    // Grants the next reward of `rewards` (key order) that the popup grants, saves the
    // inventory and shows it; rewards that cannot be shown are granted and passed. True when
    // one is on screen. Coin rewards (paid by the settlement) and items without a grant stay in
    // the map.
    bool rewardUnlocks();
    void setAnimationManager(engine::ccb::AnimationManager* manager);
    // The completion callback of the popup's sequences: "Hide" hides it, "appear_Monsters"
    // leads to callWallAppear after 0.5 s, "appear_health" to postInitialDelay after 1 s,
    // "hide_reward" to appear after 0.5 s.
    void animFinished();
    // state 4 and the wall sequence.
    void callWallAppear();
    // The sugar phase starts (state 3) when the state is still 4.
    void postInitialDelay();
    // 4 becomes 5, 6 becomes 7; other states stay.
    void changeState();
    // The box's caption, picture and value for the phase that follows (states 4 and 6).
    void setIntialValuesForVaiableBox();
    // The count-up: one step a frame in states 3, 5 and 7.
    void update(float dt) override;
    // Runs "Hide"; the popup hides when it ends.
    void dissapper();

    // Selectors.
    void homeClicked(engine::Ref* sender);
    void shareClicked(engine::Ref* /*sender*/) {}
    void globboClicked(engine::Ref* sender);
    void rewardNext(engine::Ref* sender);
    void skipClicked(engine::Ref* sender);
    void listenBackToForeground(engine::Ref* /*object*/) {}

    engine::ccb::AnimationManager* animationManager = nullptr;  // retained
    int32_t stepCount = 0;
    ShadowLabel* m_heading = nullptr;
    TextImageButton* actionButton = nullptr;
    TextImageButton* skipButton = nullptr;
    uint32_t sugarCollected = 0;
    uint32_t healthCollected = 0;
    uint32_t sugarCoins = 0;
    uint32_t healthCoins = 0;
    uint32_t totalCoins = 0;
    sam::AnimNode* creatureAnimation = nullptr;
    engine::Node* areaImage = nullptr;
    std::map<std::string, int> rewards;
    engine::Sprite* rewardIcon = nullptr;
    ShadowLabel* rewardHeading = nullptr;
    int16_t state = 0;
    uint32_t countValue = 0;
    engine::Sprite* resultPopupBG = nullptr;
    uint32_t stageBonus = 0;
    bool showingReward = false;
    int32_t stageIndex = 0;
    ShadowLabel* variableCounter = nullptr;
    ShadowLabel* total_wallhealth = nullptr;
    engine::LabelTTF* variableCounterheading = nullptr;
    engine::LabelTTF* stageIndicator = nullptr;
    engine::Sprite* variableSprite = nullptr;
    engine::Node* variableBox = nullptr;
    bool won = false;

  private:
    ResultScreen() = default;
    void sendRows() const;
    void runSequence(const char* name);
    void afterDelay(float seconds, void (ResultScreen::*next)());
    // The end of the count-up: the box goes, the button and the stage line show.
    void showButton();
    bool leaving = false;
    bool hidingReward = false;  // "hide_reward" runs; the next reward is on its way
};
