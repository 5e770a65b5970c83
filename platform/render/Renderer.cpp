/*
 * Draws engine nodes with GL ES 2 by gathering vertices in world points and sending neighbours
 * that share their state in one call. A visit reaches drawNode, which picks a draw method by node
 * type; that method makes a shape and a BatchKey, addShape transforms and appends it, and flush
 * sends the batch when the key or other GL state is about to change. beginFrame and endFrame
 * enclose a window frame, while beginTarget, drawIntoTarget and endTarget divert drawing to an
 * off-screen framebuffer and then restore the saved state. init has to succeed first, because
 * drawing is skipped while ready is false.
 */
#include "render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>

#include "base/Log.h"
#include "engine/DrawPrimitives.h"
#include "engine/FontMetrics.h"
#include "engine/GLProgram.h"
#include "engine/LabelTTF.h"
#include "engine/LayerColor.h"
#include "engine/ParticleSystem.h"
#include "engine/ProgressTimer.h"
#include "engine/RenderTexture.h"
#include "engine/ShaderCache.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "render/GpuPrograms.h"
#include "render/GpuTextures.h"
#include "render/NodeGeometry.h"

namespace render {
namespace {

using engine::AffineTransform;
using engine::BlendFunc;
using engine::Color4B;
using engine::Vec2;

// The interleaved layout that flush describes to GL through offsetof and sizeof, so a change of
// fields has to be matched there. Positions are already in world points.
struct Vertex {
    float x, y;
    float u, v;
    uint8_t r, g, b, a;
};

// What consecutive drawing must share to go out in one call.
struct BatchKey {
    GLuint texture = 0;
    BlendFunc blend;
    const engine::GLProgram* program = nullptr;
    // The GL number is compared as well as the pointer, so a program object that has taken another
    // GL program starts a new batch.
    unsigned int handle = 0;
    GLenum mode = GL_TRIANGLES;
    float lineWidth = 1.0f;
    // A field added to the key has to be compared here too, or drawing that differs in it would go
    // out under the state of the batch before.
    bool operator==(const BatchKey& o) const {
        return texture == o.texture && blend == o.blend && program == o.program &&
               handle == o.handle && mode == o.mode && lineWidth == o.lineWidth;
    }
    bool operator!=(const BatchKey& o) const { return !(*this == o); }
};

// The map from world points to the pixels of what is drawn into (the window or a target).
struct PixelMapping {
    // A pixel is the offset plus the world point times the scale: with ox 20 and sx 2, world x 100
    // lands on pixel 220.
    float ox = 0, oy = 0, sx = 1, sy = 1;
    float width = 1, height = 1;  // the pixels drawn into
    // Seen through the director's 3D camera instead of straight on (the window's own frames
    // only: off-screen pictures and the statistics overlay are always flat).
    bool perspective = false;
    engine::Rect apply(const engine::Rect& r) const {
        return engine::Rect(ox + r.origin.x * sx, oy + r.origin.y * sy, r.size.width * sx,
                            r.size.height * sy);
    }
};

void orthoFor(const PixelMapping& m, float* out) {
    // x_ndc = (ox + x sx) 2 / width - 1, and the same for y.
    std::fill(out, out + 16, 0.0f);
    // GL reads the matrix by columns, so elements 12 and 13 hold the shift. With width 800, sx 2
    // and ox 0, world x 400 gives 0.005 * 400 - 1 = 1, the right edge.
    out[0] = 2.0f * m.sx / m.width;
    out[5] = 2.0f * m.sy / m.height;
    out[10] = -1.0f;
    out[12] = 2.0f * m.ox / m.width - 1.0f;
    out[13] = 2.0f * m.oy / m.height - 1.0f;
    out[15] = 1.0f;
}

// The director's 3D camera: a 60-degree field of view from a distance at which the plane z = 0
// fills the window exactly, so flat nodes land on the same pixels as with orthoFor while
// anything with depth would be foreshortened about the window's centre.
void perspectiveFor(const PixelMapping& m, float* out) {
    const double f = 1.0 / std::tan(30.0 * 3.14159265358979323846 / 180.0);
    const double w = m.width, h = m.height;
    // At this distance half the height fills half the field of view. For a height of 600, f is
    // about 1.732 and eye about 519.6, so the top edge at z = 0 gives 1.732 * 300 / 519.6 = 1, as
    // orthoFor does.
    const double eye = h / 2.0 * f;
    const double zNear = 0.1, zFar = eye * 2.0;
    const double a = (zFar + zNear) / (zNear - zFar);
    const double b = 2.0 * zFar * zNear / (zNear - zFar);
    const double fx = f * h / w;  // f over the aspect ratio
    std::fill(out, out + 16, 0.0f);
    out[0] = static_cast<float>(fx * m.sx);
    out[5] = static_cast<float>(f * m.sy);
    out[10] = static_cast<float>(a);
    // Together with element 15 this makes the clip w equal to eye - z. At z = 0 the division is by
    // eye, and points nearer to the camera are divided by less and so grow.
    out[11] = -1.0f;
    out[12] = static_cast<float>(fx * (m.ox - w / 2.0));
    out[13] = static_cast<float>(f * (m.oy - h / 2.0));
    // The depth row with the camera's shift by -eye already multiplied in, so no separate view
    // matrix is needed.
    out[14] = static_cast<float>(b - a * eye);
    out[15] = static_cast<float>(eye);
}

engine::Rect intersect(const engine::Rect& a, const engine::Rect& b) {
    float x0 = std::max(a.getMinX(), b.getMinX());
    float y0 = std::max(a.getMinY(), b.getMinY());
    float x1 = std::min(a.getMaxX(), b.getMaxX());
    float y1 = std::min(a.getMaxY(), b.getMaxY());
    // Rectangles that do not meet give a size of 0, never a negative one, which glScissor would
    // reject. Spans 0 to 10 and 20 to 30 give x0 20, x1 10 and width 0.
    return engine::Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

// Gives the vertex colour in the form the blend function expects. When colours are premultiplied,
// fading has to shrink red, green and blue as well; 200 at opacity 128 becomes 100. Otherwise
// opacity goes into alpha alone.
Color4B nodeColour(const engine::Node& node, uint8_t opacity, bool premultiply) {
    const engine::Color3B& c = node.getDisplayedColor();
    if (!premultiply) {
        return Color4B(c.r, c.g, c.b, opacity);
    }
    auto mul = [opacity](uint8_t v) {
        return static_cast<uint8_t>((static_cast<unsigned>(v) * opacity + 127u) / 255u);
    };
    return Color4B(mul(c.r), mul(c.g), mul(c.b), opacity);
}

// The pixels a content point covers under the transform and the mapping.
float pixelScale(const AffineTransform& t, const PixelMapping& m) {
    // The root of the determinant is the mean scale of the two axes and does not change with
    // rotation: a stretch of 4 by 1 counts as 2.
    float world = std::sqrt(std::fabs(t.a * t.d - t.b * t.c));
    float s = world * std::max(m.sx, m.sy);
    // Rounding up to half steps, within 0.5 to 4, keeps the number of different scales small while
    // a label is being zoomed. A scale of 1.2 becomes 1.5.
    return std::min(4.0f, std::max(0.5f, std::ceil(s * 2.0f) / 2.0f));
}

}  // namespace

struct Renderer::Impl {
    GpuTextures textures;
    GpuPrograms programs;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    bool ready = false;
    Options options;

