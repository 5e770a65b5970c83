#pragma once
// Loader of colour layers ("LayerColor"): a layer filled with its "color" at its "opacity"
// (white and opaque unless the file says otherwise).

#include "ccb/LayerLoader.h"

namespace engine {
namespace ccb {

class LayerColorLoader : public LayerLoader {
  public:
    static LayerColorLoader* loader();

    Node* createNode(Node* parent, SceneReader* reader) override;

  protected:
    LayerColorLoader() = default;
};

}  // namespace ccb
}  // namespace engine
