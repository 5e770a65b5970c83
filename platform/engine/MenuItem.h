#pragma once
// A menu entry: a node that a Menu selects on touch-down and activates on release inside.
//
// The action is a target and member (the target is not retained: it is the screen that owns the
// menu, and outlives it) or a function. Activation calls it with the item as the sender, holding
// the item and the target for the length of the call. A disabled item ignores activation.

#include <functional>

#include "engine/Node.h"

namespace engine {

using SEL_MenuHandler = void (Ref::*)(Ref*);
#define menu_selector(SELECTOR) static_cast<engine::SEL_MenuHandler>(&SELECTOR)

class MenuItem : public Node {
  public:
    using Callback = std::function<void(Ref* sender)>;

    static MenuItem* create();
    static MenuItem* create(Ref* target, SEL_MenuHandler selector);
    static MenuItem* create(Callback callback);

    bool initWithTarget(Ref* target, SEL_MenuHandler selector);
    bool initWithCallback(Callback callback);

    // Replaces the action (a null target or selector: none).
    void setTarget(Ref* target, SEL_MenuHandler selector);
    void setCallback(Callback callback);
    Ref* getTarget() const { return target_; }

    // Fires the action when enabled.
    virtual void activate();
    virtual void selected();
    virtual void unselected();
    bool isSelected() const { return selected_; }

    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

    // The item's box in its parent's space, ignoring rotation and scale.
    Rect rect() const;

  protected:
    Ref* target_ = nullptr;
    SEL_MenuHandler selector_ = nullptr;
    Callback callback_;
    bool selected_ = false;
    bool enabled_ = true;
};

}  // namespace engine
