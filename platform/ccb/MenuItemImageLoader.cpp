/*
 * Creates image menu items and fills them from the file. Sprite frames go to the setter of the
 * state they are named for, a boolean switches the item on or off, and whatever is not recognised
 * goes on to NodeLoader with its arguments unchanged.
 */
#include "ccb/MenuItemImageLoader.h"

#include "engine/MenuItemImage.h"

namespace engine {
namespace ccb {

MenuItemImageLoader* MenuItemImageLoader::loader() {
    auto* loader = new MenuItemImageLoader();
    loader->autorelease();
    return loader;
}

Node* MenuItemImageLoader::createNode(Node* parent, SceneReader* reader) {
    (void)parent;
    (void)reader;
    return MenuItemImage::create();
}

void MenuItemImageLoader::onHandlePropTypeSpriteFrame(Node* node, Node* parent,
                                                      const std::string& name, SpriteFrame* value,
                                                      SceneReader* reader) {
    // The three images are independent: each call sets one state, so their order in the file does
    // not matter here.
    auto* item = dynamic_cast<MenuItemImage*>(node);
    if (item != nullptr && name == "normalImage") {
        item->setNormalSpriteFrame(value);
    } else if (item != nullptr && name == "selectedImage") {
        item->setSelectedSpriteFrame(value);
    } else if (item != nullptr && name == "disabledImage") {
        item->setDisabledSpriteFrame(value);
    } else {
        NodeLoader::onHandlePropTypeSpriteFrame(node, parent, name, value, reader);
    }
}

void MenuItemImageLoader::onHandlePropTypeCheck(Node* node, Node* parent, const std::string& name,
                                                bool value, SceneReader* reader) {
    // The cast asks only for MenuItem, unlike the image handler, because enabling needs nothing
    // specific to images.
    auto* item = dynamic_cast<MenuItem*>(node);
    if (item != nullptr && name == "enabled") {
        item->setEnabled(value);
    } else {
        NodeLoader::onHandlePropTypeCheck(node, parent, name, value, reader);
    }
}

}  // namespace ccb
}  // namespace engine
