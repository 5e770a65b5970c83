#pragma once
// What the renderer draws for each kind of node, as triangles in the node's own space with
// texture coordinates (0..1 over the texture, v from the top row) and one colour. Kept free of
// GL so that the shapes can be checked on their own.

#include <cstdint>
#include <vector>

#include "engine/Geometry.h"

namespace engine {
class ParticleSystem;
class ProgressTimer;
class Sprite;
}  // namespace engine

namespace render {

struct GeometryVertex {
    engine::Vec2 position;
    engine::Vec2 texCoord;
};

// A shape: vertices and triangles (three indices each) over them.
struct Shape {
    std::vector<GeometryVertex> vertices;
    std::vector<uint16_t> indices;
    void clear() {
        vertices.clear();
        indices.clear();
    }
};

// The four corners of a textured rectangle in the order bottom left, bottom right, top left,
// top right.
struct Quad {
    GeometryVertex corners[4];
};

// The sprite's picture: its trimmed rectangle placed in the content (offset, flips), and the
// texture rectangle it shows (rotated frames, flips), for a texture of textureSize pixels.
Quad spriteQuad(const engine::Sprite& sprite, const engine::Size& textureSize);

// The part of the timer's sprite that its percentage shows: a bar grown from the midpoint, or a
// pie slice swept from 12 o'clock. Empty at 0 %.
void progressShape(const engine::ProgressTimer& timer, const engine::Size& textureSize, Shape* out);

// One quad per living particle, in the system's space, and the colours (premultiplied when
// `premultiply`) in the same order, four per particle.
void particleShape(const engine::ParticleSystem& system, bool premultiply, Shape* out,
                   std::vector<engine::Color4B>* colours);

}  // namespace render
