#pragma once
// Purchases for money and the store's prices. The game starts a purchase with buyJni; the Java
// side buys it from the store and, once the store has delivered and consumed it, answers with
// onConsumed, which credits it (StoreProducts holds what each product credits). A purchase that
// fails or is cancelled gets no answer. Prices arrive beforehand through passMoneyValuesForSkus
// into Quorix::skuPriceMap.
//
// Both answers run on the engine's main thread and do all their work before they return,
// including the save of "inventory.dat".
//
// The screens buy through Purchases::buyFor, which holds one purchase per product at a time:
// from its buyJni until the product's credit (onConsumed), the app's return to the foreground
// (the store's own dialog has ended, whether it bought or not) or the close of the screen that
// started it, further requests of that product start nothing. A player who taps a buy button
// again while the store's dialog is on its way pays once.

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
    // The product's purchase, if one was under way, is over first, whatever the id credits.
    static bool onConsumed(const std::string& productId);

    // Starts the purchase of the product for the screen (buyJni), unless one of the product is
    // under way; returns whether it was started. The screen only names the purchase: it must
    // call screenClosed before it dies.
    static bool buyFor(const void* screen, const std::string& productId);
    // Whether a purchase of the product is under way.
    static bool isUnderWay(const std::string& productId);
    // The screen closed: the purchases it started hold their products no longer.
    static void screenClosed(const void* screen);
    // No purchase under way any more (the store's dialog has ended; a fresh start of the bridge).
    static void endAll();

    // Reads the price answer, one object of product id -> display price text. Each id of the
    // price list that holds a text gets it; an id that is missing or holds another kind keeps
    // what the map had (readers show "Buy" for a product without a price). An unparsable answer
    // changes nothing. Returns how many prices were set.
    static int passMoneyValuesForSkus(const std::string& json);
};

// Starts the purchase of a product: the row ("currency_source", setting "qevid", id,
// "initiate", "" x 6), then the activity's buyJni. Nothing more happens when the host lacks it.
void buyJni(std::string productId);
