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
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "frontend/HomeScreen.h"
#include "gameplay/EndStory.h"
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

void setText(engine::LabelTTF* label, const std::string& text) {
    if (label != nullptr) {
        label->setString(text);
    }
}

// The coins of the rewards map's entries that pay coins: "COINS" and any name that is no item.
uint64_t coinsIn(const std::map<std::string, int>& rewards) {
    uint64_t sum = 0;
    for (const auto& entry : rewards) {
        if (Inventory::Str2Item(entry.first.c_str()) == Inventory::COINS && entry.second > 0) {
            sum += static_cast<uint64_t>(entry.second);
        }
    }
    return sum;
}

uint32_t clampToUint32(uint64_t value) {
    return value > std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max()
                                                        : static_cast<uint32_t>(value);
}

// The three fields of a power-up slot in the "game_powerups" row; empty for a slot that holds
// no power-up.
struct SlotFields {
    std::string name;
    std::string level;
    std::string uses;
};

SlotFields slotFields(int slot, Counters usesCounter) {
    const auto item = static_cast<Inventory::Items>(Inventory::EquippedItems[slot]);
    if (item < Inventory::CHAPPAL_OF_DEATH || item > Inventory::POWERUP6) {
        return {};
    }
    return {Inventory::Item2Str(item), std::to_string(Inventory::getUpgrade(item)),
            std::to_string(Analytics::sharedAnalytics()->getValue(usesCounter))};
}

