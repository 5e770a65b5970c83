#pragma once
// A pop-out menu of the home hub ("MenuAnimator" in "HomeScreen/HomeScreen.ccbi"): its three
// items (its children with tags 2, 3 and 4) sit folded onto its toggle (the child with tag 0)
// while it is closed; opening slides them out to the places the file gives them and shades the
// screen behind the menu, closing slides them back and lifts the shade. The child with tag 1 is
// the toggle's marker, shown by the hub; each item may hold a marker of its own (tag 1).
//
// The menu binds nothing itself: its buttons are the hub's members. The hub toggles it, never
// while a toggle runs, and hears through closeCallback when it has finished closing.

#include "engine/ActionInstant.h"
#include "engine/Geometry.h"
#include "engine/Node.h"

namespace engine {
class LayerColor;
}

class MenuAnimator : public engine::Node {
  public:
    static constexpr int kItemCount = 3;
    static constexpr int kToggleTag = 0;
    static constexpr int kMarkerTag = 1;
    static constexpr int kFirstItemTag = 2;
    static constexpr float kSlideDuration = 0.25f;
    static constexpr float kToggleDuration = 0.3f;
    static constexpr int kShadeZOrder = 11;

    static MenuAnimator* create();
    ~MenuAnimator() override;
    bool init() override;

    // Collects and folds the items; a hub entering a scene starts with no popup active.
    void onEnter() override;

    // Opens a closed menu, closes an open one; the hub calls it only while isAnimating is false.
    void toggle();
    // The end of a toggle.
    void animFinishedCallback();

    engine::Node* item(int index) const {
        return index >= 0 && index < kItemCount ? menuItems[index] : nullptr;
    }
    engine::LayerColor* shade() const { return dimLayer; }

    bool isOpen = false;
    bool isAnimating = false;
    engine::SEL_CallFunc closeCallback = nullptr;
    engine::SEL_CallFunc openCallback = nullptr;
    // Not retained: the hub, which owns the menu.
    engine::Ref* callbackTarget = nullptr;

  private:
    MenuAnimator() = default;
    engine::Vec2 togglePosition() const;

    engine::Node* menuItems[kItemCount] = {};  // children of the menu
    engine::Vec2 itemPositions[kItemCount];
    engine::LayerColor* dimLayer = nullptr;  // retained
};
