/*
 * Turns an entry of the "globbos" configuration into a creature that moves, attacks, takes hits
 * and dies. init() fills its numbers and starts the drawing; MoveTowardsBase() then chooses a
 * mover, which runs as actions on this node while the child m_anim plays the sections "walk",
 * "attack", "hurt", "idle" and "die". The drawing reports back through OnTimeEvent(), where an
 * attack lands, and OnAnimSectionEnd(), which chooses what follows. hurt() pauses the node's
 * actions and the end of "hurt" resumes them, so movement depends on those callbacks arriving.
 */
#include "gameplay/Enemy.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "base/FileUtils.h"
#include "base/Json.h"
#include "base/Log.h"
#include "data/GameConfig.h"
#include "data/Inventory.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/ParticleSystem.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "gameplay/GameplaySound.h"
#include "gameplay/ParticleBurst.h"
#include "gameplay/PlayField.h"
#include "gameplay/Tuning.h"
#include "sam/AnimNode.h"
#include "ui/UiUtils.h"

namespace {

// Used for a type the configuration does not have, so that a stage naming it still gets a
// creature.
constexpr const char* kFallbackType = "Tobrel1";
constexpr const char* kFireParticle = "OtherAssets/fireParticle.png";
constexpr const char* kSparkle = "HomeScreen/Sparkle.png";
// The side of the spawn grid: the bezier flyers wait one pass per column from the left.
constexpr float kGridSize = 5.0f;
constexpr int kShadowTag = 166;

// One draw of the C library's 48-bit generator as a fraction in [0, 1).
double randomFraction() {
    // lrand48() gives 0 to 2^31 - 1; dividing by 2^31 keeps even the highest draw below 1.
    return static_cast<double>(lrand48()) / 2147483648.0;
}

engine::Size winSize() {
    return engine::Director::getInstance()->getWinSize();
}

// Case does not matter: "ZigZag" is raised to "ZIGZAG" in the local copy and matches. A word that
// is not in the table gives STRAIGHT. The character is taken as unsigned because toupper() is not
// defined for other negative values.
uint32_t movementForKeyword(std::string keyword) {
    std::transform(keyword.begin(), keyword.end(), keyword.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    struct Keyword {
        const char* text;
        uint32_t kind;
    };
    static const Keyword kKeywords[] = {
        {"STRAIGHT", Enemy::STRAIGHT},
        {"ZIGZAG", Enemy::ZIGZAG},
        {"HORIZONTAL_BEZIER", Enemy::HORIZONTAL_BEZIER},
        {"HORIZONTAL_BEZIER_REVERSE", Enemy::HORIZONTAL_BEZIER_REVERSE},
        // The teleporting walk has no keyword of its own in the tables; this one names it.
        {"TELEPORT_NOW", Enemy::TELEPORT},
        {"APPEAR_FROM_MIDDLE", Enemy::APPEAR_FROM_MIDDLE},
        {"MOVESIDEWARDS", Enemy::MOVESIDEWARDS},
    };
    for (const Keyword& k : kKeywords) {
        if (keyword == k.text) {
            return k.kind;
        }
    }
    return Enemy::STRAIGHT;
}

// The entry of the type in "globbos", or null.
const rapidjson::Value* creatureEntry(const std::string& type) {
    const rapidjson::Value* globbos = engine::json::member(GameConfig::config, "globbos");
    if (globbos == nullptr) {
        return nullptr;
    }
    const rapidjson::Value* entry = engine::json::member(*globbos, type.c_str());
    // A member that is no object counts as missing, so callers can look up members in whatever
    // they get.
    return entry != nullptr && entry->IsObject() ? entry : nullptr;
}

}  // namespace

// Picks an entry by its weight "p", read as a percentage: the weights are added up until the sum
// passes a draw from 0 to 99. With weights 70, 20 and 10 a draw of 69 takes the first, 70 the
// second and 90 the third. The result points into the list and is valid only as long as the list
// is.
const rapidjson::Value* probCalculator(const rapidjson::Value& list) {
    if (!list.IsArray() || list.Empty()) {
        engine::log("probCalculator: no entries to pick from");
        return nullptr;
    }
    const long r100 = lrand48() % 100;
    double sum = 0.0;
    for (const rapidjson::Value& entry : list.GetArray()) {
        sum += engine::json::getDouble(entry, "p", 0.0);
        if (static_cast<double>(r100) < sum) {
            return &entry;
        }
    }
    // Reached when the weights do not pass the draw. With 50 and 30, draws 80 to 99 end here, so
    // the first entry gets 70 in 100.
    return &list[0];
}

Enemy* Enemy::create(const std::string& type) {
    auto* enemy = new Enemy();
    if (!enemy->init(type)) {
        engine::log("Enemy::create: no creature of type %s", type.c_str());
        delete enemy;
        return nullptr;
    }
    enemy->autorelease();
    return enemy;
}

// The drawing holds this object as its listener. Both ties are cut here so that a drawing kept
// alive by another reference cannot call back into a destroyed creature.
Enemy::~Enemy() {
    if (m_anim != nullptr) {
        m_anim->removeTimeEvent("attack", 0);
        m_anim->setListener(nullptr);
    }
}

int16_t Enemy::usableSpeed(int16_t speed, const char* what, const std::string& type) {
    if (speed >= 1) {
        return speed;
    }
    // Speeds divide distances: a creature of speed 0 would never come down from above the
    // screen, where it cannot be hit, and its stage would never end.
    engine::log("Enemy: %s %d of %s raised to 1", what, speed, type.c_str());
    return 1;
}

// Reads the numbers first and the drawing last; without a drawing it fails and create() returns
// null. If the fallback type is missing too, the entry stays null and the numbers take the
// defaults given in each call.
bool Enemy::init(const std::string& type) {
    engine::log("+Enemy::init() + %s", type.c_str());
    if (!Node::init()) {
        return false;
    }
    m_type = type;
    const rapidjson::Value* e = creatureEntry(m_type);
    if (e == nullptr) {
        engine::log("Enemy::init: no creature %s in the configuration; drawn as %s", type.c_str(),
                    kFallbackType);
        m_type = kFallbackType;
        e = creatureEntry(m_type);
    }
    const std::string what = "the creature " + m_type;
    if (e == nullptr) {
        engine::log("Enemy::init: the configuration has no creature %s", m_type.c_str());
    }

    const double health = Tuning::requiredNumber(e, "health", 100, what);
    m_maxHealth = Tuning::toInt16(health);
    // A cut fraction alone is not logged: 99.5 held as 99 equals its truncated value. A health of
    // 40000 is logged, as an int16_t cannot hold it.
    if (static_cast<double>(m_maxHealth) != std::trunc(health)) {
        engine::log("Enemy::init: health %g of %s held at %d", health, m_type.c_str(), m_maxHealth);
    }
    m_score = Tuning::toInt16(Tuning::requiredNumber(e, "score", 0, what));
    const double damage = Tuning::toInt16(Tuning::requiredNumber(e, "damage", 0, what));
    double count = 0;
    double factor = 0;
    double buffed = damage;
    if (Tuning::heldBuff(Inventory::BUFF_GLOBBODMG, &count, &factor)) {
        // The cut is taken from the base damage and grows evenly with the count: damage 20, count
        // 2 and factor 0.1 give 20 - 2 * 2 = 16. A large count can push this below zero, which the
        // next step holds at 0.
        buffed = damage - count * (damage * factor);
    }
    // A negative damage would heal the wall.
    m_damage = std::max<int16_t>(0, Tuning::toInt16(buffed));

    const double uiMin = GameConfig::ScaleFactorForUIMin;
    const double uiMax = GameConfig::ScaleFactorForUIMax;
    m_speed = usableSpeed(Tuning::toInt16(Tuning::requiredNumber(e, "speed", 30, what) * uiMin),
                          "speed", m_type);
    // The range also decides the kind of attack: below 1 the creature strikes the wall itself,
    // from 1 on it shoots.
    m_range = Tuning::toInt16(Tuning::requiredNumber(e, "range", 0, what) * uiMin);
    m_teleportRange = e != nullptr && engine::json::hasNumber(*e, "teleportRange")
                          ? Tuning::toInt16(Tuning::optionalNumber(e, "teleportRange", 0) * uiMax)
                          : Tuning::toInt16(300 * uiMin);
    m_reloadTime = static_cast<float>(Tuning::requiredNumber(e, "reloadtime", 1.0, what));
    m_bulletSpeed =
        usableSpeed(Tuning::toInt16(Tuning::requiredNumber(e, "bulletspeed", 200, what) * uiMax),
                    "bullet speed", m_type);

    m_projectile = Tuning::optionalString(e, "projectile");
    m_attackSfx = Tuning::optionalString(e, "atk_sfx");
    m_dieSfx = Tuning::optionalString(e, "die_sfx");
    m_attackOffset = static_cast<float>(Tuning::optionalNumber(e, "attackoffset", 1.0));
    m_hurtSfx.clear();
    const rapidjson::Value* hurtSounds =
        e != nullptr ? engine::json::member(*e, "hrt_sfx") : nullptr;
    if (hurtSounds != nullptr && hurtSounds->IsArray()) {
        for (const rapidjson::Value& sound : hurtSounds->GetArray()) {
            if (sound.IsString()) {
                m_hurtSfx.emplace_back(sound.GetString(), sound.GetStringLength());
            }
        }
    }

    m_movement = STRAIGHT;
    m_canTakeDamage = true;
    if (e != nullptr && engine::json::hasString(*e, "movement")) {
        m_movement = movementForKeyword(engine::json::getString(*e, "movement", ""));
        // A creature that appears from the middle cannot be hit until its drawing has landed, when
        // afterEnemyScale() lifts the ban.
        m_canTakeDamage = m_movement != APPEAR_FROM_MIDDLE;
    }

    const rapidjson::Value* sugar = e != nullptr ? engine::json::member(*e, "sugar") : nullptr;
    // The drop is drawn once, at creation, so it is settled long before the creature dies.
    const rapidjson::Value* pick = sugar != nullptr ? probCalculator(*sugar) : nullptr;
    if (pick == nullptr) {
        engine::log("Enemy::init: %s has no \"sugar\" list; it drops 1", m_type.c_str());
        m_sugarCount = 1;
    } else {
        m_sugarCount = Tuning::toInt16(Tuning::requiredNumber(pick, "count", 1, what));
    }

    m_model = Tuning::requiredString(e, "model", "", what);
    m_anim = m_model.empty()
                 ? nullptr
                 : sam::AnimNode::create(engine::FileUtils::fullPathForFilename(m_model), 1, this);
    if (m_anim == nullptr) {
        engine::log("Enemy::init: no drawing \"%s\" for %s", m_model.c_str(), m_type.c_str());
        return false;
    }
    m_anim->playSection("walk", true);
    // This event is what makes an attack land: it comes m_attackOffset into the section and
    // reaches OnTimeEvent(). The destructor removes it by the same section and id.
    m_anim->addTimeEvent("attack", 0, m_attackOffset);
    m_health = m_maxHealth;
    const int start = m_anim->getStartFrame();
    const int end = m_anim->getEndFrame();
    // A random first frame keeps creatures made together from walking in step. The fraction is
    // below 1, so the end frame is not reached: frames 10 to 30 with 0.5 start at 20.
    m_anim->setCurrentFrame(start + static_cast<int>((end - start) * randomFraction()));

    float scale = static_cast<float>(Tuning::requiredNumber(e, "scale", 1.0, what));
    // Both limits must be numbers to replace "scale". The entry is read without a null test from
    // here on, because without an entry there is no model name and init() has already returned.
    if (engine::json::hasNumber(*e, "minScale") && engine::json::hasNumber(*e, "maxScale")) {
        const double low = engine::json::getDouble(*e, "minScale", 1.0);
        const double high = engine::json::getDouble(*e, "maxScale", 1.0);
        // Dividing by 2^31 - 1 lets the highest draw reach exactly 1, so both limits are possible.
        // Between 0.8 and 1.2, a draw near the middle gives about 1.0.
        scale = static_cast<float>(low + (high - low) * (lrand48() / 2147483647.0));
    }
    m_anim->setScale(scale);

    const rapidjson::Value* parts = engine::json::member(*e, "colorparts");
    const rapidjson::Value* colours = engine::json::member(*e, "partcol");
    if (parts != nullptr && parts->IsArray()) {
        const rapidjson::SizeType colourCount =
            colours != nullptr && colours->IsArray() ? colours->Size() : 0;
        for (rapidjson::SizeType i = 0; i < parts->Size(); ++i) {
            // Parts and colours are paired by position: with three parts and two colours the first
            // two are recoloured and the third is logged.
            if (i >= colourCount || !(*parts)[i].IsString() || !(*colours)[i].IsString()) {
                engine::log(
                    "Enemy::init: %s: part %u of \"colorparts\" has no colour; it keeps "
                    "its own",
                    m_type.c_str(), i);
                continue;
            }
            m_anim->recolorPart((*parts)[i].GetString(),
                                UiUtils::colorFromConfig((*colours)[i].GetString()));
        }
    }

    m_anim->setAnchorPoint(engine::Vec2(0, 0));
    m_anim->setPosition(0, 0);
    // Taken after the scale is set, so the node has the size of the scaled drawing. The range test
    // and the places of sparks and shots use the node's box and depend on it.
    setContentSize(m_anim->boundingBox().size);
    m_baseScale = m_anim->getScale();
    addChild(m_anim);
    engine::log("-Enemy::init() + %s", m_type.c_str());
    return true;
}

// --- Movers -------------------------------------------------------------------------------------

void Enemy::MoveTowardsBase() {
    // Each mover works out its path from the place the node has now, so the creature must be
    // positioned before this call.
    const engine::Vec2 start = getPosition();
    switch (m_movement) {
        case ZIGZAG:
            ZigZagTowardsBase(start, 0.5f);
            break;
        case HORIZONTAL_BEZIER:
            horizontalBeizer(start);
            break;
        case HORIZONTAL_BEZIER_REVERSE:
            horizontalBeizerReverse(start);
            break;
        case TELEPORT:
            moveAndTeleport(start);
            break;
        case APPEAR_FROM_MIDDLE:
            MoveTowardsTheBaseFromMiddle(start);
            break;
        case MOVESIDEWARDS:
            MoveSideWards(start);
            break;
        default:
            MovesTowardsBase(start);
            break;
    }
}

// Time is height over speed, so the pace is the same from any height: from y 600 at speed 30 the
// walk takes 20 seconds.
void Enemy::MovesTowardsBase(const engine::Vec2& start) {
    m_canTakeDamage = true;
    runAction(engine::MoveTo::create(start.y / m_speed, engine::Vec2(start.x, 0)));
}

// Comes down in four legs of a quarter of the height, with a pause after each. The time of a leg
// counts only the height: from y 400 at speed 50 each leg drops 100 points in 2 seconds, however
// far it goes sideways.
void Enemy::ZigZagTowardsBase(const engine::Vec2& start, float pause) {
    m_canTakeDamage = true;
    const float halfWidth = winSize().width / 2;
    float x = start.x;
    float y = start.y;
    const float leg = start.y * 0.25f;
    std::vector<engine::FiniteTimeAction*> steps;
    for (int i = 0; i < 4; ++i) {
        // Each step crosses to the other half of the screen.
        const float r = static_cast<float>(randomFraction());
        // On a screen 800 wide with r at 0.25, an x of 500 goes to 400 * 0.25 = 100, and an x of
        // 100 goes to 800 - 100 = 700.
        x = x > halfWidth ? halfWidth * r : 2 * halfWidth - halfWidth * r;
        y -= leg;
        steps.push_back(engine::MoveTo::create(leg / m_speed, engine::Vec2(x, y)));
        steps.push_back(engine::DelayTime::create(pause));
    }
    runAction(engine::Sequence::create(steps));
}

void Enemy::horizontalBeizer(const engine::Vec2& start) {
    flyBezierPasses(start, false);
}

void Enemy::horizontalBeizerReverse(const engine::Vec2& start) {
    flyBezierPasses(start, true);
}

// Serves both bezier movers; reverse swaps the heights of entry and turn. A pass is two curves and
// a jump back, repeated until the actions are stopped, so this movement has no end of its own.
void Enemy::flyBezierPasses(const engine::Vec2& start, bool reverse) {
    m_canTakeDamage = true;
    const engine::Size win = winSize();
    const float W = win.width;
    const float H = win.height;
    const float bw = boundingBox().size.width;
    const float low = H / 3;
    const float high = 3 * H / 4;
    const float entry = reverse ? high : low;
    const float turn = reverse ? low : high;
    setPosition(-bw, entry);
    // Across the screen and back over to the far side; the 50 is a height in points, unscaled.
    const engine::BezierConfig a{engine::Vec2(W - bw, entry), engine::Vec2(W - bw, turn),
                                 engine::Vec2(W / 2, turn)};
    const engine::BezierConfig b =
        reverse ? engine::BezierConfig{engine::Vec2(-W / 2, low), engine::Vec2(W / 2 + bw, high),
                                       engine::Vec2(W + bw, high)}
                : engine::BezierConfig{engine::Vec2(-W / 2, high), engine::Vec2(W / 2 + bw, 50),
                                       engine::Vec2(W + bw, H / 2)};
    // Before each pass it waits x0 / (W / 5) - 1 seconds: the columns of a wave fly in turn.
    const float wait = start.x / (W / kGridSize) - 1.0f;
    // Each of the two curves gets this time. A screen of 1000 by 600 at speed 40 gives 1600 / 80 =
    // 20 seconds, so 40 for a pass without its wait.
    const float duration = (W + H) / (2.0f * m_speed);
    std::vector<engine::FiniteTimeAction*> pass;
    // On a screen 1000 wide, an x of 600 waits 600 / 200 - 1 = 2 seconds; an x of 200 or less
    // gives no positive wait and flies at once.
    if (wait > 0) {
        pass.push_back(engine::DelayTime::create(wait));
    }
    pass.push_back(engine::BezierTo::create(duration, a));
    pass.push_back(engine::BezierTo::create(duration, b));
    // BezierTo starts from wherever the node is, so without this jump back the next pass would
    // begin where the last one ended.
    pass.push_back(engine::CallFunc::create(this, &Enemy::moveBackToStartLocation));
    runAction(engine::RepeatForever::create(engine::Sequence::create(pass)));
}

void Enemy::moveBackToStartLocation() {
    const float H = winSize().height;
    const float bw = boundingBox().size.width;
    // These heights have to match the entry heights in flyBezierPasses(), or later passes would
    // start from another place than the first.
    setPosition(-bw, m_movement == HORIZONTAL_BEZIER ? H / 3 : 3 * H / 4);
}

// Walks down to the teleport height, waits a second, vanishes for two, comes back 100 points lower
// and walks on to y 0. The first leg drops its fraction: 300 at speed 40 takes 7 seconds, not 7.5.
void Enemy::moveAndTeleport(const engine::Vec2& start) {
    const float H = winSize().height;
    const int16_t t = m_teleportRange;
    setPosition(start);
    // The first leg's time is a whole number of seconds, as the teleport range and the speed
    // are whole numbers; the speed is at least 1.
    const float firstLeg = static_cast<float>(t / m_speed);
    // The scale for the return is read now, while the sequence is being built; once
    // teleportDissappear() has run it would read 0.
    runAction(engine::Sequence::create({
        engine::MoveTo::create(firstLeg, engine::Vec2(start.x, t)),
        engine::DelayTime::create(1),
        engine::CallFunc::create(this, &Enemy::teleportDissappear),
        engine::DelayTime::create(2),
        engine::CallFunc::create(this, &Enemy::teleportReappear),
        engine::ScaleTo::create(0, getScaleX(), getScaleY()),
        engine::MoveTo::create((H - t) / m_speed, engine::Vec2(start.x, 0)),
    }));
}

// The sparkles are added to the parent because this node is at scale 0 both times they are needed,
// and as its children they would not be seen.
void Enemy::burstSparkles() {
    engine::Node* parent = getParent();
    if (parent == nullptr) {
        return;
    }
    engine::ParticleSystem* sparkles = ParticleBurst::create(kSparkle, 10, 1.0f, 1.0f);
    if (sparkles != nullptr) {
        sparkles->setPosition(getPosition());
        parent->addChild(sparkles);
    }
}

void Enemy::teleportDissappear() {
    // Only the scale hides the creature. teleportReappear() moves it while it is still at 0, and
    // the ScaleTo that follows in the sequence shows it again.
    setScale(0);
    burstSparkles();
}

void Enemy::teleportReappear() {
    // 100 points, not scaled.
    setPosition(getPositionX(), getPositionY() - 100);
    burstSparkles();
}

// Puts the node straight onto its place inside the screen, lets the drawing fall onto it over a
// growing shadow, and starts the walk when the fall is over.
void Enemy::MoveTowardsTheBaseFromMiddle(const engine::Vec2& start) {
    const engine::Size win = winSize();
    m_canTakeDamage = false;
    // Takes off a screen height and adds one column's width: on a screen of 1000 by 800 a start at
    // y 900 becomes 900 - 800 + 200 = 300.
    setPosition(start.x, start.y - win.height + win.width / kGridSize);
    const engine::Vec2 here = getPosition();
    m_baseScale = m_anim->getScale();

    // The frames must be in the cache before a sprite can be made from a frame name.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("DialogBoxes/DialogUI.plist");
    engine::Sprite* shadow = engine::Sprite::createWithSpriteFrameName("Profile_BG.png");
    if (shadow == nullptr) {
        engine::log("Enemy::MoveTowardsTheBaseFromMiddle: no shadow for %s", m_type.c_str());
    } else {
        shadow->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        shadow->setPosition(m_anim->getPositionX(), m_anim->boundingBox().getMinY());
        shadow->setScale(0);
        shadow->setColor(engine::Color3B(0, 0, 0));
        shadow->setOpacity(100);
        // The shadow grows for 2.5 seconds, the drawing's 1 second of waiting and 1.5 of falling,
        // and fades once it has landed.
        shadow->runAction(engine::Sequence::create(engine::ScaleTo::create(2.5f, 0.65f),
                                                   engine::FadeOut::create(0.5f)));
    }

    // The drawing drops in from the top of the screen onto its place.
    const float drawingY = m_anim->getPositionY();
    m_anim->setPosition(m_anim->getPositionX(), win.height);
    // Ending the sequence with the callback ties the end of the ban on hits to the landing itself.
    m_anim->runAction(engine::Sequence::create(
        engine::DelayTime::create(1),
        engine::JumpTo::create(1.5f, engine::Vec2(m_anim->getPositionX(), drawingY), win.height, 1),
        engine::CallFunc::create(this, &Enemy::afterEnemyScale)));
    m_anim->setScale(m_baseScale);
    // Above the shadow, which is added at 1.
    m_anim->setZOrder(2);

    // The node waits the same 2.5 seconds as the fall takes; changing one of these times means
    // changing the others.
    runAction(engine::Sequence::create(
        engine::DelayTime::create(2.5f),
        engine::MoveTo::create(here.y / m_speed, engine::Vec2(here.x, 0))));
    if (shadow != nullptr) {
        addChild(shadow, 1, kShadowTag);
    }
}

void Enemy::afterEnemyScale() {
    m_canTakeDamage = true;
}

// Swings to and fro without coming lower, until the actions are stopped. On a screen 1000 wide a
// start at x 200 begins at -200, goes to 1800 and returns, so it is off the screen for part of
// each leg.
void Enemy::MoveSideWards(const engine::Vec2& start) {
    const engine::Size win = winSize();
    const float W = win.width;
    setPosition(-start.x, start.y - win.height + 1.5f * W / kGridSize);
    const float leg = 2 * W / m_speed;
    runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::MoveBy::create(leg, engine::Vec2(2 * W, 0)),
                                 engine::MoveBy::create(leg, engine::Vec2(-2 * W, 0)))));
}