// "name" of the wall level's record; "" (logged) when there is none.
std::string wallName(int level) {
    const rapidjson::Value* walls = engine::json::member(GameConfig::config, "walls");
    if (walls == nullptr || !walls->IsArray() || level < 0 ||
        static_cast<rapidjson::SizeType>(level) >= walls->Size()) {
        engine::log("ResultScreen: \"walls\" has no level %d", level);
        return "";
    }
    return engine::json::getString((*walls)[static_cast<rapidjson::SizeType>(level)], "name", "");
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

engine::ccb::NodeLoader* ResultScreen::loader() {
    return ResultScreenLoader::loader();
}

bool ResultScreen::init() {
    if (!Node::init()) {
        return false;
    }
    engine::NotificationCenter::getInstance().addObserver(
        this, &ResultScreen::listenBackToForeground, engine::APP_FOREGROUND);
    return true;
}

ResultScreen::~ResultScreen() {
    engine::log("+ResultScreen::~ResultScreen()");
    engine::NotificationCenter::getInstance().removeObserver(this, engine::APP_FOREGROUND);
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

void ResultScreen::setAnimationManager(engine::ccb::AnimationManager* manager) {
    engine::assignRetained(animationManager, manager);
}

// --- settlement ---------------------------------------------------------------------------------

uint32_t ResultScreen::coinsFor(uint32_t count, double factor) {
    const double coins = std::ceil(static_cast<double>(count) * factor);
    if (!(coins > 0)) {
        return 0;
    }
    if (coins >= static_cast<double>(std::numeric_limits<uint32_t>::max())) {
        return std::numeric_limits<uint32_t>::max();
    }
    return static_cast<uint32_t>(coins);
}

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
    totalCoins = clampToUint32(static_cast<uint64_t>(healthCoins) + sugarCoins + stageBonus);

    Inventory::addItemCount(Inventory::COINS, totalCoins);
    // The counter takes 16 bits at a time: a large total goes in several adds, whole.
    for (uint32_t left = totalCoins; left > 0;) {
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

    setText(m_heading, "Defeat");
    setText(stageIndicator, "You lost!");
    if (stage >= 0) {
        setText(m_heading, "Victory");
        setText(stageIndicator, "You cleared Stage " + number(static_cast<float>(stage) + 1));
        won = true;
        Areas* area = StagesSystem::getAreaForStage(stage);
        if (area != nullptr && area->end == stage) {
            analytics->addValue(AREA_FINISHED, 1);
        }
    }
    sendRows();

    setText(variableCounter, number(static_cast<float>(sugarCollected)));
    setText(total_wallhealth, "0");
    for (Counters counter : {KILLED_BY_POWERUP, GLOBBO_SHOT, GLOBBO_KILLED, POWERUP_SLOT1_USED,
                             POWERUP_SLOT2_USED, SUGAR_COLLECTED, SUGAR_USED}) {
        analytics->resetValue(counter);
    }
    analytics->save();
    if (stageIndicator != nullptr) {
        stageIndicator->setScale(0);
    }
    scheduleUpdate();
    engine::log("--ResultScreen::intitalizeBeforeCall()");
}

void ResultScreen::sendRows() const {
    const std::string& player = Quorix::qevid;
    const std::string areaText =
        "Area " +
        std::to_string(StagesSystem::getAreaCountForStage(static_cast<int16_t>(stageIndex)));
    const std::string stageText = "Stage " + std::to_string(stageIndex);
    const std::string headingText = m_heading != nullptr ? m_heading->getString() : "";
    const SlotFields one = slotFields(1, POWERUP_SLOT1_USED);
    const SlotFields two = slotFields(2, POWERUP_SLOT2_USED);
    const Inventory::Items weapon = Inventory::getEquippedWeapon();
    const int wall = Inventory::getUpgrade(Inventory::WALL);

    Quorix::logCounter(
        "game_wallet", player, std::to_string(Inventory::getItemCount(Inventory::COINS)),
        std::to_string(static_cast<uint64_t>(stageBonus) + sugarCoins),
        std::to_string(LeanPlumVariable::getLifes()), stageText, headingText, "", "", "");
    Quorix::logCounter("game_powerups", player, one.name, one.level, one.uses, two.name, two.level,
                       stageText, headingText, two.uses);
    Quorix::logCounter("game_weapon", player, Inventory::Item2Str(weapon),
                       std::to_string(Inventory::getUpgrade(weapon)), "", "", "", stageText,
                       headingText, "");
    Quorix::logCounter("game_wall", player, wallName(wall), std::to_string(wall), "", "", "",
                       stageText, headingText, "");
    Quorix::logCounter("gameplay", player, headingText, areaText, stageText, "", "", "", "", "");
}

// --- showing and leaving ------------------------------------------------------------------------

void ResultScreen::appear() {
    setVisible(true);
    // The end banner took the back key away; from here it leads home again.
    if (auto* stage = dynamic_cast<engine::Layer*>(getParent())) {
        stage->setKeypadEnabled(true);
    }
    SoundEffects::playSound("result");
    setText(total_wallhealth, number(static_cast<float>(totalCoins)));
    setText(variableCounter, "0");
    if (stageIndicator != nullptr) {
        stageIndicator->setScale(0.5f);
    }
    if (skipButton != nullptr) {
        skipButton->setVisible(false);
    }
    if (actionButton != nullptr) {
        actionButton->setVisible(true);
    }
    if (animationManager != nullptr && animationManager->hasSequence("appear_button")) {
        animationManager->runAnimationsForSequenceNamed("appear_button");
    }
}

void ResultScreen::animFinished() {
    if (animationManager == nullptr) {
        return;
    }
    const std::string& ended = animationManager->getLastCompletedSequenceName();
    engine::log("%s", ended.c_str());
    if (ended == "Hide") {
        setVisible(false);
    }
}

void ResultScreen::update(float /*dt*/) {
    // The count-up of the coins runs here once it is part of the popup.
}

void ResultScreen::homeClicked(engine::Ref* /*sender*/) {
    SoundEffects::playSound("button");
    if (leaving) {
        return;
    }
    leaving = true;
    if (animationManager != nullptr) {
        animationManager->clearAnimationCompletedCallback();
    }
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
    // The rewards are shown one by one once the reveal is part of the popup.
}

void ResultScreen::skipClicked(engine::Ref* /*sender*/) {
    // The count-up it skips comes with the reveal.
}