    // The open batch: vertices, the indices into them and the key they share. flush empties both
    // vectors together, and a shape's indices are offset by the vertices already present.
    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;
    BatchKey key;
    // Where flush counts its calls. It points at the renderer's stats_, except while endFrame
    // draws the overlay.
    engine::FrameStats* stats = nullptr;

    PixelMapping mapping;
    // Made from the mapping by setMapping and handed to the program in flush, not when vertices
    // are gathered.
    float mvp[16] = {0};
    std::vector<engine::Rect> clips;  // pixel rectangles, innermost last
    GLuint framebuffer = 0;           // what is drawn into now
    // The position in the DrawPrimitives command list up to which commands have been dealt with.
    size_t primitivesDrawn = 0;
    // Set to zero by drawIntoTarget, which returns it after the visit.
    unsigned int nodesInPass = 0;

    struct Target {
        GLuint framebuffer = 0;
        GLuint texture = 0;
        int width = 0;
        int height = 0;
    };
    // Keyed by the caller's id and kept between passes, so a target opened again without a clear
    // colour still holds its picture.
    std::unordered_map<unsigned int, Target> targets;
    // The state that beginTarget replaces, recorded so that endTarget can go back to the
    // framebuffer drawn into before.
    struct Saved {
        GLuint framebuffer;
        PixelMapping mapping;
        std::vector<engine::Rect> clips;
        size_t primitivesDrawn;
    };
    std::vector<Saved> saved;
    // 0 means that no target is open, which is why drawIntoTarget and endTarget turn down id 0.
    unsigned int openTarget = 0;

    engine::LabelTTF* statsLabel = nullptr;
    // Scratch storage reused from node to node to save allocations; its contents last only until
    // the next draw method fills it.
    Shape shape;
    std::vector<Color4B> colours;

    // Runs from init and again from contextRecreated, which is why the options are kept. GL
    // returns no names without a working context, so a zero here means that nothing can be drawn.
    bool makeBuffers() {
        glGenBuffers(1, &vertexBuffer);
        glGenBuffers(1, &indexBuffer);
        textures.init(options.maxTextureSize);
        return vertexBuffer != 0 && indexBuffer != 0 && textures.white() != 0;
    }

    engine::GLProgram* defaultProgram() const {
        return engine::ShaderCache::getInstance()->getProgram(
            engine::ShaderCache::kPositionTextureColor);
    }

    // The node's program when it builds, else the default one.
    const engine::GLProgram* programOf(const engine::Node& node) {
        engine::GLProgram* own = node.getShaderProgram();
        if (own != nullptr && own->isLinked() && programs.programFor(*own) != nullptr) {
            return own;
        }
        return defaultProgram();
    }

    void applyScissor() {
        if (clips.empty()) {
            glDisable(GL_SCISSOR_TEST);
            return;
        }
        // pushClip has already cut this rectangle to the ones outside it, so the innermost alone
        // is enough.
        const engine::Rect& r = clips.back();
        glEnable(GL_SCISSOR_TEST);
        glScissor(static_cast<GLint>(std::lround(r.origin.x)),
                  static_cast<GLint>(std::lround(r.origin.y)),
                  static_cast<GLsizei>(std::lround(r.size.width)),
                  static_cast<GLsizei>(std::lround(r.size.height)));
    }

