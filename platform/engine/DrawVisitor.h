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
    // The director's frame starts and ends: the renderer clears the picture and sends what it
    // has gathered. A pass that is not a frame (render-to-texture) calls neither.
    virtual void beginFrame() {}
    virtual void endFrame() {}
    // Called once per visible node with its node-to-world transform and its displayed opacity.
    virtual void drawNode(Node& node, const AffineTransform& nodeToWorld, uint8_t opacity) = 0;
    // What is drawn between a push and its pop is clipped to the rectangle (world points, axis
    // aligned); pushes nest and intersect. Scroll views clip their content this way.
    virtual void pushClip(const Rect& worldRect) { (void)worldRect; }
    virtual void popClip() {}
};

}  // namespace engine
