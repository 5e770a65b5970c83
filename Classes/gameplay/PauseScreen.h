#pragma once
// The pause overlay of a stage, nested in "GamePlay.ccbi" (class "PauseScreen"): the music and
// sound switches, up to three tasks of the current quest with their progress, time left and a
// tick when done, and restart and home, each behind the two-button confirmation dialog. Home
// and restart cost a life in a story stage and nothing in endless mode, where a restart is an
// endless run again. The same overlay serves as the quest panel the stage opens on its first
// frame.
//
// The overlay: hidden -> show or questStart (visible, busy) -> its sequence ends (not busy) ->
// hide (busy) -> the hide sequence ends (not busy, hidden). The play layer hands it its
// animation manager (sequences "appear", "appearWithQuest", "queststart", "hide",
// "hideWithQuest", "hideQuest") with animFinished as the completion callback.

#include <string>

#include "ccb/MemberBinding.h"
#include "ccb/MenuSelectorResolver.h"
#include "engine/Node.h"

namespace engine {
class LabelTTF;
class Sprite;
namespace ccb {
class AnimationManager;
class NodeLoader;
}  // namespace ccb
}  // namespace engine
class DavuZeziBuy;
class TextImageButton;

class PauseScreen : public engine::Node,
                    public engine::ccb::MemberBinding,
                    public engine::ccb::MenuSelectorResolver {
  public:
    static constexpr const char* kAssertBoxFile = "jni/../../Classes/PauseScreen.cpp";
    static constexpr const char* kEndlessWarning = "You will lose your progress in Endless Mode";
    static constexpr int kRows = 3;

    static PauseScreen* create();
    // The loader registered under "PauseScreen".
    static engine::ccb::NodeLoader* loader();
    ~PauseScreen() override;
    bool init() override;

    bool onAssignMember(engine::Ref* target, const std::string& memberName,
                        engine::Node* node) override;
    engine::SEL_MenuHandler onResolveMenuSelector(engine::Ref* target,
                                                  const std::string& name) override;

    // Takes the manager (one reference held by the play layer's field as well).
    void setAnimationManager(engine::ccb::AnimationManager* manager);

    void show();
    // Closes the open dialog (false), or starts hiding the overlay (busy until its sequence
    // ends; true). Without its hide sequence the overlay is hidden at once and is not busy (true).
    bool hide();
    void questStart();
    // Restarts timed-out tasks and refreshes their rows; called by the play layer every frame.
    // (The node's own per-frame update, never scheduled here, stays visible beside it.)
    using engine::Node::update;
    void update();
    void updateQuestData();
    // One task row (0 to 2); a row past the quest's tasks is hidden.
    void setTaskInfo(int row);
    void setStateForMusic();
    void setStateForSound();
    void animFinished();

    void musicClicked(engine::Ref* sender);
    void soundClicked(engine::Ref* sender);
    void homeClicked(engine::Ref* sender);
    void restartClicked(engine::Ref* sender);
    // The dialog's buttons.
    void goToHomeScreen(engine::Ref* sender);
    void goToGameScreen(engine::Ref* sender);
    void resumeGameClicked(engine::Ref* sender);
    void confirmationHidden();

    // The timer text of a task row: "%02d:00" with the limit before the task has started, else
    // the time left in minutes and seconds.
    static std::string timerText(int limitMinutes, uint32_t progress, long elapsedSeconds);

    bool isBusy() const { return busy; }
    DavuZeziBuy* getConfirmationDialog() const { return confirmationDialog; }

    engine::ccb::AnimationManager* animationManager = nullptr;  // retained
    TextImageButton* music = nullptr;
    TextImageButton* sound = nullptr;
    engine::Sprite* musicOff = nullptr;
    engine::Sprite* soundOff = nullptr;
    bool busy = false;
    engine::LabelTTF* TaskTitle[kRows] = {};
    engine::LabelTTF* TimerText[kRows] = {};
    engine::LabelTTF* ProgressText[kRows] = {};
    engine::Node* TaskNode[kRows] = {};
    engine::Node* TimerNode[kRows] = {};
    engine::Node* TickTask[kRows] = {};
    engine::LabelTTF* heading = nullptr;
    DavuZeziBuy* confirmationDialog = nullptr;                        // retained while open
    engine::ccb::AnimationManager* dialogAnimationManager = nullptr;  // retained while open
    bool endlessMode = false;

  private:
    PauseScreen() = default;
    void openConfirmation(bool home);
    bool runSequence(const char* name);
    // The confirm buttons leave the stage once.
    bool leaving = false;
};
