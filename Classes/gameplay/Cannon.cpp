/*
 * Runs the player's weapon and the wall it defends. init reads the equipped weapon and the wall
 * from the configuration at their upgrade levels and applies the held buffs, so later changes to
 * either do not reach an existing object. launchProjectile sends a sprite along the aim and starts
 * the reload, which blocks further launches until its delay has run. Wall damage comes in through
 * addToHealth, which swaps the wall's two halves as health passes three quarters and then half of
 * the maximum. That needs a wall node, given by setWallNode.
 */
#include "gameplay/Cannon.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/FileUtils.h"
#include "base/Json.h"
#include "base/Log.h"
#include "bridge/Quorix.h"
#include "data/GameConfig.h"
#include "data/Inventory.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/SpriteFrameCache.h"
#include "gameplay/GameplaySound.h"
#include "gameplay/Tuning.h"
#include "sam/AnimNode.h"
#include "ui/UiUtils.h"

namespace {

// Where the projectile leaves the weapon, in the weapon's own space.
const engine::Vec2 kMuzzle(13, 50);
// The spin of a projectile in flight, in degrees over the whole flight.
constexpr float kSpin = 10000000.0f;
constexpr int kAnimZ = 12;
constexpr float kAnimScale = 1.25f;

}  // namespace

Cannon* Cannon::create() {
    auto* cannon = new Cannon();
    if (!cannon->init()) {
        delete cannon;
        return nullptr;
    }
    cannon->autorelease();
    return cannon;
}

Cannon::~Cannon() {
    engine::log("+Cannon::~Cannon");
    // Gives up the reference held on the wall node.
    setWallNode(nullptr);
    engine::log("-Cannon::~Cannon");
}

bool Cannon::init() {
    if (!Sprite::init()) {
        return false;
    }
    readWeapon();
    readWall();
    // No swap has happened yet; updateWallImgs puts a real frame name here before
    // copyAndCreateSprites looks one up.
    m_wallFrameName = "Default";
    m_damageStage = INTACT;
    return true;
}

void Cannon::readWeapon() {
    Inventory::Items weapon = Inventory::getEquippedWeapon();
    int index = Inventory::configIndex(weapon);
    // Both the item and its place must be valid. Otherwise weapon and index change together, so
    // that the upgrade level, the statistics and the animation all belong to the same weapon.
    if (weapon < Inventory::WEAPON0 || weapon > Inventory::WEAPON5 || index < 0) {
        engine::log("Cannon::init: the equipped item %d is no weapon; using WEAPON0",
                    static_cast<int>(weapon));
        weapon = Inventory::WEAPON0;
        index = 0;
    }
    const std::string what = "weapon " + std::to_string(index);
    const rapidjson::Value* entry = Tuning::entry("weapons", index);
    const rapidjson::Value* level =
        Tuning::levelRecord(entry != nullptr ? engine::json::member(*entry, "upgrades") : nullptr,
                            Inventory::getUpgrade(weapon), what);

    double speed = Tuning::requiredNumber(level, "bulletspeed", 300, what);
    double reload = Tuning::requiredNumber(level, "reloadtime", 0.5, what);
    double damage = Tuning::requiredNumber(level, "damage", 10, what);
    m_bulletColor = Tuning::optionalString(level, "bulletColor");
    m_bulletImg = Tuning::requiredString(level, "bulletImg", "", what);

    double count = 0;
    double factor = 0;
    // Buffs add up on the base value and do not compound: a speed of 300 with two buffs of 0.1
    // becomes 300 + 2 * 30 = 360. Speed and damage are cut to whole numbers, so a damage of 10
    // with one buff of 0.25 becomes 12.
    if (Tuning::heldBuff(Inventory::BUFF_BULLETSPEED, &count, &factor)) {
        speed = std::trunc(speed + count * (speed * factor));
    }
    if (Tuning::heldBuff(Inventory::BUFF_WEAPONRELOAD, &count, &factor)) {
        // Reload stays a fraction of a second. A time of 0.5 with two buffs of 0.2 becomes 0.3,
        // and with five it reaches 0, which the lower limit below catches.
        reload = reload - count * (reload * factor);
    }
    if (Tuning::heldBuff(Inventory::BUFF_WEAPONDMG, &count, &factor)) {
        damage = std::trunc(damage + count * (damage * factor));
    }
    m_bulletSpeed = Tuning::toInt16(speed);
    // launchProjectile divides by the speed, so it must not be zero or negative.
    if (m_bulletSpeed < 1) {
        engine::log("Cannon::init: projectile speed %d raised to 1", m_bulletSpeed);
        m_bulletSpeed = 1;
    }
    // A strong reload buff must not make the weapon fire more than once a frame (or at once
    // forever with a negative delay).
    const float frame = static_cast<float>(engine::Director::getInstance()->getAnimationInterval());
    m_reloadTime = static_cast<float>(reload);
    // Written as a negation so that a value that is not a number is replaced too; a plain
    // less-than test would let it through.
    if (!(m_reloadTime >= frame)) {
        engine::log("Cannon::init: reload time %g raised to one frame", reload);
        m_reloadTime = frame;
    }
    m_damage = Tuning::toInt16(damage);

    // The sound is read from the weapon's entry and not from the level, so it stays the same
    // through all upgrades.
    m_shotSfx = Tuning::optionalString(entry, "sfx");
    if (!m_shotSfx.empty()) {
        engine::log("Cannon::init: shot sound %s", m_shotSfx.c_str());
    }

    char path[64];
    std::snprintf(path, sizeof(path), "ZoziAnimations/ig_zozi_w%d.sam", index);
    m_anim = sam::AnimNode::create(engine::FileUtils::fullPathForFilename(path), 2, nullptr);
    // The statistics are already set, so the weapon still fires without its animation; the finger
    // methods test for the missing one.
    if (m_anim == nullptr) {
        engine::log("Cannon::init: no heroine animation %s", path);
        return;
    }
    addChild(m_anim, kAnimZ);
    m_anim->playSection("idle", true);
    m_anim->setScale(kAnimScale);
    // Here "colorparts" belongs to the upgrade level and lists names only. Each named part gets
    // the same colour with every channel at zero.
    const rapidjson::Value* hidden =
        level != nullptr ? engine::json::member(*level, "colorparts") : nullptr;
    if (hidden != nullptr && hidden->IsArray()) {
        for (const rapidjson::Value& part : hidden->GetArray()) {
            if (part.IsString()) {
                m_anim->recolorPart(part.GetString(), UiUtils::colorFromConfig("0,0,0,0"));
            }
        }
    }
}

