/*
 * Runs the daily bonus popup as a small state machine driven by one button and by the ends of its
 * sequences. getNode reads the file, binds the members and attaches the animation manager; one of
 * the two fills then sets popupState, writes the tiles and texts from DailyBonusSystem and starts
 * a sequence. A sequence's end reaches sequenceEnded through animFinished, or straight from play
 * when it cannot run, so a missing sequence does not stall the popup. Collecting moves the state
 * on to tomorrow's announcement, which a timer backs up.
 */
#include "dailybonus/DailyBonusPopUp.h"

#include "base/Log.h"
#include "bridge/Quorix.h"
#include "ccb/AnimationManager.h"
#include "ccb/CustomClassLoader.h"
#include "ccb/NodeLoader.h"
#include "dailybonus/DailyBonusSystem.h"
#include "data/GameConfig.h"
#include "data/Task.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/LabelTTF.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "frontend/HomeScreen.h"
#include "frontend/PopupContainer.h"
#include "frontend/SceneFile.h"
#include "gameplay/Enemy.h"
#include "ui/AnimatedButtons.h"
#include "ui/SceneBinding.h"
#include "ui/UiUtils.h"

namespace {

using DailyBonusPopUpLoader =
    engine::ccb::CustomClassLoader<DailyBonusPopUp, engine::ccb::NodeLoader>;

void showNode(engine::Node* node, bool visible) {
    if (node != nullptr) {
        node->setVisible(visible);
    }
}

// The shadow is a second label behind the same words, so both are set together; either may be
// missing without affecting the other.
void setTexts(engine::LabelTTF* label, engine::LabelTTF* shadow, const std::string& text) {
    for (engine::LabelTTF* l : {label, shadow}) {
        if (l != nullptr) {
            l->setString(text);
        }
    }
}

// "<reward> <info>": the amount in decimal, a blank and the task's text.
std::string rewardText(const Task& task) {
    return std::to_string(task.reward) + " " + task.info;
}

}  // namespace

DailyBonusPopUp* DailyBonusPopUp::getNode() {
    auto* popup = SceneFile::readAs<DailyBonusPopUp>(
        kFile, {{"DailyBonusPopUp", DailyBonusPopUpLoader::loader()}}, SceneFile::ANIMATED_BUTTON);
    if (popup == nullptr) {
        engine::log("DailyBonusPopUp::getNode: no popup from %s", kFile);
        return nullptr;
    }
    // The manager has to be in place before a fill runs, because the fills end in play, which
    // without a manager skips straight to the sequence's end.
    popup->setAnimManager(SceneBinding::attachedManager(popup));
    UiUtils::handleScale(popup, GameConfig::ScaleFactorForUIMin);
    return popup;
}

