/*
 * Supplies the steps from which an upgrade card is put together, for payment in coins or through
 * the store. On the coin path costOf gives the price, closeForCoinShop handles a short balance,
 * chargeAndUpgrade must come before reportUpgrade, and flyCoins ends in the derived card's
 * upgradeAnimationFinished. On the store path buy hands the card and its product to Purchases, and
 * observeForeground lets the derived card refresh on return. A price row needs bind first and
 * restore before each refill, with changeLayout after restore, because restore shows the coin
 * whichever layout is in use.
 */
#include "frontend/ShopCard.h"

#include <algorithm>

#include "base/FileUtils.h"
#include "base/Log.h"
#include "base/NotificationCenter.h"
#include "bridge/Purchases.h"
#include "bridge/Quorix.h"
#include "data/Analytics.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Application.h"
#include "engine/LabelTTF.h"
#include "engine/ParticleSystem.h"
#include "engine/Sprite.h"
#include "frontend/HomeScreen.h"
#include "frontend/PopupContainer.h"
#include "ui/ShadowLabel.h"
#include "ui/TextImageButton.h"

namespace {

constexpr float kSmallText = 0.4f;

// Characters, not bytes: "₹" alone is one character and no price.
size_t characterCount(const std::string& text) {
    size_t count = 0;
    for (unsigned char c : text) {
        // A UTF-8 continuation byte has the top bits 10 and adds nothing, so "₹" (E2 82 B9) counts
        // 1 and "₹9" counts 2.
        count += (c & 0xC0) != 0x80 ? 1 : 0;
    }
    return count;
}

}  // namespace

ShopCard::~ShopCard() {
    // buy() gave Purchases a pointer to this card, so it is told before the card is gone.
    Purchases::screenClosed(this);
    if (observingForeground_) {
        engine::NotificationCenter::getInstance().removeObserver(this, engine::APP_FOREGROUND);
    }
}

// Besides the no-upgrade mark, a cost above the int range also becomes -1: 0x80000000 would
// otherwise turn into a negative price in the cast.
int ShopCard::costOf(Inventory::Items item) {
    uint32_t cost = Inventory::getUpgradeCost(item);
    return cost == Inventory::kNoUpgrade || cost > 0x7FFFFFFFu ? -1 : static_cast<int>(cost);
}

std::string ShopCard::storePrice(const std::string& sku) {
    if (sku.empty()) {
        return "";
    }
    // find() is used rather than operator[], which would insert an empty price for an unknown
    // product.
    auto price = Quorix::skuPriceMap.find(sku);
    return price != Quorix::skuPriceMap.end() && characterCount(price->second) > 1 ? price->second
                                                                                   : "";
}

float ShopCard::bar(double part, double whole, const char* what) {
    // Written as a negated comparison so that NaN, which fails every ordering test, is caught
    // along with 0 and negatives. A level at 30 of 60 gives 0.5 x 0.4 = 0.2; the ratio is not
    // clamped, so a part above whole overshoots the full bar.
    if (!(whole > 0)) {
        engine::log("ShopCard: the best level's %s is %g; the bar stays empty", what, whole);
        return 0.0f;
    }
    return static_cast<float>(part / whole) * kFullBar;
}

void ShopCard::setFittedText(TextImageButton* button, const std::string& text, float scale) {
    if (button == nullptr) {
        return;
    }
    // The text goes in before the label is measured, so that the width belongs to the new text.
    // With a button 100 wide the room is 86; a label 200 wide at scale 0.5 needs 100, so the scale
    // drops to 86 / 200 = 0.43. Without a label or a width the requested scale stands.
    button->setText(text);
    engine::LabelTTF* label = button->getTextLabel();
    const float natural = label != nullptr ? label->getContentSize().width : 0.0f;
    const float room = button->getContentSize().width * 0.86f;
    if (natural > 0 && natural * scale > room) {
        scale = room / natural;
    }
    button->setTextScaleFactor(scale);
}

void ShopCard::setBarScale(engine::Node* bar, float scale) {
    if (bar != nullptr) {
        bar->setScaleX(scale);
    }
}

void ShopCard::countCoinsSpent(uint32_t cost) {
    Analytics* analytics = Analytics::sharedAnalytics();
    // Splits the cost to fit the 16-bit parameter: 70000 is added as 65535 and then 4465. The test
    // comes last, so a cost of 0 still makes one call, adding 0.
    do {
        uint32_t part = std::min<uint32_t>(cost, 0xFFFFu);
        analytics->addValue(COINS_SPENT, static_cast<uint16_t>(part));
        cost -= part;
    } while (cost > 0);
}

