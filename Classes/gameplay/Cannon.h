#pragma once
// The weapon and the wall: the heroine Zozi with her weapon, standing behind the wall.
//
// It reads the equipped weapon's statistics at its upgrade level and the wall's health at its
// level from "GameConfig.json" (levels past the last record read the last record), applies the
// buffs, plays the heroine's ".sam" animation ("idle", "shoot"), launches projectiles towards
// the aim point at the reload rate, and keeps the wall's health with its damage pictures.
//
// Firing: ready -> reloading (a delay of the reload time, run as an action on the weapon) ->
// ready. The play layer calls launchProjectile every frame; while a reload runs nothing leaves.
//
// The wall: the play layer hands over its wall node, whose two child sprites tagged 0 and 1 are
// the wall's halves. Below 75 % of the maximum health they cross-fade to the frame
// "WallD_1.png", below 50 % to "w_destroyed.png", which then flashes red for good.

#include <cstdint>
#include <string>

#include "engine/Sprite.h"

namespace engine {
class Touch;
}
namespace sam {
class AnimNode;
}

// The weapon rotation that points from a towards b, in degrees clockwise with 0 pointing up
// (pi taken as 22/7, as the game always has). Straight up is 0, to the right 90, straight down
// 180 and to the left 270; a and b at the same point give 0. The result lies in 0 to 450.
float getAngle(const engine::Vec2& a, const engine::Vec2& b);

class Cannon : public engine::Sprite {
  public:
    // The damage stages of the wall.
    enum WallStage { INTACT = 0, DAMAGED = 1, DESTROYED = 2 };

    // A new autoreleased weapon after init, or null when init fails.
    static Cannon* create();
    ~Cannon() override;

    // Statistics, wall health and the heroine animation. A missing key takes a default (logged);
    // a missing animation leaves the weapon without a drawing (logged).
    bool init() override;

    // Starts a reload unless one runs.
    void loadNewProjectile();
    // Launches a projectile towards the aim point and starts the next reload, returning the
    // projectile (added to the weapon's parent, one z below the weapon). Null while reloading,
    // when the aim is below the weapon or on the screen's vertical centre line, or when the
    // projectile cannot be made (logged once).
    //
    // The projectile follows the line from (W / 2, weapon y) through the aim point to where it
    // leaves the field: the side it points to, or the top edge when it gets there first. It
    // spins on its way and turns invisible at the end (projectileEnded).
    engine::Sprite* launchProjectile(const engine::Vec2& aim);
    // The heroine plays "shoot" or "idle", looped. The touch is not used and may be null.
    void informFingerDown(const engine::Touch* touch);
    void informFingerUp(const engine::Touch* touch);

    // health += delta (negative for damage), held within the int16 range, then the wall's
    // pictures follow.
    void addToHealth(int16_t delta);
    // The weapon rotation from a to b: the free getAngle below.
    static float getAngle(const engine::Vec2& a, const engine::Vec2& b);

    // The play layer's wall node (retained); null clears it.
    void setWallNode(engine::Node* wall);
    engine::Node* getWallNode() const { return m_wall; }

    // Action callbacks.
    void projectileReadyForLaunch(engine::Node* node);
    void projectileEnded(engine::Node* projectile);
    void fadeInFinished(engine::Node* sprite);

    bool isReloading() const { return m_isReloading; }
    bool isReady() const { return m_isReady; }
    sam::AnimNode* getAnim() const { return m_anim; }
    const std::string& getWallFrameName() const { return m_wallFrameName; }
    int getDamageStage() const { return m_damageStage; }

    // Read directly by the play layer and the result screens.
    int16_t m_bulletSpeed = 300;
    float m_reloadTime = 0.5f;
    int16_t m_damage = 10;
    std::string m_bulletImg;
    std::string m_bulletColor;
    std::string m_shotSfx;
    int16_t m_health = 0;
    int16_t m_maxHealth = 0;
    unsigned int m_soundId = 0;

  private:
    Cannon() = default;
    void readWeapon();
    void readWall();
    void updateWallImgs();
    // Cross-fades the wall's two halves to the current frame.
    void copyAndCreateSprites();
    // The newest child of the wall node with the tag: the half shown now, while an older one
    // may still be fading out.
    engine::Sprite* wallHalf(int tag) const;

    sam::AnimNode* m_anim = nullptr;  // a child
    engine::Node* m_wall = nullptr;   // retained
    std::string m_wallFrameName = "Default";
    int m_damageStage = INTACT;
    bool m_isReloading = false;
    bool m_isReady = false;
    bool m_loggedNoProjectile = false;
};
