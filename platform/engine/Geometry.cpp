/*
 * Does the arithmetic behind the geometry types: vector length, rectangle overlap and the
 * composing, inverting and applying of affine transforms. Results depend on nothing but the object
 * and its arguments.
 */
#include "engine/Geometry.h"

#include <algorithm>
#include <cmath>

namespace engine {

const Color3B Color3B::WHITE(255, 255, 255);
const Color3B Color3B::BLACK(0, 0, 0);

float Vec2::length() const {
    return std::sqrt(x * x + y * y);
}

bool Vec2::fuzzyEquals(const Vec2& o, float epsilon) const {
    // Compares each axis by itself, so the tolerance is a square, not a circle.
    return std::fabs(x - o.x) <= epsilon && std::fabs(y - o.y) <= epsilon;
}

bool Rect::containsPoint(const Vec2& p) const {
    return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
}

bool Rect::intersectsRect(const Rect& o) const {
    // True unless a gap separates the two on some axis; rectangles that merely touch count as
    // intersecting.
    return !(getMaxX() < o.getMinX() || o.getMaxX() < getMinX() || getMaxY() < o.getMinY() ||
             o.getMaxY() < getMinY());
}

AffineTransform AffineTransform::concat(const AffineTransform& t) const {
    // Result = this * t (t applied first).
    AffineTransform r;
    r.a = a * t.a + c * t.b;
    r.b = b * t.a + d * t.b;
    r.c = a * t.c + c * t.d;
    r.d = b * t.c + d * t.d;
    r.tx = a * t.tx + c * t.ty + tx;
    r.ty = b * t.tx + d * t.ty + ty;
    return r;
}

AffineTransform AffineTransform::inverted() const {
    float det = a * d - b * c;
    // A transform that flattens the plane, such as a zero scale, has no inverse; the caller gets
    // the identity.
    if (det == 0.0f) {
        return identity();
    }
    float inv = 1.0f / det;
    AffineTransform r;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    // A scale of 2 with tx 10 inverts to 0.5 and tx -5: x = 3 goes to 16 and back to 3.
    r.tx = (c * ty - d * tx) * inv;
    r.ty = (b * tx - a * ty) * inv;
    return r;
}

Rect AffineTransform::apply(const Rect& rect) const {
    // All four corners are needed, since a rotation can make any of them the extreme one.
    Vec2 p[4] = {
        apply(Vec2(rect.getMinX(), rect.getMinY())), apply(Vec2(rect.getMaxX(), rect.getMinY())),
        apply(Vec2(rect.getMinX(), rect.getMaxY())), apply(Vec2(rect.getMaxX(), rect.getMaxY()))};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

}  // namespace engine
