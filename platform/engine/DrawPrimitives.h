#pragma once
// Immediate drawing of lines, circles and polygons from a node's draw(), with one draw colour
// and one line width as GL keeps them.
//
// Nothing is drawn on this build: each call appends a command (its vertices in the caller's
// space, the colour and line width in force) to a list that the renderer will play and that
// tests read. The list grows until cleared; the draw pass clears it at the start of each frame.

#include <vector>

#include "engine/Geometry.h"

namespace engine {

class DrawPrimitives {
  public:
    enum class Kind { Line, Circle, Polygon, Point };

    struct Command {
        Kind kind = Kind::Line;
        // The vertices to join in order (a circle: segments + 1 points round the rim, then the
        // centre when drawn with a line to it).
        std::vector<Vec2> vertices;
        bool closed = false;
        Color4F color;
        float lineWidth = 1.0f;
        // Circles only.
        Vec2 center;
        float radius = 0.0f;
        unsigned int segments = 0;
    };

    static void setDrawColor4F(float r, float g, float b, float a);
    static void setDrawColor4B(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
    static Color4F getDrawColor();
    // The width of the lines drawn next (glLineWidth); widths of 0 or less, or not numbers, are
    // refused with a log line.
    static void setLineWidth(float width);
    static float getLineWidth();

    static void drawLine(const Vec2& from, const Vec2& to);
    static void drawPoint(const Vec2& point);
    static void drawPoly(const std::vector<Vec2>& vertices, bool closed);
    static void drawRect(const Vec2& origin, const Vec2& destination);
    // A circle outline of `segments` straight pieces (at least 1), starting at `angle` radians.
    static void drawCircle(const Vec2& center, float radius, float angle, unsigned int segments,
                           bool drawLineToCenter);

    static const std::vector<Command>& recordedCommands();
    static void clearRecordedCommands();
    // Colour back to white, width back to 1, list cleared.
    static void reset();
};

}  // namespace engine