// On false, out is left untouched. On true its three pointers lead into the list itself, so they
// hold only while the document that owns it lives unchanged.
bool ShopCard::levelsOf(const rapidjson::Value* list, Inventory::Items item, Levels* out) {
    if (list == nullptr || !list->IsArray() || list->Empty()) {
        engine::log("ShopCard: %s has no upgrade levels", Inventory::Item2Str(item).c_str());
        return false;
    }
    const unsigned n = list->Size();
    unsigned level = Inventory::getUpgrade(item);
    if (level >= n) {
        engine::log("ShopCard: %s is at level %u of %u; the last is shown",
                    Inventory::Item2Str(item).c_str(), level, n);
        // Stored level 7 in a list of 5 becomes 4, and min(5, 4) makes the next level 4 as well,
        // so current, next and best are all the last entry.
        level = n - 1;
    }
    out->current = &(*list)[level];
    out->next = &(*list)[std::min(level + 1, n - 1)];
    out->best = &(*list)[n - 1];
    return true;
}

// --- price rows
// -----------------------------------------------------------------------------------

void ShopCard::PriceRow::bind(TextImageButton* b, ShadowLabel* p, engine::Node* c) {
    button = b;
    price = p;
    coin = c;
    // Only the first bind that has a label records its look. A later bind swaps the pointers but
    // keeps that record, since the label may by then have been moved or reddened; the first bind
    // must therefore come before such changes.
    if (!captured && price != nullptr) {
        pricePosition = price->getPosition();
        shadow = price->getColor();
        face = price->getFaceLabel() != nullptr ? price->getFaceLabel()->getColor() : shadow;
        captured = true;
    }
}

void ShopCard::PriceRow::restore() {
    if (price != nullptr && captured) {
        price->setPosition(pricePosition);
        price->setColor(shadow);
        if (price->getFaceLabel() != nullptr) {
            price->getFaceLabel()->setColor(face);
        }
    }
    coinShown = true;
    if (coin != nullptr) {
        coin->setVisible(true);
    }
    if (button != nullptr) {
        button->setText("");
        button->setEnabled(true);
    }
}

void ShopCard::PriceRow::hideCoin() {
    coinShown = false;
    if (coin != nullptr) {
        coin->setVisible(false);
    }
}

void ShopCard::PriceRow::setVisible(bool visible) {
    if (button != nullptr) {
        button->setVisible(visible);
    }
    if (price != nullptr) {
        price->setVisible(visible);
    }
    if (coin != nullptr) {
        // A coin hidden by hideCoin stays hidden when its row is shown again; only restore sets
        // coinShown back.
        coin->setVisible(visible && coinShown);
    }
}

void ShopCard::PriceRow::setText(const std::string& text) {
    if (price != nullptr) {
        price->setString(text);
    }
}

void ShopCard::PriceRow::setRedText() {
    if (price != nullptr) {
        price->setRedText();
    }
}

void ShopCard::PriceRow::setEnabled(bool enabled) {
    if (button != nullptr) {
        button->setEnabled(enabled);
    }
}

void ShopCard::changeLayout(bool dual, PriceRow& single, PriceRow& dualRow,
                            TextImageButton* direct) {
    // Expects sku_ and the enabled state of the direct button to be set already, as both decide
    // the text chosen below.
    dual_ = dual;
    single.setVisible(!dual);
    dualRow.setVisible(dual);
    if (direct == nullptr) {
        return;
    }
    direct->setVisible(dual);
    if (!dual) {
        return;
    }
    // A disabled direct button stands for an item with no further level, so the store price is not
    // looked up.
    if (!direct->isEnabled()) {
        setFittedText(direct, kMaxText, kSmallText);
        return;
    }
    std::string price = storePrice(sku_);
    if (!price.empty()) {
        setFittedText(direct, price, TextImageButton::kTextScale);
    } else {
        setFittedText(direct, kBuyText, kSmallText);
    }
}

// --- the host and the hub
// -------------------------------------------------------------------------

PopupContainer* ShopCard::host() const {
    // The search starts at the parent and climbs, because a card may sit several nodes below its
    // host, as inside a scroller.
    for (engine::Node* node = getParent(); node != nullptr; node = node->getParent()) {
        if (auto* popupHost = dynamic_cast<PopupContainer*>(node)) {
            return popupHost;
        }
    }
    return nullptr;
}

void ShopCard::hideHost(const char* caller) {
    PopupContainer* popupHost = host();
    if (popupHost == nullptr) {
        engine::log("%s: the card is in no popup host", caller);
        return;
    }
    popupHost->hide(nullptr);
}

HomeScreen* ShopCard::hub() const {
    PopupContainer* popupHost = host();
    // Only the host's direct parent counts: a hub further up the tree gives null.
    return popupHost != nullptr ? dynamic_cast<HomeScreen*>(popupHost->getParent()) : nullptr;
}

