#pragma once
// The daily bonus popup of the home hub, read from "DialogBoxes/DailyTask.ccbi", filled in one
// of two modes:
// - the task popup (createDailyTaskPopUp): today's task (kill so many of the day's mystery
//   Globbos), the creature growing in, today's reward and the five day tiles, with "OKAY" that
//   closes it;
// - the reward popup (createDailyRewardPopUp): today's reward with the tiles and "COLLECT".
//   Collecting pays the reward and saves it with the daily state as one step, then the popup
//   announces tomorrow's reward ("Tomorrow") with "OK", which closes it.
//
// The popup's one button and the back key (the host's hide delegate, KeyBackHandler) act alike,
// by popupState:
//   TASK_SHOWN 0        closes the popup
//   REWARD_WAITING 1    collects, then TOMORROW_PLAYING
//   TOMORROW_PLAYING 3  ignored until "Tomorrow" ends, at the latest kTomorrowTimeout seconds on
//                       (a file without "Tomorrow" goes on at once), then TOMORROW_SHOWN
//   TOMORROW_SHOWN 2    closes the popup
//
// Everything it shows is checked: a missing member, a day without its task, a picture whose
// sprite frame is not loaded and a creature that cannot be made are logged and left out; the
// tiles then keep the file's pictures.
//
// The popup lives in a popup host (its parent's parent) on the hub (the host's parent).

#include <string>

#include "ccb/MemberBinding.h"
#include "ccb/MenuSelectorResolver.h"
#include "engine/Node.h"

namespace engine {
class LabelTTF;
class Sprite;
namespace ccb {
class AnimationManager;
}
}  // namespace engine
class AnimatedButtons;
class Enemy;
class PopupContainer;
struct Task;

class DailyBonusPopUp : public engine::Node,
                        public engine::ccb::MemberBinding,
                        public engine::ccb::MenuSelectorResolver {
  public:
    static constexpr const char* kFile = "DialogBoxes/DailyTask.ccbi";
    static constexpr const char* kAssertBoxFile = "jni/../../Classes/DailyBonusPopUp.cpp";
    static constexpr int kDays = 5;
    static constexpr float kTomorrowTimeout = 3.0f;
    // The tag of the action that ends "Tomorrow" when the sequence does not.
    static constexpr int kTomorrowTimeoutTag = 47;

    enum State {
        TASK_SHOWN = 0,
        REWARD_WAITING = 1,
        TOMORROW_SHOWN = 2,
        TOMORROW_PLAYING = 3,
    };

    // Reads the popup's file (with the animated-button loader), hands its manager to
    // setAnimManager and scales every direct child by ScaleFactorForUIMin. Returns it
    // autoreleased and not yet filled; null (logged) when the file cannot be read.
    static DailyBonusPopUp* getNode();
    static DailyBonusPopUp* create();
    ~DailyBonusPopUp() override;

    bool onAssignMember(engine::Ref* target, const std::string& memberName,
                        engine::Node* node) override;
    engine::SEL_MenuHandler onResolveMenuSelector(engine::Ref* target,
                                                  const std::string& name) override;

    // Keeps the manager (not retained: the popup's user object) and makes animFinished its
    // sequence-end callback.
    void setAnimManager(engine::ccb::AnimationManager* manager);

    // The two fills; the hub calls one of them, once, after the popup is in its host.
    void createDailyTaskPopUp();
    void createDailyRewardPopUp();

    // The button ("hide") and the back key; the sender is not used.
    void buttonClicked(engine::Ref* sender);
    // The host's hide delegate while the popup is shown.
    void KeyBackHandler();
    // The announcement of tomorrow's reward after collecting.
    void playTomorrowAnimation();
    // The sequence-end callback.
    void animFinished();

    int getPopupState() const { return popupState; }
    Enemy* getGlobboPreview() const { return globboPreview; }

    // Bound members; null when the file lacks them. Element i is the tile of day i + 1.
    engine::Sprite* dayReward[kDays] = {};
    engine::Node* dayNode[kDays] = {};
    engine::LabelTTF* dayHeader[kDays] = {};
    engine::Sprite* dayHighlight[kDays] = {};
    engine::Node* dayTaskTick[kDays] = {};
    engine::LabelTTF* taskRewardText = nullptr;
    engine::LabelTTF* taskRewardTextShadow = nullptr;
    engine::LabelTTF* tomorrowReward = nullptr;
    engine::LabelTTF* tomorrowRewardShadow = nullptr;
    engine::LabelTTF* receivedRewardText = nullptr;
    engine::LabelTTF* receivedRewardShadow = nullptr;
    engine::LabelTTF* taskText = nullptr;
    engine::LabelTTF* taskTextShadow = nullptr;
    engine::Sprite* rewardBG = nullptr;
    engine::Node* taskNode = nullptr;
    AnimatedButtons* closeButton = nullptr;

  private:
    DailyBonusPopUp() = default;
    // Task i of the cycle, or null (logged) when the list has none.
    const Task* taskOfDay(int day) const;
    void fillDayTiles(bool rewardMode);
    // The sprite shows the picture of the frame; false (logged) when the frame is not loaded.
    static bool showFrame(engine::Sprite* sprite, const std::string& frame, const char* what);
    void showCreature();
    void setButtonText(const std::string& text);
    // Plays the sequence; one the popup cannot play counts as ended at once.
    void play(const std::string& name);
    void sequenceEnded(const std::string& name);
    void tomorrowTimedOut();
    void collect();
    void close();
    PopupContainer* host() const;

    Enemy* globboPreview = nullptr;  // a child of taskNode, not retained
    int popupState = TASK_SHOWN;
    engine::ccb::AnimationManager* animationManager = nullptr;  // not retained
};
