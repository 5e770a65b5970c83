/*
 * Shows the current quest in a popup and hands over its reward. updateQuestData fills the title,
 * reward card and task rows from the shared QuestSystem, and update refreshes the timed rows. Each
 * finished animation returns through showAnimFinished to sequenceEnded, which picks the next step:
 * a completed quest runs "show", "showReward" and "blink", waits for a touch, then runs
 * "hideReward" and "hideTasks", collects and starts again at "show". Once latchClosing sets
 * isClosing, updates, touches and steps all stop.
 */
#include "quests/QuestBox.h"

#include <cstdio>

#include "base/Clock.h"
#include "base/Json.h"
#include "base/Log.h"
#include "bridge/Quorix.h"
#include "ccb/AnimationManager.h"
#include "ccb/CustomClassLoader.h"
#include "ccb/NodeLoader.h"
#include "data/GameConfig.h"
#include "data/Inventory.h"
#include "data/TaskInfoText.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/Sprite.h"
#include "frontend/PopupContainer.h"
#include "frontend/SceneFile.h"
#include "quests/QuestSystem.h"
#include "ui/SceneBinding.h"

namespace {

using QuestBoxLoader = engine::ccb::CustomClassLoader<QuestBox, engine::ccb::NodeLoader>;

// This helper and setText skip null, so a popup file that lacks one of the named members still has
// the others filled.
void showNode(engine::Node* node, bool visible) {
    if (node != nullptr) {
        node->setVisible(visible);
    }
}

void setText(engine::LabelTTF* label, const std::string& text) {
    if (label != nullptr) {
        label->setString(text);
    }
}

// "mm:ss" of the seconds left, never below 00:00.
std::string timeLeftText(long long seconds) {
    if (seconds < 0) {
        seconds = 0;
    }
    char text[48];
    // Minutes are not carried into hours: 3725 seconds read "62:05".
    std::snprintf(text, sizeof text, "%02lld:%02lld", seconds / 60, seconds % 60);
    return text;
}

bool isBuff(Inventory::Items item) {
    return item >= Inventory::BUFF_WALLHEALTH && item <= Inventory::BUFF_POWERCOST;
}

// Requiring a configuration index here means that rewardEntry gets no negative index for an item
// that passed this test.
bool isWeapon(Inventory::Items item) {
    return item >= Inventory::WEAPON0 && item <= Inventory::WEAPON5 &&
           Inventory::configIndex(item) >= 0;
}

// The configuration's entry for a buff or a weapon reward, or null.
const rapidjson::Value* rewardEntry(Inventory::Items item) {
    // Buffs are looked up by name in an object, weapons by position in an array. Any item that is
    // not a buff is treated as a weapon, so callers check the kind first.
    if (isBuff(item)) {
        const rapidjson::Value* buffs = engine::json::member(GameConfig::config, "buffs");
        return buffs != nullptr ? engine::json::member(*buffs, Inventory::Item2Str(item).c_str())
                                : nullptr;
    }
    const rapidjson::Value* weapons = engine::json::member(GameConfig::config, "weapons");
    auto index = static_cast<rapidjson::SizeType>(Inventory::configIndex(item));
    if (weapons == nullptr || !weapons->IsArray() || index >= weapons->Size()) {
        return nullptr;
    }
    return &(*weapons)[index];
}

}  // namespace

QuestBox* QuestBox::getQuestBox() {
    auto* box = SceneFile::readAs<QuestBox>(kFile, {{"QuestBox", QuestBoxLoader::loader()}},
                                            SceneFile::ANIMATED_BUTTON);
    if (box == nullptr) {
        engine::log("QuestBox::getQuestBox: no popup from %s", kFile);
        return nullptr;
    }
    box->animationManager = SceneBinding::attachedManager(box);
    if (box->animationManager == nullptr) {
        engine::log("QuestBox: %s has no animation manager; its steps follow at once", kFile);
    }
    box->setScale(GameConfig::ScaleFactorForUIMin);
    // Must run before the first updateQuestData, which may overwrite the texts and picture that
    // keepFileCard saves. That later call also registers the completion callback on which the
    // chain of steps depends.
    box->keepFileCard();
    return box;
}

QuestBox* QuestBox::create() {
    auto* box = new QuestBox();
    if (!box->init()) {
        delete box;
        return nullptr;
    }
    box->autorelease();
    return box;
}

bool QuestBox::init() {
    if (!Node::init()) {
        return false;
    }
    // Drives the countdowns until latchClosing unschedules it.
    scheduleUpdate();
    return true;
}

