#pragma once
// The shop card of the wall, read from "HomeScreen/WallInfo.ccbi" and shown alone in the wall
// tab: the name and picture of the wall's current level, a health bar and a shield bar (friends
// who play strengthen the shield), the coins of the next level, and buttons to upgrade with
// coins, to buy the next level for money, to invite friends and to close.
//
// It follows the weapon card in its layouts, warning colours, coin flight and change watch; the
// wall is never locked and observes no notification.

#include <string>

#include <rapidjson/document.h>

#include "frontend/ShopCard.h"

namespace engine {
class LabelTTF;
class MenuItemImage;
class Sprite;
}  // namespace engine

class WallInfo : public ShopCard {
  public:
    static constexpr const char* kFile = "HomeScreen/WallInfo.ccbi";
    static constexpr const char* kAssertBoxFile = "jni/../../Classes/WallInfo.cpp";

    // The card, read from the file, filled, without its file's manager and scaled by
    // ScaleFactorForUIMin; autoreleased. Null, logged, when the file cannot be read.
    static WallInfo* getWallInfo();
    static WallInfo* create();
    ~WallInfo() override;

    bool onAssignMember(engine::Ref* target, const std::string& memberName,
                        engine::Node* node) override;
    engine::SEL_MenuHandler onResolveMenuSelector(engine::Ref* target,
                                                  const std::string& name) override;

    // Fills the card from the wall's level and starts the change watch.
    void setWallData();
    void changeLayoutSingleButton();
    void changeLayoutDualButton();

    // The buttons.
    void upgradeClicked(engine::Ref* sender);
    // Invites friends: the network toast when offline; the invite picker once the shop has
    // closed when logged in to Facebook; else the login and the friend lists.
    void actionClicked(engine::Ref* sender);
    void hide(engine::Ref* sender);
    void buyDirectClicked(engine::Ref* sender);

    void showParticles() override;
    void upgradeAnimationFinished() override;
    void listenBackToForeground(engine::Ref* object) override;
    // The change watch.
    void update(float dt) override;

    // Bound members.
    engine::LabelTTF* upgradeCost = nullptr;
    engine::MenuItemImage* closeButton = nullptr;
    TextImageButton* upgradeButton = nullptr;
    TextImageButton* upgradeButtonnew = nullptr;
    TextImageButton* directBuyButton = nullptr;
    TextImageButton* actionButton = nullptr;
    engine::LabelTTF* wallName = nullptr;
    engine::Sprite* wallImage = nullptr;
    engine::Sprite* healthInfo = nullptr;
    engine::Sprite* healthUpgrade = nullptr;
    engine::Sprite* shieldInfo = nullptr;
    engine::Sprite* shieldUpgrade = nullptr;
    ShadowLabel* cost = nullptr;
    ShadowLabel* costnew = nullptr;
    engine::LabelTTF* upcostHeading = nullptr;
    engine::Sprite* coin = nullptr;
    engine::Sprite* coinnew = nullptr;

  private:
    WallInfo() = default;
    void setBars(const rapidjson::Value& current, const rapidjson::Value& next,
                 const rapidjson::Value& best);

    PriceRow single_;
    PriceRow dualRow_;
};
