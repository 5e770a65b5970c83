/*
 * Opens the coin shop from the hub's coin button and checks its four packs: the price shown, the
 * product each one buys and the click it plays. Prices come from Quorix::skuPriceMap, which the
 * page reads as it opens, so a test fills the map before calling openShop. Purchases are seen only
 * as calls recorded by the host.
 */
#include "frontend/BuyPage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/frontend/FrontendTest.h"
#include "bridge/Quorix.h"
#include "engine/LabelTTF.h"
#include "ui/TextImageButton.h"

namespace {

using Strings = std::vector<std::string>;

class BuyPageTest : public zozi_test::FrontendTest {
  protected:
    // The coin shop as the hub's coin button opens it.
    BuyPage* openShop() {
        hub_ = enterHub();
        hub_->openMarketTab(nullptr);
        advance(0.35f);
        PopupContainer* host = hub_->getCurrentPopup();
        // The child count is checked before the first child is read, so an empty or crowded host
        // gives null.
        return host != nullptr && host->content()->getChildrenCount() == 1
                   ? dynamic_cast<BuyPage*>(host->content()->getChildren()[0])
                   : nullptr;
    }
    // The order pairs each pack with its entry in the shown and products lists, so pack6 stands
    // fourth and goes with SKU_VNT_004.
    std::vector<TextImageButton*> packs(BuyPage* page) {
        return {page->pack1, page->pack2, page->pack3, page->pack6};
    }
    HomeScreen* hub_ = nullptr;
};

TEST_F(BuyPageTest, EachPackShowsItsPriceOrBuyAndStartsItsOwnPurchase) {
    Quorix::skuPriceMap["SKU_VNT_001"] = "\u20b980.00";
    Quorix::skuPriceMap["SKU_VNT_002"] = "\u20b9";  // one character: no price
    Quorix::skuPriceMap["SKU_VNT_004"] = "\u20b930.00";
    BuyPage* page = openShop();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(engine::shownMessageBoxes().empty());
    // Opening the shop has already played the click, so later counts are taken relative to this
    // one.
    const size_t sounds = soundCount("button");  // the hub's button
    const Strings shown = {"\u20b980.00", "Buy", "Buy", "\u20b930.00"};
    const Strings products = {"SKU_VNT_001", "SKU_VNT_002", "SKU_VNT_003", "SKU_VNT_004"};
    for (size_t i = 0; i < 4; ++i) {
        TextImageButton* pack = packs(page)[i];
        ASSERT_NE(pack, nullptr) << i;
        EXPECT_EQ(pack->getTextLabel()->getString(), shown[i]);
        EXPECT_NE(pack->getSelectedImage(), nullptr);
        // Forgets the calls of the previous pack, so that exactly one buyJni call belongs to this
        // tap.
        host_.clear();
        tapNode(pack);
        auto bought = host_.callsOf("buyJni");
        ASSERT_EQ(bought.size(), 1u);
        EXPECT_EQ(bought[0].args, Strings{products[i]});
        EXPECT_EQ(host_.callsOf("logCounter").at(0).args.at(3), "initiate");
    }
    EXPECT_EQ(soundCount("button"), sounds + 4);
    EXPECT_TRUE(PopupContainer::isActive);  // the page stays open

    // A button with another tag sells nothing.
    host_.clear();
    TextImageButton* stray = TextImageButton::create();
    for (int tag : {0, 4, 5, 7}) {
        stray->setTag(tag);
        page->buyClicked(stray);
    }
    page->buyClicked(nullptr);
    EXPECT_EQ(host_.countOf("buyJni"), 0u);
    // The four taps, the four stray tags and the null sender each play the click: 4 + 4 + 1 = 9.
    EXPECT_EQ(soundCount("button"), sounds + 9);
}

TEST_F(BuyPageTest, PricesAreReadWhenTheShopOpensAndCloseShutsTheHost) {
    BuyPage* page = openShop();
    ASSERT_NE(page, nullptr);
    for (TextImageButton* pack : packs(page)) {
        EXPECT_EQ(pack->getTextLabel()->getString(), "Buy");
    }
    Quorix::skuPriceMap["SKU_VNT_001"] = "\u20b980.00";
    // Two frames pass with the new price in the map, and the open page still shows "Buy".
    step(2);
    EXPECT_EQ(page->pack1->getTextLabel()->getString(), "Buy");  // until it is shown again

    PopupContainer* host = hub_->getCurrentPopup();
    page->hideClicked(nullptr);
    EXPECT_GE(soundCount("close"), 1u);
    advance(0.25f);
    EXPECT_EQ(host->getParent(), nullptr);
    EXPECT_FALSE(PopupContainer::isActive);
    // openShop enters a new hub and builds a new page, which picks up the price stored above.
    EXPECT_EQ(openShop()->pack1->getTextLabel()->getString(), "\u20b980.00");
}

}  // namespace
