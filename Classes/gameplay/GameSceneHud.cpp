// The play layer's buttons and counters: the two power-up buttons with their cooldown timers,
// glows and the dimming highlight of a tap-to-place power-up, the sugar ("Marbles") with its
// flights and effects, buying sugar with coins, the stage progress and the text banners.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "base/Json.h"
#include "base/Log.h"
#include "base/UserDefault.h"
#include "bridge/LeanPlumVariable.h"
#include "data/Analytics.h"
#include "data/GameConfig.h"
#include "data/Inventory.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/LayerColor.h"
#include "engine/MenuItemImage.h"
#include "engine/ParticleSystem.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "gameplay/Cannon.h"
#include "gameplay/Enemy.h"
#include "gameplay/GameScene.h"
#include "gameplay/ParticleBurst.h"
#include "gameplay/PowerUp.h"
#include "sam/AnimNode.h"
#include "ui/SoundEffects.h"
#include "ui/UiUtils.h"

namespace {

constexpr const char* kFont = "MapScreen/CarterOne.ttf";
constexpr const char* kSparkle = "HomeScreen/Sparkle.png";
const engine::Color3B kCubeColours[] = {engine::Color3B(255, 93, 23), engine::Color3B(160, 247, 38),
                                        engine::Color3B(36, 233, 255)};

// lrand48 yields 0 to 2^31 - 1, so the quotient runs from 0 up to, but never reaching, 1.
double randomFraction() {
    return static_cast<double>(lrand48()) / 2147483648.0;
}

void count(Counters counter, uint16_t amount = 1) {
    Analytics::sharedAnalytics()->addValue(counter, amount);
}

engine::ActionInterval* easeOut(engine::ActionInterval* action) {
    return engine::EaseOut::create(action, 3.0f);
}

// A negative cost counts as free. Cast directly, -1 would become 4294967295 and the power-up could
// never be afforded.
uint32_t costOf(const PowerUp* powerUp) {
    return static_cast<uint32_t>(std::max(0, powerUp->getSugarCost()));
}

}  // namespace

// --- the power-up buttons -----------------------------------------------------------------------

void GameScene::setPowerUps() {
    // The three arrays line the two buttons up by slot, so one loop body serves both; p1 is slot 0
    // and p2 is slot 1.
    engine::MenuItemImage* items[2] = {p1MenuItem, p2MenuItem};
    engine::Node* costs[2] = {p1CostNode, p2CostNode};
    engine::LabelTTF* costLabels[2] = {p1SugarCost, p2SugarCost};
    for (int slot = 0; slot < 2; ++slot) {
        // The slot owns one reference to its power-up. It is released and cleared before the
        // checks below, so a repeated call leaks nothing and a slot that fails a check stays null,
        // which the users of powerUps test for.
        if (powerUps[slot] != nullptr) {
            powerUps[slot]->release();
            powerUps[slot] = nullptr;
        }
        // Slot 0 reads entry 1 and slot 1 reads entry 2; entry 0 is not a power-up slot here.
        const int item = Inventory::EquippedItems[slot + 1];
        if (item < Inventory::CHAPPAL_OF_DEATH || item > Inventory::POWERUP6) {
            engine::log("GameScene::setPowerUps: slot %d holds no power-up (item %d)", slot + 1,
                        item);
            continue;
        }
        // The reference from new passes to powerUps[slot] on success. On failure it must be given
        // back here, as nothing else holds it.
        auto* powerUp = new PowerUp();
        if (!powerUp->initWithData(static_cast<Inventory::Items>(item))) {
            powerUp->release();
            continue;
        }
        powerUps[slot] = powerUp;
        const rapidjson::Value* list = engine::json::member(GameConfig::config, "powerups");
        // The config list has to keep the order of the Items enum from CHAPPAL_OF_DEATH on: that
        // item reads entry 0, the next one entry 1.
        const int index = item - Inventory::CHAPPAL_OF_DEATH;
        std::string icon;
        if (list != nullptr && list->IsArray() &&
            static_cast<rapidjson::SizeType>(index) < list->Size()) {
            icon = engine::json::getString((*list)[static_cast<rapidjson::SizeType>(index)], "icon",
                                           "");
        }
        if (items[slot] != nullptr) {
            // Without an icon name or a loadable picture the button keeps the image it had, but is
            // still shown and usable.
            if (engine::Sprite* picture = icon.empty() ? nullptr : engine::Sprite::create(icon)) {
                items[slot]->setNormalImage(picture);
                UiUtils::setSelectedAndDisabledImgs(items[slot]);
            }
            items[slot]->setVisible(true);
        }
        if (costs[slot] != nullptr) {
            costs[slot]->setVisible(true);
        }
        if (costLabels[slot] != nullptr) {
            costLabels[slot]->setString(std::to_string(powerUp->getSugarCost()));
        }
    }
}

