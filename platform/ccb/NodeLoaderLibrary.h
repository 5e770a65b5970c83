#pragma once
// The loaders a scene reader may use, by class name: the engine's kinds ("Node", "Layer",
// "LayerColor", "Sprite", "LabelTTF", "Menu", "MenuItemImage") and the game's custom classes,
// which each factory registers before it reads its file.

#include <map>
#include <string>

#include "base/Ref.h"

namespace engine {
namespace ccb {

class NodeLoader;

class NodeLoaderLibrary : public Ref {
  public:
    // A new autoreleased library holding the engine's default loaders.
    static NodeLoaderLibrary* library();
    // A new autoreleased library with no loader at all.
    static NodeLoaderLibrary* emptyLibrary();

    ~NodeLoaderLibrary() override;

    // Registers (or replaces) the loader of a class name; the library retains it. An empty name
    // or a null loader is refused with a log line.
    void registerNodeLoader(const std::string& className, NodeLoader* loader);
    void unregisterNodeLoader(const std::string& className);
    // The loader of the class name, or null.
    NodeLoader* getNodeLoader(const std::string& className) const;

  private:
    NodeLoaderLibrary() = default;
    void registerDefaults();

    std::map<std::string, NodeLoader*> loaders_;
};

}  // namespace ccb
}  // namespace engine
