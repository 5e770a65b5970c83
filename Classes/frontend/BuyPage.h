#pragma once
// The coin shop, the "BUY STUFF" page of the hub's popup host, read from
// "HomeScreen/BuyPage.ccbi": three coin packs and the lives product, each a button that shows
// its store price and starts its purchase. The coins or lives arrive later, when the store has
// delivered them; the page stays open meanwhile.
//
// The buttons' tags in the file name their products: 1, 2 and 3 the coin packs "SKU_VNT_001" to
// "SKU_VNT_003", 6 the lives "SKU_VNT_004".

#include <string>

#include "ccb/MemberBinding.h"
#include "ccb/MenuSelectorResolver.h"
#include "engine/Node.h"

class TextImageButton;

class BuyPage : public engine::Node,
                public engine::ccb::MemberBinding,
                public engine::ccb::MenuSelectorResolver {
  public:
    static constexpr const char* kFile = "HomeScreen/BuyPage.ccbi";
    static constexpr const char* kAssertBoxFile = "jni/../../Classes/BuyPage.cpp";

    // The page, read from the file (with the game's three widgets), without its file's manager
    // and scaled by ScaleFactorForUIMin; autoreleased. Null, logged, when it cannot be read.
    static BuyPage* getPage();
    static BuyPage* create();
    ~BuyPage() override;

    // The product of a button's tag; "" for any other tag.
    static std::string productForTag(int tag);

    bool onAssignMember(engine::Ref* target, const std::string& memberName,
                        engine::Node* node) override;
    engine::SEL_MenuHandler onResolveMenuSelector(engine::Ref* target,
                                                  const std::string& name) override;

    // Once shown: the buttons' pressed and disabled looks, and their prices ("Buy" for a
    // product whose price has not arrived). Prices that arrive later show the next time.
    void onEnterTransitionDidFinish() override;

    // Starts the purchase of the sender's product (its tag), unless one is under way
    // (Purchases::buyFor); the page stays open.
    void buyClicked(engine::Ref* sender);
    // Plays "close" and closes the host.
    void hideClicked(engine::Ref* sender);

    // Bound members.
    TextImageButton* pack1 = nullptr;
    TextImageButton* pack2 = nullptr;
    TextImageButton* pack3 = nullptr;
    TextImageButton* pack6 = nullptr;

  private:
    BuyPage() = default;
};
