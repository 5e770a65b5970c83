/*
 * Settles a finished stage and plays the screen that reports it. intitalizeBeforeCall computes the
 * coin sums, pays and saves them and starts update, so the money never depends on the display.
 * appear then presents the granted rewards one by one, and after the last it starts the counting,
 * which runs on the shared field state: 1, 4, 3, 4, 5, 6, 7, 8. update counts in 3, 5 and 7, timed
 * callbacks move the other steps along, and 8 brings the button. animFinished ties the ends of the
 * layout's sequences to these steps, and skipClicked jumps straight to 8.
 */
#include "gameplay/ResultScreen.h"

#include <cmath>
#include <limits>

#include "base/Json.h"
#include "base/Log.h"
#include "base/NotificationCenter.h"
#include "bridge/LeanPlumVariable.h"
#include "bridge/Quorix.h"
#include "ccb/AnimationManager.h"
#include "ccb/CustomClassLoader.h"
#include "ccb/NodeLoader.h"
#include "data/Analytics.h"
#include "data/GameConfig.h"
#include "data/Inventory.h"
#include "data/StagesSystem.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "frontend/HomeScreen.h"
#include "gameplay/EndStory.h"
#include "gameplay/StageRows.h"
#include "sam/AnimNode.h"
#include "ui/AnimTransition.h"
#include "ui/SceneBinding.h"
#include "ui/ShadowLabel.h"
#include "ui/SoundEffects.h"
#include "ui/TextImageButton.h"
#include "ui/UiUtils.h"

namespace {

using ResultScreenLoader = engine::ccb::CustomClassLoader<ResultScreen, engine::ccb::NodeLoader>;

std::string number(float value) {
    std::string text;
    UiUtils::convertFloatToString(text, value);
    return text;
}

// Labels are optional: one the layout does not provide is passed over.
void setText(engine::LabelTTF* label, const std::string& text) {
    if (label != nullptr) {
        label->setString(text);
    }
}

// The coins of the rewards map's entries that pay coins: "COINS" and any name that is no item.
uint64_t coinsIn(const std::map<std::string, int>& rewards) {
    // Summed in 64 bits, so several large entries cannot wrap before the caller limits the result.
    uint64_t sum = 0;
    for (const auto& entry : rewards) {
        // Zero and negative amounts are left out, which also keeps the cast to unsigned from
        // turning a negative into a huge sum.
        if (Inventory::Str2Item(entry.first.c_str()) == Inventory::COINS && entry.second > 0) {
            sum += static_cast<uint64_t>(entry.second);
        }
    }
    return sum;
}

// Stops at the largest value where a plain cast would wrap: 4294967296 would become 0.
uint32_t clampToUint32(uint64_t value) {
    return value > std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max()
                                                        : static_cast<uint32_t>(value);
}

}  // namespace

