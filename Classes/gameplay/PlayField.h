#pragma once
// What a creature needs of the layer it is played on: the wall's hit box, the wall's shake
// when a creature strikes it and the arrival of a creature's projectile at the wall. The play
// layer implements it; a creature on any other parent (the map's walking bosses, a popup) finds
// no play field and leaves these out.

#include "engine/Geometry.h"

namespace engine {
class Node;
}

class PlayField {
  public:
    virtual ~PlayField() = default;

    // The wall's hit box in the layer's space (the scene member "cb2").
    virtual engine::Rect getWallBox() const = 0;
    // A creature has struck the wall in melee.
    virtual void rockWall() = 0;
    // A creature's projectile, whose tag is its damage, has reached the wall; the layer
    // applies the damage and removes it.
    virtual void enemyProjectileReached(engine::Node* projectile) = 0;
};
