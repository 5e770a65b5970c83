#pragma once
// The seam between the engine and the renderer that draws it.
//
// The renderer keeps the GL side of engine objects: a texture's GL texture keyed by the
// texture's name, a program's GL program keyed by its handle. The engine tells it when such an
// object goes (destroyed, or a program relinked or reset) so that it frees the GL object too.
// Render-to-texture draws through it into off-screen targets. Without a renderer installed
// nothing listens, nothing needs freeing and no off-screen picture can be made.

#include <cstdint>
#include <vector>

#include "engine/Geometry.h"

namespace engine {

class Node;
class Texture2D;

class RenderBackend {
  public:
    virtual ~RenderBackend() = default;

    virtual void textureReleased(unsigned int textureName) = 0;
    virtual void programReleased(unsigned int programHandle) = 0;

    // Starts drawing into the off-screen target `id` (any number the caller picks, unique to
    // it; see newTargetId) of width x height pixels. With clear, the target is cleared to it;
    // without, it keeps what it holds, and a target that holds nothing (new, or its GL side was
    // lost) starts from `kept` when given. False (logged) when no target can be made.
    virtual bool beginTarget(unsigned int id, int width, int height, const Color4F* clear,
                             const Texture2D* kept) = 0;
    // Draws the node's tree into the open target, in the target's pixels with y up. Returns
    // the number of nodes the pass reached.
    virtual unsigned int drawIntoTarget(unsigned int id, Node* node) = 0;
    // Ends drawing and reads the picture back: RGBA, straight colours, rows from the top.
    virtual bool endTarget(unsigned int id, std::vector<uint8_t>* rgba) = 0;
    // The target goes (its owner was destroyed).
    virtual void releaseTarget(unsigned int id) = 0;
};

// The renderer installs itself (null: none). It must outlive its installation.
void setRenderBackend(RenderBackend* backend);
RenderBackend* renderBackend();
// A fresh id for an off-screen target.
unsigned int newRenderTargetId();

}  // namespace engine