DailyBonusPopUp* DailyBonusPopUp::create() {
    auto* popup = new DailyBonusPopUp();
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

DailyBonusPopUp::~DailyBonusPopUp() {
    // The manager is not retained, so the pointer is compared with the current user object before
    // it is used. Clearing the callback keeps the manager from calling animFinished on a destroyed
    // popup.
    if (animationManager != nullptr && getUserObject() == animationManager) {
        animationManager->clearAnimationCompletedCallback();
    }
    // Counterpart of onAssignMember: the members bound there are released here, so a newly bound
    // member needs a line in both places.
    for (int i = 0; i < kDays; ++i) {
        SceneBinding::releaseMember(dayReward[i]);
        SceneBinding::releaseMember(dayNode[i]);
        SceneBinding::releaseMember(dayHeader[i]);
        SceneBinding::releaseMember(dayHighlight[i]);
        SceneBinding::releaseMember(dayTaskTick[i]);
    }
    for (engine::LabelTTF** label :
         {&taskRewardText, &taskRewardTextShadow, &tomorrowReward, &tomorrowRewardShadow,
          &receivedRewardText, &receivedRewardShadow, &taskText, &taskTextShadow}) {
        SceneBinding::releaseMember(*label);
    }
    SceneBinding::releaseMember(rewardBG);
    SceneBinding::releaseMember(taskNode);
    SceneBinding::releaseMember(closeButton);
}

bool DailyBonusPopUp::onAssignMember(engine::Ref* target, const std::string& memberName,
                                     engine::Node* node) {
    if (target != this) {
        return false;
    }
    for (int i = 0; i < kDays; ++i) {
        // The file counts days from 1 and mixes two prefixes: element 0 binds "day1Reward" and
        // "day1Node", but "d1Header", "d1Highlight" and "d1TaskTick".
        const std::string n = std::to_string(i + 1);
        ZOZI_BIND_MEMBER("day" + n + "Reward", dayReward[i]);
        ZOZI_BIND_MEMBER("day" + n + "Node", dayNode[i]);
        ZOZI_BIND_MEMBER("d" + n + "Header", dayHeader[i]);
        ZOZI_BIND_MEMBER("d" + n + "Highlight", dayHighlight[i]);
        ZOZI_BIND_MEMBER("d" + n + "TaskTick", dayTaskTick[i]);
    }
    ZOZI_BIND_MEMBER("taskText", taskText);
    ZOZI_BIND_MEMBER("taskTextShadow", taskTextShadow);
    ZOZI_BIND_MEMBER("taskRewardText", taskRewardText);
    ZOZI_BIND_MEMBER("taskRewardTextShadow", taskRewardTextShadow);
    ZOZI_BIND_MEMBER("receivedRewardText", receivedRewardText);
    ZOZI_BIND_MEMBER("receivedRewardShadow", receivedRewardShadow);
    ZOZI_BIND_MEMBER("tomorrowReward", tomorrowReward);
    ZOZI_BIND_MEMBER("tomorrowRewardShadow", tomorrowRewardShadow);
    ZOZI_BIND_MEMBER("rewardBG", rewardBG);
    ZOZI_BIND_MEMBER("taskNode", taskNode);
    ZOZI_BIND_MEMBER("closeButton", closeButton);
    return false;
}

engine::SEL_MenuHandler DailyBonusPopUp::onResolveMenuSelector(engine::Ref* target,
                                                               const std::string& name) {
    if (target != this) {
        return nullptr;
    }
    // Despite its name, "hide" does not always close the popup; buttonClicked decides by
    // popupState, and in REWARD_WAITING it collects.
    ZOZI_BIND_SELECTOR("hide", DailyBonusPopUp::buttonClicked);
    return nullptr;
}

void DailyBonusPopUp::setAnimManager(engine::ccb::AnimationManager* manager) {
    animationManager = manager;
    if (manager == nullptr) {
        engine::log("DailyBonusPopUp: %s has no animation manager; its steps follow at once",
                    kFile);
        return;
    }
    manager->setAnimationCompletedCallback(this, &DailyBonusPopUp::animFinished);
}

// --- filling ------------------------------------------------------------------------------------

const Task* DailyBonusPopUp::taskOfDay(int day) const {
    // Days count from 0 here and from 1 in the log. The result points into the system's own list,
    // so callers use it at once and do not keep or delete it.
    DailyBonusSystem* daily = DailyBonusSystem::sharedDailyBonusSystem();
    if (daily->getAllTasks() == nullptr || day < 0 ||
        static_cast<size_t>(day) >= daily->getTaskListSize()) {
        engine::log("DailyBonusPopUp: the daily list has no task for day %d", day + 1);
        return nullptr;
    }
    return &daily->getAllTasks()[day];
}

bool DailyBonusPopUp::showFrame(engine::Sprite* sprite, const std::string& frame,
                                const char* what) {
    if (sprite == nullptr) {
        return false;
    }
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    if (frame.empty() || !cache->hasSpriteFrame(frame)) {
        engine::log("DailyBonusPopUp: no sprite frame \"%s\" for %s; its picture stays",
                    frame.c_str(), what);
        return false;
    }
    // A temporary sprite resolves the frame name to a texture and a rectangle. Only these two are
    // copied, so the bound sprite stays the same node, with its place in the tree and its running
    // actions.
    engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName(frame);
    if (picture == nullptr) {
        return false;
    }
    sprite->setTexture(picture->getTexture());
    sprite->setTextureRect(picture->getTextureRect());
    return true;
}

// With present = 2, tiles 0 and 1 get a tick, tile 2 is enlarged and highlighted, and tiles 3 and
// 4 only get their pictures. In reward mode tile 2 is ticked as well.
void DailyBonusPopUp::fillDayTiles(bool rewardMode) {
    const int present = DailyBonusSystem::sharedDailyBonusSystem()->getPresentDay();
    for (int i = 0; i < kDays; ++i) {
        if (const Task* task = taskOfDay(i)) {
            const std::string what = "day " + std::to_string(i + 1);
            showFrame(dayReward[i], task->img, what.c_str());
        }
        if (i < present) {
            showNode(dayTaskTick[i], true);
        }
        if (i != present) {
            continue;
        }
        if (dayNode[i] != nullptr) {
            // This multiplies the scale the tile has now, so a second fill would enlarge it again,
            // to 1.44 times the file's size.
            dayNode[i]->setScale(dayNode[i]->getScale() * 1.2f);
        }
        if (dayHeader[i] != nullptr) {
            dayHeader[i]->setColor(engine::Color3B(255, 255, 255));
        }
        showNode(dayHighlight[i], true);
        if (rewardMode) {
            showNode(dayTaskTick[i], true);
            if (dayNode[i] != nullptr) {
                // The target is read after the enlargement above, so the action ends at the
                // enlarged size and not at the file's.
                dayNode[i]->runAction(engine::ScaleTo::create(1.0f, dayNode[i]->getScaleX(),
                                                              dayNode[i]->getScaleY()));
            }
        }
    }
}

void DailyBonusPopUp::showCreature() {
    const std::string type = DailyBonusSystem::sharedDailyBonusSystem()->todaysMystreyGlobbo();
    // Checked before the creature is made, so none is created without a parent to hold it.
    if (taskNode == nullptr) {
        engine::log("DailyBonusPopUp: no place for the day's creature");
        return;
    }
    Enemy* creature = Enemy::create(type);
    if (creature == nullptr) {
        engine::log("DailyBonusPopUp: the day's creature \"%s\" cannot be shown", type.c_str());
        return;
    }
    creature->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // The creature's own scale must be read before it is set to 0, as the growth is relative to
    // it: a creature of scale 0.5 waits one second, then grows to 1.0 in half a second.
    const float scale = creature->getScale();
    creature->setScale(0.0f);
    creature->runAction(engine::Sequence::create(engine::DelayTime::create(1.0f),
                                                 engine::ScaleTo::create(0.5f, 2.0f * scale)));
    taskNode->addChild(creature);
    globboPreview = creature;
}

void DailyBonusPopUp::setButtonText(const std::string& text) {
    if (closeButton == nullptr) {
        engine::log("DailyBonusPopUp: no button for \"%s\"", text.c_str());
        return;
    }
    closeButton->setText(text);
}

void DailyBonusPopUp::createDailyTaskPopUp() {
    // The button closes the popup from this moment on, even while "TodaysTask" is still playing.
    popupState = TASK_SHOWN;
    showCreature();
    const int present = DailyBonusSystem::sharedDailyBonusSystem()->getPresentDay();
    if (const Task* today = taskOfDay(present)) {
        setTexts(taskText, taskTextShadow,
                 std::to_string(today->quantity) + " MYSTERY GLOBBOS TODAY!");
        setTexts(taskRewardText, taskRewardTextShadow, rewardText(*today));
    }
    fillDayTiles(false);
    setButtonText("OKAY");
    play("TodaysTask");
}

void DailyBonusPopUp::createDailyRewardPopUp() {
    // The end of "Reward" has no step in sequenceEnded, so this state lasts until the button or
    // the back key collects.
    popupState = REWARD_WAITING;
    const int present = DailyBonusSystem::sharedDailyBonusSystem()->getPresentDay();
    const Task* today = taskOfDay(present);
    if (today != nullptr) {
        showFrame(rewardBG, today->img, "today's reward");
    }
    setButtonText("COLLECT");
    if (today != nullptr) {
        setTexts(receivedRewardText, receivedRewardShadow, rewardText(*today));
    }
    fillDayTiles(true);
    play("Reward");
}

// --- the button ---------------------------------------------------------------------------------

void DailyBonusPopUp::buttonClicked(engine::Ref* /*sender*/) {
    switch (popupState) {
        case TASK_SHOWN:
        case TOMORROW_SHOWN:
            close();
            break;
        case REWARD_WAITING:
            collect();
            break;
        default:
            break;  // "Tomorrow" is playing
    }
}

void DailyBonusPopUp::KeyBackHandler() {
    engine::log("+DailyBonusPopUp::KeyBackHandler");
    // A null sender is fine because buttonClicked ignores it.
    buttonClicked(nullptr);
    engine::log("-DailyBonusPopUp::KeyBackHandler");
}

PopupContainer* DailyBonusPopUp::host() const {
    engine::Node* holder = getParent();
    // Gives null when the popup has no parent, no grandparent, or a grandparent of another type;
    // callers must test for it.
    return holder != nullptr ? dynamic_cast<PopupContainer*>(holder->getParent()) : nullptr;
}

void DailyBonusPopUp::close() {
    PopupContainer* popupHost = host();
    if (popupHost == nullptr) {
        engine::log("DailyBonusPopUp: not in a popup host; the popup leaves");
        // Removal may drop the last reference and destroy the popup, so no member may be touched
        // after it.
        removeFromParentAndCleanup(true);
        return;
    }
    // The host's hide must no longer come back here.
    popupHost->clearHideDelegate();
    popupHost->hideWhenShown();
}

void DailyBonusPopUp::collect() {
    DailyBonusSystem* daily = DailyBonusSystem::sharedDailyBonusSystem();
    // Pays, marks the gift collected and saves the inventory with something.dat as one step.
    if (daily->collectReward()) {
        PopupContainer* popupHost = host();
        auto* hub =
            popupHost != nullptr ? dynamic_cast<HomeScreen*>(popupHost->getParent()) : nullptr;
        if (hub != nullptr) {
            hub->updateInventory();
        } else {
            engine::log("DailyBonusPopUp: not on the hub; no coin label to refresh");
        }
        // The day is written as the system counts it, from 0: "Day0" belongs to the tile of day 1.
        Quorix::logCounter("gameplay", Quorix::qevid, "DAILYTASK_FINISHED",
                           "Day" + std::to_string(daily->getPresentDay()), "", "", "", "", "", "");
    }
    // Reached even when collectReward pays nothing, so the popup cannot stick at "COLLECT". The
    // state must be set before the animation: if "Tomorrow" cannot play, play sets TOMORROW_SHOWN
    // at once, and a later assignment would overwrite it with the timer already stopped, leaving
    // the button dead.
    popupState = TOMORROW_PLAYING;
    playTomorrowAnimation();
}

void DailyBonusPopUp::playTomorrowAnimation() {
    setButtonText("OK");
    const int present = DailyBonusSystem::sharedDailyBonusSystem()->getPresentDay();
    // Held at the last tile: present = 2 announces day index 3, while present = 4 would give 5 and
    // stays at 4.
    const int next = present + 1 > kDays - 1 ? kDays - 1 : present + 1;
    if (const Task* tomorrow = taskOfDay(next)) {
        setTexts(tomorrowReward, tomorrowRewardShadow, "EARN " + rewardText(*tomorrow));
    }
    // Stops an earlier timer so that one at most is running. The new one starts before play, so
    // that an end reported at once finds it and stops it.
    stopActionByTag(kTomorrowTimeoutTag);
    engine::Action* timeout = engine::Sequence::create(
        engine::DelayTime::create(kTomorrowTimeout),
        engine::CallFunc::create(this, &DailyBonusPopUp::tomorrowTimedOut));
    timeout->setTag(kTomorrowTimeoutTag);
    runAction(timeout);
    play("Tomorrow");
}

void DailyBonusPopUp::tomorrowTimedOut() {
    // The state test makes a late timer harmless once the announcement has ended.
    if (popupState == TOMORROW_PLAYING) {
        engine::log("DailyBonusPopUp: \"Tomorrow\" has not ended; the popup can close");
        popupState = TOMORROW_SHOWN;
    }
}

// --- sequences ----------------------------------------------------------------------------------

void DailyBonusPopUp::play(const std::string& name) {
    if (animationManager != nullptr && animationManager->runAnimationsForSequenceNamed(name)) {
        return;
    }
    engine::log("DailyBonusPopUp: cannot play \"%s\"; its step follows at once", name.c_str());
    // Runs inside the caller's call to play, so callers set their state and texts first and leave
    // play until last.
    sequenceEnded(name);
}

void DailyBonusPopUp::animFinished() {
    if (animationManager != nullptr) {
        // One callback serves every sequence, so the name of the one just completed selects the
        // step.
        sequenceEnded(animationManager->getLastCompletedSequenceName());
    }
}

// Handles real and skipped ends alike. Names without a branch, such as "Reward", change nothing.
void DailyBonusPopUp::sequenceEnded(const std::string& name) {
    if (name == "Tomorrow") {
        stopActionByTag(kTomorrowTimeoutTag);
        popupState = TOMORROW_SHOWN;
    } else if (name == "TodaysTask") {
        const int present = DailyBonusSystem::sharedDailyBonusSystem()->getPresentDay();
        // The day indexes the array directly here, without taskOfDay's check, so its range is
        // tested first.
        if (present >= 0 && present < kDays && dayHighlight[present] != nullptr) {
            // 60 degrees in half a second, repeated without end, is a full turn every three
            // seconds. It starts only after "TodaysTask" has finished.
            dayHighlight[present]->runAction(
                engine::RepeatForever::create(engine::RotateBy::create(0.5f, 60.0f)));
        }
    }
}
