#pragma once
// The draw pass: the renderer walks the running scene through this interface. Node logic never
// draws; Node::visit calls the visitor for every visible node in drawing order (children with a
// negative z order first, then the node itself, then the other children).

#include <cstdint>

#include "engine/Geometry.h"

namespace engine {

class Node;

class DrawVisitor {
  public:
    virtual ~DrawVisitor() = default;
    // Called once per visible node with its node-to-world transform and its displayed opacity.
    virtual void drawNode(Node& node, const AffineTransform& nodeToWorld, uint8_t opacity) = 0;
};

}  // namespace engine
