/*
 * Creates sprites and routes the three properties a sprite adds to its setters. Each hook falls
 * back to NodeLoader for another property name or for a node that is not a Sprite, so the plain
 * node properties keep working.
 */
#include "ccb/SpriteLoader.h"

#include "engine/Sprite.h"

namespace engine {
namespace ccb {

// The loader is returned autoreleased; a caller that keeps it must retain it.
SpriteLoader* SpriteLoader::loader() {
    auto* loader = new SpriteLoader();
    loader->autorelease();
    return loader;
}

Node* SpriteLoader::createNode(Node* parent, SceneReader* reader) {
    (void)parent;
    (void)reader;
    return Sprite::create();
}

void SpriteLoader::onHandlePropTypeSpriteFrame(Node* node, Node* parent, const std::string& name,
                                               SpriteFrame* value, SceneReader* reader) {
    auto* sprite = dynamic_cast<Sprite*>(node);
    if (sprite != nullptr && name == "spriteFrame") {
        // The frame is passed on as received, without a null check here.
        sprite->setDisplayFrame(value);
    } else {
        NodeLoader::onHandlePropTypeSpriteFrame(node, parent, name, value, reader);
    }
}

void SpriteLoader::onHandlePropTypeCheck(Node* node, Node* parent, const std::string& name,
                                         bool value, SceneReader* reader) {
    // The cast is checked because a derived loader may create some other kind of node.
    auto* sprite = dynamic_cast<Sprite*>(node);
    if (sprite != nullptr && name == "flipX") {
        sprite->setFlipX(value);
    } else if (sprite != nullptr && name == "flipY") {
        sprite->setFlipY(value);
    } else {
        NodeLoader::onHandlePropTypeCheck(node, parent, name, value, reader);
    }
}

}  // namespace ccb
}  // namespace engine