void GameScene::p1Clicked(engine::Ref* /*sender*/) {
    pressPowerUp(0);
}

void GameScene::p2Clicked(engine::Ref* /*sender*/) {
    engine::log("+GameScene::p2Clicked()");
    pressPowerUp(1);
    engine::log("-GameScene::p2Clicked()");
}

void GameScene::pressPowerUp(int slot) {
    // Outside play a press is dropped only at tutorial steps 0 and 18. At the steps between, it
    // passes even while paused, because a hint can hold the stage and wait for this very button.
    if (state != PLAYING && (tutorialStep == 0 || tutorialStep == 18)) {
        return;
    }
    PowerUp* powerUp = powerUps[slot];
    // An armed slot is already waiting for its tap, so a second press changes nothing. The sugar
    // is only checked here; deductPowerUpCost takes it once the power-up is really used.
    if (powerUp == nullptr || slotArmed[slot] != 0 || !powerUp->isReady() ||
        sugar < costOf(powerUp)) {
        return;
    }
    slotArmed[slot] = 1;
    // Stopping the actions also drops the tagged spin. updatePowerUpButtons looks for that tag,
    // and starts the glow again only when it is missing and the slot is no longer armed.
    if (glowSprites[slot] != nullptr) {
        glowSprites[slot]->stopAllActions();
        glowSprites[slot]->setVisible(false);
    }
    // Either button ends the power-up hint's pause: the stage only goes on in a running frame,
    // and a power-up used from the other slot would otherwise leave it paused.
    if (tutorialStep == 7 || tutorialStep == 8) {
        resume();
    }
    // An automatic power-up starts at the cannon and is paid for in this same call, so its slot is
    // disarmed again before returning. The others wait for placePendingPowerUp.
    if (powerUp->isAuto()) {
        sam::AnimNode* animation = powerUp->getAnimNode();
        // A node may have only one parent, so an animation still attached from an earlier use is
        // left where it is.
        if (animation != nullptr && animation->getParent() == nullptr) {
            animation->setPosition(m_pCannon != nullptr ? m_pCannon->getPosition()
                                                        : engine::Vec2());
            addChild(animation);
        }
        powerUp->activate();
        deductPowerUpCost(slot);
        slotArmed[slot] = 0;
        return;
    }
    // One placement can wait at a time. Pressing the second button while the first waits hands the
    // wait over: the first slot is disarmed and its glow returns. No sugar has to be given back,
    // since none was taken.
    const int other = 1 - slot;
    if (pendingSlot == other) {
        slotArmed[other] = 0;
        if (glowSprites[other] != nullptr) {
            glowSprites[other]->setVisible(true);
        }
    }
    // When the wait moves from one slot to the other the highlight is already up, and this call
    // leaves it as it is.
    fadeInPoweUpHighLight();
    pendingSlot = static_cast<int16_t>(slot);
}

