#pragma once
// One creature (a Globbo): a node carrying its ".sam" drawing, with the numbers of its type from
// the configuration's "globbos", one of seven movers built from engine actions, its attacks on
// the wall and its reactions to hits.
//
// A creature runs no per-frame code of its own. Its movement is a chain of actions started once
// by MoveTowardsBase; its attack clock advances only when the play layer calls update (which it
// does while the creature is within reach of the wall); everything else happens in the
// drawing's section-end and time-event callbacks.
//
// Geometry: the creature keeps the plain node's anchor (0, 0); its drawing sits at (0, 0) with
// anchor (0, 0), and the creature's content size is the drawing's bounding-box size, so the
// creature's bounding box covers its drawing. Positions are in points of the parent (the play
// layer).
//
// The drawing's sections: "walk" (looped while moving), "attack" (with the time event "attack"
// at m_attackOffset of its length, where the blow lands or the projectile leaves), "idle",
// "hurt" and "die".

#include <cstdint>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "engine/Node.h"
#include "sam/AnimListener.h"

namespace sam {
class AnimNode;
}

// Picks one entry of a "sugar" list of {"p": percent, "count"} objects: with r100 a fresh draw
// modulo 100, the first entry whose running sum of "p" exceeds r100, else the first entry. Null
// (logged) for anything but a non-empty array.
const rapidjson::Value* probCalculator(const rapidjson::Value& list);

class Enemy : public engine::Node, public sam::AnimListener {
  public:
    // Movement kinds.
    enum Movement : uint32_t {
        STRAIGHT = 0,
        ZIGZAG = 1,
        HORIZONTAL_BEZIER = 2,
        HORIZONTAL_BEZIER_REVERSE = 3,
        TELEPORT = 4,
        APPEAR_FROM_MIDDLE = 5,
        MOVESIDEWARDS = 6,
    };

    // A new autoreleased creature of the type (a key of "globbos"; an unknown name becomes
    // "Tobrel1"), or null (logged) when its drawing cannot be made.
    static Enemy* create(const std::string& type);
    ~Enemy() override;

    using engine::Node::init;
    // Fills the fields and the drawing; false only when the drawing cannot be made. Missing
    // required keys take defaults with a log line.
    bool init(const std::string& type);

    // Starts the mover of m_movement from the current position; the caller has positioned the
    // creature and added it to the play layer.
    void MoveTowardsBase();
    void MovesTowardsBase(const engine::Vec2& start);
    void ZigZagTowardsBase(const engine::Vec2& start, float pause);
    void horizontalBeizer(const engine::Vec2& start);
    void horizontalBeizerReverse(const engine::Vec2& start);
    void moveAndTeleport(const engine::Vec2& start);
    void MoveTowardsTheBaseFromMiddle(const engine::Vec2& start);
    void MoveSideWards(const engine::Vec2& start);
    // Action callbacks of the movers.
    void teleportDissappear();
    void teleportReappear();
    void moveBackToStartLocation();
    void afterEnemyScale();

    // The reach test against the wall's hit box: false while the creature is off the screen
    // sideways; otherwise its reach (m_range, or half its height for melee) plus half the box's
    // width exceeds the distance between the two boxes' centres.
    bool isInRange(const engine::Rect& target) const;
    // Kinds 0 and 1 stop where they are to attack.
    bool isStopAndShoot() const;
    // Advances the attack clock; the play layer calls it while the creature is within reach.
    void update(float dt) override;
    // True (restarting the clock) once the clock has passed the reload time.
    bool isAttackReady();
    // The damage the wall takes from one attack: 0 for a ranged creature, whose projectile
    // carries its damage.
    int16_t getDamage() const;
    // Plays "attack" once and the attack sound.
    void playDamage();
    bool isReadyToTakeDmg() const { return m_canTakeDamage; }
    // 0 stuns (idle until the next hit, attack clock restarted); a positive amount hurts
    // (movement paused for "hurt"); a negative one heals and wakes. At 0 health or less the
    // creature dies. Health saturates at the int16 range.
    void hurt(int16_t amount);
    // Kills the creature once: its actions stop, "die" plays and then it hides itself.
    void die();
    void playDie();
    void playWalk();
    // Endless mode: with a speed factor above 1, multiplies damage, speed (scaled again by
    // ScaleFactorForUIMin), health and reload time and caps the speed; nothing otherwise.
    void setFactorsForEndlessMode(double healthFactor, double reloadFactor, double damageFactor,
                                  double speedFactor, double speedCap);
    bool isMysteryGlobbo() const { return m_isMystery; }
    void setMysteryGlobbo(bool mystery) { m_isMystery = mystery; }

    // The drawing, a child of the creature (null only before a successful init).
    sam::AnimNode* getAnim() const { return m_anim; }

    void OnAnimSectionEnd(int animId, const std::string& section) override;
    void OnTimeEvent(int animId, const std::string& section, int eventId) override;

    // Read directly by the play layer, the map and the tests.
    int16_t m_health = 100;
    int16_t m_maxHealth = 100;
    bool m_isDead = false;
    int16_t m_score = 0;
    std::string m_type;
    int16_t m_damage = 0;
    int16_t m_speed = 1;
    int16_t m_sugarCount = 1;
    int16_t m_teleportRange = 0;
    float m_baseScale = 1.0f;
    bool m_canTakeDamage = true;
    int16_t m_range = 0;
    float m_reloadTime = 1.0f;
    int16_t m_bulletSpeed = 1;
    float m_attackTimer = 0.0f;
    bool m_isMystery = false;
    std::vector<std::string> m_hurtSfx;
    std::string m_attackSfx;
    std::string m_dieSfx;
    std::string m_projectile;
    float m_attackOffset = 1.0f;
    uint32_t m_movement = STRAIGHT;
    sam::AnimNode* m_anim = nullptr;
    bool m_attackEventsOn = true;

  private:
    Enemy() = default;
    // The bezier flights of kinds 2 and 3, pass after pass.
    void flyBezierPasses(const engine::Vec2& start, bool reverse);
    // The attack's blow: sparks at the creature's feet and the wall's shake.
    void strikeWall();
    // The attack's projectile, flying to the wall's hit box.
    void shootAtWall();
    void burstSparkles();
    // Keeps a speed usable as a divisor.
    static int16_t usableSpeed(int16_t speed, const char* what, const std::string& type);

    // The "model" text of the type's entry (the projectile's sheet is named after it).
    std::string m_model;
};
