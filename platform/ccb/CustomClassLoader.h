#pragma once
// The loader of a game class that needs nothing beyond its engine kind's properties: it creates
// the class with T::create() and leaves every property to the kind's loader.
//
//   using HomeScreenLoader = engine::ccb::CustomClassLoader<HomeScreen, engine::ccb::LayerLoader>;
//   library->registerNodeLoader("HomeScreen", HomeScreenLoader::loader());

#include "ccb/NodeLoader.h"

namespace engine {
namespace ccb {

template <class T, class KindLoader>
class CustomClassLoader : public KindLoader {
  public:
    static CustomClassLoader* loader() {
        auto* loader = new CustomClassLoader();
        loader->autorelease();
        return loader;
    }

    Node* createNode(Node* parent, SceneReader* reader) override {
        (void)parent;
        (void)reader;
        return T::create();
    }

  protected:
    CustomClassLoader() = default;
};

}  // namespace ccb
}  // namespace engine
