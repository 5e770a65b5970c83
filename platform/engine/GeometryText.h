#pragma once
// The text forms of points, sizes and rectangles used by sprite sheets and particle files:
//   point "{x,y}"   size "{w,h}"   rectangle "{{x,y},{w,h}}"
// Numbers are decimal (a sign, a fraction and an exponent are allowed); spaces are ignored.

#include <string>

#include "engine/Geometry.h"

namespace engine {

// Each parser returns false and leaves *out untouched when the text is not of its form.
bool parsePoint(const std::string& text, Vec2* out);
bool parseSize(const std::string& text, Size* out);
bool parseRect(const std::string& text, Rect* out);

// The same, giving zero for a text that is not of the form.
Vec2 PointFromString(const std::string& text);
Size SizeFromString(const std::string& text);
Rect RectFromString(const std::string& text);

}  // namespace engine