QuestBox::~QuestBox() {
    stopTakingTouches();
    // The manager is used only while it is still this node's user object, since that is what keeps
    // it alive; after a replacement the pointer could be stale.
    if (animationManager != nullptr && getUserObject() == animationManager) {
        animationManager->clearAnimationCompletedCallback();
    }
    // Every member bound in onAssignMember is released in this destructor, so a new member needs a
    // line in both places.
    for (engine::LabelTTF** label :
         {&RewardInfo, &QuestTitle, &ComingSoon, &RewardCardInfo1, &RewardCardInfo2}) {
        SceneBinding::releaseMember(*label);
    }
    for (int r = 0; r < kRows; ++r) {
        SceneBinding::releaseMember(TaskTitle[r]);
        SceneBinding::releaseMember(TimerText[r]);
        SceneBinding::releaseMember(ProgressText[r]);
        SceneBinding::releaseMember(TaskNode[r]);
        SceneBinding::releaseMember(TimerNode[r]);
        SceneBinding::releaseMember(TickTask[r]);
    }
    SceneBinding::releaseMember(RewardHolder);
    SceneBinding::releaseMember(rewardIcon);
    engine::assignRetained(fileCard.iconTexture, static_cast<engine::Texture2D*>(nullptr));
    // Balances the retain that keepFileCard made for each of these children.
    for (engine::Node* child : fileCard.holderChildren) {
        child->release();
    }
}

bool QuestBox::onAssignMember(engine::Ref* target, const std::string& memberName,
                              engine::Node* node) {
    if (target != this) {
        return false;
    }
    ZOZI_BIND_MEMBER("RewardInfo", RewardInfo);
    ZOZI_BIND_MEMBER("QuestTitle", QuestTitle);
    ZOZI_BIND_MEMBER("RewardHolder", RewardHolder);
    ZOZI_BIND_MEMBER("ComingSoon", ComingSoon);
    ZOZI_BIND_MEMBER("rewardIcon", rewardIcon);
    ZOZI_BIND_MEMBER("RewardCardInfo1", RewardCardInfo1);
    ZOZI_BIND_MEMBER("RewardCardInfo2", RewardCardInfo2);
    for (int r = 0; r < kRows; ++r) {
        // Names in the file count from 1 and rows from 0, so row 0 takes "TaskTitle1",
        // "TimerText1" and so on.
        const std::string n = std::to_string(r + 1);
        ZOZI_BIND_MEMBER("TaskTitle" + n, TaskTitle[r]);
        ZOZI_BIND_MEMBER("TimerText" + n, TimerText[r]);
        ZOZI_BIND_MEMBER("ProgressText" + n, ProgressText[r]);
        ZOZI_BIND_MEMBER("TaskNode" + n, TaskNode[r]);
        ZOZI_BIND_MEMBER("TimerNode" + n, TimerNode[r]);
        ZOZI_BIND_MEMBER("TickTask" + n, TickTask[r]);
    }
    return false;
}

engine::SEL_MenuHandler QuestBox::onResolveMenuSelector(engine::Ref* target,
                                                        const std::string& name) {
    if (target != this) {
        return nullptr;
    }
    ZOZI_BIND_SELECTOR("hide", QuestBox::closeButtonClicked);
    return nullptr;
}

// --- filling ------------------------------------------------------------------------------------

void QuestBox::updateQuestData() {
    if (isClosing) {
        return;
    }
    QuestSystem* quests = QuestSystem::sharedQuestSystem();
    // The card and the title card are the parents of the bound nodes; hiding the parent also hides
    // whatever else it holds.
    engine::Node* card = RewardHolder != nullptr ? RewardHolder->getParent() : nullptr;
    engine::Node* titleCard = RewardInfo != nullptr ? RewardInfo->getParent() : nullptr;
    // Everything is shown again first because collect calls this for each following quest, and an
    // earlier pass may have hidden parts.
    showNode(ComingSoon, false);
    showNode(card, true);
    showNode(titleCard, true);
    showNode(QuestTitle, true);
    if (quests->taskCount <= 0 || !quests->tasks) {
        showNode(ComingSoon, true);
        showNode(titleCard, false);
        showNode(card, false);
        showNode(QuestTitle, false);
    } else {
        setText(QuestTitle, quests->title);
        // The card shows the last task's reward, the one that collectReward pays for the whole
        // quest.
        fillRewardCard(quests->tasks[quests->taskCount - 1]);
    }
    // Covers all rows, not just the quest's tasks, so that setTaskInfo can hide rows left over
    // from a longer quest.
    for (int r = 0; r < kRows; ++r) {
        setTaskInfo(r);
    }
    if (animationManager != nullptr) {
        animationManager->setAnimationCompletedCallback(this, &QuestBox::showAnimFinished);
    }
}