void GameScene::deductPowerUpCost(int slot) {
    PowerUp* powerUp = powerUps[slot];
    if (powerUp == nullptr) {
        return;
    }
    const uint32_t cost = costOf(powerUp);
    // The subtraction stops at zero, because sugar is unsigned: 5 sugar less a cost of 8 gives 0,
    // not a number above four billion.
    sugar = sugar > cost ? sugar - cost : 0;
    PowerUp* other = powerUps[1 - slot];
    // Both callers activate their own power-up first, so an active one in the other slot means
    // that the two run together.
    if (other != nullptr && other->isActive()) {
        count(SIMULTANIUS_POWERUP);
    }
    count(slot == 0 ? POWERUP_SLOT1_USED : POWERUP_SLOT2_USED);
    // The counter takes 16 bits. A cost of 70000 is counted as 65535; a plain cast would have
    // wrapped it to 4464.
    count(SUGAR_USED, static_cast<uint16_t>(std::min<uint32_t>(cost, 0xFFFF)));
}

bool GameScene::hasEnoughSugar() const {
    // Only the first slot is asked. An empty first slot answers no, however much sugar there is.
    return powerUps[0] != nullptr && sugar >= costOf(powerUps[0]);
}

void GameScene::fadeInPoweUpHighLight() {
    // highlightLayer doubles as the flag that a highlight is up, so two never lie over each other.
    // The background needs a parent because the highlight becomes its sibling.
    if (highlightLayer != nullptr || m_pBg == nullptr || m_pBg->getParent() == nullptr) {
        return;
    }
    highlightLayer = engine::LayerColor::create(engine::Color4B(0, 255, 0, 0));
    highlightLayer->setContentSize(m_pBg->getContentSize());
    highlightLayer->setAnchorPoint(m_pBg->getAnchorPoint());
    // A layer normally ignores its anchor when placed. Turning that off lets the copied anchor,
    // position and scale cover the background exactly.
    highlightLayer->ignoreAnchorPointForPosition(false);
    highlightLayer->setPosition(m_pBg->getPosition());
    highlightLayer->setScaleX(m_pBg->getScaleX());
    highlightLayer->setScaleY(m_pBg->getScaleY());
    // It starts invisible and rises to 50 of 255 in 0.2 seconds, so the picture below stays
    // readable.
    highlightLayer->setOpacity(0);
    m_pBg->getParent()->addChild(highlightLayer, 1);
    highlightLayer->runAction(engine::FadeTo::create(0.2f, 50));
}

void GameScene::fadeOutPoerUpHightLight() {
    if (highlightLayer == nullptr) {
        return;
    }
    // The running action keeps the fade going and the layer removes itself after half a second.
    // The pointer is cleared at once, so a repeated call does nothing and a new highlight can
    // begin while the old one still fades.
    highlightLayer->runAction(
        engine::Sequence::create(engine::FadeTo::create(0.5f, 0), engine::RemoveSelf::create()));
    highlightLayer = nullptr;
}

void GameScene::setUpPowerProgressBar(int slot, engine::Node* holder) {
    if (holder == nullptr || slot < 0 || slot > 1) {
        return;
    }
    engine::Sprite* picture = engine::Sprite::create("timer.png");
    engine::ProgressTimer* timer =
        picture != nullptr ? engine::ProgressTimer::create(picture) : nullptr;
    engine::Sprite* glow = engine::Sprite::create("PowerUpSelection/PowerupLoader.png");
    // Both pictures must exist before either is stored, so a failed call changes neither
    // cooldownTimers nor glowSprites; code that uses them tests for null.
    if (timer == nullptr || glow == nullptr) {
        engine::log("GameScene: no cooldown display for power-up slot %d", slot + 1);
        return;
    }
    timer->setType(engine::ProgressTimer::Type::RADIAL);
    timer->setPercentage(0);
    glow->setColor(engine::Color3B(0, 215, 76));
    const float ui = GameConfig::ScaleFactorForUI;
    glow->setScale(ui * 0.4f);
    glow->setPosition(holder->getPosition());
    timer->setPosition(holder->getPosition());
    timer->setScale(ui * 0.75f);
    addChild(glow, 11);
    addChild(timer, 11);
    // The glow stays hidden until updatePowerUpButtons finds the power-up ready and affordable.
    glow->setVisible(false);
    cooldownTimers[slot] = timer;
    glowSprites[slot] = glow;
}

