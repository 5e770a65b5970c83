#pragma once
// Fields shared by the analytics rows that both result screens send at the end of a run: the
// power-up slots of "game_powerups" and the wall's name of "game_wall".

#include <string>

#include "data/Counters.h"

class StageRows {
  public:
    // The three fields of a power-up slot (1 or 2 of Inventory::EquippedItems): its name, its
    // upgrade level and its per-run uses from usesCounter; all empty for a slot that holds no
    // power-up.
    struct Slot {
        std::string name;
        std::string level;
        std::string uses;
    };
    static Slot powerUpSlot(int slot, Counters usesCounter);
    // "name" of GameConfig "walls"[level]; "" (logged) when there is no such record.
    static std::string wallName(int level);
};
