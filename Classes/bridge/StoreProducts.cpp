/*
 * Answers lookups in one constant table of products, by id or by the item unlocked, with a linear
 * scan that takes the first match. Pointers and references it returns lead into static storage, so
 * callers don't free them. The price-list ids are counted up separately and built once, on first
 * use.
 */
#include "bridge/StoreProducts.h"

namespace {

using Credit = StoreProduct::Credit;

const std::vector<StoreProduct> kProducts = {
    {"SKU_VNT_001", Credit::Coins, Inventory::COINS, 8000},
    {"SKU_VNT_002", Credit::Coins, Inventory::COINS, 45000},
    {"SKU_VNT_003", Credit::Coins, Inventory::COINS, 100000},
    {"SKU_VNT_004", Credit::Lives, Inventory::COINS, 5},
    {"SKU_VNT_005", Credit::Unlock, Inventory::KULFI, 0},
    {"SKU_VNT_006", Credit::Unlock, Inventory::CRACKER, 0},
    {"SKU_VNT_007", Credit::Unlock, Inventory::SCREAM, 0},
    {"SKU_VNT_008", Credit::Unlock, Inventory::WEAPON1, 0},
    {"SKU_VNT_009", Credit::Unlock, Inventory::WEAPON2, 0},
    {"SKU_VNT_0015", Credit::Unlock, Inventory::POWERUP6, 0},
};

}  // namespace

const std::vector<StoreProduct>& StoreProducts::all() {
    return kProducts;
}

const StoreProduct* StoreProducts::find(const std::string& id) {
    for (const StoreProduct& product : kProducts) {
        if (id == product.id) {
            return &product;
        }
    }
    return nullptr;
}

std::string StoreProducts::unlockProductFor(Inventory::Items item) {
    for (const StoreProduct& product : kProducts) {
        // The credit test keeps out the coin and lives rows: they carry COINS too, so asking for
        // COINS gives "" and not SKU_VNT_001.
        if (product.credit == Credit::Unlock && product.item == item) {
            return product.id;
        }
    }
    return "";
}

const std::vector<std::string>& StoreProducts::priceListIds() {
    static const std::vector<std::string> ids = [] {
        // "00" then the number: three digits up to 9, four from 10 on.
        std::vector<std::string> out;
        for (int n = 1; n <= 68; ++n) {
            // 15 becomes "SKU_VNT_0015", the very text of the POWERUP6 row.
            out.push_back("SKU_VNT_00" + std::to_string(n));
        }
        return out;
    }();
    return ids;
}