// --- Attacks
// --------------------------------------------------------------------------------------

bool Enemy::isInRange(const engine::Rect& target) const {
    const float W = winSize().width;
    // The bezier and sideways movers spend part of their way beside the screen; there they count
    // as out of range, however long their reach.
    if (getPositionX() < 0 || getPositionX() > W) {
        return false;
    }
    const engine::Rect b = boundingBox();
    const float dx = target.getMidX() - b.getMidX();
    const float dy = target.getMidY() - b.getMidY();
    const float dist = std::sqrt(dx * dx + dy * dy);
    // Without a range the creature reaches half its own height. The target counts as a circle half
    // its width in radius: a height of 80 and a target 100 wide are in range below 40 + 50 = 90
    // points between the middles.
    const int reach = m_range != 0 ? m_range : static_cast<int>(b.size.height) / 2;
    return reach + target.size.width * 0.5f > dist;
}

// After an attack these two wait in "idle", while the others return to "walk"; see
// OnAnimSectionEnd().
bool Enemy::isStopAndShoot() const {
    return m_movement == STRAIGHT || m_movement == ZIGZAG;
}

void Enemy::update(float dt) {
    m_attackTimer += dt;
}

bool Enemy::isAttackReady() {
    // Asking uses up the answer: true restarts the reload, so a caller that gets it should attack.
    if (m_attackTimer > m_reloadTime) {
        m_attackTimer = 0;
        return true;
    }
    return false;
}

