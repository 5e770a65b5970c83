#pragma once
// One equipped power-up during a stage: its statistics from "GameConfig.json" with the two
// power-up buffs, its ".sam" animation, its flight over the field (straight up, zigzagging or
// none), the window in which it hurts creatures, and its reload.
//
// Its life: ready -> activate (the play layer has added the animation to the layer at the
// start point) -> "intro" plays -> the time event at "attackoffset" seconds opens the hit
// window -> after "duration" seconds it closes and "exit" plays -> at the end of "exit" the
// animation leaves the layer (its moves stopped, its node kept for the next activation) ->
// "reloadtime" seconds after the window closed, once the animation has left, it is ready again.
//
// Not a node: the play layer owns it (new, then release) and calls update every frame. The
// animation's sections: "intro", "run" (looped while zigzagging), "turn", "exit".

#include <string>
#include <vector>

#include "base/Ref.h"
#include "data/Inventory.h"
#include "sam/AnimListener.h"

namespace sam {
class AnimNode;
}
class Enemy;

class PowerUp : public sam::AnimListener, public engine::Ref {
  public:
    enum Movement { STRAIGHT = 0, ZIGZAG = 1, NONE = 7 };

    // Item 22 (none), no movement, empty texts, everything else zero.
    PowerUp();
    ~PowerUp() override;

    // The configuration of the item (CHAPPAL_OF_DEATH to POWERUP6), i.e. of "powerups"[item - 23].
    bool initWithData(Inventory::Items item);
    // Reads "powerups"[index] at the player's upgrade level (a level past the last record reads
    // the last record). False (logged) when there is no such entry or its animation cannot be
    // made; missing keys take defaults (logged).
    bool initWithData(int index);

    // Starts the power-up: false when its window is open, or its animation has no parent
    // (logged "Please add animNode to a parent").
    bool activate();
    // The timers; called by the play layer every frame.
    void update(float dt);
    // Hurts the creature once per second while its bounding box meets the hit area: the square
    // of side 2 x area around the animation's position, or the animation's bounding box when
    // the area is 0 or less.
    void hurtThem(Enemy* creature);
    // 100 - reload timer x 100 / reload time: 100 from the activation until the hit window has
    // closed, then falling as the reload runs (0 for a power-up without a reload time).
    float getProgress() const;

    // The next zigzag leg, and the turn that ends each leg (held back until "intro" has ended).
    void moveFinished();
    void playTurnAnim();

    void OnAnimSectionEnd(int animId, const std::string& section) override;
    void OnTimeEvent(int animId, const std::string& section, int eventId) override;

    Inventory::Items getItem() const { return m_item; }
    int getSugarCost() const { return m_sugarCost; }
    bool isAuto() const { return m_auto; }
    bool isActive() const { return m_active; }
    bool isReady() const { return m_ready; }
    sam::AnimNode* getAnimNode() const { return m_anim; }
    int getMovement() const { return m_movement; }
    int getDamage() const { return m_damage; }
    float getDuration() const { return m_duration; }
    float getReloadTime() const { return m_reloadTime; }
    // Half the side of the square hit area, in points.
    float getArea() const { return m_area; }

  private:
    void clearHitList();
    void playExit();

    Inventory::Items m_item = static_cast<Inventory::Items>(22);
    int m_sugarCost = 0;
    float m_duration = 0.0f;
    float m_reloadTime = 0.0f;
    int m_damage = 0;
    float m_area = 0.0f;
    bool m_auto = false;
    int m_movement = NONE;
    bool m_active = false;
    bool m_ready = false;
    // Activated, and its hit window has not closed yet: the reload waits for it.
    bool m_inFlight = false;
    float m_activeTimer = 0.0f;
    float m_reloadTimer = 0.0f;
    float m_hitListTimer = 0.0f;
    std::vector<Enemy*> m_hitList;  // retained
    bool m_exitOnTimeout = false;
    // A zigzag leg ended while "intro" still played: the turn comes at its end.
    bool m_turnPending = false;
    std::string m_model;
    std::string m_effect;
    std::string m_inSfx;
    std::string m_atkSfx;
    std::string m_outSfx;
    sam::AnimNode* m_anim = nullptr;  // retained
};
