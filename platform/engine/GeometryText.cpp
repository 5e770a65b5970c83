/*
 * Parses the braces-and-commas text forms by stripping whitespace and then reading number pairs
 * with one shared reader. Sizes go through the point parser, and rectangles are two pairs inside
 * an outer pair of braces. The whole text must match, and outputs are written after the last
 * check, which is what lets the FromString functions ignore the parse result.
 */
#include "engine/GeometryText.h"

#include <cmath>
#include <cstdlib>

namespace engine {
namespace {

// Reads "{a,b}" starting at text[*pos] (spaces already removed), advancing *pos past it.
bool readPair(const std::string& text, size_t* pos, float* a, float* b) {
    // Works on a copy of the position, so a failed read leaves *pos, *a and *b as they were.
    size_t p = *pos;
    if (p >= text.size() || text[p] != '{') {
        return false;
    }
    ++p;
    float values[2] = {0.0f, 0.0f};
    for (int i = 0; i < 2; ++i) {
        const char* start = text.c_str() + p;
        char* end = nullptr;
        double v = std::strtod(start, &end);
        // end == start means no number was there; the finite check turns away "inf", "nan" and
        // overflows such as 1e999.
        if (end == start || !std::isfinite(v)) {
            return false;
        }
        values[i] = static_cast<float>(v);
        p += static_cast<size_t>(end - start);
        char expected = i == 0 ? ',' : '}';
        if (p >= text.size() || text[p] != expected) {
            return false;
        }
        ++p;
    }
    *a = values[0];
    *b = values[1];
    *pos = p;
    return true;
}

std::string withoutSpaces(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') {
            out.push_back(c);
        }
    }
    return out;
}

}  // namespace

bool parsePoint(const std::string& text, Vec2* out) {
    std::string t = withoutSpaces(text);
    size_t pos = 0;
    float x = 0, y = 0;
    // The position must reach the end: "{1,2}x" stops at 5 of 6 characters and is refused.
    if (!readPair(t, &pos, &x, &y) || pos != t.size()) {
        return false;
    }
    *out = Vec2(x, y);
    return true;
}

bool parseSize(const std::string& text, Size* out) {
    Vec2 p;
    if (!parsePoint(text, &p)) {
        return false;
    }
    *out = Size(p.x, p.y);
    return true;
}

bool parseRect(const std::string& text, Rect* out) {
    std::string t = withoutSpaces(text);
    // For "{{1,2},{3,4}}", 13 characters, the first pair runs from 1 and stops at the comma at 6,
    // the second from 7 and stops at 12, the closing brace.
    if (t.size() < 2 || t.front() != '{' || t.back() != '}') {
        return false;
    }
    size_t pos = 1;
    float x = 0, y = 0, w = 0, h = 0;
    if (!readPair(t, &pos, &x, &y) || pos >= t.size() || t[pos] != ',') {
        return false;
    }
    ++pos;
    if (!readPair(t, &pos, &w, &h) || pos != t.size() - 1) {
        return false;
    }
    *out = Rect(x, y, w, h);
    return true;
}

Vec2 PointFromString(const std::string& text) {
    Vec2 v;
    // The result can be ignored because a failed parse leaves v at its zero default.
    parsePoint(text, &v);
    return v;
}

Size SizeFromString(const std::string& text) {
    Size s;
    parseSize(text, &s);
    return s;
}

Rect RectFromString(const std::string& text) {
    Rect r;
    parseRect(text, &r);
    return r;
}

}  // namespace engine
