/*
 * Turns image files or sprite frames into sprites and hands them to the base item, which owns and
 * shows them. The create functions that take files lead to initWithNormalImage(), where only the
 * normal image is required, while init() accepts an item with no images at all. The frame setters
 * swap single images later.
 */
#include "engine/MenuItemImage.h"

#include "base/Log.h"
#include "engine/Sprite.h"

namespace engine {
namespace {

// A sprite of the file, null for "" or (logged) for a file that cannot be loaded.
Sprite* spriteOf(const std::string& file, const char* role) {
    if (file.empty()) {
        return nullptr;
    }
    Sprite* sprite = Sprite::create(file);
    if (sprite == nullptr) {
        log("MenuItemImage: the %s image %s cannot be loaded", role, file.c_str());
    }
    return sprite;
}

// Completes creation for the create functions: a failed item loses its creation reference and null
// is returned, otherwise that reference is handed to the autorelease pool.
MenuItemImage* finish(MenuItemImage* item, bool ok) {
    if (!ok) {
        item->release();
        return nullptr;
    }
    item->autorelease();
    return item;
}

}  // namespace

MenuItemImage* MenuItemImage::create() {
    MenuItemImage* item = new MenuItemImage();
    return finish(item, item->init());
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage,
                                     const std::string& selectedImage,
                                     const std::string& disabledImage) {
    return create(normalImage, selectedImage, disabledImage, nullptr, nullptr);
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage,
                                     const std::string& selectedImage, Ref* target,
                                     SEL_MenuHandler selector) {
    return create(normalImage, selectedImage, "", target, selector);
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage,
                                     const std::string& selectedImage,
                                     const std::string& disabledImage, Ref* target,
                                     SEL_MenuHandler selector) {
    MenuItemImage* item = new MenuItemImage();
    return finish(item, item->initWithNormalImage(normalImage, selectedImage, disabledImage, target,
                                                  selector));
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage,
                                     const std::string& selectedImage,
                                     const std::string& disabledImage, Callback callback) {
    // The item is built without a target and given its callback afterwards. On failure it is null
    // and the callback is dropped unused.
    MenuItemImage* item = create(normalImage, selectedImage, disabledImage, nullptr, nullptr);
    if (item != nullptr) {
        item->setCallback(std::move(callback));
    }
    return item;
}

// Goes straight to initWithImages(), because initWithNormalImage() would refuse an item without a
// normal image.
bool MenuItemImage::init() {
    return initWithImages(nullptr, nullptr, nullptr, nullptr, nullptr);
}

bool MenuItemImage::initWithNormalImage(const std::string& normalImage,
                                        const std::string& selectedImage,
                                        const std::string& disabledImage, Ref* target,
                                        SEL_MenuHandler selector) {
    // The normal image is loaded first, so a failure returns before the other two files are tried.
    // The log line below also covers an empty name, for which spriteOf() returns null silently.
    Sprite* normal = spriteOf(normalImage, "normal");
    if (normal == nullptr) {
        log("MenuItemImage: no normal image '%s'", normalImage.c_str());
        return false;
    }
    return initWithImages(normal, spriteOf(selectedImage, "selected"),
                          spriteOf(disabledImage, "disabled"), target, selector);
}

void MenuItemImage::setNormalSpriteFrame(SpriteFrame* frame) {
    Sprite* sprite = Sprite::createWithSpriteFrame(frame);
    // A null sprite must not be passed on: setNormalImage(nullptr) would remove the current image
    // instead of keeping it.
    if (sprite != nullptr) {
        setNormalImage(sprite);
    }
}

// Keeps the current selected image when no sprite can be made. Unlike the normal image, a new
// selected image does not resize the item.
void MenuItemImage::setSelectedSpriteFrame(SpriteFrame* frame) {
    Sprite* sprite = Sprite::createWithSpriteFrame(frame);
    if (sprite != nullptr) {
        setSelectedImage(sprite);
    }
}

// Follows the same rule: without a sprite the present disabled image stays, and the item's size is
// unaffected.
void MenuItemImage::setDisabledSpriteFrame(SpriteFrame* frame) {
    Sprite* sprite = Sprite::createWithSpriteFrame(frame);
    if (sprite != nullptr) {
        setDisabledImage(sprite);
    }
}

}  // namespace engine
