#pragma once
// Purchases for money and the store's prices. The game starts a purchase with buyJni; the Java
// side buys it from the store and, once the store has delivered and consumed it, answers with
// onConsumed, which credits it (StoreProducts holds what each product credits). A purchase that
// fails or is cancelled gets no answer. Prices arrive beforehand through passMoneyValuesForSkus
// into Quorix::skuPriceMap.
//
// Both answers run on the engine's main thread and do all their work before they return,
// including the save of "inventory.dat".

#include <string>

class Purchases {
  public:
    // Credits one delivered product, after bringing up the player's saves when the splash has
    // not done so yet (PlayerData): a fixed product of StoreProducts, otherwise the first
    // upgrade level whose "skuid" is the id and which is the next level of its item (the wall,
    // then the weapons and the power-ups in configuration order). Then sends the row
    // ("currency_source", setting "qevid", id, "finished", item, amount, "" x 4) and saves the
    // inventory. An id that credits nothing is logged as an error: no row, no save.
    // Returns whether something was credited.
    static bool onConsumed(const std::string& productId);

    // Reads the price answer, one object of product id -> display price text. Each id of the
    // price list that holds a text gets it; an id that is missing or holds another kind keeps
    // what the map had (readers show "Buy" for a product without a price). An unparsable answer
    // changes nothing. Returns how many prices were set.
    static int passMoneyValuesForSkus(const std::string& json);
};

// Starts the purchase of a product: the row ("currency_source", setting "qevid", id,
// "initiate", "" x 6), then the activity's buyJni. Nothing more happens when the host lacks it.
void buyJni(std::string productId);
