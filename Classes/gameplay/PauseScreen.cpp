/*
 * Runs a stage's pause overlay around named animation sequences: opening or hiding it sets busy
 * from whether the sequence started, and animFinished clears it at the end. The switches read and
 * write the user defaults, and the quest rows are redrawn from the shared QuestSystem. Home and
 * restart open one confirmation dialog whose buttons are aimed back at this class; it must be gone
 * before another can open. The overlay expects to sit directly under the GameScene, which it asks
 * whether the stage is over when the player goes home.
 */
#include "gameplay/PauseScreen.h"

#include <cstdio>

#include "base/Clock.h"
#include "base/Log.h"
#include "base/UserDefault.h"
#include "bridge/LeanPlumVariable.h"
#include "ccb/AnimationManager.h"
#include "ccb/CustomClassLoader.h"
#include "ccb/NodeLoader.h"
#include "data/GameConfig.h"
#include "data/TaskInfoText.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/TransitionFade.h"
#include "frontend/DavuZeziBuy.h"
#include "frontend/HomeScreen.h"
#include "gameplay/GameScene.h"
#include "quests/QuestSystem.h"
#include "ui/AnimTransition.h"
#include "ui/SceneBinding.h"
#include "ui/SoundEffects.h"
#include "ui/SoundHandler.h"
#include "ui/TextImageButton.h"

namespace {

using PauseScreenLoader = engine::ccb::CustomClassLoader<PauseScreen, engine::ccb::NodeLoader>;

engine::UserDefault& settings() {
    return engine::UserDefault::getInstance();
}

QuestSystem& quest() {
    return *QuestSystem::sharedQuestSystem();
}

// Both tests are needed: callers go on to index tasks up to taskCount, so a count without a table
// has to read as no tasks.
bool questHasTasks() {
    return quest().taskCount > 0 && quest().tasks != nullptr;
}

void setShown(engine::Node* node, bool shown) {
    if (node != nullptr) {
        node->setVisible(shown);
    }
}

}  // namespace