void QuestBox::setTaskInfo(int row) {
    if (isClosing) {
        return;
    }
    if (row < 0 || row >= kRows) {
        engine::log("QuestBox::setTaskInfo: no row %d", row);
        return;
    }
    QuestSystem* quests = QuestSystem::sharedQuestSystem();
    if (row >= quests->taskCount || !quests->tasks || !quests->progress || !quests->startTime) {
        showNode(TaskNode[row], false);
        return;
    }
    const Task& task = quests->tasks[row];
    const uint32_t done = quests->progress[row];
    showNode(TaskNode[row], true);
    char percent[32];
    std::snprintf(percent, sizeof percent, "%.0f%%", quests->getTaskProgress(row));
    setText(ProgressText[row], percent);

    const bool timed = task.timeLimit != 0 && done < task.quantity;
    // timeLimit is in minutes. This plain number goes into the task's text unless the task is
    // still running against the clock, when the countdown replaces it.
    std::string timeText = std::to_string(task.timeLimit);
    if (timed) {
        const long long limit = static_cast<long long>(task.timeLimit) * 60;
        const long long since =
            static_cast<long long>(engine::Clock::now()) - quests->startTime[row];
        // The countdown stands at the full limit until there is some progress. With a limit of 5
        // minutes, progress made and a start 90 seconds ago, 300 - 90 = 210 gives "03:30".
        timeText = timeLeftText(done == 0 ? limit : limit - since);
        setText(TimerText[row], timeText);
    }
    showNode(TimerNode[row], timed);

    const bool incomplete = task.quantity > done;
    showNode(TickTask[row], !incomplete);
    showNode(ProgressText[row], incomplete);
    // An open task names what is left, a finished one its full amount: with 8 of 20 done the text
    // says 12, and with 20 done it says 20. The subtraction runs only while quantity is greater
    // than done, so it cannot wrap.
    const long long count = incomplete ? task.quantity - done : task.quantity;
    setText(TaskTitle[row], TaskInfoText::fill(task.info, count, timeText));
}

// Call it once per box: a second call would append the holder's children again and save texts that
// may already have been replaced.
void QuestBox::keepFileCard() {
    fileCard.kept = true;
    fileCard.info = RewardInfo != nullptr ? RewardInfo->getString() : "";
    fileCard.cardInfo1 = RewardCardInfo1 != nullptr ? RewardCardInfo1->getString() : "";
    fileCard.cardInfo2 = RewardCardInfo2 != nullptr ? RewardCardInfo2->getString() : "";
    if (rewardIcon != nullptr) {
        engine::assignRetained(fileCard.iconTexture, rewardIcon->getTexture());
        fileCard.iconRect = rewardIcon->getTextureRect();
        fileCard.iconVisible = rewardIcon->isVisible();
    }
    if (RewardHolder != nullptr) {
        for (engine::Node* child : RewardHolder->getChildren()) {
            // The extra reference keeps the child alive when showRewardPicture empties the holder,
            // so that showFileCard can add it back.
            child->retain();
            fileCard.holderChildren.push_back(child);
        }
    }
}

// The file's card, also after a buff or a weapon has replaced it (the next quest pays coins).
void QuestBox::showFileCard() {
    setText(RewardInfo, fileCard.info);
    setText(RewardCardInfo1, fileCard.cardInfo1);
    setText(RewardCardInfo2, fileCard.cardInfo2);
    if (rewardIcon != nullptr && fileCard.iconTexture != nullptr) {
        rewardIcon->setTexture(fileCard.iconTexture);
        rewardIcon->setTextureRect(fileCard.iconRect);
    }
    // Restores the visibility too, as showRewardPicture may have switched the icon on or off.
    showNode(rewardIcon, fileCard.iconVisible);
    // Compares the lists of node pointers, so a holder that still has the file's own children is
    // left alone.
    if (RewardHolder != nullptr && RewardHolder->getChildren() != fileCard.holderChildren) {
        RewardHolder->removeAllChildren();
        for (engine::Node* child : fileCard.holderChildren) {
            RewardHolder->addChild(child);
        }
    }
}

void QuestBox::setCardTexts(const std::string& line, const std::string& info) {
    setText(RewardInfo, line);
    setText(RewardCardInfo1, info);
    setText(RewardCardInfo2, info);
}

