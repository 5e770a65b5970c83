/*
 * Builds the coin shop page from its scene file, puts store prices on its buttons and turns a tap
 * into a purchase. The scene reader asks onAssignMember for the pack pointers and
 * onResolveMenuSelector for the tap handlers. A button's tag is the key from then on:
 * productForTag maps it to the product whose price is shown on entering and which buyClicked hands
 * to Purchases.
 */
#include "frontend/BuyPage.h"

#include "base/Log.h"
#include "bridge/Purchases.h"
#include "ccb/CustomClassLoader.h"
#include "ccb/NodeLoader.h"
#include "data/GameConfig.h"
#include "frontend/PopupContainer.h"
#include "frontend/SceneFile.h"
#include "frontend/ShopCard.h"
#include "ui/SceneBinding.h"
#include "ui/SoundEffects.h"
#include "ui/TextImageButton.h"
#include "ui/UiUtils.h"

namespace {

using BuyPageLoader = engine::ccb::CustomClassLoader<BuyPage, engine::ccb::NodeLoader>;

}  // namespace

BuyPage* BuyPage::getPage() {
    auto* page = SceneFile::readAs<BuyPage>(
        kFile, {{"BuyPage", BuyPageLoader::loader()}},
        SceneFile::ANIMATED_BUTTON | SceneFile::TEXT_IMAGE_BUTTON | SceneFile::SHADOW_LABEL);
    if (page == nullptr) {
        engine::log("BuyPage::getPage: no coin shop from %s", kFile);
        return nullptr;
    }
    // The user object is where the reader leaves the file's manager, so clearing it drops the
    // page's hold on it.
    page->setUserObject(nullptr);
    page->setScale(GameConfig::ScaleFactorForUIMin);
    return page;
}

BuyPage* BuyPage::create() {
    auto* page = new BuyPage();
    if (!page->init()) {
        delete page;
        return nullptr;
    }
    page->autorelease();
    return page;
}

BuyPage::~BuyPage() {
    // buyClicked gives Purchases a pointer to this page, so Purchases is told of its end before
    // the members are released.
    Purchases::screenClosed(this);
    // The loop walks the addresses of the fields, so releaseMember works on the fields themselves
    // and not on copies.
    for (TextImageButton** member : {&pack1, &pack2, &pack3, &pack6}) {
        SceneBinding::releaseMember(*member);
    }
}

// The tag is not the number in the product's name: tag 6 gives "SKU_VNT_004", while 4 and 5 fall
// to the default.
std::string BuyPage::productForTag(int tag) {
    switch (tag) {
        case 1:
            return "SKU_VNT_001";
        case 2:
            return "SKU_VNT_002";
        case 3:
            return "SKU_VNT_003";
        case 6:
            return "SKU_VNT_004";
        default:
            return "";
    }
}

bool BuyPage::onAssignMember(engine::Ref* target, const std::string& memberName,
                             engine::Node* node) {
    if (target != this) {
        return false;
    }
    ZOZI_BIND_MEMBER("pack1", pack1);
    ZOZI_BIND_MEMBER("pack2", pack2);
    ZOZI_BIND_MEMBER("pack3", pack3);
    ZOZI_BIND_MEMBER("pack6", pack6);
    return false;
}

engine::SEL_MenuHandler BuyPage::onResolveMenuSelector(engine::Ref* target,
                                                       const std::string& name) {
    if (target != this) {
        return nullptr;
    }
    ZOZI_BIND_SELECTOR("hide", BuyPage::hideClicked);
    ZOZI_BIND_SELECTOR("buyClicked", BuyPage::buyClicked);
    return nullptr;
}

void BuyPage::onEnterTransitionDidFinish() {
    engine::Node::onEnterTransitionDidFinish();
    for (TextImageButton* pack : {pack1, pack2, pack3, pack6}) {
        // A pack missing from the file leaves its pointer null and is passed over; the others
        // still get their prices.
        if (pack == nullptr) {
            continue;
        }
        UiUtils::setSelectedAndDisabledImgs(pack);
        std::string price = ShopCard::storePrice(productForTag(pack->getTag()));
        ShopCard::setFittedText(pack, price.empty() ? ShopCard::kBuyText : price,
                                TextImageButton::kTextScale);
    }
}

void BuyPage::buyClicked(engine::Ref* sender) {
    SoundEffects::playSound("button");
    // A sender that is no node gives an empty product, just like an unknown tag, and is logged as
    // tag -1.
    auto* button = dynamic_cast<engine::Node*>(sender);
    std::string product = button != nullptr ? productForTag(button->getTag()) : "";
    if (product.empty()) {
        engine::log("BuyPage::buyClicked: button tag %d sells nothing",
                    button != nullptr ? button->getTag() : -1);
        return;
    }
    Purchases::buyFor(this, product);
}

void BuyPage::hideClicked(engine::Ref* /*sender*/) {
    SoundEffects::playSound("close");
    // The host is the parent's parent. Both steps are checked, so a page shown elsewhere plays the
    // sound and stays.
    engine::Node* holder = getParent();
    auto* popupHost =
        holder != nullptr ? dynamic_cast<PopupContainer*>(holder->getParent()) : nullptr;
    if (popupHost == nullptr) {
        engine::log("BuyPage::hideClicked: the page is in no popup host");
        return;
    }
    popupHost->hide(nullptr);
}