int16_t Enemy::getDamage() const {
    // A creature that shoots reports 0 because its damage is carried by the projectile's tag.
    return m_range > 0 ? 0 : m_damage;
}

// Only begins the attack; the blow or the shot comes later, with the time event of the section.
void Enemy::playDamage() {
    m_anim->playSection("attack", false);
    GameplaySound::play(m_attackSfx);
}

void Enemy::OnTimeEvent(int animId, const std::string& section, int eventId) {
    (void)animId;
    (void)eventId;
    if (!m_attackEventsOn || section != "attack") {
        return;
    }
    // The same border as in getDamage(), so a creature either reports its damage or sends it with
    // a shot.
    if (m_range < 1) {
        strikeWall();
    } else {
        shootAtWall();
    }
}

// Shows and sounds the blow and rocks the wall, but passes no amount on; that has to be asked from
// getDamage().
void Enemy::strikeWall() {
    engine::Node* parent = getParent();
    if (parent == nullptr) {
        engine::log("Enemy::strikeWall: %s strikes with no parent", m_type.c_str());
        return;
    }
    const engine::Rect b = boundingBox();
    engine::ParticleSystem* sparks = ParticleBurst::create(kFireParticle, 5, 0.3f, 1.0f);
    if (sparks != nullptr) {
        sparks->setPosition(b.getMidX(), b.getMinY());
        parent->addChild(sparks);
    }
    if (auto* field = dynamic_cast<PlayField*>(parent)) {
        field->rockWall();
    }
    GameplaySound::playKey("melee_dmg");
}