void QuestBox::fillRewardCard(const Task& last) {
    const Inventory::Items item = last.rewardtype;
    // Any other reward kind keeps the card as the file drew it.
    if (!isBuff(item) && !isWeapon(item)) {
        showFileCard();
        return;
    }
    const std::string name = Inventory::Item2Str(item);
    const rapidjson::Value* entry = rewardEntry(item);
    std::string info;
    if (entry == nullptr) {
        engine::log("QuestBox: the configuration has no entry for the reward %s", name.c_str());
    } else if (!engine::json::hasString(*entry, "info")) {
        engine::log("QuestBox: the configuration's entry for %s has no \"info\"", name.c_str());
    } else {
        info = engine::json::getString(*entry, "info", "");
    }
    // Cleared rather than skipped, or the labels would go on naming an earlier reward.
    if (info.empty()) {
        setCardTexts("", "");
    } else {
        // A weapon the player already has is announced as an upgrade. Only the RewardInfo line
        // gets the prefix; the two card labels show the bare text.
        const bool upgrade = isWeapon(item) && Inventory::isItemUnlocked(item);
        setCardTexts((upgrade ? "Reward: Upgrade for " : "Reward: ") + info, info);
    }
    // All weapons share one picture, while a buff brings its own "icon". A buff without one leaves
    // the path empty, and showRewardPicture then hides the icon.
    std::string picture = kWeaponPicture;
    if (isBuff(item)) {
        picture = entry != nullptr ? engine::json::getString(*entry, "icon", "") : "";
    }
    showRewardPicture(picture, name);
}

void QuestBox::showRewardPicture(const std::string& path, const std::string& item) {
    engine::Sprite* picture = path.empty() ? nullptr : engine::Sprite::create(path);
    if (picture == nullptr) {
        engine::log("QuestBox: no picture for the reward %s (\"%s\"); the card shows none",
                    item.c_str(), path.c_str());
        showNode(rewardIcon, false);
        if (RewardHolder != nullptr) {
            RewardHolder->removeAllChildren();
        }
        return;
    }
    if (rewardIcon != nullptr) {
        // The loaded sprite serves twice: its texture and rectangle go to the icon, and the sprite
        // itself goes into the holder.
        rewardIcon->setTexture(picture->getTexture());
        rewardIcon->setTextureRect(picture->getTextureRect());
        rewardIcon->setVisible(true);
    }
    if (RewardHolder != nullptr) {
        const engine::Size& size = RewardHolder->getContentSize();
        picture->setPosition(size.width * 0.5f, size.height * 0.5f);
        picture->setScale(1.5f);
        // Emptied first so that pictures of successive rewards do not pile up.
        RewardHolder->removeAllChildren();
        RewardHolder->addChild(picture);
    }
}

void QuestBox::update(float /*dt*/) {
    if (isClosing) {
        return;
    }
    QuestSystem* quests = QuestSystem::sharedQuestSystem();
    for (int i = 0; i < quests->taskCount && quests->tasks; ++i) {
        if (quests->tasks[i].timeLimit == 0) {
            continue;
        }
        // Reports a change of 0 for every timed task, also those beyond the visible rows, before
        // the row is redrawn, so the row shows the state after the call. The loop reads taskCount
        // and tasks afresh on each pass instead of keeping copies across this call.
        quests->notifyValueUpdate(quests->tasks[i].task, 0);
        if (i < kRows) {
            setTaskInfo(i);
        }
    }
}

// --- sequences ----------------------------------------------------------------------------------

void QuestBox::showAnimFinished() {
    // A callback that arrives once the manager has been dropped has no sequence name to ask for.
    if (isClosing || animationManager == nullptr) {
        return;
    }
    sequenceEnded(animationManager->getLastCompletedSequenceName());
}

void QuestBox::sequenceEnded(const std::string& name) {
    if (isClosing) {
        return;
    }
    if (name == "show") {
        // With an unfinished quest the chain ends here and the box just shows the tasks. Touches
        // are taken only when there is a reward to collect, and already before "showReward"
        // starts, so the player need not wait for it.
        if (QuestSystem::sharedQuestSystem()->isCurrentQuestDone()) {
            startTakingTouches();
            playNext("showReward");
        }
    } else if (name == "showReward") {
        // "blink" has no branch of its own, so the chain rests after it until ccTouchBegan moves
        // it on.
        playNext("blink");
    } else if (name == "hideReward") {
        playNext("hideTasks");
    } else if (name == "hideTasks") {
        collect();
    }
}

void QuestBox::collect() {
    QuestSystem* quests = QuestSystem::sharedQuestSystem();
    // Copied first, because collectReward moves on to the next quest and the log entry must name
    // the finished one.
    const std::string title = quests->title;
    // Pays the last task's reward, moves on and saves the inventory and quest.dat as one step.
    if (quests->collectReward()) {
        Quorix::logCounter("gameplay", Quorix::qevid, "QUEST_FINISHED", title, "", "", "", "", "",
                           "");
    }
    // Runs whether or not the reward was paid. If the quest then current is complete as well, the
    // end of "show" offers its reward in the same way.
    updateQuestData();
    playNext("show");
}

