/*
 * Works out triangles from the state of engine nodes without calling GL. spriteQuad gives the
 * placed and textured corners of a sprite; progressShape takes that quad and cuts a part out of it
 * in unit coordinates; particleShape makes a quad per particle with the colours in a separate
 * list. The corner order bottom left, bottom right, top left, top right is shared by these
 * functions, interpolate and addQuad, so it has to change in all of them together. progressShape
 * and particleShape clear their output first, so a caller can reuse it.
 */
#include "render/NodeGeometry.h"

#include <algorithm>
#include <cmath>

#include "engine/ParticleSystem.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"

namespace render {
namespace {

using engine::Vec2;

constexpr float kPi = 3.14159265358979323846f;

// Bilinear over a quad's corners: (s, t) in 0..1 of the rectangle the corners span.
GeometryVertex interpolate(const Quad& quad, float s, float t) {
    const GeometryVertex& bl = quad.corners[0];
    const GeometryVertex& br = quad.corners[1];
    const GeometryVertex& tl = quad.corners[2];
    const GeometryVertex& tr = quad.corners[3];
    auto mix = [](const Vec2& a, const Vec2& b, float k) { return a + (b - a) * k; };
    GeometryVertex v;
    // Mixes along the bottom and top edges by s, then between the two by t. Texture coordinates go
    // through the same steps, so rotated and flipped frames need no case of their own here.
    v.position = mix(mix(bl.position, br.position, s), mix(tl.position, tr.position, s), t);
    v.texCoord = mix(mix(bl.texCoord, br.texCoord, s), mix(tl.texCoord, tr.texCoord, s), t);
    return v;
}

// Splits the quad along the diagonal from bottom right to top left. The indices start from the
// vertices already there: a second quad gets 4, 5, 6 and 5, 7, 6.
void addQuad(const Quad& quad, Shape* out) {
    const uint16_t base = static_cast<uint16_t>(out->vertices.size());
    for (const GeometryVertex& corner : quad.corners) {
        out->vertices.push_back(corner);
    }
    for (uint16_t i : {0, 1, 2, 1, 3, 2}) {
        out->indices.push_back(static_cast<uint16_t>(base + i));
    }
}

// Where the ray from centre c at `angle` (radians clockwise from straight up) leaves the unit
// square.
Vec2 edgeHit(const Vec2& c, float angle) {
    // Sine goes to x and cosine to y because the angle counts clockwise from up: 0 points to (0,
    // 1) and a quarter turn to (1, 0).
    const Vec2 d(std::sin(angle), std::cos(angle));
    // Ends up as the distance to the nearest edge that the ray heads for. A component close to
    // zero is skipped, since its edge is never reached and the division would blow up. From (0.5,
    // 0.5) at angle 0, t is 0.5 and the hit is (0.5, 1).
    float t = 1e9f;
    if (d.x > 1e-6f) {
        t = std::min(t, (1.0f - c.x) / d.x);
    } else if (d.x < -1e-6f) {
        t = std::min(t, -c.x / d.x);
    }
    if (d.y > 1e-6f) {
        t = std::min(t, (1.0f - c.y) / d.y);
    } else if (d.y < -1e-6f) {
        t = std::min(t, -c.y / d.y);
    }
    Vec2 p = c + d * t;
    return Vec2(std::min(1.0f, std::max(0.0f, p.x)), std::min(1.0f, std::max(0.0f, p.y)));
}

// The angle of a point seen from c, clockwise from up, in [0, 2 pi).
float angleOf(const Vec2& c, const Vec2& p) {
    // The x difference comes first in atan2, which turns the usual angle into one clockwise from
    // up. Seen from the centre, the corner (0, 1) gives -45 degrees, raised to 315.
    float a = std::atan2(p.x - c.x, p.y - c.y);
    return a < 0.0f ? a + 2.0f * kPi : a;
}

}  // namespace

Quad spriteQuad(const engine::Sprite& sprite, const engine::Size& textureSize) {
    const engine::Rect& rect = sprite.getTextureRect();
    const Vec2 offset = sprite.getOffsetPosition();
    // Width and height belong to the upright picture. Stored rotated, it covers h by w pixels: a
    // 30 x 10 picture at (100, 50) takes x from 100 to 110 and y from 50 to 80.
    const float w = rect.size.width;
    const float h = rect.size.height;
    Quad quad;
    quad.corners[0].position = offset;
    quad.corners[1].position = offset + Vec2(w, 0);
    quad.corners[2].position = offset + Vec2(0, h);
    quad.corners[3].position = offset + Vec2(w, h);

    // Texture pixels of the picture's corners, (x, y from the top) in the texture.
    const float L = rect.origin.x;
    const float T = rect.origin.y;
    Vec2 bl, br, tl, tr;
    if (sprite.isTextureRectRotated()) {
        // Lies turned 90 degrees clockwise: the picture's left edge is the stored top row.
        bl = Vec2(L, T);
        tl = Vec2(L + h, T);
        br = Vec2(L, T + w);
        tr = Vec2(L + h, T + w);
    } else {
        bl = Vec2(L, T + h);
        br = Vec2(L + w, T + h);
        tl = Vec2(L, T);
        tr = Vec2(L + w, T);
    }
    // Flips swap texture points and leave the positions alone. They come after the rotation has
    // been resolved, so they act on the upright picture.
    if (sprite.isFlipX()) {
        std::swap(bl, br);
        std::swap(tl, tr);
    }
    if (sprite.isFlipY()) {
        std::swap(bl, tl);
        std::swap(br, tr);
    }
    // A texture without a size divides by 1 instead of by zero.
    const float tw = textureSize.width > 0 ? textureSize.width : 1.0f;
    const float th = textureSize.height > 0 ? textureSize.height : 1.0f;
    auto uv = [tw, th](const Vec2& p) { return Vec2(p.x / tw, p.y / th); };
    quad.corners[0].texCoord = uv(bl);
    quad.corners[1].texCoord = uv(br);
    quad.corners[2].texCoord = uv(tl);
    quad.corners[3].texCoord = uv(tr);
    return quad;
}

void progressShape(const engine::ProgressTimer& timer, const engine::Size& textureSize,
                   Shape* out) {
    out->clear();
    const engine::Sprite* sprite = timer.getSprite();
    const float alpha = timer.getPercentage() / 100.0f;
    if (sprite == nullptr || alpha <= 0.0f) {
        return;
    }
    const Quad quad = spriteQuad(*sprite, textureSize);
    const Vec2 mid = timer.getMidpoint();
    if (timer.getType() == engine::ProgressTimer::Type::BAR) {
        const Vec2 rate = timer.getBarChangeRate();
        // The rate says how far each axis follows the percentage: 1 grows with it, 0 stays full. A
        // rate of (1, 0) at 25 % gives an extent of (0.25, 1).
        const Vec2 extent((1.0f - rate.x) + alpha * rate.x, (1.0f - rate.y) + alpha * rate.y);
        // Centred on the midpoint at first. With midpoint x 0 and extent 0.25 this spans -0.125 to
        // 0.125, which the loop below moves to 0 to 0.25, so the bar grows from the left edge.
        Vec2 low = mid - extent * 0.5f;
        Vec2 high = mid + extent * 0.5f;
        // A bar that would pass an edge is pushed back inside, keeping its length.
        for (float* lo : {&low.x, &low.y}) {
            // Pairs the lower bound with the upper bound of the same axis, so one loop body serves
            // both.
            float* hi = lo == &low.x ? &high.x : &high.y;
            if (*lo < 0.0f) {
                *hi -= *lo;
                *lo = 0.0f;
            }
            if (*hi > 1.0f) {
                *lo -= *hi - 1.0f;
                *hi = 1.0f;
            }
            *lo = std::max(0.0f, *lo);
        }
        Quad bar;
        bar.corners[0] = interpolate(quad, low.x, low.y);
        bar.corners[1] = interpolate(quad, high.x, low.y);
        bar.corners[2] = interpolate(quad, low.x, high.y);
        bar.corners[3] = interpolate(quad, high.x, high.y);
        addQuad(bar, out);
        return;
    }
    // Radial: a fan from the midpoint, from straight up round to the sweep's end, through the
    // corners on the way. Reversed, it sweeps anticlockwise: mirrored in x around the midpoint.
    const bool reverse = timer.isReverseDirection();
    // Capped at a full turn; 75 % sweeps 270 degrees.
    const float sweep = std::min(alpha, 1.0f) * 2.0f * kPi;
    auto mirror = [&](const Vec2& p) { return reverse ? Vec2(2.0f * mid.x - p.x, p.y) : p; };
    const Vec2 c = mirror(mid);
    std::vector<Vec2> rim;
    rim.push_back(edgeHit(c, 0.0f));
    std::vector<std::pair<float, Vec2>> corners;
    for (const Vec2& corner : {Vec2(1, 1), Vec2(1, 0), Vec2(0, 0), Vec2(0, 1)}) {
        float a = angleOf(c, corner);
        // Corners at angle 0 or at the sweep's end are left out, as edgeHit supplies those points.
        // At 50 % from the centre the sweep is 180 degrees, the corners at 45 and 135 pass, and
        // the rim is (0.5, 1), (1, 1), (1, 0), (0.5, 0).
        if (a > 0.0f && a < sweep) {
            corners.emplace_back(a, corner);
        }
    }
    // The triangles join neighbouring rim points, so these have to run by rising angle.
    std::sort(corners.begin(), corners.end(),
              [](const std::pair<float, Vec2>& a, const std::pair<float, Vec2>& b) {
                  return a.first < b.first;
              });
    for (const auto& corner : corners) {
        rim.push_back(corner.second);
    }
    rim.push_back(edgeHit(c, sweep));
    out->vertices.push_back(interpolate(quad, mid.x, mid.y));
    for (const Vec2& p : rim) {
        // The rim was worked out clockwise; a reversed timer turns it over only here. The midpoint
        // needs no such step, being its own mirror image.
        const Vec2 q = mirror(p);
        out->vertices.push_back(interpolate(quad, q.x, q.y));
    }
    // Vertex 0 is the hub. Four rim points make the triangles (0, 1, 2), (0, 2, 3) and (0, 3, 4).
    for (size_t i = 1; i + 1 < out->vertices.size(); ++i) {
        out->indices.push_back(0);
        out->indices.push_back(static_cast<uint16_t>(i));
        out->indices.push_back(static_cast<uint16_t>(i + 1));
    }
}

void particleShape(const engine::ParticleSystem& system, bool premultiply, Shape* out,
                   std::vector<engine::Color4B>* colours) {
    out->clear();
    colours->clear();
    const bool free = system.getPositionType() != engine::ParticleSystem::PositionType::GROUPED;
    // Free particles stay where they were born while the emitter moves on; relative ones move
    // with the node's parent.
    Vec2 current;
    if (system.getPositionType() == engine::ParticleSystem::PositionType::FREE) {
        current = system.convertToWorldSpace(Vec2());
    } else if (system.getPositionType() == engine::ParticleSystem::PositionType::RELATIVE) {
        current = system.getPosition();
    }
    auto clamp = [](float v) {
        return static_cast<uint8_t>(std::lround(std::min(1.0f, std::max(0.0f, v)) * 255.0f));
    };
    for (const engine::ParticleSystem::Particle& p : system.getParticles()) {
        // Takes back the distance the emitter has moved since the particle's birth: born with the
        // emitter at x 10 and now seen from x 30, it is shifted by -20.
        const Vec2 at = free ? p.position - (current - p.startPosition) : p.position;
        const float half = p.size / 2.0f;
        // Negated because the formula below turns anticlockwise for positive angles, so a positive
        // particle rotation turns the quad clockwise.
        const float radians = -p.rotation * kPi / 180.0f;
        const float cr = std::cos(radians);
        const float sr = std::sin(radians);
        auto corner = [&](float x, float y) { return at + Vec2(x * cr - y * sr, x * sr + y * cr); };
        Quad quad;
        quad.corners[0] = {corner(-half, -half), Vec2(0, 1)};
        quad.corners[1] = {corner(half, -half), Vec2(1, 1)};
        quad.corners[2] = {corner(-half, half), Vec2(0, 0)};
        quad.corners[3] = {corner(half, half), Vec2(1, 0)};
        addQuad(quad, out);
        // Alpha is clamped before it serves as a factor; otherwise a value above 1 would brighten
        // the premultiplied colour.
        const float a = std::min(1.0f, std::max(0.0f, p.color.a));
        const float k = premultiply ? a : 1.0f;
        engine::Color4B colour(clamp(p.color.r * k), clamp(p.color.g * k), clamp(p.color.b * k),
                               clamp(a));
        // Four copies, one per corner, keep the colour list in step with the vertex list, so one
        // offset works for both.
        colours->insert(colours->end(), 4, colour);
    }
}

}  // namespace render
