/*
 * Creates plain layers and applies their two input switches, passing other boolean properties on
 * to NodeLoader. Loaders derived from this one inherit that handling.
 */
#include "ccb/LayerLoader.h"

#include "base/Log.h"
#include "engine/Layer.h"

namespace engine {
namespace ccb {

LayerLoader* LayerLoader::loader() {
    auto* loader = new LayerLoader();
    loader->autorelease();
    return loader;
}

Node* LayerLoader::createNode(Node* parent, SceneReader* reader) {
    (void)parent;
    (void)reader;
    return Layer::create();
}

void LayerLoader::onHandlePropTypeCheck(Node* node, Node* parent, const std::string& name,
                                        bool value, SceneReader* reader) {
    auto* layer = dynamic_cast<Layer*>(node);
    // The name is compared only after the cast succeeds, so a node that is no Layer falls through
    // to NodeLoader.
    if (layer != nullptr && name == "touchEnabled") {
        layer->setTouchEnabled(value);
    } else if (layer != nullptr && name == "keypadEnabled") {
        layer->setKeypadEnabled(value);
    } else {
        NodeLoader::onHandlePropTypeCheck(node, parent, name, value, reader);
    }
}

}  // namespace ccb
}  // namespace engine
