#pragma once
// A layer of menu items that handles their touches: a targeted handler at priority -128 that
// swallows the touches it claims.
//
// Touch-down on a visible, enabled item (hit-tested in the item's own space, in child order)
// selects it and claims the touch; nothing is claimed when the menu, one of its ancestors, or
// every item under the touch is invisible or disabled, or when the menu is disabled. Moving
// unselects the item when the touch leaves it and selects the item under the touch, re-selecting
// the first one when the touch comes back. Release unselects and activates the item under the
// touch; cancel unselects without activating. The menu's opacity and colour go to its items.

#include <initializer_list>
#include <vector>

#include "engine/Layer.h"

namespace engine {

class MenuItem;

class Menu : public Layer {
  public:
    static Menu* create();
    static Menu* create(std::initializer_list<MenuItem*> items);
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    ~Menu() override;

    bool init() override;
    bool initWithArray(const std::vector<MenuItem*>& items);

    void registerWithTouchDispatcher() override;
    bool ccTouchBegan(Touch* touch) override;
    void ccTouchMoved(Touch* touch) override;
    void ccTouchEnded(Touch* touch) override;
    void ccTouchCancelled(Touch* touch) override;
    void onExit() override;

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // Whether a touch is being tracked on an item.
    bool isTracking() const { return tracking_; }

    void setOpacity(uint8_t opacity) override;
    void setColor(const Color3B& color) override;

    // Lays the items out in a column or a row centred on the menu's origin.
    void alignItemsVerticallyWithPadding(float padding);
    void alignItemsHorizontallyWithPadding(float padding);

  protected:
    // The first visible, enabled item child under the touch, or null.
    MenuItem* itemForTouch(const Touch* touch) const;
    void setSelectedItem(MenuItem* item);
    // Ends the touch being tracked: unselects the item and, on a release, activates it.
    void finishTracking(bool activate);

    MenuItem* selectedItem_ = nullptr;  // retained while tracking
    bool tracking_ = false;
    bool enabled_ = true;
};

}  // namespace engine
