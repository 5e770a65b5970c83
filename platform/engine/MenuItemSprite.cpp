/*
 * Shows one of up to three child nodes according to the item's enabled and selected state. Each
 * image is both a child and separately retained through its slot, and replaceImage() is the one
 * place where slots change. Each image or state setter then calls updateImagesVisibility(), which
 * picks the node to show.
 */
#include "engine/MenuItemSprite.h"

#include "base/Log.h"

namespace engine {

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled) {
    return create(normal, selected, disabled, nullptr, nullptr);
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, Ref* target,
                                       SEL_MenuHandler selector) {
    auto* item = new MenuItemSprite();
    if (!item->initWithImages(normal, selected, disabled, target, selector)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled,
                                       Callback callback) {
    MenuItemSprite* item = create(normal, selected, disabled, nullptr, nullptr);
    if (item != nullptr) {
        item->setCallback(std::move(callback));
    }
    return item;
}

MenuItemSprite::~MenuItemSprite() {
    // Gives back only the slots' own references; the child list keeps its own.
    for (Node* image : {normalImage_, selectedImage_, disabledImage_}) {
        if (image != nullptr) {
            image->release();
        }
    }
}

bool MenuItemSprite::initWithImages(Node* normal, Node* selected, Node* disabled, Ref* target,
                                    SEL_MenuHandler selector) {
    // Runs before the images are set because it resets the enabled and selected flags that
    // updateImagesVisibility() reads.
    if (!initWithTarget(target, selector)) {
        return false;
    }
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

void MenuItemSprite::replaceImage(Node*& slot, Node* image, int tag) {
    if (image == slot) {
        return;
    }
    // A node can have one parent only, so the image is refused and the slot keeps its old one.
    // Passing the same node as normal and selected image therefore fills just the normal slot.
    if (image != nullptr && image->getParent() != nullptr) {
        log("MenuItemSprite: image %p already has a parent", static_cast<void*>(image));
        return;
    }
    if (slot != nullptr) {
        Node* old = slot;
        slot = nullptr;
        removeChild(old, true);
        old->release();
    }
    if (image != nullptr) {
        image->retain();
        addChild(image, 0, tag);
        // With its anchor at the bottom left, the image lines up with the item's content box.
        // Opacity and colour are copied because the item may have been given them before this
        // image arrived.
        image->setAnchorPoint(Vec2(0, 0));
        image->setOpacity(opacity_);
        image->setColor(color_);
    }
    slot = image;
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(normalImage_, image, NORMAL_TAG);
    // Tests the slot, not the argument, since replaceImage() may have refused the image. Clearing
    // the normal image leaves the item's size as it was.
    if (normalImage_ != nullptr) {
        setContentSize(normalImage_->getContentSize());
    }
    updateImagesVisibility();
}

void MenuItemSprite::setSelectedImage(Node* image) {
    replaceImage(selectedImage_, image, SELECTED_TAG);
    updateImagesVisibility();
}

void MenuItemSprite::setDisabledImage(Node* image) {
    replaceImage(disabledImage_, image, DISABLED_TAG);
    updateImagesVisibility();
}

void MenuItemSprite::updateImagesVisibility() {
    // The normal image is the fallback: a disabled item without a disabled image shows it, even
    // when selected. If that is null too, every image present is hidden.
    Node* shown = normalImage_;
    if (!enabled_ && disabledImage_ != nullptr) {
        shown = disabledImage_;
    } else if (enabled_ && selected_ && selectedImage_ != nullptr) {
        shown = selectedImage_;
    }
    for (Node* image : {normalImage_, selectedImage_, disabledImage_}) {
        if (image != nullptr) {
            image->setVisible(image == shown);
        }
    }
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
    if (enabled_ != enabled) {
        MenuItem::setEnabled(enabled);
    }
    updateImagesVisibility();
}

void MenuItemSprite::setOpacity(uint8_t opacity) {
    MenuItem::setOpacity(opacity);
    // Hidden images are updated as well, so a later change of state shows the right opacity at
    // once.
    for (Node* image : {normalImage_, selectedImage_, disabledImage_}) {
        if (image != nullptr) {
            image->setOpacity(opacity);
        }
    }
}

void MenuItemSprite::setColor(const Color3B& color) {
    MenuItem::setColor(color);
    for (Node* image : {normalImage_, selectedImage_, disabledImage_}) {
        if (image != nullptr) {
            image->setColor(color);
        }
    }
}

}  // namespace engine
