#pragma once
// The overlay that covers a stage while it is built, "PowerUpSelection/PowerUpSelection.ccbi":
// the player picks the two power-ups the stage's buttons will carry out of the seven, sees the
// numbers of the power-up last tapped, may buy its next upgrade level with coins, and starts the
// stage with "play" (the play layer's back key does the same). The stage's loop waits behind it.
//
// New choices replace slot 1, slot 2, slot 1 and so on. An equipped item that is not a power-up
// leaves its slot empty (-1): "play" then equips no power-up there. Inventory::EquippedItems
// changes only at "play".
//
// Nodes by tag: the child tagged 999 holds, for each power-up index k (item 23 + k), its lock
// mark (tag k) and the place of its button (tag k + 10); the buttons carry k as their tag and
// sit in a menu of their own, whose box is their place. The overlay's own child tagged k, when
// there is one, shakes when locked power-up k is tapped.

#include <cstdint>
#include <string>

#include "ccb/MemberBinding.h"
#include "ccb/MenuSelectorResolver.h"
#include "engine/Layer.h"

namespace engine {
class LabelTTF;
class MenuItemImage;
class Sprite;
}  // namespace engine

class PowerUpSelectionScreen : public engine::Layer,
                               public engine::ccb::MemberBinding,
                               public engine::ccb::MenuSelectorResolver {
  public:
    static constexpr const char* kAssertBoxFile = "jni/../../Classes/PowerUpSelectionScreen.cpp";
    static constexpr const char* kFile = "PowerUpSelection/PowerUpSelection.ccbi";
    static constexpr int kPlacesTag = 999;
    static constexpr int kPowerUps = 7;
    static constexpr int kEmptySlot = -1;

    // One stat row: its title, its number with the unit, its icon.
    struct Data {
        std::string heading;
        std::string value;
        std::string icon;
    };

    // Despite its name, the overlay itself: read, its manager dropped, anchored at its middle and
    // its children scaled by ScaleFactorForUIMin. Null (logged) when the file cannot be read.
    static PowerUpSelectionScreen* getScene();
    static PowerUpSelectionScreen* create();
    ~PowerUpSelectionScreen() override;
    bool init() override;

    bool onAssignMember(engine::Ref* target, const std::string& memberName,
                        engine::Node* node) override;
    engine::SEL_MenuHandler onResolveMenuSelector(engine::Ref* target,
                                                  const std::string& name) override;

    // The equipped slots with their markers, the buttons' images, the locks of the unlocked.
    void doInitialSetUp();
    void actionClicked(engine::Ref* sender);
    // Buys the shown power-up's next level at the shop's price (Inventory::getUpgradeCost);
    // refused at its last level, for a power-up not owned and without more coins than the
    // price. The row names the coins paid.
    void upgradeClicked(engine::Ref* sender);
    // Equips the two choices and starts the stage behind; also the back key's action (null
    // sender).
    void playCLicked(engine::Ref* sender);
    void getInfoForIndex(int k);
    void setDataHeadings();

    // The slot an equipped item gives: its power-up index, or kEmptySlot.
    static int16_t slotForItem(int item);

    int16_t m_slot1 = 0;
    int16_t m_slot2 = 1;
    int16_t m_nextSlot = 0;
    std::string m_info;
    std::string m_name;
    double m_duration = 0;
    // The price of the shown power-up's next level (Inventory::getUpgradeCost); 0 for none.
    uint32_t m_cost = 0;
    double m_aoe = 0;
    int32_t m_damage = 0;
    int16_t m_shownIndex = 0;
    // No power-up is shown before the first tap.
    int32_t m_shownItem = -1;

    // Bound members.
    engine::LabelTTF* rangeHeading = nullptr;
    engine::LabelTTF* damgeHeading = nullptr;
    engine::LabelTTF* durationHeading = nullptr;
    engine::LabelTTF* range = nullptr;
    engine::LabelTTF* damage = nullptr;
    engine::LabelTTF* duration = nullptr;
    engine::LabelTTF* heading = nullptr;
    engine::LabelTTF* desciptiontext = nullptr;
    engine::LabelTTF* lvlIndicator = nullptr;
    engine::Sprite* MetricImg_1 = nullptr;
    engine::Sprite* MetricImg_2 = nullptr;
    engine::MenuItemImage* Playclicked = nullptr;
    engine::MenuItemImage* power[5] = {};
    engine::Sprite* Equipped_1 = nullptr;
    engine::Sprite* Equipped_2 = nullptr;
    engine::Node* infoNode = nullptr;

  private:
    PowerUpSelectionScreen() = default;
    // Puts the marker on the place of power-up k (when both exist).
    void placeMarker(engine::Sprite* marker, int k);
    bool started = false;
};
