#pragma once
// Loader of menus ("Menu"): a layer's properties plus "enabled". Menus sit at the origin of
// their parent unless the file places them.

#include "ccb/LayerLoader.h"

namespace engine {
namespace ccb {

class MenuLoader : public LayerLoader {
  public:
    static MenuLoader* loader();

    Node* createNode(Node* parent, SceneReader* reader) override;
    void onHandlePropTypeCheck(Node* node, Node* parent, const std::string& name, bool value,
                               SceneReader* reader) override;

  protected:
    MenuLoader() = default;
};

}  // namespace ccb
}  // namespace engine
