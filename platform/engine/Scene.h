#pragma once
// The root of what the director shows: a node the size of the window, positioned by its origin.

#include "engine/Node.h"

namespace engine {

class Scene : public Node {
  public:
    // A new autoreleased scene the size of the window, or null when init fails.
    static Scene* create();

    bool init() override;
};

}  // namespace engine
