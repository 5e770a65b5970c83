#pragma once
// Loader of layers ("Layer"): a plain node's properties plus "touchEnabled" and
// "keypadEnabled".

#include "ccb/NodeLoader.h"

namespace engine {
namespace ccb {

class LayerLoader : public NodeLoader {
  public:
    static LayerLoader* loader();

    Node* createNode(Node* parent, SceneReader* reader) override;
    void onHandlePropTypeCheck(Node* node, Node* parent, const std::string& name, bool value,
                               SceneReader* reader) override;

  protected:
    LayerLoader() = default;
};

}  // namespace ccb
}  // namespace engine