void GameScene::setCoolDownTime(int slot, float percent) {
    // A slot outside 0 and 1, or one whose display could not be made, is ignored.
    if ((slot == 0 || slot == 1) && cooldownTimers[slot] != nullptr) {
        cooldownTimers[slot]->setPercentage(percent);
    }
}

void GameScene::createProgressBar() {
    if (ProgressBarNode == nullptr || progressSprite == nullptr) {
        return;
    }
    engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName("hudProgress.png");
    stageProgress = picture != nullptr ? engine::ProgressTimer::create(picture) : nullptr;
    if (stageProgress == nullptr) {
        engine::log("GameScene: no stage progress display");
        return;
    }
    stageProgress->setType(engine::ProgressTimer::Type::RADIAL);
    stageProgress->setPercentage(100);
    // Anchor, position and scale are copied from progressSprite, so the ring lies exactly over it
    // inside the same node. It starts full.
    stageProgress->setAnchorPoint(progressSprite->getAnchorPoint());
    stageProgress->setPosition(progressSprite->getPosition());
    stageProgress->setScaleX(progressSprite->getScaleX());
    stageProgress->setScaleY(progressSprite->getScaleY());
    ProgressBarNode->addChild(stageProgress);
}

void GameScene::enableMenus(bool enable) {
    // The wish is remembered because the sugar button depends on the coins as well.
    // refreshSugarButton combines the two, here and again in each frame.
    menusEnabled = enable;
    for (engine::MenuItemImage* item : {p1MenuItem, p2MenuItem, p3MenuItem, p4MenuItem}) {
        if (item != nullptr) {
            item->setEnabled(enable);
        }
    }
    refreshSugarButton();
}

void GameScene::refreshSugarButton() {
    if (SugarButton == nullptr) {
        return;
    }
    const bool affordable = Inventory::getItemCount(Inventory::COINS) >= kCoinsForSugar;
    const bool enabled = menusEnabled && affordable;
    // This runs every frame, so the button is touched only when its state really changes.
    if (SugarButton->isEnabled() != enabled) {
        SugarButton->setEnabled(enabled);
    }
}

// --- sugar --------------------------------------------------------------------------------------

void GameScene::addSugarCubes(Enemy* creature) {
    if (creature == nullptr || sugarLayer == nullptr || scoreCounteNode == nullptr) {
        return;
    }
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const engine::Rect box = creature->boundingBox();
    const engine::Vec2 centre(box.getMidX(), box.getMidY());
    const float r = box.size.width * 0.5f;
    const engine::Vec2 counter = scoreCounteNode->getPosition();
    // Each cube carries one unit of sugar and delivers it on arrival, so the total grows cube by
    // cube and not at the kill. A count of zero or less sends none.
    for (int16_t i = 0; i < creature->m_sugarCount; ++i) {
        engine::Sprite* cube = engine::Sprite::createWithSpriteFrameName("SugarCube_InGame.png");
        // The picture is only decoration: without it the unit is credited at once, so the player
        // loses nothing.
        if (cube == nullptr) {
            engine::log("GameScene: no sugar cube picture; the sugar arrives unseen");
            addSugar();
            continue;
        }
        cube->setScale(GameConfig::ScaleFactorForUIMin * 0.5f);
        // The remainder picks index 0, 1 or 2 and must follow the number of colours in
        // kCubeColours.
        cube->setColor(kCubeColours[static_cast<size_t>(lrand48() % 3)]);
        // Two separate angles of nearly a full turn spread the cubes over a square around the
        // centre, not just along a circle. A creature 100 wide gives r = 50, so a cube lands at
        // most 50 away in each direction.
        const double a = randomFraction() * 6.28;
        const double b = randomFraction() * 6.28;
        const engine::Vec2 landing(centre.x + r * static_cast<float>(std::cos(a)),
                                   centre.y + r * static_cast<float>(std::sin(b)));
        cube->setPosition(centre);
        // The flight time grows with the distance to the top edge, at 1000 points a second. In a
        // window 800 high, a cube at y = 300 flies 0.5 seconds; one above the edge gets 0, never a
        // negative time.
        const float flight = std::max(0.0f, (win.height - landing.y) / 1000.0f);
        // The cube hops out of the creature, bounces once on the spot, rests and then speeds up
        // towards the counter. The random part of the bounce keeps cubes from moving in step.
        // Sugar is credited only after the flight, just before the cube removes itself.
        cube->runAction(engine::Sequence::create(
            engine::JumpTo::create(0.2f, landing, r, 1),
            engine::JumpBy::create(0.2f + static_cast<float>(randomFraction() * 0.1),
                                   engine::Vec2(0, 0), r / 2, 1),
            engine::DelayTime::create(0.2f),
            engine::EaseIn::create(engine::MoveTo::create(flight, counter), 3.0f),
            engine::CallFunc::create(this, &GameScene::addSugar), engine::RemoveSelf::create()));
        sugarLayer->addChild(cube);
    }
}

