#pragma once
// The quest popup of the home hub, read from "DialogBoxes/QuestBox.ccbi": the current quest's
// title, one row per task for its first three tasks (the task's text with its count and time
// put in, its percent or a tick, and the time left of a timed task) and the reward card with the
// quest's reward, the reward of its last task. Without a quest it shows its coming-soon text.
//
// When the quest is complete the popup offers the reward: "show" ends, the card comes forward
// ("showReward", then "blink") and the popup takes every tap (a targeted handler at priority
// -200, before the menus). A tap takes the card away ("hideReward", "hideTasks"), and the end of
// "hideTasks" pays the reward, moves the quest system on and saves (QuestSystem::collectReward,
// one journalled step), fills the popup with the next quest and plays "show" again. Each next
// sequence starts 0.1 s after the previous one ended; a tap cancels a sequence still waiting, so
// the card it takes away cannot come back. A sequence the file lacks counts as ended at once.
//
// The popup lives in a popup host (its parent's parent) that the hub gives it as its hide
// delegate: the close button, the host's close and the back key all close it through
// closeButtonClicked, which latches the closing, drops the touch handler and the sequence
// callback and asks the host to hide once it has finished showing. Leaving the scene in any
// other way drops the handler and the callback too.
//
// The card for coin rewards is the file's own: the popup keeps the file's texts and picture and
// puts them back for a coin reward. A buff's card is its "buffs" entry ("icon", "info"), a
// weapon's its "weapons" entry ("info") with "OtherAssets/Weapon04Buff.png"; a missing entry,
// text or picture is logged and the card shows without that part.

#include <string>
#include <vector>

#include "ccb/MemberBinding.h"
#include "ccb/MenuSelectorResolver.h"
#include "engine/Geometry.h"
#include "engine/Node.h"
#include "engine/TouchDispatcher.h"

namespace engine {
class LabelTTF;
class Sprite;
class Texture2D;
namespace ccb {
class AnimationManager;
}
}  // namespace engine
class PopupContainer;
struct Task;

class QuestBox : public engine::Node,
                 public engine::ccb::MemberBinding,
                 public engine::ccb::MenuSelectorResolver,
                 public engine::TouchDelegate {
  public:
    static constexpr const char* kFile = "DialogBoxes/QuestBox.ccbi";
    static constexpr const char* kAssertBoxFile = "jni/../../Classes/Questbox.cpp";
    static constexpr const char* kWeaponPicture = "OtherAssets/Weapon04Buff.png";
    static constexpr int kRows = 3;
    static constexpr int kTouchPriority = -200;
    static constexpr float kSequenceDelay = 0.1f;
    // The tag of the action that starts the next sequence.
    static constexpr int kNextSequenceTag = 31;

    // Reads the popup's file (with the animated-button loader), keeps the file's animation
    // manager (attached to the popup) and scales the popup by ScaleFactorForUIMin. Returns it
    // autoreleased and not yet filled; null (logged) when the file cannot be read.
    static QuestBox* getQuestBox();
    static QuestBox* create();
    ~QuestBox() override;
    // Schedules the per-frame update.
    bool init() override;

    bool onAssignMember(engine::Ref* target, const std::string& memberName,
                        engine::Node* node) override;
    engine::SEL_MenuHandler onResolveMenuSelector(engine::Ref* target,
                                                  const std::string& name) override;

    // Fills the popup from the quest system (title, reward card, rows) and makes
    // showAnimFinished the sequence-end callback. Nothing once closing.
    void updateQuestData();
    // Fills row 0, 1 or 2 from the quest's task of that index; hides it when the quest has no
    // such task. Nothing once closing.
    void setTaskInfo(int row);
    // Every frame: timed tasks are told an amount of 0 (a run-out period restarts) and their
    // rows refreshed.
    void update(float dt) override;
    // The sequence-end callback: the next step after the sequence that has just ended.
    void showAnimFinished();
    // Runs the sequence named by sequenceToPlay (unless closing).
    void playAnimation();
    // While the reward is offered: takes the card away ("hideReward" at once) and claims the
    // touch.
    bool ccTouchBegan(engine::Touch* touch) override;
    // The close button ("hide"), once: see the class comment. The sender is not used.
    void closeButtonClicked(engine::Ref* sender);
    // The host's hide delegate (its close and the back key).
    void KeyBackHandler() { closeButtonClicked(nullptr); }
    void onExit() override;

    bool isTakingTouches() const;

    // Bound members; null when the file lacks them. Row r (0 to 2) is the file's row r + 1
    // ("TaskTitle1", "TimerText1", ...).
    engine::LabelTTF* RewardInfo = nullptr;
    engine::LabelTTF* QuestTitle = nullptr;
    engine::LabelTTF* TaskTitle[kRows] = {};
    engine::LabelTTF* TimerText[kRows] = {};
    engine::LabelTTF* ProgressText[kRows] = {};
    engine::Node* TaskNode[kRows] = {};
    engine::Node* TimerNode[kRows] = {};
    engine::Node* TickTask[kRows] = {};
    engine::Node* RewardHolder = nullptr;
    engine::LabelTTF* ComingSoon = nullptr;
    engine::Sprite* rewardIcon = nullptr;
    engine::LabelTTF* RewardCardInfo1 = nullptr;
    engine::LabelTTF* RewardCardInfo2 = nullptr;

    // Kept by the popup; read by tests. The sequence that playAnimation runs next.
    std::string sequenceToPlay;
    // From the first press of the close on: every callback, tap and refresh does nothing.
    bool isClosing = false;
    // The file's manager, the popup's user object until the popup closes (not retained).
    engine::ccb::AnimationManager* animationManager = nullptr;

  private:
    // The file's own card (the coin reward's), as the file gave it.
    struct FileCard {
        bool kept = false;
        std::string info, cardInfo1, cardInfo2;
        engine::Texture2D* iconTexture = nullptr;  // retained
        engine::Rect iconRect;
        bool iconVisible = true;
        std::vector<engine::Node*> holderChildren;  // retained
    };

    QuestBox() = default;
    void keepFileCard();
    void showFileCard();
    void fillRewardCard(const Task& last);
    // The card's picture, or none (logged) when the path is empty or cannot be loaded.
    void showRewardPicture(const std::string& path, const std::string& item);
    void setCardTexts(const std::string& line, const std::string& info);
    // Plays the sequence now; one the popup cannot play counts as ended at once.
    void play(const std::string& name);
    void sequenceEnded(const std::string& name);
    // sequenceToPlay := name, and playAnimation 0.1 s later.
    void playNext(const std::string& name);
    void collect();
    void startTakingTouches();
    void stopTakingTouches();
    // Drops everything that could call the popup back: the update, the touch handler, the
    // waiting sequence and the sequence-end callback.
    void latchClosing();
    PopupContainer* host() const;

    FileCard fileCard;
};
