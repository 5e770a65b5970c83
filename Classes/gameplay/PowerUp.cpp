/*
 * Takes one power-up from its configuration entry through flight, hit window and reload.
 * initWithData reads the entry at the item's upgrade level, activate starts the "intro" section,
 * and a time event inside it opens the hit window by setting m_active. update closes the window
 * after m_duration, and the section callbacks lead the animation through to "exit" and off its
 * parent. The power-up becomes ready again once the reload has run and the animation has left. The
 * caller must add the animation to a parent before activate, and update has to run for the timers
 * to advance.
 */
#include "gameplay/PowerUp.h"

#include <algorithm>
#include <cctype>

#include "base/FileUtils.h"
#include "base/Json.h"
#include "base/Log.h"
#include "data/Analytics.h"
#include "data/GameConfig.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Sprite.h"
#include "gameplay/Enemy.h"
#include "gameplay/GameplaySound.h"
#include "gameplay/Tuning.h"
#include "sam/AnimNode.h"

namespace {

constexpr int kIntroEvent = 0;
constexpr int kAnimZ = 11;
constexpr int kZigzagZ = 9;
constexpr int kEffectTag = 10;

// Only the first word is upper-cased, so the second must be given in capitals: "zigzag" matches
// "ZIGZAG". The unsigned char matters because toupper is undefined for negative values.
bool sameWord(std::string a, const char* b) {
    std::transform(a.begin(), a.end(), a.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return a == b;
}

}  // namespace

PowerUp::PowerUp() = default;

PowerUp::~PowerUp() {
    engine::log("+PowerUp::~PowerUp()");
    clearHitList();
    // The parent may still hold the node, so its event and listener go before the reference does;
    // otherwise it would call back into a destroyed power-up.
    if (m_anim != nullptr) {
        m_anim->removeTimeEvent("intro", kIntroEvent);
        m_anim->setListener(nullptr);
        m_anim->release();
    }
    engine::log("-PowerUp::~PowerUp()");
}

bool PowerUp::initWithData(Inventory::Items item) {
    // Entry 0 of the configuration is CHAPPAL_OF_DEATH, and the other overload adds the same
    // offset back, so the entries must keep the order of the item enum.
    return initWithData(static_cast<int>(item) - Inventory::CHAPPAL_OF_DEATH);
}

bool PowerUp::initWithData(int index) {
    const rapidjson::Value* entry = Tuning::entry("powerups", index);
    if (entry == nullptr) {
        engine::log("PowerUp::initWithData: no power-up %d", index);
        return false;
    }
    m_item = static_cast<Inventory::Items>(index + Inventory::CHAPPAL_OF_DEATH);
    const std::string what = "power-up " + std::to_string(index);
    m_model = Tuning::requiredString(entry, "model", "", what);
    m_auto = engine::json::getBool(*entry, "auto", false);
    const rapidjson::Value* level = Tuning::levelRecord(engine::json::member(*entry, "upgrades"),
                                                        Inventory::getUpgrade(m_item), what);
    m_duration = static_cast<float>(Tuning::requiredNumber(level, "duration", 0, what));
    m_reloadTime = static_cast<float>(Tuning::requiredNumber(level, "reloadtime", 0, what));
    double damage = Tuning::requiredNumber(level, "damage", 0, what);
    double cost = Tuning::requiredNumber(level, "sugar", 0, what);
    double count = 0;
    double factor = 0;
    // Buffs add up on the base value and do not compound: damage 50 with two buffs of 0.1 becomes
    // 50 + 2 * 5 = 60. The cost falls the same way, so 50 with six buffs of 0.2 comes to -10,
    // which is raised to 0 below.
    if (Tuning::heldBuff(Inventory::BUFF_POWERDMG, &count, &factor)) {
        damage = damage + count * (damage * factor);
    }
    if (Tuning::heldBuff(Inventory::BUFF_POWERCOST, &count, &factor)) {
        cost = cost - count * (cost * factor);
    }
    m_damage = Tuning::toInt16(damage);
    // A negative cost would raise the sugar.
    m_sugarCost = std::max<int>(0, Tuning::toInt16(cost));
    m_area = static_cast<float>(Tuning::requiredNumber(level, "aoe", 0, what));
    clearHitList();

    // On a repeated call the old node is detached and released first, and the member is
    // overwritten right after, so the stale pointer is not used again.
    if (m_anim != nullptr) {
        m_anim->removeTimeEvent("intro", kIntroEvent);
        m_anim->setListener(nullptr);
        m_anim->release();
    }
    m_anim = m_model.empty()
                 ? nullptr
                 : sam::AnimNode::create(engine::FileUtils::fullPathForFilename(m_model),
                                         static_cast<int>(m_item), this);
    if (m_anim == nullptr) {
        engine::log("PowerUp::initWithData: no animation \"%s\" for %s", m_model.c_str(),
                    what.c_str());
        return false;
    }
    // The power-up's own reference keeps the node alive between activations, when it has no
    // parent.
    m_anim->retain();
    m_anim->setZOrder(kAnimZ);

    // A missing or unknown word leaves NONE, and the animation stays where it was placed.
    m_movement = NONE;
    const std::string movement = Tuning::optionalString(entry, "movement");
    if (sameWord(movement, "STRAIGHT")) {
        m_movement = STRAIGHT;
    } else if (sameWord(movement, "ZIGZAG")) {
        m_movement = ZIGZAG;
    }
    m_inSfx = Tuning::optionalString(entry, "in_sfx");
    m_atkSfx = Tuning::optionalString(entry, "atk_sfx");
    m_outSfx = Tuning::optionalString(entry, "out_sfx");
    m_effect = Tuning::optionalString(entry, "effect");

    // This event opens the hit window, the given number of seconds into "intro".
    m_anim->addTimeEventAtSeconds(
        "intro", kIntroEvent,
        static_cast<float>(Tuning::requiredNumber(entry, "attackoffset", 0, what)));
    // Ready after the first update.
    m_reloadTimer = m_reloadTime;
    m_anim->setScale(GameConfig::ScaleFactorForUI);
    // Scaled after being read afresh above, so initialising again does not scale it twice.
    m_area *= GameConfig::ScaleFactorForUI;
    return true;
}

bool PowerUp::activate() {
    // KULFI leaves the moment its window closes, even during "intro". The others get this flag
    // when "intro" ends with the window still open.
    m_exitOnTimeout = m_item == Inventory::KULFI;
    if (m_active) {
        return false;
    }
    if (m_anim == nullptr || m_anim->getParent() == nullptr) {
        engine::log("Please add animNode to a parent");
        return false;
    }
    Analytics* analytics = Analytics::sharedAnalytics();
    analytics->addValue(POWERUP_USED, 1);
    if (m_item == Inventory::CHAPPAL_OF_DEATH) {
        analytics->addValue(CHAPPAL_USED, 1);
    } else if (m_item == Inventory::CRACKER) {
        analytics->addValue(CRACKER_USED, 1);
    }

    const engine::Size win = engine::Director::getInstance()->getWinSize();
    if (m_movement == STRAIGHT) {
        const float H = win.height;
        const float h = m_anim->getContentSize().height;
        // The climb of two screen heights is timed so that the screen plus the animation's own
        // height passes in 0.8 of the duration. With H = 800, h = 200 and 5 seconds: 1600 / (1000
        // / 5) * 0.8 = 6.4 seconds.
        const float time = (2 * H / ((H + h) / m_duration)) * 0.8f;
        m_anim->runAction(engine::MoveBy::create(time, engine::Vec2(0, 2 * H)));
    } else if (m_movement == ZIGZAG) {
        // Starting at the left edge sends the first leg to the right, since moveFinished picks the
        // side from the current position. The flip is reset because the last flight may have ended
        // mirrored.
        m_anim->setPosition(0, m_anim->boundingBox().size.height);
        m_anim->setFlipX(false);
        m_anim->setZOrder(kZigzagZ);
        moveFinished();
    }
    m_anim->playSection("intro", false);
    GameplaySound::play(m_inSfx);
    m_ready = false;
    m_inFlight = true;
    // A turn still owed from an earlier flight must not play at the end of this "intro".
    m_turnPending = false;
    // The reload starts from the window's close, whatever the timer held.
    m_reloadTimer = 0;
    clearHitList();
    return true;
}

void PowerUp::moveFinished() {
    if (m_anim == nullptr) {
        return;
    }
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const engine::Vec2 at = m_anim->getPosition();
    const engine::Size size = m_anim->boundingBox().size;
    // Across to the other side, a quarter of the way up towards 2h above the top edge.
    const float x = at.x > win.width * 0.5f ? size.width * 0.5f : win.width - size.width * 0.5f;
    // The climb shrinks from leg to leg. With a height of 800 and a box 100 high, y = 100 rises by
    // (700 + 200) / 4 = 225 to 325, and the next leg by 168.75.
    const float y = at.y + (win.height - at.y + 2 * size.height) * 0.25f;
    m_anim->runAction(
        engine::Sequence::create(engine::MoveTo::create(m_duration * 0.25f, engine::Vec2(x, y)),
                                 engine::CallFunc::create(this, &PowerUp::playTurnAnim)));
}

void PowerUp::playTurnAnim() {
    if (m_anim == nullptr) {
        return;
    }
    // A leg shorter than "intro" must not cut it short: the hit window opens in it, and its
    // end decides when the power-up goes. The turn waits for that end.
    if (m_anim->currentSectionName() == "intro" && !m_anim->isSectionFinished()) {
        m_turnPending = true;
        return;
    }
    m_anim->playSection("turn", false);
}

void PowerUp::OnTimeEvent(int animId, const std::string& section, int eventId) {
    (void)animId;
    if (section != "intro" || eventId != kIntroEvent) {
        return;
    }
    m_active = true;
    GameplaySound::play(m_atkSfx);
    engine::Node* parent = m_anim->getParent();
    if (m_effect.empty() || parent == nullptr) {
        return;
    }
    engine::Sprite* effect = engine::Sprite::create(m_effect);
    if (effect == nullptr || effect->getContentSize().width <= 0) {
        engine::log("PowerUp: no effect picture %s", m_effect.c_str());
        return;
    }
    effect->setPosition(m_anim->getPosition());
    // The picture is stretched to the width of the hit area: an area of 60 and a picture 240 wide
    // give 0.5. The width test above keeps this from dividing by zero.
    effect->setScale(2 * m_area / effect->getContentSize().width);
    effect->runAction(engine::Sequence::create(engine::FadeOut::create(2 * m_duration),
                                               engine::RemoveSelf::create()));
    parent->addChild(effect, 1, kEffectTag);
}

void PowerUp::OnAnimSectionEnd(int animId, const std::string& section) {
    (void)animId;
    if (section == "intro") {
        const bool turn = m_turnPending;
        m_turnPending = false;
        if (m_active) {
            // From here on update plays "exit" when the window closes.
            m_exitOnTimeout = true;
            if (m_movement == ZIGZAG) {
                // A turn held back by playTurnAnim plays now, once, and its end starts the next
                // leg; otherwise "run" loops until the leg under way is over.
                m_anim->playSection(turn ? "turn" : "run", !turn);
            }
        } else {
            // The window has closed already: the power-up goes, its flight stopped so that
            // no leg still under way turns it round again.
            playExit();
        }
    } else if (section == "turn") {
        m_anim->setFlipX(!m_anim->isFlipX());
        m_anim->playSection("run", true);
        moveFinished();
    } else if (section == "exit") {
        // Kept for the next activation. Removed without cleanup, its actions would only wait,
        // paused, and a move still running would carry on next time beside the new ones.
        m_anim->stopAllActions();
        m_anim->removeFromParentAndCleanup(false);
        m_inFlight = false;
    }
}

// Reached from update when the window closes after "intro", or from the end of "intro" when it
// closed earlier.
void PowerUp::playExit() {
    m_anim->stopAllActions();
    m_anim->playSection("exit", false);
}

void PowerUp::update(float dt) {
    if (m_active) {
        m_hitListTimer += dt;
        // Emptying the list lets a creature that stays in the area be struck again about once a
        // second, not on each call.
        if (m_hitListTimer > 1) {
            m_hitListTimer = 0;
            clearHitList();
        }
        m_activeTimer += dt;
        if (m_activeTimer > m_duration) {
            m_active = false;
            m_activeTimer = 0;
            // The reload may start while "exit" is still playing; the parent test below holds back
            // readiness until the node is gone.
            m_inFlight = false;
            if (m_exitOnTimeout && m_anim != nullptr) {
                playExit();
                m_exitOnTimeout = false;
            }
        }
    }
    // The reload runs from the close of the hit window, and the power-up is ready only once
    // its animation has left the field, so the next activation can add it again.
    if (!m_ready && !m_active && !m_inFlight) {
        m_reloadTimer += dt;
        if (m_reloadTimer > m_reloadTime && m_anim != nullptr && m_anim->getParent() == nullptr) {
            m_ready = true;
            m_reloadTimer = 0;
        }
    }
}

void PowerUp::hurtThem(Enemy* creature) {
    if (creature == nullptr || m_anim == nullptr ||
        std::find(m_hitList.begin(), m_hitList.end(), creature) != m_hitList.end()) {
        return;
    }
    engine::Rect area = m_anim->boundingBox();
    // With an area set, the hit box is a square around the position: at (200, 300) with 50 it runs
    // from (150, 250) to (250, 350). Otherwise the animation's own box counts.
    if (m_area > 0) {
        const engine::Vec2 at = m_anim->getPosition();
        area = engine::Rect(at.x - m_area, at.y - m_area, 2 * m_area, 2 * m_area);
    }
    if (!area.intersectsRect(creature->boundingBox())) {
        return;
    }
    creature->hurt(Tuning::toInt16(m_damage));
    // Held while listed: a freed creature's address could be reused by a new one, which would then
    // pass for already hit.
    creature->retain();
    m_hitList.push_back(creature);
}

float PowerUp::getProgress() const {
    // Written as a negation so that a reload time that is not a number is caught along with zero
    // and negative ones.
    if (!(m_reloadTime > 0)) {
        return 0.0f;
    }
    // The share of the reload still to wait: 4 of 10 seconds gives 60. The timer can overrun while
    // the animation is still leaving, and the lower bound then holds the result at 0.
    return std::max(0.0f, 100.0f - m_reloadTimer * 100.0f / m_reloadTime);
}

void PowerUp::clearHitList() {
    for (Enemy* creature : m_hitList) {
        creature->release();
    }
    m_hitList.clear();
}