void Cannon::readWall() {
    const rapidjson::Value* level =
        Tuning::levelRecord(Inventory::upgradeLevels(Inventory::WALL),
                            Inventory::getUpgrade(Inventory::WALL), "the wall");
    double maximum = Tuning::requiredNumber(level, "health", 100, "the wall");
    double count = 0;
    double factor = 0;
    if (Tuning::heldBuff(Inventory::BUFF_WALLHEALTH, &count, &factor)) {
        maximum = std::trunc(maximum + count * (maximum * factor));
    }
    // The maximum is fixed before the friends are added, because the damage thresholds are
    // measured against it.
    m_maxHealth = Tuning::toInt16(maximum);
    // Friends who play shore the wall up beyond its maximum.
    const double most = Tuning::requiredNumber(level, "maxs", 0, "the wall");
    const double perFriend = Tuning::requiredNumber(level, "spf", 0, "the wall");
    // The number of friends counted is capped by "maxs". With a maximum of 100, "maxs" 5 and "spf"
    // 10, eight friends count as five and health starts at 150.
    const double friends = std::min(most, static_cast<double>(Quorix::inAppFbFriends.size()));
    m_health = Tuning::toInt16(m_maxHealth + friends * perFriend);
}

void Cannon::loadNewProjectile() {
    // A reload under way is not restarted, so there is only one timer at a time.
    if (m_isReloading) {
        return;
    }
    m_isReloading = true;
    m_isReady = false;
    // The delay runs as an action of this node. Stopping the node's actions before it ends would
    // leave m_isReloading set and block every later launch.
    runAction(engine::Sequence::create(
        engine::DelayTime::create(m_reloadTime),
        engine::CallFuncN::create(this, &Cannon::projectileReadyForLaunch)));
}

void Cannon::projectileReadyForLaunch(engine::Node* node) {
    (void)node;
    m_isReloading = false;
    m_isReady = true;
}

