/*
 * Answers each request for a card or the coin shop with null after logging which was asked for, so
 * callers must cope without a node.
 */
#include "frontend/ShopCards.h"

#include "base/Log.h"

namespace {

engine::Node* notBuilt(const char* what) {
    engine::log("ShopCards: %s: not part of this build", what);
    return nullptr;
}

}  // namespace

engine::Node* ShopCards::wallCard() {
    return notBuilt("wall card");
}

engine::Node* ShopCards::weaponCard() {
    return notBuilt("weapon card");
}

Pagination* ShopCards::powerUpPages() {
    notBuilt("power-up cards");
    // notBuilt returns a Node pointer, which does not convert to Pagination, so only its log is
    // used.
    return nullptr;
}

engine::Node* ShopCards::coinShop() {
    return notBuilt("coin shop");
}