    // Sends the gathered batch and empties it. Program, texture, blending and attributes are set
    // in full each time, because uploads and off-screen passes bind other objects between batches.
    void flush() {
        if (indices.empty()) {
            return;
        }
        const engine::GLProgram* program = key.program;
        GpuPrograms::Linked* linked = program != nullptr ? programs.programFor(*program) : nullptr;
        // The batch's own program may be unusable by now, so the default one takes over. If that
        // fails too, the batch is dropped rather than left to pile up.
        if (linked == nullptr && defaultProgram() != nullptr) {
            program = defaultProgram();
            linked = programs.programFor(*program);
        }
        if (linked == nullptr) {
            vertices.clear();
            indices.clear();
            return;
        }
        programs.use(*program, linked, mvp);
        glActiveTexture(GL_TEXTURE0);
        // Untextured drawing samples the white texture, and white times the vertex colour is the
        // vertex colour, so the default program serves both cases.
        glBindTexture(GL_TEXTURE_2D, key.texture != 0 ? key.texture : textures.white());
        glEnable(GL_BLEND);
        // Alpha has factors of its own so that it adds up as coverage whatever the colour blend
        // is: half over half gives 0.5 + 0.5 * 0.5 = 0.75. endTarget relies on this alpha when it
        // divides the colours by it.
        glBlendFuncSeparate(key.blend.src, key.blend.dst, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        if (key.mode == GL_LINES) {
            glLineWidth(key.lineWidth);
        }
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
        // The whole buffer is specified anew for each batch, so GL can give it fresh storage
        // instead of waiting for a draw that still reads the old data.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                     vertices.data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)), indices.data(),
                     GL_STREAM_DRAW);
        const GLuint position = engine::GLProgram::kVertexAttribPosition;
        const GLuint colour = engine::GLProgram::kVertexAttribColor;
        const GLuint texCoord = engine::GLProgram::kVertexAttribTexCoords;
        glEnableVertexAttribArray(position);
        glEnableVertexAttribArray(colour);
        glEnableVertexAttribArray(texCoord);
        // With a buffer bound to GL_ARRAY_BUFFER the pointer arguments are byte offsets into it,
        // not addresses.
        glVertexAttribPointer(position, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offsetof(Vertex, x)));
        glVertexAttribPointer(texCoord, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offsetof(Vertex, u)));
        // GL_TRUE scales the bytes 0 to 255 to 0.0 to 1.0 for the shader.
        glVertexAttribPointer(colour, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offsetof(Vertex, r)));
        glDrawElements(key.mode, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_SHORT, nullptr);
        if (stats != nullptr) {
            ++stats->drawCalls;
            stats->vertices += static_cast<unsigned int>(vertices.size());
        }
        vertices.clear();
        indices.clear();
    }

    // Makes room for the drawing under the key: a different key, or a full buffer, sends what
    // is gathered first.
    void prepare(const BatchKey& next, size_t newVertices) {
        // The indices are 16 bits wide, so 65,000 gathered vertices and 600 new ones make two
        // batches. A single shape is not split here; it has to fit by itself, which is why
        // drawParticles cuts its shape into pieces.
        if (next != key || vertices.size() + newVertices > 65535) {
            flush();
            key = next;
        }
    }

    void addShape(const BatchKey& next, const Shape& s, const AffineTransform& t,
                  const Color4B* perVertex, const Color4B& colour) {
        // Returns before prepare, so an empty shape does not break up the batch of its neighbours.
        if (s.indices.empty()) {
            return;
        }
        prepare(next, s.vertices.size());
        // Read after prepare, since a flush there empties the vertices and the base goes back to
        // 0.
        const uint16_t base = static_cast<uint16_t>(vertices.size());
        for (size_t i = 0; i < s.vertices.size(); ++i) {
            const GeometryVertex& g = s.vertices[i];
            // Transforming here rather than in the shader lets nodes with different transforms
            // share one draw call.
            const Vec2 p = t.apply(g.position);
            const Color4B& c = perVertex != nullptr ? perVertex[i] : colour;
            vertices.push_back({p.x, p.y, g.texCoord.x, g.texCoord.y, c.r, c.g, c.b, c.a});
        }
        for (uint16_t index : s.indices) {
            indices.push_back(static_cast<uint16_t>(base + index));
        }
    }

    void addQuad(const BatchKey& next, const Quad& q, const AffineTransform& t, const Color4B& c) {
        // Works in the shared shape, so anything a caller had put there is lost.
        shape.clear();
        for (const GeometryVertex& corner : q.corners) {
            shape.vertices.push_back(corner);
        }
        shape.indices = {0, 1, 2, 1, 3, 2};
        addShape(next, shape, t, nullptr, c);
    }

    BatchKey keyFor(GLuint texture, const BlendFunc& blend, const engine::GLProgram* program) {
        BatchKey k;
        k.texture = texture;
        k.blend = blend;
        k.program = program;
        k.handle = program != nullptr ? program->getProgram() : 0;
        return k;
    }

    // Draws the commands recorded since the last call, under the transform of the node now being
    // drawn. primitivesDrawn moves along with them, so no command goes out twice.
    void drawPrimitives(const AffineTransform& t) {
        const auto& commands = engine::DrawPrimitives::recordedCommands();
        // A list shorter than the position has been emptied in the meantime, so reading starts
        // again at its beginning.
        if (primitivesDrawn > commands.size()) {
            primitivesDrawn = 0;
        }
        for (; primitivesDrawn < commands.size(); ++primitivesDrawn) {
            drawCommand(commands[primitivesDrawn], t);
        }
    }

    void drawCommand(const engine::DrawPrimitives::Command& command, const AffineTransform& t) {
        auto channel = [](float v) {
            return static_cast<uint8_t>(std::lround(std::min(1.0f, std::max(0.0f, v)) * 255.0f));
        };
        const Color4B colour(channel(command.color.r), channel(command.color.g),
                             channel(command.color.b), channel(command.color.a));
        // The recorded colour is not multiplied by its alpha, hence the non-premultiplied blend.
        // Texture 0 makes flush use white.
        BatchKey k = keyFor(0, BlendFunc::ALPHA_NON_PREMULTIPLIED, defaultProgram());
        shape.clear();
        // The width is divided by the mapping's scale to cancel it later: width 4 at sx 2 gives a
        // half of 1 point, a square 2 points or 4 pixels wide, provided the transform has no scale
        // of its own.
        if (command.kind == engine::DrawPrimitives::Kind::Point) {
            // A square of the line width in pixels, as GL's points are.
            const float half =
                std::max(1.0f, command.lineWidth) / 2.0f / std::max(mapping.sx, 1e-6f);
            const Vec2 at = command.vertices.empty() ? Vec2() : command.vertices[0];
            Quad q;
            q.corners[0].position = at + Vec2(-half, -half);
            q.corners[1].position = at + Vec2(half, -half);
            q.corners[2].position = at + Vec2(-half, half);
            q.corners[3].position = at + Vec2(half, half);
            addQuad(k, q, t, colour);
            return;
        }
        k.mode = GL_LINES;
        k.lineWidth = command.lineWidth;
        const auto& v = command.vertices;
        for (const Vec2& p : v) {
            shape.vertices.push_back({p, Vec2()});
        }
        // Each pair of neighbours becomes a segment: three points give 0-1 and 1-2. Writing the
        // test as i + 1 keeps an empty list from wrapping round below zero.
        for (size_t i = 0; i + 1 < v.size(); ++i) {
            shape.indices.push_back(static_cast<uint16_t>(i));
            shape.indices.push_back(static_cast<uint16_t>(i + 1));
        }
        // Closing adds the segment from the last point to the first. With two points that would
        // only draw the same segment again.
        if (command.closed && v.size() > 2) {
            shape.indices.push_back(static_cast<uint16_t>(v.size() - 1));
            shape.indices.push_back(0);
        }
        addShape(k, shape, t, nullptr, colour);
    }

    void drawSprite(engine::Sprite& sprite, const AffineTransform& t, uint8_t opacity) {
        engine::Texture2D* texture = sprite.getTexture();
        GLuint id = 0;
        engine::Size size(1, 1);
        if (texture != nullptr) {
            id = textures.textureFor(*texture);
            // A texture that is there but cannot be drawn leaves the sprite out. Going on with id
            // 0 would show a solid rectangle, which is meant for sprites without a texture.
            if (id == 0) {
                return;
            }
            size = texture->getContentSize();
        }
        if (sprite.getTextureRect().size.width <= 0 || sprite.getTextureRect().size.height <= 0) {
            return;
        }
        const BlendFunc& blend = sprite.getBlendFunc();
        // A source factor of ONE takes the colour as it is, so the node's opacity must already be
        // multiplied into it.
        const bool premultiply = blend.src == BlendFunc::ONE;
        Quad q = spriteQuad(sprite, size);
        if (texture == nullptr) {
            // Without a texture the size was only a placeholder, so the computed coordinates mean
            // nothing and are set to the middle of the white texel.
            for (GeometryVertex& corner : q.corners) {
                corner.texCoord = Vec2(0.5f, 0.5f);
            }
        }
        addQuad(keyFor(id, blend, programOf(sprite)), q, t,
                nodeColour(sprite, opacity, premultiply));
    }

    void drawTexture(const engine::GLProgram* program, engine::Texture2D* texture,
                     const engine::Size& size, const AffineTransform& t, const Color4B& colour) {
        // A null, empty or refused texture gives 0 and nothing is drawn.
        GLuint id = texture != nullptr ? textures.textureFor(*texture) : 0;
        if (id == 0) {
            return;
        }
        Quad q;
        // The first row of the texture is the top of the picture, so the bottom corners take v =
        // 1.
        q.corners[0] = {Vec2(0, 0), Vec2(0, 1)};
        q.corners[1] = {Vec2(size.width, 0), Vec2(1, 1)};
        q.corners[2] = {Vec2(0, size.height), Vec2(0, 0)};
        q.corners[3] = {Vec2(size.width, size.height), Vec2(1, 0)};
        addQuad(keyFor(id, BlendFunc::ALPHA_PREMULTIPLIED, program), q, t, colour);
    }

    void drawLabel(engine::LabelTTF& label, const AffineTransform& t, uint8_t opacity) {
        // The text is requested at the scale it will have on the pixels, while the quad keeps the
        // label's content size. The scale therefore changes the sharpness and not the place or
        // size.
        engine::Texture2D* texture = label.getTexture(pixelScale(t, mapping));
        drawTexture(programOf(label), texture, label.getContentSize(), t,
                    nodeColour(label, opacity, true));
    }

    void drawLayer(engine::LayerColor& layer, const AffineTransform& t, uint8_t opacity) {
        const engine::Size& size = layer.getContentSize();
        const BlendFunc& blend = layer.getBlendFunc();
        Quad q;
        // All corners sample the same point of the white texture, so the layer shows its plain
        // colour.
        q.corners[0] = {Vec2(0, 0), Vec2(0.5f, 0.5f)};
        q.corners[1] = {Vec2(size.width, 0), Vec2(0.5f, 0.5f)};
        q.corners[2] = {Vec2(0, size.height), Vec2(0.5f, 0.5f)};
        q.corners[3] = {Vec2(size.width, size.height), Vec2(0.5f, 0.5f)};
        addQuad(keyFor(0, blend, programOf(layer)), q, t,
                nodeColour(layer, opacity, blend.src == BlendFunc::ONE));
    }

    void drawProgress(engine::ProgressTimer& timer, const AffineTransform& t, uint8_t opacity) {
        engine::Sprite* sprite = timer.getSprite();
        if (sprite == nullptr || sprite->getTexture() == nullptr) {
            return;
        }
        GLuint id = textures.textureFor(*sprite->getTexture());
        if (id == 0) {
            return;
        }
        progressShape(timer, sprite->getTexture()->getContentSize(), &shape);
        // The blend function comes from the timer's sprite, while colour, opacity and program come
        // from the timer itself.
        const BlendFunc& blend = sprite->getBlendFunc();
        addShape(keyFor(id, blend, programOf(timer)), shape, t, nullptr,
                 nodeColour(timer, opacity, blend.src == BlendFunc::ONE));
    }

    void drawParticles(engine::ParticleSystem& system, const AffineTransform& t, uint8_t opacity) {
        if (system.getParticleCount() == 0) {
            return;
        }
        GLuint id = 0;
        if (system.getTexture() != nullptr) {
            id = textures.textureFor(*system.getTexture());
            if (id == 0) {
                return;
            }
        }
        const BlendFunc blend = system.getBlendFunc();
        const bool premultiply = blend.src == BlendFunc::ONE;
        particleShape(system, premultiply, &shape, &colours);
        // Opacity is applied to the finished colours, in the form the blend expects. At 128, a
        // premultiplied (200, 100, 0, 255) becomes (100, 50, 0, 128); a straight one becomes (200,
        // 100, 0, 128).
        if (opacity < 255) {
            for (Color4B& c : colours) {
                auto mul = [opacity](uint8_t v) {
                    return static_cast<uint8_t>((static_cast<unsigned>(v) * opacity) / 255u);
                };
                c = Color4B(premultiply ? mul(c.r) : c.r, premultiply ? mul(c.g) : c.g,
                            premultiply ? mul(c.b) : c.b, mul(c.a));
            }
        }
        // A shape of up to 10,000 particles fits the 16-bit indices; send it in pieces of
        // whole particles all the same, so a batch never overflows.
        const size_t perPiece = 16000;
        Shape piece;
        // The piece size is a multiple of four, so no particle is cut in two. 10,000 particles
        // have 40,000 vertices and go in pieces of 16,000, 16,000 and 8,000.
        for (size_t first = 0; first < shape.vertices.size(); first += perPiece) {
            size_t count = std::min(perPiece, shape.vertices.size() - first);
            piece.vertices.assign(shape.vertices.begin() + static_cast<long>(first),
                                  shape.vertices.begin() + static_cast<long>(first + count));
            piece.indices.clear();
            // The indices are made afresh from 0, since those of the full shape count from its
            // first particle and not from the first of this piece.
            for (size_t q = 0; q < count / 4; ++q) {
                for (uint16_t i : {0, 1, 2, 1, 3, 2}) {
                    piece.indices.push_back(static_cast<uint16_t>(q * 4 + i));
                }
            }
            // The colours advance by the same offset as the vertices, as there are four for each
            // particle. The last argument is not read when colours per vertex are given.
            addShape(keyFor(id, blend, programOf(system)), piece, t, colours.data() + first,
                     Color4B());
        }
    }

    // The matrix takes effect in flush, so vertices gathered under the old mapping have to be sent
    // before this is called, as beginTarget and endTarget do.
    void setMapping(const PixelMapping& m) {
        mapping = m;
        if (mapping.perspective) {
            perspectiveFor(mapping, mvp);
        } else {
            orthoFor(mapping, mvp);
        }
    }
};

