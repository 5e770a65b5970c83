#pragma once
// The end-of-stage popup of story mode, nested in "GamePlay.ccbi" (class "ResultScreen"), hidden
// until the stage ends. When the last wave is beaten or the wall falls, the play layer hands it
// the stage's results and calls intitalizeBeforeCall, which settles the stage at once: the coins
// for the sugar left, the wall health left and, on victory, the stage bonus are credited, the
// counters added, the inventory and the counters saved, two leaderboard scores posted, the
// victory or defeat texts written and five analytics rows sent. The play layer shows the popup
// 2.5 s later through appear().
//
// appear() shows the popup with its totals and its button; the reveal of the area's rewards and
// the count-up of the coins come in a later version of this class (the fields below are theirs:
// stepCount, state, countValue, showingReward, rewardIcon, rewardHeading, variableSprite,
// variableCounterheading, variableBox). The button leads home, or to the ending picture after
// the last stage has been won.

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

    // Shows the popup: the play layer calls it at the end of its end banner. The back key works
    // again from here.
    void appear();
    void setAnimationManager(engine::ccb::AnimationManager* manager);
    void animFinished();
    void update(float dt) override;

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
    bool leaving = false;
};
