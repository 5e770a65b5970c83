#pragma once
// The GL ES 2 renderer behind the engine's draw pass.
//
// Installed, it is the director's draw visitor and the engine's render backend. Each frame it
// clears the window's picture to black, maps the design area onto the director's viewport, and
// draws every visible node the pass reaches: sprites and sheet frames, colour layers, labels,
// progress timers, particle systems, render-to-texture nodes and the draw primitives that custom
// nodes issue, with the node's shader program (the default when it has none or it does not
// build) and blend function. Consecutive drawing that shares a texture, a blend function and a
// program goes out in one draw call; the count is the frame statistics' (Director::
// getFrameStats), shown in the bottom left corner when the director displays its statistics.
//
// It needs a current GL context (a HeadlessContext, or the desktop window's) for its whole life.
// When that context is lost and a new one is made, contextRecreated() forgets every GL object;
// textures, programs and label pictures come back on first use from what the engine keeps.

#include <memory>
#include <string>
#include <vector>

#include "engine/BlendFunc.h"
#include "engine/Director.h"
#include "engine/DrawVisitor.h"
#include "engine/RenderBackend.h"
#include "render/GL.h"

namespace engine {
class GLProgram;
class LabelTTF;
class Texture2D;
}  // namespace engine

namespace render {

struct Shape;

class Renderer : public engine::DrawVisitor, public engine::RenderBackend {
  public:
    struct Options {
        // Pictures larger than this on a side are refused; 0 takes GL's maximum texture size.
        int maxTextureSize;
    };

    Renderer();
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Builds the renderer's GL objects in the current context. False (logged) without one.
    bool init(const Options& options = Options{0});
    // Makes this the director's draw visitor and the engine's render backend (and undoes it).
    void install();
    void uninstall();

    // The GL context was lost and a new one is current: every GL object is forgotten and the
    // renderer's own are made again.
    bool contextRecreated();

    // The window's picture after a frame: RGBA, opaque, rows from the top.
    bool readFramebuffer(int width, int height, std::vector<uint8_t>* rgba) const;

    int maxTextureSize() const;
    const engine::FrameStats& stats() const { return stats_; }

    // DrawVisitor.
    void beginFrame() override;
    void endFrame() override;
    void drawNode(engine::Node& node, const engine::AffineTransform& nodeToWorld,
                  uint8_t opacity) override;
    void pushClip(const engine::Rect& worldRect) override;
    void popClip() override;

    // RenderBackend.
    void textureReleased(unsigned int textureName) override;
    void programReleased(unsigned int programHandle) override;
    bool beginTarget(unsigned int id, int width, int height, const engine::Color4F* clear,
                     const engine::Texture2D* kept) override;
    unsigned int drawIntoTarget(unsigned int id, engine::Node* node) override;
    bool endTarget(unsigned int id, std::vector<uint8_t>* rgba) override;
    void releaseTarget(unsigned int id) override;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    engine::FrameStats stats_;
};

}  // namespace render
