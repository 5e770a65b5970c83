#pragma once
// The shop's cards and the coin shop that the popup host's tabs show. They are built by the
// shop's own classes (the weapon, wall and power-up cards and "HomeScreen/BuyPage.ccbi"); until
// those exist each answers null, logged, and its tab shows the host with its heading and close
// button only.

#include "engine/Node.h"

class Pagination;

class ShopCards {
  public:
    // The wall's card, anchor (0.5, 0.5) counted for its position.
    static engine::Node* wallCard();
    // The first weapon's card, anchor (0.5, 0.5) counted for its position.
    static engine::Node* weaponCard();
    // The paged power-up cards.
    static Pagination* powerUpPages();
    // The coin shop, scaled by ScaleFactorForUIMin, its attached manager cleared.
    static engine::Node* coinShop();
};