void Enemy::shootAtWall() {
    engine::Node* parent = getParent();
    // The cast also gives null for a null parent, so one test covers a creature without a parent
    // and one whose parent has no wall.
    auto* field = dynamic_cast<PlayField*>(parent);
    if (field == nullptr) {
        engine::log("Enemy::shootAtWall: %s has no wall to shoot at", m_type.c_str());
        return;
    }
    engine::Sprite* shot = nullptr;
    if (!m_projectile.empty()) {
        // The projectile's frames are looked up beside the model: "x.sam" leads to "x.plist", the
        // name being cut at its first dot.
        const std::string plist = m_model.substr(0, m_model.find('.')) + ".plist";
        UiUtils::addFrameFromPlist(m_projectile, plist);
        shot = engine::Sprite::createWithSpriteFrameName(m_projectile);
    } else {
        shot = engine::Sprite::create(kFireParticle);
    }
    if (shot == nullptr) {
        engine::log("Enemy::shootAtWall: no projectile picture for %s", m_type.c_str());
        return;
    }
    const engine::Rect b = boundingBox();
    const engine::Rect c = field->getWallBox();
    shot->setColor(engine::Color3B(255, 255, 255));
    shot->setPosition(b.getMinX(), b.getMidY());
    shot->setScale(GameConfig::ScaleFactorForUIMax * 0.3f);
    shot->setZOrder(12);
    // The damage travels with the projectile.
    shot->setTag(m_damage);
    // The projectile lands on the top of the wall's round hit box, above the creature's middle;
    // beyond the box's sides it lands at the box's middle height.
    const float half = c.size.width / 2;
    const float side = shot->getPositionX() - c.getMidX();
    // With a box 200 wide and a shot 60 to the side, the rise is sqrt(10000 - 3600) = 80. At 120
    // to the side the difference is negative, and holding it at 0 keeps the root defined.
    const float rise = std::sqrt(std::max(0.0f, half * half - side * side));
    const engine::Vec2 target(b.getMidX(), c.getMidY() + rise);
    // The flight time is the creature's height over the bullet speed, not the real distance:
    // height 400 at speed 200 takes 2 seconds. The callback captures the field and not this
    // creature, so a shot still arrives if its shooter is gone by then.
    shot->runAction(engine::Sequence::create(
        engine::MoveTo::create(getPositionY() / m_bulletSpeed, target),
        engine::CallFuncN::createWithTarget(parent, [field](engine::Node* projectile) {
            field->enemyProjectileReached(projectile);
        })));
    parent->addChild(shot);
}