Renderer::Renderer() : impl_(new Impl()) {}

Renderer::~Renderer() {
    // Comes first so that neither the director nor the engine keeps a pointer to a renderer that
    // is being taken apart.
    uninstall();
    if (impl_->statsLabel != nullptr) {
        // Matches the retain in endFrame.
        impl_->statsLabel->release();
    }
    // The deletions need the GL context to be current. A renderer that never became ready, or lost
    // its buffers with a context, makes no GL calls here.
    if (impl_->ready) {
        for (auto& entry : impl_->targets) {
            glDeleteFramebuffers(1, &entry.second.framebuffer);
            glDeleteTextures(1, &entry.second.texture);
        }
        impl_->textures.destroy();
        impl_->programs.destroy();
        glDeleteBuffers(1, &impl_->vertexBuffer);
        glDeleteBuffers(1, &impl_->indexBuffer);
    }
}

bool Renderer::init(const Options& options) {
    impl_->options = options;
    // flush counts straight into the member, so beginFrame resets stats_ in place and the pointer
    // stays good.
    impl_->stats = &stats_;
    if (!impl_->makeBuffers()) {
        engine::log("Renderer: no GL context to draw with");
        return false;
    }
    impl_->ready = true;
    return true;
}

void Renderer::install() {
    engine::Director::getInstance()->setDrawVisitor(this);
    engine::setRenderBackend(this);
}

