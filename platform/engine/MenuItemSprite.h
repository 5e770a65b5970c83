#pragma once
// A menu item drawn by images: a normal image, and optional selected and disabled images. Any
// node serves as an image (sprites usually). The images are children of the item at its origin;
// the item takes the normal image's content size. The item's opacity and colour go to all three
// images.
//
// Shown: disabled -> the disabled image (the normal one when there is none); selected -> the
// selected image (the normal one when there is none); otherwise the normal image.

#include "engine/MenuItem.h"

namespace engine {

class MenuItemSprite : public MenuItem {
  public:
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled = nullptr);
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, Ref* target,
                                  SEL_MenuHandler selector);
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, Callback callback);

    ~MenuItemSprite() override;

    // Null images are allowed, except that an item without a normal image has no size.
    bool initWithImages(Node* normal, Node* selected, Node* disabled, Ref* target,
                        SEL_MenuHandler selector);

    // Each setter replaces the image (the old one is removed with cleanup); an image that already
    // has a parent is refused with a log line.
    virtual void setNormalImage(Node* image);
    virtual void setSelectedImage(Node* image);
    virtual void setDisabledImage(Node* image);
    Node* getNormalImage() const { return normalImage_; }
    Node* getSelectedImage() const { return selectedImage_; }
    Node* getDisabledImage() const { return disabledImage_; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;
    void setOpacity(uint8_t opacity) override;
    void setColor(const Color3B& color) override;

  protected:
    // Tags of the three images among the item's children.
    static constexpr int NORMAL_TAG = 0x1;
    static constexpr int SELECTED_TAG = 0x2;
    static constexpr int DISABLED_TAG = 0x3;

    void replaceImage(Node*& slot, Node* image, int tag);
    void updateImagesVisibility();

    // Children of the item, also retained here so that removing the item's children never leaves
    // them dangling.
    Node* normalImage_ = nullptr;
    Node* selectedImage_ = nullptr;
    Node* disabledImage_ = nullptr;
};

}  // namespace engine
