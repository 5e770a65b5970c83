#pragma once
// The store's products that the game knows by id, in one table: what each credits when the
// store has delivered it, and the id under which the store's price list carries its price. Every
// shop card that sells one of these asks this table for the id, so what is sold, what is shown
// and what is credited cannot disagree.
//
//   product id      credit                       sold from
//   SKU_VNT_001     8000 coins                   coin shop
//   SKU_VNT_002     45000 coins                  coin shop
//   SKU_VNT_003     100000 coins                 coin shop
//   SKU_VNT_004     5 lives (the host keeps them) coin shop, lives dialog
//   SKU_VNT_005     unlocks KULFI                power-up card
//   SKU_VNT_006     unlocks CRACKER              power-up card
//   SKU_VNT_007     unlocks SCREAM               power-up card
//   SKU_VNT_008     unlocks WEAPON1              weapon card
//   SKU_VNT_009     unlocks WEAPON2              weapon card
//   SKU_VNT_0015    unlocks POWERUP6             power-up card
//
// WEAPON0 is the starting weapon, granted on the first run, and has no product of its own. The
// price list names its products "SKU_VNT_001" to "SKU_VNT_009" and then "SKU_VNT_0010" to
// "SKU_VNT_0068"; the store answers a purchase with the id it sold, so a product's price id and
// its credit id are the same text. Any other id is an upgrade level sold for money: the "skuid"
// of a level in "GameConfig.json".

#include <string>
#include <vector>

#include "data/Inventory.h"

struct StoreProduct {
    enum class Credit { Coins, Lives, Unlock };
    const char* id = "";
    Credit credit = Credit::Coins;
    Inventory::Items item = Inventory::COINS;  // the coins' item or the item unlocked
    unsigned long amount = 0;                  // coins or lives; 0 for an unlock
};

class StoreProducts {
  public:
    // Every fixed product, in the order above.
    static const std::vector<StoreProduct>& all();
    // The product with this id; null for any other id (an upgrade level or an unknown id).
    static const StoreProduct* find(const std::string& id);
    // The product that unlocks the item; "" when the item is not sold for money.
    static std::string unlockProductFor(Inventory::Items item);
    // The 68 ids of the store's price list, in its order.
    static const std::vector<std::string>& priceListIds();
};