void GameScene::addSugar() {
    // The unit is added before any display is looked at, so it counts even when there is no
    // counter to animate.
    ++sugar;
    if (scoreCounteNode == nullptr) {
        return;
    }
    engine::ParticleSystem* sparkle = ParticleBurst::create(kSparkle, 10, 0.3f, 0.5f);
    if (sparkle != nullptr && getParent() != nullptr) {
        sparkle->setPosition(scoreCounteNode->getPosition());
        getParent()->addChild(sparkle);
    }
    const float uiMin = GameConfig::ScaleFactorForUIMin;
    // Both scales are absolute targets, not steps. When several cubes arrive close together their
    // pulses overlap, yet the counter still ends at uiMin and does not shrink a little each time.
    scoreCounteNode->runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, uiMin - 0.1f),
                                                        engine::ScaleTo::create(0.1f, uiMin)));
}

void GameScene::buySugar(engine::Ref* /*sender*/) {
    engine::log("+GameScene::buySugar()");
    // At this step the button is held back: no sound, no purchase.
    if (tutorialStep == 16) {
        engine::log("-GameScene::buySugar()");
        return;
    }
    // This tap ends the lesson and then goes on as an ordinary purchase.
    if (tutorialStep == 17) {
        endSugarTutorial();
    }
    SoundEffects::playSound("button");
    if (getChildByTag(kSelectionTag) != nullptr) {
        engine::log("-GameScene::buySugar()");
        return;
    }
    // Once the stage or the run is over, its sugar is worth nothing: the coins stay.
    if (state == OVER) {
        engine::log("GameScene::buySugar: the stage is over; no sugar bought");
        engine::log("-GameScene::buySugar()");
        return;
    }
    const float ui = GameConfig::ScaleFactorForUI;
    const uint32_t coins = Inventory::getItemCount(Inventory::COINS);
    // The counter is needed to place the coin or the notice, so its absence has to be noticed
    // before any coins are taken.
    if (scoreCounteNode == nullptr) {
        engine::log("-GameScene::buySugar()");
        return;
    }
    const engine::Rect counter = scoreCounteNode->boundingBox();
    if (coins >= static_cast<uint32_t>(kCoinsForSugar)) {
        if (tutorialStep >= 10 && tutorialStep <= 15) {
            // Bought before the lesson asks: it is learnt, and the coins it tops up are spent,
            // so its last step, which only the sugar button ends, would wait for ever.
            endSugarTutorial();
        }
        // The comparison above keeps this unsigned subtraction from passing below zero. The button
        // is refreshed right away, since the new balance may no longer pay for another purchase.
        Inventory::setItemCount(Inventory::COINS, coins - kCoinsForSugar);
        refreshSugarButton();
        engine::Sprite* coin = engine::Sprite::createWithSpriteFrameName("Coins_Icon.png");
        // The coins are already spent, so without the picture the sugar is given directly instead
        // of at the end of the flight.
        if (coin == nullptr) {
            addSugarForTablet();
        } else {
            coin->setAnchorPoint(engine::Vec2(0, 0));
            coin->setScale(ui * 0.5f);
            // Its right edge is anchored to the coin's left edge, so the text reads to the left of
            // the coin. The number is fixed text and does not follow kCoinsForSugar.
            engine::LabelTTF* minus = engine::LabelTTF::create("-50", kFont, 30);
            minus->setAnchorPoint(engine::Vec2(1, 0));
            coin->addChild(minus);
            coin->setPosition(counter.getMaxX(), counter.getMidY() - coin->getContentSize().height);
            addChild(coin, 12);
            // Shrinking and moving both last 0.5 seconds, so the sugar is credited when the coin
            // reaches the counter, half a second after the coins were taken.
            coin->runAction(engine::Sequence::create(
                engine::Spawn::create(
                    engine::ScaleTo::create(0.5f, 0.2f),
                    easeOut(engine::MoveTo::create(
                        0.5f, engine::Vec2(counter.getMinX(), counter.getMinY())))),
                engine::CallFunc::create(this, &GameScene::addSugarForTablet),
                engine::RemoveSelf::create()));
        }
    } else {
        engine::LabelTTF* notice = engine::LabelTTF::create("Not enough coins", kFont, 30);
        notice->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        notice->setScale(ui * 0.4f);
        // The size is measured after scaling, because the position and the path below need the
        // width and height as seen on screen.
        const float width = notice->boundingBox().size.width;
        const float height = notice->boundingBox().size.height;
        // The centre sits at 0.65 of the width: a notice 100 wide is centred at 65 and starts 15
        // from the left edge.
        notice->setPosition(width * 0.65f, counter.getMidY());
        addChild(notice, 12);
        notice->runAction(engine::Sequence::create(
            easeOut(engine::MoveBy::create(0.5f, engine::Vec2(0, -2 * height))),
            engine::RemoveSelf::create()));
    }
    engine::log("-GameScene::buySugar()");
}

