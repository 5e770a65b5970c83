/*
 * Records shapes into one process-wide State instead of drawing them. The setters change the
 * colour and line width held there; the shape calls start a command through begin(), which copies
 * both, then fill in the vertices and append it. A colour or width must therefore be set before
 * the shape it is meant for, and it stays in force for later shapes until changed or reset.
 */
#include "engine/DrawPrimitives.h"

#include <cmath>

#include "base/Log.h"

namespace engine {
namespace {

struct State {
    Color4F color;
    float lineWidth = 1.0f;
    std::vector<DrawPrimitives::Command> commands;
};

State& state() {
    static State s;
    return s;
}

DrawPrimitives::Command begin(DrawPrimitives::Kind kind) {
    DrawPrimitives::Command command;
    command.kind = kind;
    command.color = state().color;
    command.lineWidth = state().lineWidth;
    return command;
}

}  // namespace

void DrawPrimitives::setDrawColor4F(float r, float g, float b, float a) {
    state().color = Color4F(r, g, b, a);
}

void DrawPrimitives::setDrawColor4B(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    // The float divisor avoids integer division: 255 becomes 1.0 and 51 becomes 0.2.
    state().color = Color4F(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
}

Color4F DrawPrimitives::getDrawColor() {
    return state().color;
}

void DrawPrimitives::setLineWidth(float width) {
    // The negated test also refuses NaN, which fails every comparison; isfinite stops infinity.
    // The earlier width stays in force.
    if (!(width > 0.0f) || !std::isfinite(width)) {
        log("DrawPrimitives: line width %f refused", static_cast<double>(width));
        return;
    }
    state().lineWidth = width;
}

float DrawPrimitives::getLineWidth() {
    return state().lineWidth;
}

void DrawPrimitives::drawLine(const Vec2& from, const Vec2& to) {
    Command command = begin(Kind::Line);
    command.vertices = {from, to};
    state().commands.push_back(std::move(command));
}

void DrawPrimitives::drawPoint(const Vec2& point) {
    Command command = begin(Kind::Point);
    command.vertices = {point};
    state().commands.push_back(std::move(command));
}

void DrawPrimitives::drawPoly(const std::vector<Vec2>& vertices, bool closed) {
    if (vertices.empty()) {
        return;
    }
    Command command = begin(Kind::Polygon);
    command.vertices = vertices;
    command.closed = closed;
    state().commands.push_back(std::move(command));
}

void DrawPrimitives::drawRect(const Vec2& origin, const Vec2& destination) {
    // Corners go round the edge in order: (0,0) and (4,3) give (0,0), (4,0), (4,3), (0,3).
    drawPoly({origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y)},
             true);
}

void DrawPrimitives::drawCircle(const Vec2& center, float radius, float angle,
                                unsigned int segments, bool drawLineToCenter) {
    if (segments == 0) {
        log("DrawPrimitives: a circle needs at least one segment");
        return;
    }
    Command command = begin(Kind::Circle);
    command.center = center;
    command.radius = radius;
    command.segments = segments;
    const float step = 2.0f * static_cast<float>(M_PI) / static_cast<float>(segments);
    // The inclusive bound repeats the first point at the end, so the outline meets itself although
    // `closed` stays false. Four segments of radius 10 from angle 0 round (0,0) give about (10,0),
    // (0,10), (-10,0), (0,-10), (10,0).
    for (unsigned int i = 0; i <= segments; ++i) {
        float a = angle + step * static_cast<float>(i);
        command.vertices.emplace_back(center.x + radius * std::cos(a),
                                      center.y + radius * std::sin(a));
    }
    if (drawLineToCenter) {
        command.vertices.push_back(center);
    }
    state().commands.push_back(std::move(command));
}

const std::vector<DrawPrimitives::Command>& DrawPrimitives::recordedCommands() {
    return state().commands;
}

void DrawPrimitives::clearRecordedCommands() {
    state().commands.clear();
}

void DrawPrimitives::reset() {
    // Assigns into the same object, so a reference taken from recordedCommands() stays valid and
    // then sees an empty list.
    state() = State();
}

}  // namespace engine
