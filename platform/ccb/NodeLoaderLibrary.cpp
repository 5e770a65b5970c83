#include "ccb/NodeLoaderLibrary.h"

#include "base/Log.h"
#include "ccb/LabelTTFLoader.h"
#include "ccb/LayerColorLoader.h"
#include "ccb/LayerLoader.h"
#include "ccb/MenuItemImageLoader.h"
#include "ccb/MenuLoader.h"
#include "ccb/NodeLoader.h"
#include "ccb/SpriteLoader.h"

namespace engine {
namespace ccb {

NodeLoaderLibrary* NodeLoaderLibrary::library() {
    auto* library = new NodeLoaderLibrary();
    library->registerDefaults();
    library->autorelease();
    return library;
}

NodeLoaderLibrary* NodeLoaderLibrary::emptyLibrary() {
    auto* library = new NodeLoaderLibrary();
    library->autorelease();
    return library;
}

NodeLoaderLibrary::~NodeLoaderLibrary() {
    for (auto& entry : loaders_) {
        entry.second->release();
    }
}

void NodeLoaderLibrary::registerDefaults() {
    registerNodeLoader("Node", NodeLoader::loader());
    registerNodeLoader("Layer", LayerLoader::loader());
    registerNodeLoader("LayerColor", LayerColorLoader::loader());
    registerNodeLoader("Sprite", SpriteLoader::loader());
    registerNodeLoader("LabelTTF", LabelTTFLoader::loader());
    registerNodeLoader("Menu", MenuLoader::loader());
    registerNodeLoader("MenuItemImage", MenuItemImageLoader::loader());
}

void NodeLoaderLibrary::registerNodeLoader(const std::string& className, NodeLoader* loader) {
    if (className.empty() || loader == nullptr) {
        log("NodeLoaderLibrary: refused to register a loader without a class name or a loader "
            "(\"%s\")",
            className.c_str());
        return;
    }
    NodeLoader*& slot = loaders_[className];
    assignRetained(slot, loader);
}

void NodeLoaderLibrary::unregisterNodeLoader(const std::string& className) {
    auto it = loaders_.find(className);
    if (it == loaders_.end()) {
        return;
    }
    it->second->release();
    loaders_.erase(it);
}

NodeLoader* NodeLoaderLibrary::getNodeLoader(const std::string& className) const {
    auto it = loaders_.find(className);
    return it == loaders_.end() ? nullptr : it->second;
}

}  // namespace ccb
}  // namespace engine
