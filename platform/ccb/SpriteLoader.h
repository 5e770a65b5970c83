#pragma once
// Loader of sprites ("Sprite"): a plain node's properties plus "spriteFrame" (a cached frame or
// an image file), "flipX" and "flipY".

#include "ccb/NodeLoader.h"

namespace engine {
namespace ccb {

class SpriteLoader : public NodeLoader {
  public:
    static SpriteLoader* loader();

    Node* createNode(Node* parent, SceneReader* reader) override;
    void onHandlePropTypeSpriteFrame(Node* node, Node* parent, const std::string& name,
                                     SpriteFrame* value, SceneReader* reader) override;
    void onHandlePropTypeCheck(Node* node, Node* parent, const std::string& name, bool value,
                               SceneReader* reader) override;

  protected:
    SpriteLoader() = default;
};

}  // namespace ccb
}  // namespace engine