// Returns the new projectile, or null when nothing was fired; a null result starts no reload. The
// sprite belongs to the weapon's parent, so the weapon must be in the scene first.
engine::Sprite* Cannon::launchProjectile(const engine::Vec2& aim) {
    if (m_isReloading) {
        return nullptr;
    }
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float W = win.width;
    const engine::Vec2 from(W / 2, getPositionY());
    const engine::Vec2 dir = aim - from;
    // Aims below the weapon are refused, and so is an exactly vertical one, because the distance
    // to the side is divided by dir.x further down. A level aim is allowed.
    if (dir.y < 0 || dir.x == 0) {
        return nullptr;
    }
    engine::Node* parent = getParent();
    engine::Sprite* projectile =
        parent != nullptr && !m_bulletImg.empty() ? engine::Sprite::create(m_bulletImg) : nullptr;
    if (projectile == nullptr) {
        // Logged once per weapon, as every further tap would repeat it.
        if (!m_loggedNoProjectile) {
            engine::log("Cannon::launchProjectile: no projectile \"%s\"%s", m_bulletImg.c_str(),
                        parent == nullptr ? " (the weapon has no parent)" : "");
            m_loggedNoProjectile = true;
        }
        return nullptr;
    }
    // The transform includes the weapon's rotation and scale, so the projectile starts at the
    // muzzle whichever way the weapon is turned.
    projectile->setPosition(nodeToParentTransform().apply(kMuzzle));
    projectile->setScale(GameConfig::ScaleFactorForUIMax * 0.5f);
    // One level below the weapon, so that the projectile comes out from behind it.
    parent->addChild(projectile, getZOrder() - 1);
    if (!m_bulletColor.empty()) {
        const engine::Color4B tint = UiUtils::colorFromString(m_bulletColor);
        projectile->setColor(engine::Color3B(tint.r, tint.g, tint.b));
    }

    // Along the aim to the side it points to, or to the top edge when the line reaches it
    // first: a steep aim flies out of the top, not on for minutes towards a far-off side.
    const float sideX = aim.x < W / 2 ? 0.0f : W;
    // Take a window of 800 by 600 and the weapon at height 100, so from is (400, 100). Aiming at
    // (500, 200) needs 4 steps to the side and 5 to the top, so the target is (800, 500). Aiming
    // at (420, 300) needs 20 and 2.5, so it leaves through the top at (450, 600).
    float reach = (sideX - from.x) / dir.x;
    if (dir.y > 0) {
        reach = std::min(reach, std::max(0.0f, win.height - from.y) / dir.y);
    }
    const engine::Vec2 target = from + dir * reach;
    // Speed is distance per second: a line of 600 at speed 300 takes 2 seconds, for the move and
    // the spin alike.
    const float flight = (target - from).length() / m_bulletSpeed;
    projectile->runAction(
        engine::Sequence::create(engine::MoveTo::create(flight, target),
                                 engine::CallFuncN::create(this, &Cannon::projectileEnded)));
    projectile->runAction(engine::RotateBy::create(flight, kSpin));

    const unsigned int id = GameplaySound::play(m_shotSfx);
    // An id of 0 means no sound was started, so the last real id is kept.
    if (id != 0) {
        m_soundId = id;
    }
    loadNewProjectile();
    return projectile;
}

void Cannon::projectileEnded(engine::Node* projectile) {
    if (projectile != nullptr) {
        // The projectile is only hidden at the end of its flight; it remains a child of the
        // weapon's parent, and this class does not remove it.
        projectile->setVisible(false);
    }
}

void Cannon::informFingerDown(const engine::Touch* touch) {
    (void)touch;
    if (m_anim != nullptr) {
        // The section loops until the finger lifts, independent of whether shots are actually
        // launched.
        m_anim->playSection("shoot", true);
    }
}

void Cannon::informFingerUp(const engine::Touch* touch) {
    (void)touch;
    if (m_anim != nullptr) {
        m_anim->playSection("idle", true);
    }
}

// The heading from a to b in degrees, clockwise from straight up: b above a gives 0, to its right
// 90, below 180, to its left 270. Equal points give 0.
float getAngle(const engine::Vec2& a, const engine::Vec2& b) {
    const float dy = a.y - b.y;
    const float dx = a.x - b.x;
    // On the axes the arctangent has nothing to divide; the directions are plain.
    if (dx == 0) {
        return dy > 0 ? 180.0f : 0.0f;
    }
    if (dy == 0) {
        return dx < 0 ? 90.0f : 270.0f;
    }
    // Pi is taken as 22/7, so a diagonal comes out as about 44.98 and not 45. Keep this in mind
    // when comparing results with exact angles.
    const float t = std::atan(dy / dx) * 180.0f * 7.0f / 22.0f;
    if (dx > 0) {
        return 270.0f - t;
    }
    // With b to the upper right of a, the result lies between 360 and 450: a at (-1, -1) and b at
    // (0, 0) give about 405, the same direction as 45. Do not assume a value below 360.
    return dy > 0 ? 90.0f - t : 450.0f - t;
}