// --- Hits
// -----------------------------------------------------------------------------------------

void Enemy::hurt(int16_t amount) {
    // An amount of 0 takes no health but interrupts: the reload starts again, the actions are
    // paused and "idle" plays. The end of "idle" resumes nothing, so whoever passes 0 has to let
    // the creature go on.
    if (amount == 0) {
        m_attackTimer = 0;
    }
    m_health = Tuning::toInt16(static_cast<double>(m_health) - amount);
    if (m_health <= 0) {
        die();
        return;
    }
    // Holds the movement while "hurt" plays; OnAnimSectionEnd() resumes it.
    pauseSchedulerAndActions();
    if (amount != 0) {
        if (!m_hurtSfx.empty()) {
            // Of two or more sounds the last is never picked, as the game has always done.
            const size_t pick = static_cast<size_t>((m_hurtSfx.size() - 1) * randomFraction());
            // Three sounds give index 0 or 1, as 2 * fraction stays below 2; a single sound gives
            // 0.
            GameplaySound::play(m_hurtSfx[pick]);
        }
        m_anim->playSection("hurt", false);
    } else {
        m_anim->playSection("idle", true);
    }
}

void Enemy::die() {
    // Hits on a creature that is already dying come here again; the flag keeps the sound and the
    // section from restarting.
    if (m_isDead) {
        return;
    }
    // Without this the body would go on along its path while "die" plays.
    stopAllActions();
    m_isDead = true;
    GameplaySound::play(m_dieSfx);
    m_anim->playSection("die", false);
}

