#pragma once
// How every screen of the front end reads its scene file: a fresh loader library holding the
// engine's loaders, the screen's own loaders and those of the game's widgets the file holds,
// and one reader for the read, whose resolution scale is ScaleFactorForUIMin (the factor of the
// file's "scaled" layout); both go when the read is over.

#include <initializer_list>
#include <string>
#include <utility>

#include "base/Log.h"
#include "engine/Node.h"

namespace engine {
namespace ccb {
class NodeLoader;
}
}  // namespace engine

class SceneFile {
  public:
    // The widgets a file may hold, combined with |.
    enum Widgets : unsigned {
        NO_WIDGETS = 0,
        ANIMATED_BUTTON = 1,    // "AnimatedButton"
        TEXT_IMAGE_BUTTON = 2,  // "TextImageButton"
        SHADOW_LABEL = 4,       // the shadow label's class name
    };
    using Loaders = std::initializer_list<std::pair<const char*, engine::ccb::NodeLoader*>>;

    // The root of the file, autoreleased, with the file's animation manager attached as its user
    // object; null (logged by the reader) when the file cannot be read or built.
    static engine::Node* read(const std::string& path, Loaders loaders, unsigned widgets);

    // The same, with the root cast to T; null, logged, when the root is of another class.
    template <class T>
    static T* readAs(const std::string& path, Loaders loaders, unsigned widgets) {
        engine::Node* root = read(path, loaders, widgets);
        T* screen = dynamic_cast<T*>(root);
        if (root != nullptr && screen == nullptr) {
            engine::log("SceneFile: the root of %s is not of the screen's class", path.c_str());
        }
        return screen;
    }
};
