/*
 * Defines small copyable values with public fields, used across the engine for layout, colour and
 * transforms. Default values are neutral: points, sizes and rectangles are zero, colours are
 * opaque white and a transform is the identity. Short operations are inline, while the longer ones
 * are defined in the source file. Nothing validates or normalises the fields, so callers answer
 * for negative sizes and zero divisors.
 */
#pragma once
// The engine's value types: points, sizes, rectangles, colours and 2D affine transforms.
// Positions are in points with y growing upwards; rotations are in degrees, clockwise.

#include <cstdint>

namespace engine {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    // A zero divisor is not caught: the result is infinite or not a number, by the usual float
    // rules.
    Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    // Exact comparison; positions that come out of arithmetic are better compared with
    // fuzzyEquals().
    bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Vec2& o) const { return !(*this == o); }
    float length() const;
    float distance(const Vec2& o) const { return (*this - o).length(); }
    bool fuzzyEquals(const Vec2& o, float epsilon) const;
};
using Point = Vec2;

struct Size {
    float width = 0.0f;
    float height = 0.0f;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    bool operator!=(const Size& o) const { return !(*this == o); }
};

// The origin is the lower left corner, as y grows upwards. A negative width puts getMaxX() below
// getMinX(), and then no point is inside.
struct Rect {
    Vec2 origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    float getMinX() const { return origin.x; }
    float getMaxX() const { return origin.x + size.width; }
    float getMidX() const { return origin.x + size.width / 2; }
    float getMinY() const { return origin.y; }
    float getMaxY() const { return origin.y + size.height; }
    float getMidY() const { return origin.y + size.height / 2; }
    // Edges included.
    bool containsPoint(const Vec2& p) const;
    // Shared edges and corners count as an intersection.
    bool intersectsRect(const Rect& o) const;
    bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
};

struct Color3B {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    constexpr Color3B() = default;
    constexpr Color3B(uint8_t r_, uint8_t g_, uint8_t b_) : r(r_), g(g_), b(b_) {}
    bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Color3B& o) const { return !(*this == o); }
    // Defined outside the class because a type is still incomplete inside its own body. The
    // constexpr constructor makes them ready before other files' static initialisers run.
    static const Color3B WHITE;
    static const Color3B BLACK;
};

struct Color4B {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    uint8_t a = 255;
    constexpr Color4B() = default;
    constexpr Color4B(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_)
        : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

// Channels are floats with 1.0 as full strength; values outside 0 to 1 are kept as given.
struct Color4F {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
    constexpr Color4F() = default;
    constexpr Color4F(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
};

// x' = a*x + c*y + tx ; y' = b*x + d*y + ty
struct AffineTransform {
    // These defaults are the identity, and identity() relies on them by returning an empty
    // initialiser.
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f;
    float tx = 0.0f, ty = 0.0f;
    static AffineTransform identity() { return {}; }
    // With a = 0, b = -1, c = 1, d = 0 the point (0, 1) lands on (1, 0), a clockwise quarter turn
    // with y upwards.
    Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The transform that applies `first`, then this one.
    AffineTransform concat(const AffineTransform& first) const;
    // Gives the identity when the determinant is zero, so a caller cannot tell that case from a
    // real identity by the result.
    AffineTransform inverted() const;
    // The axis-aligned box around the transformed rectangle.
    Rect apply(const Rect& r) const;
};

}  // namespace engine
