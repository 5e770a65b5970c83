#pragma once
// The shop card of one weapon, read from "HomeScreen/WeaponInfo.ccbi": its name and picture,
// three bars comparing its current and next level with the best (speed, damage, reload), the
// coins of the next level, and buttons to upgrade with coins, to buy the next level or the
// weapon itself for money, to equip it and to close the shop.
//
// Weapons are the entries of the configuration's "weapons" by place (WEAPON0 to WEAPON5). A
// locked weapon that the store sells shows its store price on the upgrade button, which buys
// it; one that the store does not sell has that button disabled and says how it is unlocked.
// The card watches the cost of the next level every frame and refills itself when it changes
// (a purchase credited, an upgrade made elsewhere), and again when the app comes back to the
// foreground after a purchase.

#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "frontend/ShopCard.h"

namespace engine {
class LabelTTF;
class MenuItemImage;
class Sprite;
}  // namespace engine

class WeaponInfo : public ShopCard {
  public:
    static constexpr const char* kFile = "HomeScreen/WeaponInfo.ccbi";
    static constexpr const char* kAssertBoxFile = "jni/../../Classes/WeaponInfo.cpp";
    // The tag of the weapon's picture inside the frame "weaponImage".
    static constexpr int kPictureTag = 10;

    // One card per entry of "weapons" (at most the six weapons), each read from the file,
    // filled, without its file's manager and scaled by ScaleFactorForUIMin; autoreleased. An
    // entry whose "id" names another weapon than its place is logged and has no card.
    static std::vector<WeaponInfo*> getWeaponsInfoList();
    static WeaponInfo* create();
    ~WeaponInfo() override;

    // The store product that sells the locked weapon; "" for a weapon the store does not sell.
    static std::string getSkuForWapeonId(Inventory::Items item);

    bool onAssignMember(engine::Ref* target, const std::string& memberName,
                        engine::Node* node) override;
    engine::SEL_MenuHandler onResolveMenuSelector(engine::Ref* target,
                                                  const std::string& name) override;

    // Fills the card for the weapon (its configuration entry) and starts the change watch.
    void setWeaponData(const rapidjson::Value& weapon, Inventory::Items item);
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

    // Bound members.
    TextImageButton* upgradeButton = nullptr;
    TextImageButton* upgradeButtonnew = nullptr;
    TextImageButton* directbuyButton = nullptr;
    engine::MenuItemImage* actionButton = nullptr;
    TextImageButton* closeButton = nullptr;
    engine::LabelTTF* weaponName = nullptr;
    engine::Sprite* weaponImage = nullptr;
    engine::Sprite* speedInfo = nullptr;
    engine::Sprite* speedUpgrade = nullptr;
    engine::Sprite* damageInfo = nullptr;
    engine::Sprite* damageUpgrade = nullptr;
    engine::Sprite* agilityInfo = nullptr;
    engine::Sprite* agilityUpgrade = nullptr;
    ShadowLabel* cost = nullptr;
    ShadowLabel* costnew = nullptr;
    engine::LabelTTF* upcostHeading = nullptr;
    engine::Sprite* coin = nullptr;
    engine::Sprite* coinnew = nullptr;
    engine::LabelTTF* UnlockInfo = nullptr;

  private:
    WeaponInfo() = default;
    // Fills the card again from its own configuration entry.
    void refill();
    void setBars(const rapidjson::Value& current, const rapidjson::Value& next,
                 const rapidjson::Value& best);
    void setPicture(const rapidjson::Value& current);

    PriceRow single_;
    PriceRow dualRow_;
    std::string heading_;  // the file's text over the price
    bool headingKept_ = false;
};