// Takes each role back only if this renderer still holds it, so one installed later is not removed
// by the end of an earlier one.
void Renderer::uninstall() {
    if (engine::Director::getInstance()->getDrawVisitor() == this) {
        engine::Director::getInstance()->setDrawVisitor(nullptr);
    }
    if (engine::renderBackend() == this) {
        engine::setRenderBackend(nullptr);
    }
}

// To be called with the new context current. The old names are forgotten without deletion, since
// the same numbers may belong to other objects now. Textures come back at their next use, and
// off-screen pictures when beginTarget finds no target and is given the kept picture.
bool Renderer::contextRecreated() {
    impl_->textures.forget();
    impl_->programs.forget();
    impl_->targets.clear();
    impl_->vertices.clear();
    impl_->indices.clear();
    impl_->vertexBuffer = 0;
    impl_->indexBuffer = 0;
    impl_->ready = impl_->makeBuffers();
    if (!impl_->ready) {
        engine::log("Renderer: the new GL context cannot be drawn with");
    }
    return impl_->ready;
}

int Renderer::maxTextureSize() const {
    return impl_->textures.maxSize();
}

bool Renderer::readFramebuffer(int width, int height, std::vector<uint8_t>* rgba) const {
    if (!impl_->ready || width <= 0 || height <= 0 || rgba == nullptr) {
        engine::log("Renderer: no picture of %dx%d to read", width, height);
        return false;
    }
    std::vector<uint8_t> raw(static_cast<size_t>(width) * height * 4u);
    // Reads what GL has been sent so far. Vertices still waiting in the batch are not in the
    // picture, so a frame is read after endFrame.
    glBindFramebuffer(GL_FRAMEBUFFER, impl_->framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    rgba->resize(raw.size());
    const size_t stride = static_cast<size_t>(width) * 4u;
    for (int y = 0; y < height; ++y) {
        // GL gives the bottom row first and the result starts at the top: with a height of 3,
        // output row 0 is copied from raw row 2.
        std::copy(raw.begin() + static_cast<long>(stride * (height - 1 - y)),
                  raw.begin() + static_cast<long>(stride * (height - y)),
                  rgba->begin() + static_cast<long>(stride * y));
    }
    // Blending leaves various alpha values in the framebuffer; the picture handed out is opaque.
    for (size_t i = 3; i < rgba->size(); i += 4) {
        (*rgba)[i] = 255;
    }
    return true;
}

void Renderer::beginFrame() {
    // Reset even when nothing can be drawn, so the counts of an earlier frame do not linger.
    stats_ = engine::FrameStats();
    if (!impl_->ready) {
        return;
    }
    engine::Director* director = engine::Director::getInstance();
    const engine::Size frame = director->getFrameSize();
    const engine::Rect viewport = director->getViewport();
    PixelMapping m;
    m.ox = viewport.origin.x;
    m.oy = viewport.origin.y;
    m.sx = director->getScaleX();
    m.sy = director->getScaleY();
    // At least 1, because orthoFor and perspectiveFor divide by these.
    m.width = std::max(1.0f, frame.width);
    m.height = std::max(1.0f, frame.height);
    m.perspective = director->getProjection() == engine::Projection::PERSPECTIVE_3D;
    impl_->setMapping(m);
    impl_->clips.clear();
    impl_->primitivesDrawn = 0;
    impl_->framebuffer = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // GL's viewport covers the whole frame. The director's viewport enters through the mapping's
    // offset and scale instead, so the clear below also reaches the margins around it.
    glViewport(0, 0, static_cast<GLsizei>(m.width), static_cast<GLsizei>(m.height));
    // Has to come before glClear, which would otherwise clear only inside a scissor left over from
    // earlier.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    if (director->isDepthTestEnabled()) {
        // Nodes drawn later at the same depth still cover earlier ones, as in arrival order.
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glClearDepthf(1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        glDisable(GL_DEPTH_TEST);
        glClear(GL_COLOR_BUFFER_BIT);
    }
}

void Renderer::endFrame() {
    if (!impl_->ready) {
        return;
    }
    // Sent before the scissor is switched off, so the last batch is still clipped as it was when
    // gathered.
    impl_->flush();
    impl_->clips.clear();
    glDisable(GL_SCISSOR_TEST);
    engine::Director* director = engine::Director::getInstance();
    // Handed over before the overlay is drawn, so the overlay does not count itself.
    director->setFrameStats(stats_);
    if (!director->isDisplayStats()) {
        return;
    }
    // Made the first time the statistics are shown and retained for later frames. If it cannot be
    // made, the frame goes without it and the next one tries again.
    if (impl_->statsLabel == nullptr) {
        impl_->statsLabel = engine::LabelTTF::create("", engine::FontMetrics::kSystemFont, 14);
        if (impl_->statsLabel == nullptr) {
            return;
        }
        impl_->statsLabel->retain();
        impl_->statsLabel->setHorizontalAlignment(engine::TextHAlignment::LEFT);
    }
    char text[160];
    const float dt = director->getDeltaTime();
    // The rate is the inverse of the last time step: 0.02 s shows as 50.0. A step of 0 shows 0.0
    // instead of dividing by it.
    std::snprintf(text, sizeof(text), "draw calls: %u\nnodes: %u\nfps: %.1f", stats_.drawCalls,
                  stats_.nodesDrawn, dt > 0 ? 1.0 / dt : 0.0);
    impl_->statsLabel->setString(text);
    // In window pixels, in the bottom left corner, on a dark plate.
    PixelMapping pixels = impl_->mapping;
    pixels.ox = 0;
    pixels.oy = 0;
    pixels.sx = 1;
    pixels.sy = 1;
    pixels.perspective = false;
    // Not put back afterwards, since beginFrame sets the mapping anew.
    impl_->setMapping(pixels);
    engine::FrameStats overlay;
    // The overlay's calls are counted into a local that is thrown away.
    impl_->stats = &overlay;
    const engine::Size size = impl_->statsLabel->getContentSize();
    AffineTransform at = AffineTransform::identity();
    at.tx = 4;
    at.ty = 4;
    Quad plate;
    plate.corners[0].position = Vec2(-2, -2);
    plate.corners[1].position = Vec2(size.width + 2, -2);
    plate.corners[2].position = Vec2(-2, size.height + 2);
    plate.corners[3].position = Vec2(size.width + 2, size.height + 2);
    for (GeometryVertex& corner : plate.corners) {
        corner.texCoord = Vec2(0.5f, 0.5f);
    }
    impl_->addQuad(impl_->keyFor(0, BlendFunc::ALPHA_NON_PREMULTIPLIED, impl_->defaultProgram()),
                   plate, at, Color4B(0, 0, 0, 160));
    // Gathered after the plate, so the text lies on top of it. One point is one pixel in this
    // mapping, hence the scale of 1.
    impl_->drawTexture(impl_->defaultProgram(), impl_->statsLabel->getTexture(1.0f), size, at,
                       Color4B(255, 255, 255, 255));
    // Must come before stats is pointed back, or the overlay's calls would be added to the frame's
    // counts.
    impl_->flush();
    impl_->stats = &stats_;
}

void Renderer::drawNode(engine::Node& node, const AffineTransform& nodeToWorld, uint8_t opacity) {
    // Nodes are counted even when there is no GL to draw them with, or when their type draws
    // nothing.
    ++stats_.nodesDrawn;
    ++impl_->nodesInPass;
    if (!impl_->ready) {
        return;
    }
    // Commands recorded before this point go out first and so lie beneath the node's own picture.
    impl_->drawPrimitives(nodeToWorld);
    // The first type that matches wins, so a class derived from more than one of these is drawn as
    // the earliest in the chain. Other nodes add nothing of their own.
    if (auto* sprite = dynamic_cast<engine::Sprite*>(&node)) {
        impl_->drawSprite(*sprite, nodeToWorld, opacity);
    } else if (auto* label = dynamic_cast<engine::LabelTTF*>(&node)) {
        impl_->drawLabel(*label, nodeToWorld, opacity);
    } else if (auto* layer = dynamic_cast<engine::LayerColor*>(&node)) {
        impl_->drawLayer(*layer, nodeToWorld, opacity);
    } else if (auto* timer = dynamic_cast<engine::ProgressTimer*>(&node)) {
        impl_->drawProgress(*timer, nodeToWorld, opacity);
    } else if (auto* system = dynamic_cast<engine::ParticleSystem*>(&node)) {
        impl_->drawParticles(*system, nodeToWorld, opacity);
    } else if (auto* target = dynamic_cast<engine::RenderTexture*>(&node)) {
        // Without a picture the null texture makes drawTexture return. The colour is premultiplied
        // because drawTexture blends that way.
        impl_->drawTexture(
            impl_->programOf(*target), target->hasPicture() ? target->getTexture() : nullptr,
            target->getContentSize(), nodeToWorld, nodeColour(*target, opacity, true));
    }
}

void Renderer::pushClip(const engine::Rect& worldRect) {
    if (!impl_->ready) {
        return;
    }
    // The scissor acts when GL draws, so what was gathered under the old clip has to go out before
    // it changes.
    impl_->flush();
    engine::Rect pixels = impl_->mapping.apply(worldRect);
    // A nested clip can only narrow the outer one: 0 to 100 outside and 50 to 200 inside leave 50
    // to 100. The stored result is what popClip returns to.
    if (!impl_->clips.empty()) {
        pixels = intersect(pixels, impl_->clips.back());
    }
    impl_->clips.push_back(pixels);
    impl_->applyScissor();
}

// The reverse of pushClip, with the same need to flush first. A pop without a matching push does
// nothing.
void Renderer::popClip() {
    if (!impl_->ready || impl_->clips.empty()) {
        return;
    }
    impl_->flush();
    impl_->clips.pop_back();
    impl_->applyScissor();
}

void Renderer::textureReleased(unsigned int textureName) {
    if (impl_->ready) {
        impl_->textures.release(textureName);
    }
}

void Renderer::programReleased(unsigned int programHandle) {
    if (impl_->ready) {
        impl_->programs.release(programHandle);
    }
}

bool Renderer::beginTarget(unsigned int id, int width, int height, const engine::Color4F* clear,
                           const engine::Texture2D* kept) {
    if (!impl_->ready) {
        engine::log("Renderer: no GL context for an off-screen picture");
        return false;
    }
    // One target at a time: a pass has to end before another begins.
    if (impl_->openTarget != 0) {
        engine::log("Renderer: an off-screen picture is already being drawn");
        return false;
    }
    if (width > impl_->textures.maxSize() || height > impl_->textures.maxSize()) {
        engine::log(
            "Renderer: an off-screen picture of %dx%d is over the GL maximum texture "
            "size %d",
            width, height, impl_->textures.maxSize());
        return false;
    }
    // What is gathered belongs to the framebuffer bound until now.
    impl_->flush();
    // An unknown id gets a blank entry here, whose framebuffer of 0 marks it as fresh. A change of
    // size also makes the GL objects anew and loses their contents.
    Impl::Target& target = impl_->targets[id];
    const bool fresh = target.framebuffer == 0 || target.width != width || target.height != height;
    if (fresh) {
        if (target.framebuffer != 0) {
            glDeleteFramebuffers(1, &target.framebuffer);
            glDeleteTextures(1, &target.texture);
        }
        target.width = width;
        target.height = height;
        glGenTextures(1, &target.texture);
        glBindTexture(GL_TEXTURE_2D, target.texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // The null pointer reserves storage with undefined contents, which is why a fresh target
        // is cleared below even when no clear colour is given.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        glGenFramebuffers(1, &target.framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.texture,
                               0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            engine::log("Renderer: an off-screen picture of %dx%d cannot be made", width, height);
            // Nothing has been saved or switched yet, so binding the former framebuffer and
            // erasing the entry puts the renderer back where it was.
            glBindFramebuffer(GL_FRAMEBUFFER, impl_->framebuffer);
            glDeleteFramebuffers(1, &target.framebuffer);
            glDeleteTextures(1, &target.texture);
            impl_->targets.erase(id);
            return false;
        }
    }
    // Saved after the last point of failure, so each entry has an open target that endTarget will
    // close.
    impl_->saved.push_back(
        {impl_->framebuffer, impl_->mapping, impl_->clips, impl_->primitivesDrawn});
    impl_->framebuffer = target.framebuffer;
    impl_->openTarget = id;
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(0, 0, width, height);
    // The defaults mean no offset, a scale of 1 and no camera: one world point is one pixel of the
    // target.
    PixelMapping m;
    m.width = static_cast<float>(width);
    m.height = static_cast<float>(height);
    impl_->setMapping(m);
    // The outer clips are in window pixels and mean nothing here. Dropping them also turns the
    // scissor off before the clear.
    impl_->clips.clear();
    impl_->applyScissor();
    // Starts at the end of the list, so commands recorded before the pass are not drawn into the
    // target.
    impl_->primitivesDrawn = engine::DrawPrimitives::recordedCommands().size();
    // A target that is neither fresh nor given a clear colour is left as it is, and new drawing is
    // added to the picture.
    if (clear != nullptr || fresh) {
        if (clear != nullptr) {
            // The target holds premultiplied colours, so the clear colour is multiplied too: red
            // at alpha 0.5 is stored as (0.5, 0, 0, 0.5).
            glClearColor(clear->r * clear->a, clear->g * clear->a, clear->b * clear->a, clear->a);
        } else {
            glClearColor(0, 0, 0, 0);
        }
        glClear(GL_COLOR_BUFFER_BIT);
    }
    if (clear == nullptr && fresh && kept != nullptr) {
        // The GL side was lost (or never made): start again from the picture kept.
        engine::Texture2D* picture = const_cast<engine::Texture2D*>(kept);
        // The cast above only satisfies drawTexture's parameter type; the texture is read there
        // and not changed.
        impl_->drawTexture(impl_->defaultProgram(), picture,
                           engine::Size(static_cast<float>(width), static_cast<float>(height)),
                           AffineTransform::identity(), Color4B(255, 255, 255, 255));
        impl_->flush();
    }
    return true;
}

unsigned int Renderer::drawIntoTarget(unsigned int id, engine::Node* node) {
    if (node == nullptr || impl_->openTarget != id || id == 0) {
        engine::log("Renderer: no open off-screen picture %u to draw into", id);
        return 0;
    }
    impl_->nodesInPass = 0;
    // The visit starts from the identity, so the transforms of the node's parents have no part in
    // the picture.
    node->visit(*this, AffineTransform::identity());
    impl_->flush();
    return impl_->nodesInPass;
}

bool Renderer::endTarget(unsigned int id, std::vector<uint8_t>* rgba) {
    if (impl_->openTarget != id || id == 0 || impl_->saved.empty()) {
        engine::log("Renderer: the off-screen picture %u is not open", id);
        return false;
    }
    // The rest has to be drawn before the pixels are read, and the read has to come before the
    // former framebuffer is bound again.
    impl_->flush();
    const Impl::Target& target = impl_->targets[id];
    std::vector<uint8_t> raw(static_cast<size_t>(target.width) * target.height * 4u);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, target.width, target.height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    const size_t stride = static_cast<size_t>(target.width) * 4u;
    rgba->resize(raw.size());
    for (int y = 0; y < target.height; ++y) {
        // Turns the rows round, as readFramebuffer does, so the result starts with the top row.
        const uint8_t* from = &raw[stride * static_cast<size_t>(target.height - 1 - y)];
        uint8_t* to = &(*rgba)[stride * static_cast<size_t>(y)];
        for (size_t x = 0; x < stride; x += 4) {
            const unsigned a = from[x + 3];
            for (size_t c = 0; c < 3; ++c) {
                // Divides the alpha out again, rounding to nearest: 64 at alpha 128 gives (16320 +
                // 64) / 128 = 128. Alpha 0 has no colour to recover and gives 0. The cap is for
                // colours brighter than their alpha, which additive blending can produce: 200 at
                // alpha 100 would come to 510.
                to[x + c] =
                    a == 0 ? 0
                           : static_cast<uint8_t>(std::min(
                                 255u, (static_cast<unsigned>(from[x + c]) * 255u + a / 2) / a));
            }
            to[x + 3] = static_cast<uint8_t>(a);
        }
    }
    Impl::Saved previous = impl_->saved.back();
    impl_->saved.pop_back();
    impl_->openTarget = 0;
    impl_->framebuffer = previous.framebuffer;
    glBindFramebuffer(GL_FRAMEBUFFER, previous.framebuffer);
    // The saved mapping carries the pixel size of the surface drawn into before, so the viewport
    // needs no entry of its own.
    glViewport(0, 0, static_cast<GLsizei>(previous.mapping.width),
               static_cast<GLsizei>(previous.mapping.height));
    impl_->setMapping(previous.mapping);
    impl_->clips = previous.clips;
    impl_->applyScissor();
    // Commands recorded during the pass count as dealt with, so they do not appear in the outer
    // drawing.
    impl_->primitivesDrawn = engine::DrawPrimitives::recordedCommands().size();
    return true;
}

// An unknown id is ignored, so a target that was never made or was lost with its context may be
// released too. Without a ready context only the record is dropped.
void Renderer::releaseTarget(unsigned int id) {
    auto found = impl_->targets.find(id);
    if (found == impl_->targets.end()) {
        return;
    }
    if (impl_->ready) {
        glDeleteFramebuffers(1, &found->second.framebuffer);
        glDeleteTextures(1, &found->second.texture);
    }
    impl_->targets.erase(found);
}

}  // namespace render