// Plays the section alone: no sound, no stop, and the creature is not marked dead.
void Enemy::playDie() {
    m_anim->playSection("die", false);
}

void Enemy::playWalk() {
    m_anim->playSection("walk", true);
}

void Enemy::OnAnimSectionEnd(int animId, const std::string& section) {
    (void)animId;
    if (section == "die") {
        // The body is only hidden here; it stays a child of its parent.
        setVisible(false);
    } else if (section == "hurt") {
        // Undoes the pause made in hurt(), so the mover goes on from where it was held.
        resumeSchedulerAndActions();
        m_anim->playSection("walk", true);
    } else if (section == "attack") {
        m_anim->playSection(isStopAndShoot() ? "idle" : "walk", true);
    }
}

// --- Endless mode
// ---------------------------------------------------------------------------------

void Enemy::setFactorsForEndlessMode(double healthFactor, double reloadFactor, double damageFactor,
                                     double speedFactor, double speedCap) {
    // A speed factor of 1 or less switches off all the factors, not only the speed. Written as a
    // negation, the test also turns away a NaN.
    if (!(speedFactor > 1)) {
        return;
    }
    const double uiMin = GameConfig::ScaleFactorForUIMin;
    m_damage = std::max<int16_t>(0, Tuning::toInt16(m_damage * damageFactor));
    m_speed = Tuning::toInt16(m_speed * speedFactor * uiMin);
    m_maxHealth = Tuning::toInt16(m_maxHealth * healthFactor);
    // The generator calls this right after creation: the creature starts with its raised health.
    m_health = m_maxHealth;
    m_reloadTime = static_cast<float>(m_reloadTime * reloadFactor);
    // The cap is given before scaling: 200 with a factor of 0.5 holds the speed at 100.
    const double cap = uiMin * speedCap;
    if (m_speed > cap) {
        m_speed = Tuning::toInt16(cap);
    }
    // Comes last because a small factor or cap can bring the speed below 1 again, and the movers
    // divide by it.
    m_speed = usableSpeed(m_speed, "endless speed", m_type);
}
