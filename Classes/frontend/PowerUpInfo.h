#pragma once
// The shop card of one power-up, read from "HomeScreen/PowerUpInfo.ccbi"; the power-up tab shows
// one card per power-up, one at a time, in the paged scroller. A card shows the power-up's name
// and icon, three bars (damage, range, duration), the coins of the next level or, for a
// power-up the player does not own, its store price, and buttons to upgrade, to buy the next
// level for money, to buy the power-up, to put it into one of the two power-up slots ("Use")
// and to close.
//
// It follows the weapon card in its layouts, warning colours, coin flight and change watch; the
// watch also follows whether the power-up is owned, so one bought through the store shows "Use"
// and its coin price without the tab being opened again.

#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "frontend/ShopCard.h"

namespace engine {
class LabelTTF;
class Sprite;
}  // namespace engine

class PowerUpInfo : public ShopCard {
  public:
    static constexpr const char* kFile = "HomeScreen/PowerUpInfo.ccbi";
    static constexpr const char* kAssertBoxFile = "jni/../../Classes/PowerUpInfo.cpp";
    static constexpr int kIconTag = 10;
    static constexpr int kPowerUps = 7;
    static constexpr const char* kUseText = "Use";
    static constexpr const char* kInUseText = "In use";

    // Which power-up slot the next "Use" fills: the first while true, else the second. False at
    // the start of the process, never saved.
    static bool isFirst;

    // One card per entry of "powerups" (at most the seven power-ups; item 23 + the entry's
    // place), each read from the file, filled, without its file's manager and scaled by
    // ScaleFactorForUIMin; autoreleased.
    static std::vector<PowerUpInfo*> getWeaponsInfoList();
    static PowerUpInfo* create();
    ~PowerUpInfo() override;

    // The store product that sells the power-up; "" for one the store does not sell.
    static std::string getSkuForPowerUpId(Inventory::Items item);

    bool onAssignMember(engine::Ref* target, const std::string& memberName,
                        engine::Node* node) override;
    engine::SEL_MenuHandler onResolveMenuSelector(engine::Ref* target,
                                                  const std::string& name) override;

    // Fills the card for the power-up (its configuration entry) and starts the change watch.
    void setWeaponData(const rapidjson::Value& powerUp, Inventory::Items item);
    void changeLayoutSingleButton();
    void changeLayoutDualButton();

    // The buttons.
    void upgradeClicked(engine::Ref* sender);
    void actionClicked(engine::Ref* sender);
    void hideClicked(engine::Ref* sender);
    void buyDirectClicked(engine::Ref* sender);

    void showParticles() override;
    void upgradeAnimationFinished() override;
    void listenBackToForeground(engine::Ref* object) override;
    // The change watch.
    void update(float dt) override;

    bool getShownUnlocked() const { return shownUnlocked_; }

    // Bound members.
    TextImageButton* upgradeButton = nullptr;
    TextImageButton* upgradeButtonnew = nullptr;
    TextImageButton* directbuy = nullptr;
    TextImageButton* actionButton = nullptr;
    TextImageButton* closeButton = nullptr;
    engine::LabelTTF* weaponName = nullptr;
    ShadowLabel* upgradePrice = nullptr;
    ShadowLabel* upgradePricenew = nullptr;
    engine::Sprite* weaponImage = nullptr;
    engine::LabelTTF* upgardeFor = nullptr;
    engine::Sprite* rangeInfo = nullptr;
    engine::Sprite* rangeUpgrade = nullptr;
    engine::Sprite* timeInfo = nullptr;
    engine::Sprite* timeUpgrade = nullptr;
    engine::Sprite* damageInfo = nullptr;
    engine::Sprite* damageUpgrade = nullptr;
    engine::Node* upgradeNode = nullptr;
    engine::Node* upgradeNodeNew = nullptr;
    engine::LabelTTF* UnlockInfo = nullptr;
    engine::Sprite* coinImage = nullptr;
    engine::Sprite* coinImagenew = nullptr;

  private:
    PowerUpInfo() = default;
    // Fills the card again from its own configuration entry.
    void refill();
    void setBars(const rapidjson::Value& current, const rapidjson::Value& next,
                 const rapidjson::Value& best);
    void setIcon(const rapidjson::Value& powerUp);
    // Moves the single layout's price to x times its width from its holder's origin.
    void placePrice(float times);

    bool shownUnlocked_ = false;
    PriceRow single_;
    PriceRow dualRow_;
};
