/*
 * Stores one action per item, either a target with a member function or a function object, and
 * runs it on activate(). Setting one kind clears the other, so the last setter called decides. The
 * selected and enabled flags are plain state here, and derived items override their setters to
 * change the look.
 */
#include "engine/MenuItem.h"

namespace engine {

MenuItem* MenuItem::create() {
    return create(nullptr, nullptr);
}

MenuItem* MenuItem::create(Ref* target, SEL_MenuHandler selector) {
    auto* item = new MenuItem();
    if (!item->initWithTarget(target, selector)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

MenuItem* MenuItem::create(Callback callback) {
    auto* item = new MenuItem();
    if (!item->initWithCallback(std::move(callback))) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool MenuItem::initWithTarget(Ref* target, SEL_MenuHandler selector) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setTarget(target, selector);
    enabled_ = true;
    selected_ = false;
    return true;
}

bool MenuItem::initWithCallback(Callback callback) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setCallback(std::move(callback));
    enabled_ = true;
    selected_ = false;
    return true;
}

void MenuItem::setTarget(Ref* target, SEL_MenuHandler selector) {
    target_ = target;
    selector_ = selector;
    callback_ = nullptr;
}

void MenuItem::setCallback(Callback callback) {
    target_ = nullptr;
    selector_ = nullptr;
    callback_ = std::move(callback);
}

void MenuItem::activate() {
    if (!enabled_) {
        return;
    }
    // The action may drop the last outside reference to this item, so the item holds itself until
    // the call is over.
    retain();
    if (target_ != nullptr && selector_ != nullptr) {
        // Target, selector and callback are copied to locals because the action may call
        // setTarget() or setCallback() on this very item while it runs.
        Ref* target = target_;
        SEL_MenuHandler selector = selector_;
        target->retain();
        (target->*selector)(this);
        target->release();
    } else if (callback_) {
        Callback callback = callback_;
        callback(this);
    }
    release();
}

void MenuItem::selected() {
    selected_ = true;
}

void MenuItem::unselected() {
    selected_ = false;
}

void MenuItem::setEnabled(bool enabled) {
    enabled_ = enabled;
}

Rect MenuItem::rect() const {
    // The anchor's offset is taken from the position: a 40 by 20 item at (100, 50) with a centred
    // anchor gives a box from (80, 40).
    Vec2 anchor = getAnchorPointInPoints();
    return Rect(position_.x - anchor.x, position_.y - anchor.y, contentSize_.width,
                contentSize_.height);
}

}  // namespace engine
