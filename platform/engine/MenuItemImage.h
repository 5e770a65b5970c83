#pragma once
// A menu item made of image files (or sprite frames): a sprite of each file becomes the item's
// normal, selected and disabled image.

#include <string>

#include "engine/MenuItemSprite.h"
#include "engine/SpriteFrame.h"

namespace engine {

class MenuItemImage : public MenuItemSprite {
  public:
    // An item without images yet (a scene file sets them), autoreleased.
    static MenuItemImage* create();
    // Images from files (asset-relative or absolute); "" means no such image. Null (logged)
    // when the normal image cannot be loaded; a selected or disabled file that cannot be loaded
    // is logged and left out.
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const std::string& disabledImage = "");
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 Ref* target, SEL_MenuHandler selector);
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const std::string& disabledImage, Ref* target,
                                 SEL_MenuHandler selector);
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const std::string& disabledImage, Callback callback);

    bool init() override;
    bool initWithNormalImage(const std::string& normalImage, const std::string& selectedImage,
                             const std::string& disabledImage, Ref* target,
                             SEL_MenuHandler selector);

    // Replace an image with a sprite of the frame; null is logged and ignored.
    void setNormalSpriteFrame(SpriteFrame* frame);
    void setSelectedSpriteFrame(SpriteFrame* frame);
    void setDisabledSpriteFrame(SpriteFrame* frame);
};

}  // namespace engine
