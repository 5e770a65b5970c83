/*
 * Tracks one touch at a time over a set of item children and fires the item under it on release.
 * ccTouchBegan() picks an item and starts tracking, ccTouchMoved() shifts the selection, and both
 * endings go through finishTracking(). The selected item is held by a reference between these
 * calls, and it may be null while tracking goes on, when the touch has slid off every item.
 */
#include "engine/Menu.h"

#include "engine/Director.h"
#include "engine/MenuItem.h"
#include "engine/Touch.h"

namespace engine {

Menu* Menu::create() {
    return createWithArray({});
}

Menu* Menu::create(std::initializer_list<MenuItem*> items) {
    return createWithArray(std::vector<MenuItem*>(items));
}

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    auto* menu = new Menu();
    if (!menu->initWithArray(items)) {
        delete menu;
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

Menu::~Menu() {
    if (selectedItem_ != nullptr) {
        selectedItem_->release();
    }
}

bool Menu::init() {
    return initWithArray({});
}

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) {
        return false;
    }
    // The fields are written directly, so nothing is registered yet; onEnter() does that from
    // these values.
    touchEnabled_ = true;
    touchMode_ = TouchMode::ONE_BY_ONE;
    touchPriority_ = TouchDispatcher::MENU_HANDLER_PRIORITY;
    Size win = Director::getInstance()->getWinSize();
    // The menu's origin goes to the middle of the window, so an item at (0, 0) appears at the
    // centre.
    setPosition(Vec2(win.width / 2, win.height / 2));
    int z = 0;
    for (MenuItem* item : items) {
        // Null entries are skipped without using up a z order: {a, null, b} gives a 0 and b 1.
        if (item != nullptr) {
            addChild(item, z++);
        }
    }
    return true;
}

// Registers as a targeted, swallowing delegate whatever touchMode_ says, so setTouchMode() cannot
// change how a menu takes touches.
void Menu::registerWithTouchDispatcher() {
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, touchPriority_, true);
}

MenuItem* Menu::itemForTouch(const Touch* touch) const {
    Vec2 location = touch->getLocation();
    for (Node* child : children_) {
        auto* item = dynamic_cast<MenuItem*>(child);
        if (item == nullptr || !item->isVisible() || !item->isEnabled()) {
            continue;
        }
        Vec2 local = item->convertToNodeSpace(location);
        Size size = item->getContentSize();
        if (Rect(0, 0, size.width, size.height).containsPoint(local)) {
            return item;
        }
    }
    return nullptr;
}

void Menu::setSelectedItem(MenuItem* item) {
    assignRetained(selectedItem_, item);
}

bool Menu::ccTouchBegan(Touch* touch) {
    // A second finger is refused while the first is tracked, since there is only one selected item
    // to follow.
    if (tracking_ || !visible_ || !enabled_) {
        return false;
    }
    for (const Node* c = parent_; c != nullptr; c = c->getParent()) {
        if (!c->isVisible()) {
            return false;
        }
    }
    MenuItem* item = itemForTouch(touch);
    if (item == nullptr) {
        return false;
    }
    setSelectedItem(item);
    tracking_ = true;
    item->selected();
    return true;
}

void Menu::ccTouchMoved(Touch* touch) {
    if (!tracking_) {
        return;
    }
    MenuItem* current = itemForTouch(touch);
    if (current == selectedItem_) {
        return;
    }
    // The old item is unselected before setSelectedItem() gives up the menu's reference to it.
    if (selectedItem_ != nullptr) {
        selectedItem_->unselected();
    }
    setSelectedItem(current);
    if (current != nullptr) {
        current->selected();
    }
}

void Menu::ccTouchEnded(Touch*) {
    finishTracking(true);
}

void Menu::ccTouchCancelled(Touch*) {
    finishTracking(false);
}

void Menu::finishTracking(bool activate) {
    if (!tracking_) {
        return;
    }
    tracking_ = false;
    // Held: the item's action may remove the menu or the item.
    MenuItem* item = selectedItem_;
    // The menu's reference passes to the local variable, which releases it below. With both fields
    // cleared before the action runs, an onExit() or destructor it causes finds nothing to cancel
    // or release again. No member is touched after activate(), as the menu may be gone.
    selectedItem_ = nullptr;
    if (item != nullptr) {
        item->unselected();
        if (activate) {
            item->activate();
        }
        item->release();
    }
}

void Menu::onExit() {
    // An item must not stay selected when the menu leaves mid-touch. The null touch is fine
    // because ccTouchCancelled() ignores its argument.
    if (tracking_) {
        ccTouchCancelled(nullptr);
    }
    Layer::onExit();
}

void Menu::setOpacity(uint8_t opacity) {
    Layer::setOpacity(opacity);
    for (Node* child : children_) {
        child->setOpacity(opacity);
    }
}

void Menu::setColor(const Color3B& color) {
    Layer::setColor(color);
    for (Node* child : children_) {
        child->setColor(color);
    }
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
    // Starting at minus one padding leaves gaps only between items. Two items 40 high with padding
    // 10 give -10 + 50 + 50 = 90, so y starts at 45 and the centres land at 25 and -25.
    float height = -padding;
    for (Node* child : children_) {
        height += child->getContentSize().height * child->getScaleY() + padding;
    }
    float y = height / 2;
    for (Node* child : children_) {
        float h = child->getContentSize().height * child->getScaleY();
        child->setPosition(Vec2(0, y - h / 2));
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    float width = -padding;
    for (Node* child : children_) {
        width += child->getContentSize().width * child->getScaleX() + padding;
    }
    // Works from the left edge: widths 60 and 40 with padding 10 total 110, so x starts at -55 and
    // the centres land at -25 and 35.
    float x = -width / 2;
    for (Node* child : children_) {
        float w = child->getContentSize().width * child->getScaleX();
        child->setPosition(Vec2(x + w / 2, 0));
        x += w + padding;
    }
}

}  // namespace engine
