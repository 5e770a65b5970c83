/*
 * Creates opaque white colour layers as a starting state for the file's properties; the touch and
 * keypad flags are handled by the inherited LayerLoader.
 */
#include "ccb/LayerColorLoader.h"

#include "engine/LayerColor.h"

namespace engine {
namespace ccb {

LayerColorLoader* LayerColorLoader::loader() {
    auto* loader = new LayerColorLoader();
    loader->autorelease();
    return loader;
}

Node* LayerColorLoader::createNode(Node* parent, SceneReader* reader) {
    (void)parent;
    (void)reader;
    return LayerColor::create(Color4B(255, 255, 255, 255));
}

}  // namespace ccb
}  // namespace engine
