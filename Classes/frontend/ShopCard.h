#pragma once
// What the three upgrade cards of the shop (the weapon, the wall and the power-up cards) share:
// the card's item and the cost it shows, the two price layouts (a coin upgrade alone, or a coin
// upgrade beside a purchase of the same level for money), the price texts, the charge of a coin
// upgrade with its counters and analytics row, the flight of ten coins onto the picture, the
// foreground refresh after a store purchase, and the way to the popup host and the hub.
//
// A card lives in a popup host's content node (the power-up cards inside the paged scroller
// there) while its tab is open.

#include <cstdint>
#include <string>

#include <rapidjson/document.h>

#include "ccb/MemberBinding.h"
#include "ccb/MenuSelectorResolver.h"
#include "data/Inventory.h"
#include "engine/Geometry.h"
#include "engine/Node.h"

class HomeScreen;
class PopupContainer;
class ShadowLabel;
class TextImageButton;

class ShopCard : public engine::Node,
                 public engine::ccb::MemberBinding,
                 public engine::ccb::MenuSelectorResolver {
  public:
    // The scale of a full bar: a bar's sprite at this x scale shows the best level.
    static constexpr float kFullBar = 0.4f;
    static constexpr const char* kCoinFrame = "Coins_Icon.png";
    static constexpr const char* kParticles = "HomeScreen/upgrade_sfx.plist";
    // The text a price shows once there is no further level.
    static constexpr const char* kMaxText = "Max";
    static constexpr const char* kBuyText = "Buy";
    // The text on a locked item's price when no store product sells it.
    static constexpr const char* kLockedText = "Locked";
    // The coins of one flight, and the seconds between two of them and of each flight.
    static constexpr int kFlightCoins = 10;
    static constexpr float kCoinGap = 0.1f;
    static constexpr float kCoinFlight = 0.5f;

    ~ShopCard() override;

    Inventory::Items getItem() const { return item_; }
    // The cost the card shows: the coins of the next level, or -1 when there is none.
    int getShownCost() const { return shownCost_; }
    // The store product of the next level (the dual layout) or of the locked item; "" for none.
    const std::string& getSku() const { return sku_; }
    bool isDualLayout() const { return dual_; }

    // The cost of the item's next level as a card shows it: -1 when there is none.
    static int costOf(Inventory::Items item);
    // The store's price text of the product; "" when it has none that shows (a text of one
    // character or less, or no product).
    static std::string storePrice(const std::string& sku);
    // part / whole x kFullBar; an empty bar, logged, when whole is not above 0 (a configuration
    // that names a level's value as 0 must not make the bar a division by zero).
    static float bar(double part, double whole, const char* what);
    // Sets the button's text at the scale, or smaller when the text would not fit on the
    // button (a long store price, a long word on a small button).
    static void setFittedText(TextImageButton* button, const std::string& text, float scale);
    // Sets a bar's length (its x scale); nothing for a bar the file lacks.
    static void setBarScale(engine::Node* bar, float scale);
    // Counts coins spent whole: the counter adds 16 bits at a time.
    static void countCoinsSpent(uint32_t cost);

  protected:
    // The levels of an item's list: the stored level (kept within the list, logged when it is
    // not), the next one (or the last) and the best (the last).
    struct Levels {
        const rapidjson::Value* current = nullptr;
        const rapidjson::Value* next = nullptr;
        const rapidjson::Value* best = nullptr;
    };
    // False, logged, when the list is missing or empty.
    static bool levelsOf(const rapidjson::Value* list, Inventory::Items item, Levels* out);

    // A price shown on a button: the button, its price label and its coin icon. The label's
    // place and colours as the file gives them are kept, so that a refill after a purchase (a
    // locked item that became owned, a price that became affordable) shows them again.
    struct PriceRow {
        TextImageButton* button = nullptr;
        ShadowLabel* price = nullptr;
        engine::Node* coin = nullptr;

        void bind(TextImageButton* b, ShadowLabel* p, engine::Node* c);
        // Back to the file's look: the label's place and colours, the coin shown, the button
        // enabled with no text of its own.
        void restore();
        void setVisible(bool visible);
        void setText(const std::string& text);
        void setRedText();
        void setEnabled(bool enabled);
        // Hides the coin icon for this fill: the price is no number of coins.
        void hideCoin();
        bool captured = false;
        bool coinShown = true;
        engine::Vec2 pricePosition;
        engine::Color3B face;
        engine::Color3B shadow;
    };

    ShopCard() = default;

    // The two layouts: the single row alone, or the dual row with the direct purchase. The
    // direct purchase reads the product's price (else "Buy" at text scale 0.4), or "Max" when
    // it is disabled.
    void changeLayout(bool dual, PriceRow& single, PriceRow& dualRow, TextImageButton* direct);

    // The popup host the card sits in (its nearest ancestor that is one), or null.
    PopupContainer* host() const;
    // Closes the host the card sits in; a card in no host logs it under the caller's name.
    void hideHost(const char* caller);
    // The hub the host sits in, or null.
    HomeScreen* hub() const;
    // Too few coins: the host closes and the coin shop opens after it (the close callback
    // becomes the hub's onCloseCallBuyPage when the hub opened the host).
    void closeForCoinShop();
    // Starts the purchase of the product, unless one is under way (Purchases::buyFor); a card
    // that names none never asks the store.
    void buy(const std::string& sku, const char* what);
    // Observes the foreground once for the card's lifetime; the store's credit shows when the
    // player comes back from its page.
    void observeForeground();
    virtual void listenBackToForeground(engine::Ref* object) = 0;
    // Charges the cost and upgrades the item: coins go down and the level goes up.
    void chargeAndUpgrade(uint32_t cost);
    // After an upgrade: the hub's coins and markers follow, and the row ("currency_sink", the
    // item's name, the new level, "COINS", the cost) is sent.
    void reportUpgrade(uint32_t cost);
    // The ten coins from a point to a point of the card, then particles on the picture for odd
    // coins and the end of the upgrade with the last.
    void flyCoins(const engine::Vec2& from, const engine::Vec2& to);
    virtual void showParticles() = 0;
    virtual void upgradeAnimationFinished() = 0;
    // Particles on the picture's centre, removed once they are done.
    static void addParticles(engine::Node* picture);

    Inventory::Items item_ = Inventory::NO_ITEM;
    int shownCost_ = -1;
    std::string sku_;
    bool dual_ = false;

  private:
    bool observingForeground_ = false;
};