void GameScene::addSugarForTablet() {
    // At least one unit is credited, even if the variable is zero or negative. addSugar adds the
    // last one with its effects: for 25, 24 are added here and 1 there.
    const int bought = std::max(1, LeanPlumVariable::SugarPerPremium);
    sugar += static_cast<uint32_t>(bought - 1);
    addSugar();
}

// --- banners ------------------------------------------------------------------------------------

void GameScene::showBanner(const std::string& text, float y, float scale) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float uiMin = GameConfig::ScaleFactorForUIMin;
    engine::LabelTTF* banner = engine::LabelTTF::create(text, kFont, 40);
    // It has to start transparent, or the text would show at full strength before the fade begins.
    banner->setOpacity(0);
    banner->setScale(scale);
    banner->setColor(engine::Color3B(255, 255, 0));
    banner->setPosition(-10 * uiMin, y);
    addChild(banner, 12);
    // A spawn lasts as long as its longest part, so the banner slides in for 1 second, rests for 1
    // and slides out for 1. It is gone after 3 seconds, with no owner needed.
    banner->runAction(engine::Sequence::create(
        engine::Spawn::create(
            engine::FadeIn::create(0.5f),
            easeOut(engine::MoveTo::create(1.0f, engine::Vec2(win.width * 0.5f, y)))),
        engine::DelayTime::create(1.0f),
        engine::Spawn::create(
            engine::FadeOut::create(0.5f),
            easeOut(engine::MoveTo::create(1.0f, engine::Vec2(win.width + 100, y)))),
        engine::RemoveSelf::create()));
}

void GameScene::addTextToTheMiddleOfTheScreen(const std::string& text) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // In a window 800 high with a UI factor of 2 the line sits at 400 - 100 = 300, a little under
    // the middle.
    showBanner(text, win.height * 0.5f - 50 * GameConfig::ScaleFactorForUI,
               GameConfig::ScaleFactorForUIMin * 0.5f);
}