PauseScreen* PauseScreen::create() {
    auto* screen = new PauseScreen();
    if (!screen->init()) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

engine::ccb::NodeLoader* PauseScreen::loader() {
    return PauseScreenLoader::loader();
}

bool PauseScreen::init() {
    return Node::init();
}

PauseScreen::~PauseScreen() {
    engine::log("+PauseScreen::~PauseScreen()");
    // Cleared before the reference is given up: a manager still held elsewhere could otherwise end
    // its sequence and call confirmationHidden on a destroyed screen.
    if (dialogAnimationManager != nullptr) {
        dialogAnimationManager->clearAnimationCompletedCallback();
    }
    SceneBinding::releaseMember(dialogAnimationManager);
    SceneBinding::releaseMember(confirmationDialog);
    // This manager comes from outside and may outlive the overlay, so its callback is cleared only
    // while it is still aimed here; another object's callback is left alone.
    if (animationManager != nullptr && animationManager->getCompletedCallbackTarget() == this) {
        animationManager->clearAnimationCompletedCallback();
    }
    SceneBinding::releaseMember(animationManager);
    SceneBinding::releaseMember(music);
    SceneBinding::releaseMember(sound);
    SceneBinding::releaseMember(musicOff);
    SceneBinding::releaseMember(soundOff);
    for (int row = 0; row < kRows; ++row) {
        SceneBinding::releaseMember(TaskTitle[row]);
        SceneBinding::releaseMember(TimerText[row]);
        SceneBinding::releaseMember(ProgressText[row]);
        SceneBinding::releaseMember(TaskNode[row]);
        SceneBinding::releaseMember(TimerNode[row]);
        SceneBinding::releaseMember(TickTask[row]);
    }
    SceneBinding::releaseMember(heading);
    engine::log("-PauseScreen::~PauseScreen()");
}

bool PauseScreen::onAssignMember(engine::Ref* target, const std::string& memberName,
                                 engine::Node* node) {
    if (target != this) {
        return false;
    }
    ZOZI_BIND_MEMBER("music", music);
    ZOZI_BIND_MEMBER("sound", sound);
    ZOZI_BIND_MEMBER("musicOff", musicOff);
    ZOZI_BIND_MEMBER("soundOff", soundOff);
    // The scene file numbers the rows from 1 and the arrays from 0, so "TimerNode3" fills the last
    // slot, 2.
    ZOZI_BIND_MEMBER("TimerNode1", TimerNode[0]);
    ZOZI_BIND_MEMBER("TimerNode2", TimerNode[1]);
    ZOZI_BIND_MEMBER("TimerNode3", TimerNode[2]);
    ZOZI_BIND_MEMBER("TaskNode1", TaskNode[0]);
    ZOZI_BIND_MEMBER("TaskNode2", TaskNode[1]);
    ZOZI_BIND_MEMBER("TaskNode3", TaskNode[2]);
    ZOZI_BIND_MEMBER("TaskTitle1", TaskTitle[0]);
    ZOZI_BIND_MEMBER("TaskTitle2", TaskTitle[1]);
    ZOZI_BIND_MEMBER("TaskTitle3", TaskTitle[2]);
    ZOZI_BIND_MEMBER("ProgressText1", ProgressText[0]);
    ZOZI_BIND_MEMBER("ProgressText2", ProgressText[1]);
    ZOZI_BIND_MEMBER("ProgressText3", ProgressText[2]);
    ZOZI_BIND_MEMBER("TimerText1", TimerText[0]);
    ZOZI_BIND_MEMBER("TimerText2", TimerText[1]);
    ZOZI_BIND_MEMBER("TimerText3", TimerText[2]);
    ZOZI_BIND_MEMBER("TickTask1", TickTask[0]);
    ZOZI_BIND_MEMBER("TickTask2", TickTask[1]);
    ZOZI_BIND_MEMBER("TickTask3", TickTask[2]);
    ZOZI_BIND_MEMBER("heading", heading);
    return false;
}

engine::SEL_MenuHandler PauseScreen::onResolveMenuSelector(engine::Ref* target,
                                                           const std::string& name) {
    if (target != this) {
        return nullptr;
    }
    ZOZI_BIND_SELECTOR("restartClicked", PauseScreen::restartClicked);
    ZOZI_BIND_SELECTOR("musicClicked", PauseScreen::musicClicked);
    ZOZI_BIND_SELECTOR("soundClicked", PauseScreen::soundClicked);
    ZOZI_BIND_SELECTOR("homeClicked", PauseScreen::homeClicked);
    return nullptr;
}

// Has to come before the overlay is first opened: without a manager runSequence fails, and the
// overlay appears with no animation and not busy.
void PauseScreen::setAnimationManager(engine::ccb::AnimationManager* manager) {
    engine::assignRetained(animationManager, manager);
}

// The result goes straight into busy, so a sequence that did not start must give false; true would
// leave the overlay busy with no sequence end to clear it.
bool PauseScreen::runSequence(const char* name) {
    return animationManager != nullptr && animationManager->runAnimationsForSequenceNamed(name);
}

// --- showing and hiding -------------------------------------------------------------------------

void PauseScreen::show() {
    setStateForSound();
    setStateForMusic();
    setVisible(true);
    leaving = false;
    busy = runSequence(questHasTasks() ? "appearWithQuest" : "appear");
    if (heading != nullptr) {
        // hide compares the heading with this exact text to tell the pause overlay from the quest
        // panel, so the two strings must change together.
        heading->setString("PAUSE");
    }
    updateQuestData();
}

void PauseScreen::questStart() {
    setStateForSound();
    setStateForMusic();
    setVisible(true);
    leaving = false;
    // The heading is not touched here: as long as its text is anything but "PAUSE", hide takes
    // this for the quest panel and plays "hideQuest".
    busy = runSequence("queststart");
    updateQuestData();
}

bool PauseScreen::hide() {
    SoundEffects::playSound("close");
    if (confirmationDialog != nullptr) {
        // An open dialog takes the request and the overlay stays. With an animation manager the
        // dialog is still playing its own "hide" when this returns; busy covers the overlay's
        // sequences only.
        resumeGameClicked(nullptr);
        busy = false;
        return false;
    }
    // A missing heading counts as the pause overlay. The task test is the one show uses, so the
    // overlay leaves by the counterpart of the sequence that brought it in.
    const char* sequence = heading != nullptr && heading->getString() != "PAUSE" ? "hideQuest"
                           : questHasTasks()                                     ? "hideWithQuest"
                                                                                 : "hide";
    busy = runSequence(sequence);
    if (!busy) {
        // Without its sequence the overlay still closes, and the stage still resumes; no
        // sequence end will come to clear a busy flag, so the pause button stays free.
        engine::log("PauseScreen::hide: no sequence %s; hidden at once", sequence);
        setVisible(false);
    }
    return true;
}

// Called at the end of the appearing sequences too, so the name decides: the three hiding ones
// make the overlay invisible, while the others just free it for input.
void PauseScreen::animFinished() {
    busy = false;
    if (animationManager == nullptr) {
        return;
    }
    const std::string& ended = animationManager->getLastCompletedSequenceName();
    engine::log("%s", ended.c_str());
    if (ended == "hide" || ended == "hideWithQuest" || ended == "hideQuest") {
        setVisible(false);
    }
}

// --- switches -----------------------------------------------------------------------------------

void PauseScreen::setStateForMusic() {
    // This key governs the music alone, and "isSoundOn" the effects. With nothing stored yet, both
    // read as on.
    const bool on = settings().getBoolForKey("isVolumeOn", true);
    if (music != nullptr) {
        setShown(musicOff, !on);
    }
}

void PauseScreen::setStateForSound() {
    const bool on = settings().getBoolForKey("isSoundOn", true);
    if (sound != nullptr) {
        setShown(soundOff, !on);
    }
}

void PauseScreen::musicClicked(engine::Ref* /*sender*/) {
    // The stored setting decides which way the tap goes, not the mark on the button, so the two
    // cannot drift apart when the layout lacks the mark.
    if (settings().getBoolForKey("isVolumeOn", true)) {
        settings().setBoolForKey("isVolumeOn", false);
        if (music != nullptr) {
            setShown(musicOff, true);
            SoundHandler::MuteBgMusic(true);
        }
        return;
    }
    settings().setBoolForKey("isVolumeOn", true);
    SoundHandler::MuteBgMusic(false);
    if (music != nullptr) {
        setShown(musicOff, false);
    }
    SoundEffects::playSound("button");
}

void PauseScreen::soundClicked(engine::Ref* /*sender*/) {
    if (settings().getBoolForKey("isSoundOn", true)) {
        settings().setBoolForKey("isSoundOn", false);
        if (sound != nullptr) {
            SoundHandler::MuteEffects(true);
            setShown(soundOff, true);
        }
        return;
    }
    settings().setBoolForKey("isSoundOn", true);
    // The effects are unmuted before the click at the end is played, so the tap that turns sound
    // on can be heard; turning it off returns without a click.
    SoundHandler::MuteEffects(false);
    if (sound != nullptr) {
        setShown(soundOff, false);
    }
    SoundEffects::playSound("button");
}

// --- the confirmation dialog --------------------------------------------------------------------

void PauseScreen::homeClicked(engine::Ref* /*sender*/) {
    openConfirmation(true);
}

void PauseScreen::restartClicked(engine::Ref* /*sender*/) {
    openConfirmation(false);
}

void PauseScreen::openConfirmation(bool home) {
    // The member stays set while the dialog plays its "hide", so a further tap on home or restart
    // is ignored until confirmationHidden has run.
    if (confirmationDialog != nullptr) {
        return;
    }
    SoundEffects::playSound("button");
    DavuZeziBuy* dialog = DavuZeziBuy::getDavuZeziBuy(DavuZeziBuy::kConfirmationFile);
    if (dialog == nullptr) {
        return;
    }
    engine::assignRetained(confirmationDialog, dialog);
    // As a child the dialog inherits the overlay's scale, so the UI factor is divided out: a
    // dialog scaled 1.5 with a factor of 1.5 is set to 1.0. The test keeps a factor of zero from
    // dividing.
    if (GameConfig::ScaleFactorForUI > 0) {
        dialog->setScale(dialog->getScale() / GameConfig::ScaleFactorForUI);
    }
    // The dialog's Timer label is borrowed for the warning, which concerns leaving an endless run
    // for home; a restart shows the dialog as it was loaded.
    if (home && endlessMode && dialog->Timer != nullptr) {
        dialog->Timer->setString(kEndlessWarning);
    }
    // Left confirms, while right and close both cancel. The home flag has no further use after
    // this: the choice lives on in the selector set here.
    if (dialog->LeftButton != nullptr) {
        dialog->LeftButton->setTarget(this, home ? menu_selector(PauseScreen::goToHomeScreen)
                                                 : menu_selector(PauseScreen::goToGameScreen));
    }
    for (TextImageButton* button : {dialog->closeButton, dialog->RightButton}) {
        if (button != nullptr) {
            button->setTarget(this, menu_selector(PauseScreen::resumeGameClicked));
        }
    }
    // takeManager also fills dialogAnimationManager. If the dialog has none, it appears without a
    // sequence, and resumeGameClicked later closes it at once.
    if (engine::ccb::AnimationManager* manager =
            SceneBinding::takeManager(dialog, dialogAnimationManager)) {
        manager->runAnimationsForSequenceNamed("show");
    }
    // The middle of the window, in the overlay's own space (the overlay is scaled and placed).
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    dialog->setPosition(convertToNodeSpace(engine::Vec2(win.width * 0.5f, win.height * 0.5f)));
    addChild(dialog, 10);
}

// Closes the dialog alone; the overlay stays open and the stage paused behind it. The dialog is
// removed when its "hide" sequence ends, or directly when no manager exists to report an end.
void PauseScreen::resumeGameClicked(engine::Ref* /*sender*/) {
    if (confirmationDialog == nullptr) {
        return;
    }
    SoundEffects::playSound("button");
    if (dialogAnimationManager == nullptr) {
        confirmationHidden();
        return;
    }
    dialogAnimationManager->setAnimationCompletedCallback(this, &PauseScreen::confirmationHidden);
    dialogAnimationManager->runAnimationsForSequenceNamed("hide");
}

void PauseScreen::confirmationHidden() {
    if (dialogAnimationManager != nullptr) {
        dialogAnimationManager->clearAnimationCompletedCallback();
    }
    SceneBinding::releaseMember(dialogAnimationManager);
    if (confirmationDialog != nullptr) {
        // Taken out of the overlay while the member's reference still keeps it alive; the
        // reference goes afterwards.
        confirmationDialog->removeFromParentAndCleanup(true);
    }
    SceneBinding::releaseMember(confirmationDialog);
}

void PauseScreen::goToHomeScreen(engine::Ref* /*sender*/) {
    if (leaving) {
        return;  // one tap, one life
    }
    leaving = true;
    SoundEffects::playSound("button");
    // Under a parent that is not a GameScene this is null, the stage counts as not settled, and a
    // story stage is charged its life.
    auto* stage = dynamic_cast<GameScene*>(getParent());
    // A stage that is over has been settled already: leaving it costs nothing more.
    const bool settled = stage != nullptr && stage->isOver();
    if (!endlessMode && !settled) {
        LeanPlumVariable::consumeLife();
    }
    if (stage != nullptr) {
        stage->stopDailyPlayTime();  // the daily bonus's play time ends with the stage, saved
    }
    AnimTransition::replaceScene(HomeScreen::getScene(), true);
}

void PauseScreen::goToGameScreen(engine::Ref* /*sender*/) {
    if (leaving) {
        return;
    }
    leaving = true;
    // An endless run restarts as an endless run, for free; a story stage restarts the stage
    // last set up, for a life.
    const int stageNumber = endlessMode ? 0 : settings().getIntegerForKey("currentStage", 0);
    if (!endlessMode) {
        LeanPlumVariable::consumeLife();
    }
    engine::Scene* scene = GameScene::getScene();
    GameScene* layer = GameScene::playLayerOf(scene);
    if (layer == nullptr) {
        engine::log("PauseScreen::goToGameScreen: no stage scene");
        // The old stage stays on screen, so the confirm button has to work again.
        leaving = false;
        return;
    }
    engine::TransitionFadeTR* fade = engine::TransitionFadeTR::create(1.0f, scene);
    engine::Director::getInstance()->replaceScene(
        fade != nullptr ? static_cast<engine::Scene*>(fade) : scene);
    // The stage is set up through the layer found earlier, because the scene handed to the
    // director may be the fade wrapped around it.
    layer->setCurentStage(stageNumber, endlessMode);
}

// --- quest rows ---------------------------------------------------------------------------------

void PauseScreen::updateQuestData() {
    for (int row = 0; row < kRows; ++row) {
        setTaskInfo(row);
    }
}

void PauseScreen::update() {
    if (!questHasTasks()) {
        return;
    }
    // Rows beyond the third are never shown; their tasks still count.
    for (int i = 0; i < quest().taskCount; ++i) {
        const Task& task = quest().tasks[static_cast<size_t>(i)];
        if (task.timeLimit != 0) {
            // An update by 0 adds no progress but lets the quest system look at the time limit.
            // The row is redrawn after it, so it shows a restarted task in the same frame.
            quest().notifyValueUpdate(task.task, 0);
            if (i < kRows) {
                setTaskInfo(i);
            }
        }
    }
}

std::string PauseScreen::timerText(int limitMinutes, uint32_t progress, long elapsedSeconds) {
    char text[32];
    // The clock starts with the first progress; until then the full limit stands, so 5 minutes
    // reads "05:00".
    if (progress == 0) {
        std::snprintf(text, sizeof text, "%02d:00", limitMinutes);
        return text;
    }
    // A clock that was set back gives a negative time, which counts as none, so the text does not
    // exceed the limit.
    const long e = elapsedSeconds > 0 ? elapsedSeconds : 0;
    const long m = e / 60;
    const long s = e % 60;
    // A started minute is borrowed from the minutes. With a limit of 5, 61 seconds elapsed give m
    // = 1 and s = 1, hence 5 - 1 - 1 = 3 minutes and 60 - 1 = 59 seconds, "03:59"; 120 seconds
    // give "03:00" with no borrowing.
    long minutes = s > 0 ? limitMinutes - 1 - m : limitMinutes - m;
    long seconds = s > 0 ? 60 - s : 0;
    if (minutes < 0) {
        // Past the limit (the task restarts on the next frame): no time is left.
        minutes = 0;
        seconds = 0;
    }
    std::snprintf(text, sizeof text, "%02ld:%02ld", minutes, seconds);
    return text;
}

void PauseScreen::setTaskInfo(int row) {
    if (row < 0 || row >= kRows) {
        return;
    }
    // The quest may have fewer tasks than there are rows: with two tasks, row 2 is hidden here
    // before any table is indexed.
    if (!questHasTasks() || row >= quest().taskCount) {
        setShown(TaskNode[row], false);
        return;
    }
    const size_t index = static_cast<size_t>(row);
    const Task& task = quest().tasks[index];
    // A missing progress table reads as nothing done, which also makes timerText show the full
    // limit.
    const uint32_t done = quest().progress != nullptr ? quest().progress[index] : 0;
    const int32_t started = quest().startTime != nullptr ? quest().startTime[index] : 0;
    setShown(TaskNode[row], true);
    if (ProgressText[row] != nullptr) {
        char percent[16];
        std::snprintf(percent, sizeof percent, "%.0f%%", quest().getTaskProgress(row));
        ProgressText[row]->setString(percent);
    }
    const bool timed = task.timeLimit != 0 && done < task.quantity;
    setShown(TimerNode[row], timed);
    if (timed && TimerText[row] != nullptr) {
        TimerText[row]->setString(
            timerText(task.timeLimit, done, static_cast<long>(engine::Clock::now() - started)));
    }
    // Widened to a signed type first, so overshoot goes negative instead of wrapping: quantity 10
    // with 12 done gives -2 and counts as finished.
    const long long remaining = static_cast<long long>(task.quantity) - done;
    long long value = task.quantity;
    if (remaining > 0) {
        setShown(TickTask[row], false);
        setShown(ProgressText[row], true);
        // The title names what is left while the task runs and the whole quantity once it is done:
        // of 10 with 4 done it says 6, and at the end 10 again.
        value = remaining;
    } else {
        setShown(TickTask[row], true);
        setShown(ProgressText[row], false);
    }
    const bool timerShown = TimerNode[row] != nullptr && TimerNode[row]->isVisible();
    // With the timer showing, the title repeats the text set above, so both agree; otherwise it
    // gets the plain limit in minutes.
    const std::string timeText = timerShown && TimerText[row] != nullptr
                                     ? TimerText[row]->getString()
                                     : std::to_string(task.timeLimit);
    if (TaskTitle[row] != nullptr) {
        TaskTitle[row]->setString(TaskInfoText::fill(task.info, value, timeText));
    }
}