void QuestBox::playNext(const std::string& name) {
    sequenceToPlay = name;
    // At most one step waits at a time: a newer request replaces the older one, and playAnimation
    // reads the name only when the delay is over.
    stopActionByTag(kNextSequenceTag);
    engine::Action* next =
        engine::Sequence::create(engine::DelayTime::create(kSequenceDelay),
                                 engine::CallFunc::create(this, &QuestBox::playAnimation));
    next->setTag(kNextSequenceTag);
    runAction(next);
}

void QuestBox::playAnimation() {
    if (isClosing) {
        return;
    }
    play(sequenceToPlay);
}

// A sequence that cannot be played counts as finished at once, so missing animations do not block
// the reward: "hideReward" still leads to "hideTasks" and on to collect. The steps do not recurse
// without end, since playNext puts a delay between them.
void QuestBox::play(const std::string& name) {
    if (animationManager != nullptr && animationManager->runAnimationsForSequenceNamed(name)) {
        return;
    }
    engine::log("QuestBox: cannot play \"%s\"; its step follows at once", name.c_str());
    sequenceEnded(name);
}

// --- touches and closing ------------------------------------------------------------------------

bool QuestBox::ccTouchBegan(engine::Touch* /*touch*/) {
    if (isClosing) {
        return false;
    }
    // Ends touch handling before the sequence starts, so a second tap cannot start "hideReward"
    // again and lead to another collect.
    stopTakingTouches();
    // A sequence still waiting ("showReward" or "blink") would bring the card back over
    // "hideReward" and leave the reward to be taken with no way to take it.
    stopActionByTag(kNextSequenceTag);
    sequenceToPlay.clear();
    // Played directly, without playNext's delay, so the card answers the touch at once.
    play("hideReward");
    return true;
}

void QuestBox::startTakingTouches() {
    engine::TouchDispatcher* touches = engine::Director::getInstance()->getTouchDispatcher();
    // Keeps the box from being added a second time when it is already registered.
    if (!touches->isRegistered(this)) {
        touches->addTargetedDelegate(this, kTouchPriority, true);
    }
}

void QuestBox::stopTakingTouches() {
    engine::Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
}

bool QuestBox::isTakingTouches() const {
    return engine::Director::getInstance()->getTouchDispatcher()->isRegistered(this);
}

void QuestBox::latchClosing() {
    // Set before the teardown, so anything that calls back during it finds the box closing and
    // returns.
    isClosing = true;
    unscheduleUpdate();
    stopTakingTouches();
    stopActionByTag(kNextSequenceTag);
    if (animationManager != nullptr) {
        // The callback points at this box, which the manager could outlive.
        animationManager->clearAnimationCompletedCallback();
    }
}

PopupContainer* QuestBox::host() const {
    engine::Node* holder = getParent();
    // A hosted popup sits two levels down: the box in a holder, the holder in the PopupContainer.
    // Null for any other arrangement.
    return holder != nullptr ? dynamic_cast<PopupContainer*>(holder->getParent()) : nullptr;
}

void QuestBox::closeButtonClicked(engine::Ref* /*sender*/) {
    if (isClosing) {
        return;
    }
    // Has to come before the user object is dropped, because it still calls the manager to clear
    // the callback.
    latchClosing();
    // Releases the manager; a close while "hideReward" or "hideTasks" plays pays nothing, and
    // the next opening offers the reward again.
    setUserObject(nullptr);
    // The pointer may now be stale; null makes the destructor and play pass over it.
    animationManager = nullptr;
    PopupContainer* popupHost = host();
    if (popupHost == nullptr) {
        engine::log("QuestBox::closeButtonClicked: not in a popup host; the popup leaves");
        // This may destroy the box, so nothing after it touches a member.
        removeFromParentAndCleanup(true);
        return;
    }
    // Only the box's own registration is withdrawn; a target set by someone else stays.
    if (popupHost->hideDelegateTarget == this) {
        popupHost->clearHideDelegate();
    }
    popupHost->hideWhenShown();
}

void QuestBox::onExit() {
    // Covers removal by something other than the close button, such as a scene change. After
    // closeButtonClicked the flag is already set, so the teardown is not repeated.
    if (!isClosing) {
        engine::log("QuestBox: left the scene without closing; it takes no more touches");
        latchClosing();
    }
    Node::onExit();
}