void ShopCard::closeForCoinShop() {
    PopupContainer* popupHost = host();
    if (popupHost == nullptr) {
        engine::log("ShopCard: too few coins, and the card is in no popup host");
        return;
    }
    if (dynamic_cast<HomeScreen*>(popupHost->closeCallbackTarget) != nullptr) {
        // The callback has to be in place before hide() below starts the closing. It is replaced
        // only when the target is a HomeScreen, since the member pointer may be called only on an
        // object of that class.
        popupHost->closeCallback =
            static_cast<engine::SEL_CallFunc>(&HomeScreen::onCloseCallBuyPage);
    } else {
        engine::log("ShopCard: too few coins; not opened by the hub, so no coin shop follows");
    }
    popupHost->hide(nullptr);
}

void ShopCard::buy(const std::string& sku, const char* what) {
    if (sku.empty()) {
        engine::log("ShopCard: %s %s is sold for no store product; nothing bought",
                    Inventory::Item2Str(item_).c_str(), what);
        return;
    }
    // The card itself is passed along, which is why the destructor reports it closed.
    Purchases::buyFor(this, sku);
}

void ShopCard::observeForeground() {
    if (observingForeground_) {
        return;
    }
    // The flag keeps repeated purchases from registering the card twice, and tells the destructor
    // whether there is an observer to remove.
    observingForeground_ = true;
    engine::NotificationCenter::getInstance().addObserver(this, &ShopCard::listenBackToForeground,
                                                          engine::APP_FOREGROUND);
}

// The caller must have checked that the coins cover the cost: the subtraction is unsigned, and 50
// - 80 would wrap to a huge balance. The cost is passed in because costOf, asked after the
// upgrade, answers for the following level.
void ShopCard::chargeAndUpgrade(uint32_t cost) {
    uint32_t coins = Inventory::getItemCount(Inventory::COINS);
    Inventory::setItemCount(Inventory::COINS, coins - cost);
    Inventory::upgradeItem(item_);
}

void ShopCard::reportUpgrade(uint32_t cost) {
    // A card outside the hub skips the refresh but still sends its row. The level is read from
    // Inventory here, so the upgrade must already be stored.
    if (HomeScreen* home = hub()) {
        home->updateInventory();
    }
    Quorix::logCounter("currency_sink", Inventory::Item2Str(item_),
                       std::to_string(Inventory::getUpgrade(item_)), "COINS", std::to_string(cost),
                       "", "", "", "", "");
}

void ShopCard::flyCoins(const engine::Vec2& from, const engine::Vec2& to) {
    for (int i = 0; i < kFlightCoins; ++i) {
        engine::Sprite* coin = engine::Sprite::createWithSpriteFrameName(kCoinFrame);
        if (coin == nullptr) {
            engine::log("ShopCard: no \"%s\" frame; the coin flight is left out", kCoinFrame);
            // The derived card waits for this call to finish its upgrade, so it is made even when
            // no coin can fly.
            upgradeAnimationFinished();
            return;
        }
        coin->setScale(0.5f);
        coin->setPosition(from);
        // Coin i waits i x 0.1 s and flies for 0.5 s, so the last, i = 9, lands at about 1.4 s.
        // The odd coins 1, 3, 5, 7 and 9 give five bursts. The calls stand before RemoveSelf, so
        // they run while the coin is still in the tree.
        std::vector<engine::FiniteTimeAction*> steps = {
            engine::DelayTime::create(kCoinGap * static_cast<float>(i)),
            engine::EaseExponentialIn::create(engine::MoveTo::create(kCoinFlight, to))};
        if (i % 2 == 1) {
            steps.push_back(engine::CallFunc::create(this, &ShopCard::showParticles));
        }
        if (i == kFlightCoins - 1) {
            steps.push_back(engine::CallFunc::create(this, &ShopCard::upgradeAnimationFinished));
        }
        steps.push_back(engine::RemoveSelf::create());
        coin->runAction(engine::Sequence::create(steps));
        addChild(coin, 100);
    }
}

void ShopCard::addParticles(engine::Node* picture) {
    if (picture == nullptr) {
        return;
    }
    engine::ParticleSystem* particles =
        engine::ParticleSystem::create(engine::FileUtils::fullPathForFilename(kParticles));
    if (particles == nullptr) {
        engine::log("ShopCard: no particles from %s", kParticles);
        return;
    }
    particles->setAutoRemoveOnFinish(true);
    const engine::Size& size = picture->getContentSize();
    // The position is in the picture's own coordinates, as the particles become its child: a 200 x
    // 100 picture puts them at (100, 50).
    particles->setPosition(size.width * 0.5f, size.height * 0.5f);
    picture->addChild(particles);
}
