#pragma once
// Loader of image menu items ("MenuItemImage"): a plain node's properties plus "normalImage",
// "selectedImage" and "disabledImage" (each shown by a new sprite of the frame) and "enabled".
// The item's handler comes from the node's "selector" (SceneReader).

#include "ccb/NodeLoader.h"

namespace engine {
namespace ccb {

class MenuItemImageLoader : public NodeLoader {
  public:
    static MenuItemImageLoader* loader();

    // A MenuItemImage without images or action.
    Node* createNode(Node* parent, SceneReader* reader) override;
    void onHandlePropTypeSpriteFrame(Node* node, Node* parent, const std::string& name,
                                     SpriteFrame* value, SceneReader* reader) override;
    void onHandlePropTypeCheck(Node* node, Node* parent, const std::string& name, bool value,
                               SceneReader* reader) override;

  protected:
    MenuItemImageLoader() = default;
};

}  // namespace ccb
}  // namespace engine