ResultScreen* ResultScreen::create() {
    auto* screen = new ResultScreen();
    if (!screen->init()) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

// The loader type is private to this translation unit; this is how code elsewhere can register the
// class for its layout.
engine::ccb::NodeLoader* ResultScreen::loader() {
    return ResultScreenLoader::loader();
}

bool ResultScreen::init() {
    if (!Node::init()) {
        return false;
    }
    // The destructor withdraws this registration. Without that, the centre would go on calling an
    // object that is gone.
    engine::NotificationCenter::getInstance().addObserver(
        this, &ResultScreen::listenBackToForeground, engine::APP_FOREGROUND);
    return true;
}

ResultScreen::~ResultScreen() {
    engine::log("+ResultScreen::~ResultScreen()");
    engine::NotificationCenter::getInstance().removeObserver(this, engine::APP_FOREGROUND);
    // The manager may outlive the screen, so a callback aimed here has to be cleared, and before
    // the reference is released below. One that has since been aimed at another object is left
    // alone.
    if (animationManager != nullptr && animationManager->getCompletedCallbackTarget() == this) {
        animationManager->clearAnimationCompletedCallback();
    }
    SceneBinding::releaseMember(animationManager);
    SceneBinding::releaseMember(m_heading);
    SceneBinding::releaseMember(variableCounter);
    SceneBinding::releaseMember(total_wallhealth);
    SceneBinding::releaseMember(areaImage);
    SceneBinding::releaseMember(actionButton);
    SceneBinding::releaseMember(skipButton);
    SceneBinding::releaseMember(rewardIcon);
    SceneBinding::releaseMember(rewardHeading);
    SceneBinding::releaseMember(resultPopupBG);
    SceneBinding::releaseMember(variableCounterheading);
    SceneBinding::releaseMember(variableSprite);
    SceneBinding::releaseMember(variableBox);
    SceneBinding::releaseMember(stageIndicator);
    engine::log("-ResultScreen::~ResultScreen()");
}

// Each string is a layout key and must match it exactly; a name outside the table gets false.
bool ResultScreen::onAssignMember(engine::Ref* target, const std::string& memberName,
                                  engine::Node* node) {
    if (target != this) {
        return false;
    }
    ZOZI_BIND_MEMBER("m_heading", m_heading);
    ZOZI_BIND_MEMBER("variableCounter", variableCounter);
    ZOZI_BIND_MEMBER("total_wallhealth", total_wallhealth);
    ZOZI_BIND_MEMBER("areaImage", areaImage);
    ZOZI_BIND_MEMBER("actionButton", actionButton);
    ZOZI_BIND_MEMBER("skipButton", skipButton);
    ZOZI_BIND_MEMBER("rewardIcon", rewardIcon);
    ZOZI_BIND_MEMBER("rewardHeading", rewardHeading);
    ZOZI_BIND_MEMBER("resultPopupBG", resultPopupBG);
    ZOZI_BIND_MEMBER("variableCounterheading", variableCounterheading);
    ZOZI_BIND_MEMBER("variableSprite", variableSprite);
    ZOZI_BIND_MEMBER("variableBox", variableBox);
    ZOZI_BIND_MEMBER("stageIndicator", stageIndicator);
    return false;
}

// "NextClicked" and "hide" both lead to homeClicked, which passes the press on to rewardNext while
// a reward is on display.
engine::SEL_MenuHandler ResultScreen::onResolveMenuSelector(engine::Ref* target,
                                                            const std::string& name) {
    if (target != this) {
        return nullptr;
    }
    ZOZI_BIND_SELECTOR("shareClicked", ResultScreen::shareClicked);
    ZOZI_BIND_SELECTOR("NextClicked", ResultScreen::homeClicked);
    ZOZI_BIND_SELECTOR("globboclicked", ResultScreen::globboClicked);
    ZOZI_BIND_SELECTOR("hide", ResultScreen::homeClicked);
    ZOZI_BIND_SELECTOR("rewardNext", ResultScreen::rewardNext);
    ZOZI_BIND_SELECTOR("skipClicked", ResultScreen::skipClicked);
    return nullptr;
}

// The reference taken here is the one the destructor gives back.
void ResultScreen::setAnimationManager(engine::ccb::AnimationManager* manager) {
    engine::assignRetained(animationManager, manager);
}

// --- settlement ---------------------------------------------------------------------------------

uint32_t ResultScreen::coinsFor(uint32_t count, double factor) {
    // Rounds up, so any part of a coin pays a whole one: 7 at a factor of 0.25 is 1.75 and pays 2.
    const double coins = std::ceil(static_cast<double>(count) * factor);
    // Written as a negation so that a factor that is not a number also ends at 0, since every
    // comparison with NaN is false.
    if (!(coins > 0)) {
        return 0;
    }
    // Converting a double that does not fit into an integer is undefined, so the limit is tested
    // before the cast.
    if (coins >= static_cast<double>(std::numeric_limits<uint32_t>::max())) {
        return std::numeric_limits<uint32_t>::max();
    }
    return static_cast<uint32_t>(coins);
}

// stage counts from 0, and a negative one means defeat: the sugar and the wall's health still pay,
// but there are no stage rewards and the heading stays "Defeat". rewards and stageIndex must be
// set before the call. Call it once per result, because every call pays the coins again.
void ResultScreen::intitalizeBeforeCall(uint32_t sugar, uint32_t health, int16_t stage) {
    engine::log("++ResultScreen::intitalizeBeforeCall()");
    Analytics* analytics = Analytics::sharedAnalytics();
    sugarCollected = sugar;
    healthCollected = health;
    sugarCoins = coinsFor(sugarCollected, LeanPlumVariable::CoinFactorSugar);
    healthCoins = coinsFor(healthCollected, LeanPlumVariable::CoinFactorHealth);
    stageBonus = 0;
    setText(total_wallhealth, "");
    if (stage >= 0) {
        // Two maps pay into the bonus: the member rewards and the stage's own. The coin entries
        // stay in the member afterwards, where rewardUnlocks passes them over.
        uint64_t bonus = coinsIn(rewards);
        if (static_cast<size_t>(stage) < StagesSystem::m_Stages.size()) {
            const std::map<std::string, int> own =
                StagesSystem::m_Stages[static_cast<size_t>(stage)].rewards;
            bonus += coinsIn(own);
        } else {
            engine::log("ResultScreen: stage %d is not in the level data; no stage rewards", stage);
        }
        stageBonus = clampToUint32(bonus);
    }
    // The first operand is widened so that the whole sum is done in 64 bits, and only the result
    // is limited.
    totalCoins = clampToUint32(static_cast<uint64_t>(healthCoins) + sugarCoins + stageBonus);

    Inventory::addItemCount(Inventory::COINS, totalCoins);
    // The counter takes 16 bits at a time: a large total goes in several adds, whole.
    for (uint32_t left = totalCoins; left > 0;) {
        // A total of 70000 goes in as 65535 and then 4465.
        const uint16_t part =
            left > 0xFFFFu ? static_cast<uint16_t>(0xFFFFu) : static_cast<uint16_t>(left);
        analytics->addValue(COINS_EARNED, part);
        left -= part;
    }
    Inventory::save();

    Quorix::updateLeaderboardScore(ZOZI_LEADERBOARD_POWERUP_KILLS,
                                   std::to_string(analytics->getAccumValue(KILLED_BY_POWERUP)));
    Quorix::updateLeaderboardScore(ZOZI_LEADERBOARD_PROJECTILE_KILLS,
                                   std::to_string(analytics->getAccumValue(GLOBBO_SHOT)));

    // Defeat is written first and replaced below on a win. Both must happen before sendRows, which
    // reads the heading back from the label.
    setText(m_heading, "Defeat");
    setText(stageIndicator, "You lost!");
    if (stage >= 0) {
        setText(m_heading, "Victory");
        // The player sees stages counted from 1, so index 4 is announced as 5.
        setText(stageIndicator, "You cleared Stage " + number(static_cast<float>(stage) + 1));
        won = true;
        Areas* area = StagesSystem::getAreaForStage(stage);
        // Only a win on the stage whose index equals the area's end counts as finishing the area.
        if (area != nullptr && area->end == stage) {
            analytics->addValue(AREA_FINISHED, 1);
        }
    }
    // Sent after the payout, so the wallet row already contains the coins of this stage.
    sendRows();

    // This is the amount of sugar collected; once update starts to count, the same label shows the
    // coins it was worth.
    setText(variableCounter, number(static_cast<float>(sugarCollected)));
    setText(total_wallhealth, "0");
    // Has to follow sendRows, which still reports on the run that is being cleared here.
    analytics->resetRunValues();
    analytics->save();
    // Scaled to nothing until showButton brings it back at half size.
    if (stageIndicator != nullptr) {
        stageIndicator->setScale(0);
    }
    // update runs from now on but returns at once unless state is 3, 5 or 7.
    scheduleUpdate();
    engine::log("--ResultScreen::intitalizeBeforeCall()");
}

// Reports the result as five rows whose columns go by position, so empty texts fill the columns a
// row does not use. The stage number is the raw stageIndex, without the + 1 of the text on screen.
void ResultScreen::sendRows() const {
    const std::string& player = Quorix::qevid;
    const std::string areaText =
        "Area " +
        std::to_string(StagesSystem::getAreaCountForStage(static_cast<int16_t>(stageIndex)));
    const std::string stageText = "Stage " + std::to_string(stageIndex);
    // The label is the only source of the outcome's wording; without it the column is empty.
    const std::string headingText = m_heading != nullptr ? m_heading->getString() : "";
    const StageRows::Slot one = StageRows::powerUpSlot(1, POWERUP_SLOT1_USED);
    const StageRows::Slot two = StageRows::powerUpSlot(2, POWERUP_SLOT2_USED);
    const Inventory::Items weapon = Inventory::getEquippedWeapon();
    const int wall = Inventory::getUpgrade(Inventory::WALL);

    Quorix::logCounter(
        "game_wallet", player, std::to_string(Inventory::getItemCount(Inventory::COINS)),
        std::to_string(static_cast<uint64_t>(stageBonus) + sugarCoins),
        std::to_string(LeanPlumVariable::getLifes()), stageText, headingText, "", "", "");
    // The uses of the second slot come last, behind the stage and the heading, and not next to its
    // level.
    Quorix::logCounter("game_powerups", player, one.name, one.level, one.uses, two.name, two.level,
                       stageText, headingText, two.uses);
    Quorix::logCounter("game_weapon", player, Inventory::Item2Str(weapon),
                       std::to_string(Inventory::getUpgrade(weapon)), "", "", "", stageText,
                       headingText, "");
    Quorix::logCounter("game_wall", player, StageRows::wallName(wall), std::to_string(wall), "", "",
                       "", stageText, headingText, "");
    Quorix::logCounter("gameplay", player, headingText, areaText, stageText, "", "", "", "", "");
}

// --- the rewards ---------------------------------------------------------------------------------

namespace {

// What a granted reward shows: its heading and its picture file ("" for none).
struct RewardShow {
    std::string heading;
    std::string picture;
};

// Item 17 is refused even though the range alone would accept it, so a reward of that number is
// not granted either.
bool isWeapon(Inventory::Items item) {
    return item >= Inventory::WEAPON0 && item <= Inventory::WEAPON5 && item != 17;
}

bool isPowerUp(Inventory::Items item) {
    return item >= Inventory::CHAPPAL_OF_DEATH && item <= Inventory::POWERUP6;
}

// Whether the popup grants the reward of that name: it unlocks weapons and power-ups only. The
// other entries of an area's rewards (premium coins, buffs, anything else) are never shown and
// never granted here; coins are the settlement's.
bool isGranted(const std::string& name) {
    // A name that is no item comes back as COINS, which neither test accepts.
    const Inventory::Items item = Inventory::Str2Item(name.c_str());
    return isWeapon(item) || isPowerUp(item);
}

// The configuration record of a weapon or power-up; null (logged) when there is none.
const rapidjson::Value* unlockRecord(Inventory::Items item) {
    // Weapons and power-ups have separate lists, and the index counts within the list chosen here.
    const rapidjson::Value* list =
        engine::json::member(GameConfig::config, isWeapon(item) ? "weapons" : "powerups");
    const int index = Inventory::configIndex(item);
    if (list == nullptr || !list->IsArray() || index < 0 ||
        static_cast<rapidjson::SizeType>(index) >= list->Size() ||
        !(*list)[static_cast<rapidjson::SizeType>(index)].IsObject()) {
        engine::log("ResultScreen: no configuration record for item %d", static_cast<int>(item));
        return nullptr;
    }
    return &(*list)[static_cast<rapidjson::SizeType>(index)];
}

// A weapon's picture: its record's "GunImg", else the picture of its first level.
std::string weaponPicture(const rapidjson::Value& record) {
    std::string picture = engine::json::getString(record, "GunImg", "");
    const rapidjson::Value* levels = engine::json::member(record, "upgrades");
    // The first level is consulted only when the record names no picture itself, and only after
    // the array is known to have an element.
    if (picture.empty() && levels != nullptr && levels->IsArray() && levels->Size() > 0 &&
        (*levels)[0].IsObject()) {
        picture = engine::json::getString((*levels)[0], "GunImg", "");
    }
    return picture;
}

// Unlocks and counts a weapon or power-up reward and says what it shows.
void grant(Inventory::Items item, RewardShow* show) {
    Analytics::sharedAnalytics()->addValue(isWeapon(item) ? WEAPON_UNLOCKED : POWERUP_UNLOCKED, 1);
    const rapidjson::Value* record = unlockRecord(item);
    // A missing record costs only the heading and the picture: both stay empty, and the item is
    // unlocked below all the same.
    if (record != nullptr) {
        show->picture =
            isWeapon(item) ? weaponPicture(*record) : engine::json::getString(*record, "icon", "");
        show->heading = engine::json::getString(*record, "name", "");
    }
    engine::log("Got Reward: %s", show->picture.c_str());
    Inventory::unlockItem(item);
}

}  // namespace

// Each pass takes one grantable entry out of rewards and unlocks it. An entry without a picture is
// granted and passed by within the same call, so true means that exactly one reward is ready to be
// displayed. False means that no grantable entry is left; others, such as coins, may remain. The
// map is ordered by name, and so are the rewards.
bool ResultScreen::rewardUnlocks() {
    engine::log("+ResultScreen::rewardUnlocks()");
    for (;;) {
        auto next = rewards.begin();
        while (next != rewards.end() && !isGranted(next->first)) {
            ++next;
        }
        if (next == rewards.end()) {
            return false;
        }
        // Copied because erase destroys the entry together with its key, while the name is still
        // needed below.
        const std::string name = next->first;
        rewards.erase(next);
        RewardShow show;
        grant(Inventory::Str2Item(name.c_str()), &show);
        // Saved at each grant: a reward never depends on a later one being shown.
        Inventory::save();
        if (rewardHeading != nullptr) {
            rewardHeading->setString(show.heading);
        }
        // This sprite is never added to the scene; it only lends its texture and rectangle to
        // rewardIcon. Null covers both an empty name and a file that gives no sprite.
        engine::Sprite* picture =
            show.picture.empty() ? nullptr : engine::Sprite::create(show.picture);
        if (picture == nullptr) {
            engine::log("ResultScreen: reward %s has no picture to show (\"%s\"); granted",
                        name.c_str(), show.picture.c_str());
            continue;
        }
        if (rewardIcon != nullptr) {
            // Texture and rectangle go together, as the new picture may differ in size from the
            // last one.
            rewardIcon->setTexture(picture->getTexture());
            rewardIcon->setTextureRect(picture->getTextureRect());
        }
        engine::log("-ResultScreen::rewardUnlocks()");
        return true;
    }
}

// --- showing and leaving ------------------------------------------------------------------------

void ResultScreen::runSequence(const char* name) {
    if (animationManager == nullptr) {
        engine::log("ResultScreen: no animation manager for %s", name);
        return;
    }
    animationManager->runAnimationsForSequenceNamed(name);
}

// The wait is an action of this node, so it ends when the node is cleaned up, and next is then not
// called.
void ResultScreen::afterDelay(float seconds, void (ResultScreen::*next)()) {
    runAction(engine::Sequence::create(engine::DelayTime::create(seconds),
                                       engine::CallFunc::create(this, next)));
}

// Runs once for each reward and once more to begin the counting, because animFinished calls it
// again after every "hide_reward". With two rewards that have pictures, the first two calls
// display them and the third starts "appear_Monsters". Clearing hidingReward lets rewardNext
// accept a press for the new reward.
void ResultScreen::appear() {
    setVisible(true);
    hidingReward = false;
    // The end banner took the back key away; from here it leads home again.
    if (auto* stage = dynamic_cast<engine::Layer*>(getParent())) {
        stage->setKeypadEnabled(true);
    }
    if (rewardUnlocks()) {
        showingReward = true;
        runSequence("appear_reward");
    } else {
        showingReward = false;
        runSequence("appear_Monsters");
        // update has no branch for 1, so nothing counts while the sequence plays.
        state = 1;
    }
    SoundEffects::playSound("result");
    if (actionButton != nullptr) {
        // Hidden until showButton, also when a reward comes first.
        actionButton->setVisible(false);
    }
}

// Decides the next step by the name of the sequence that has just ended. "appear_reward" has no
// branch: the reward stays until the player presses on.
void ResultScreen::animFinished() {
    if (animationManager == nullptr) {
        return;
    }
    const std::string ended = animationManager->getLastCompletedSequenceName();
    engine::log("%s", ended.c_str());
    if (ended == "Hide") {
        setVisible(false);
    } else if (ended == "appear_Monsters") {
        afterDelay(0.5f, &ResultScreen::callWallAppear);
    } else if (ended == "appear_health") {
        afterDelay(1.0f, &ResultScreen::postInitialDelay);
    } else if (ended == "hide_reward") {
        afterDelay(0.5f, &ResultScreen::appear);
    }
}

void ResultScreen::callWallAppear() {
    // Here 4 only bridges the wait for "appear_health" and the second after it; postInitialDelay
    // then turns it into 3, and the sugar is counted.
    state = 4;
    runSequence("appear_health");
}

void ResultScreen::postInitialDelay() {
    // The test guards a late call: if skipClicked has set 8 during the wait, the counting must not
    // start again.
    if (state == 4) {
        state = 3;
    }
}

// Ends the pause between two counts: 4 leads to the wall's health in 5, and 6 to the stage bonus
// in 7. Any other state, such as 8 after a skip, stays as it is.
void ResultScreen::changeState() {
    if (state == 4) {
        state = 5;
    } else if (state == 6) {
        state = 7;
    }
}

// Called while the box is scaled to nothing, so the player does not see the caption, icon and
// number change. state already names the coming phase: 4 prepares the health, 6 the bonus.
void ResultScreen::setIntialValuesForVaiableBox() {
    const char* caption = nullptr;
    const char* frame = nullptr;
    uint32_t value = 0;
    if (state == 4) {
        caption = "Wall health saved";
        frame = "Wall Health.png";
        value = healthCoins;
    } else if (state == 6) {
        caption = "Stage bonus";
        frame = "Monster_head.png";
        value = stageBonus;
    } else {
        return;
    }
    setText(variableCounterheading, caption);
    if (variableSprite != nullptr) {
        variableSprite->setDisplayFrameWithName(frame);
    }
    setText(variableCounter, number(static_cast<float>(value)));
}

// Moves one phase's coins from the counter to the total, one step per frame. base holds the phases
// already counted, so the total carries on: with 30 sugar coins and 12 health coins, the second
// phase runs from 30 to 42.
void ResultScreen::update(float /*dt*/) {
    uint32_t target = 0;
    uint64_t base = 0;
    int16_t following = 0;
    const char* stepTag = nullptr;
    const char* endTag = nullptr;
    switch (state) {
        case 3:
            target = sugarCoins;
            following = 4;
            stepTag = "ResultScreen1 : ";
            endTag = "ResultScreen2 : ";
            break;
        case 5:
            target = healthCoins;
            base = sugarCoins;
            following = 6;
            stepTag = "ResultScreen3 : ";
            endTag = "ResultScreen4 : ";
            break;
        case 7:
            target = stageBonus;
            base = static_cast<uint64_t>(sugarCoins) + healthCoins;
            following = 8;
            stepTag = "ResultScreen5: ";
            endTag = "ResultScreen 6: ";
            break;
        default:
            return;
    }
    const std::string trace =
        "state " + std::to_string(state) + " sugarCoins " + std::to_string(sugarCoins);
    // At most six steps of 5 are shown, then the rest goes over at once. A target of 12 shows 0
    // and 5 and then 12; a target of 100 shows 0 to 25 and then 100. A target of 5 or less has no
    // steps at all.
    if (target > static_cast<uint64_t>(countValue) + 5 && stepCount <= 5) {
        setText(total_wallhealth, number(static_cast<float>(base + countValue)));
        setText(variableCounter, number(static_cast<float>(target - countValue)));
        countValue += 5;
        ++stepCount;
        Quorix::Log(stepTag, trace);
        return;
    }
    setText(total_wallhealth, number(static_cast<float>(base + target)));
    setText(variableCounter, "0");
    // Both counters must be back at 0 before the next phase, or it would start partway through.
    countValue = 0;
    stepCount = 0;
    // The new state is 4, 6 or 8, none of which counts, so update rests while the box below is
    // changed.
    state = following;
    Quorix::Log(endTag, trace);
    if (following == 8) {
        showButton();
        return;
    }
    if (variableBox != nullptr) {
        // The change takes 2.2 seconds: one second to read the result, a shrink, the new contents,
        // a growth and one more second. Only the last call lets update count again.
        variableBox->runAction(engine::Sequence::create(
            engine::DelayTime::create(1.0f), engine::ScaleTo::create(0.1f, 0),
            engine::CallFunc::create(this, &ResultScreen::setIntialValuesForVaiableBox),
            engine::ScaleTo::create(0.1f, 1), engine::DelayTime::create(1.0f),
            engine::CallFunc::create(this, &ResultScreen::changeState)));
    } else {
        // Without its box the phases still follow one another.
        setIntialValuesForVaiableBox();
        changeState();
    }
}

// The end of the counting, reached from update or from skipClicked. The box is hidden because no
// phase is left for it.
void ResultScreen::showButton() {
    if (variableBox != nullptr) {
        variableBox->setVisible(false);
    }
    if (actionButton != nullptr) {
        actionButton->setVisible(true);
    }
    if (stageIndicator != nullptr) {
        stageIndicator->setScale(0.5f);
    }
    runSequence("appear_button");
}

// Changes only the display, since intitalizeBeforeCall has already paid totalCoins. The button is
// switched off against a second press.
void ResultScreen::skipClicked(engine::Ref* /*sender*/) {
    if (skipButton != nullptr) {
        skipButton->setEnabled(false);
    }
    setText(total_wallhealth, number(static_cast<float>(totalCoins)));
    setText(variableCounter, "0");
    countValue = 0;
    stepCount = 0;
    // With 8 the counting ends: update has no branch for it, and changeState and postInitialDelay
    // leave it untouched.
    state = 8;
    showButton();
    Quorix::Log("ResultScreen 6: ",
                "state " + std::to_string(state) + " sugarCoins " + std::to_string(sugarCoins));
}

// While a reward is on display the press means "next" and the screen stays; showingReward turns
// false only when appear finds no further reward. After that, the first press leaves and later
// ones are ignored, so the scene is replaced once.
void ResultScreen::homeClicked(engine::Ref* /*sender*/) {
    SoundEffects::playSound("button");
    if (showingReward) {
        rewardNext(nullptr);
        return;
    }
    if (leaving) {
        return;
    }
    leaving = true;
    // The end of a sequence must no longer call back while the scene is being replaced. The parent
    // layer may carry a manager of its own as its user object, which is cleared as well.
    if (animationManager != nullptr) {
        animationManager->clearAnimationCompletedCallback();
    }
    if (getParent() != nullptr) {
        if (auto* layerManager =
                dynamic_cast<engine::ccb::AnimationManager*>(getParent()->getUserObject())) {
            layerManager->clearAnimationCompletedCallback();
        }
    }
    // A win on the last stage leads to the ending. If that scene cannot be made, the way home
    // below is taken instead.
    if (stageIndex == kLastStage && won) {
        if (engine::Scene* ending = EndStory::getEndStory()) {
            engine::Director::getInstance()->replaceScene(ending);
            return;
        }
    }
    AnimTransition::replaceScene(HomeScreen::getScene(), true);
}

void ResultScreen::globboClicked(engine::Ref* /*sender*/) {
    if (creatureAnimation != nullptr) {
        creatureAnimation->playSection("hurt", false);
    }
    SoundEffects::playSound("button");
}

void ResultScreen::rewardNext(engine::Ref* /*sender*/) {
    // One reward leaves per press: a second press while it hides would pass the next one by.
    if (hidingReward) {
        return;
    }
    // Stays set until appear runs again, which animFinished arranges half a second after
    // "hide_reward" has ended.
    hidingReward = true;
    runSequence("hide_reward");
}

// The node turns invisible only when the sequence has ended, in animFinished.
void ResultScreen::dissapper() {
    runSequence("Hide");
}