float Cannon::getAngle(const engine::Vec2& a, const engine::Vec2& b) {
    // The leading colons select the free function; without them the method would call itself.
    return ::getAngle(a, b);
}

// --- The wall
// -------------------------------------------------------------------------------------

void Cannon::setWallNode(engine::Node* wall) {
    // Holds a reference to the new node and drops the one to the old, so passing null lets the
    // wall go.
    engine::assignRetained(m_wall, wall);
}

void Cannon::addToHealth(int16_t delta) {
    // Damage is a negative delta. Health is not held to the maximum or to zero here.
    m_health = Tuning::toInt16(static_cast<double>(m_health) + delta);
    updateWallImgs();
}

void Cannon::updateWallImgs() {
    // While the friends' extra health lasts, the wall shows no damage. A destroyed wall is final,
    // as later healing does not bring an earlier picture back.
    if (m_health > m_maxHealth || m_damageStage == DESTROYED) {
        return;
    }
    // With a maximum of 100, health 74 shows the damaged wall and 49 the destroyed one; a single
    // hit from 80 to 40 skips the damaged picture. The stage is remembered so that further hits
    // within it do not start the fade again.
    if (m_health < m_maxHealth * 0.5) {
        m_wallFrameName = "w_destroyed.png";
        m_damageStage = DESTROYED;
    } else if (m_health < m_maxHealth * 0.75 && m_damageStage != DAMAGED) {
        m_wallFrameName = "WallD_1.png";
        m_damageStage = DAMAGED;
    } else {
        return;
    }
    copyAndCreateSprites();
}

engine::Sprite* Cannon::wallHalf(int tag) const {
    if (m_wall == nullptr) {
        return nullptr;
    }
    const std::vector<engine::Node*>& children = m_wall->getChildren();
    // Searched from the end because an old half keeps its tag for up to six seconds while it
    // fades. If a second swap comes in that time, the newest half has to be found.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if ((*it)->getTag() == tag) {
            return dynamic_cast<engine::Sprite*>(*it);
        }
    }
    return nullptr;
}

void Cannon::copyAndCreateSprites() {
    if (m_wall == nullptr) {
        engine::log("Cannon::copyAndCreateSprites: no wall node");
        return;
    }
    engine::SpriteFrame* frame =
        engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(m_wallFrameName);
    // The damage stage has already advanced, so the swap is not tried again for this stage and the
    // old picture stays.
    if (frame == nullptr) {
        engine::log("Cannon::copyAndCreateSprites: no wall frame %s", m_wallFrameName.c_str());
        return;
    }
    for (int tag = 0; tag <= 1; ++tag) {
        engine::Sprite* old = wallHalf(tag);
        if (old == nullptr) {
            engine::log("Cannon::copyAndCreateSprites: the wall has no half tagged %d", tag);
            continue;
        }
        engine::Sprite* fresh = engine::Sprite::createWithSpriteFrame(frame);
        if (fresh == nullptr) {
            continue;
        }
        fresh->setAnchorPoint(old->getAnchorPoint());
        fresh->setPosition(old->getPosition());
        fresh->setScaleX(old->getScaleX());
        fresh->setScaleY(old->getScaleY());
        // One frame serves both halves; the half tagged 1 is its mirror image.
        fresh->setFlipX(tag == 1);
        fresh->setOpacity(0);
        // The new half takes over the depth and the tag, so the next swap can find it in the same
        // way.
        m_wall->addChild(fresh, old->getZOrder(), tag);
        // The old half waits while the new one fades in over three seconds, then fades out itself
        // and is removed after six. The wall therefore never turns see-through in between.
        old->runAction(engine::Sequence::create(engine::DelayTime::create(3),
                                                engine::FadeOut::create(3),
                                                engine::RemoveSelf::create()));
        fresh->runAction(engine::Sequence::create(
            engine::FadeIn::create(3), engine::CallFuncN::create(this, &Cannon::fadeInFinished)));
    }
}

void Cannon::fadeInFinished(engine::Node* sprite) {
    // The stage is read when the fade ends, not when it began. Halves of a wall that is merely
    // damaged stay still.
    if (sprite == nullptr || m_damageStage != DESTROYED) {
        return;
    }
    // A red pulse of one second, half of it towards red and half back to the normal colour, for as
    // long as the sprite exists.
    sprite->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::TintTo::create(0.5f, 255, 0, 0), engine::TintTo::create(0.5f, 255, 255, 255))));
}
