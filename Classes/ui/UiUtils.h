#pragma once
// Static helpers that the screens share. This part holds the readers of colours and points
// written as text in the configuration and the level data.

#include <string>

#include "engine/Geometry.h"

class UiUtils {
  public:
    // "r,g,b,a" with integer components 0-255, each kept to its low 8 bits ("300" gives 44).
    // Missing components read as 0; a component is read like atoi (leading number, the rest
    // ignored).
    static engine::Color4B colorFromConfig(const std::string& text);
    // "r,g,b,a" with fractions 0.0-1.0, each multiplied by 255, rounded to the nearest integer
    // and kept to its low 8 bits. Missing or unreadable components read as 0.
    static engine::Color4B colorFromString(const std::string& text);
    // "x,y" with two decimal numbers; "" gives (0, 0) and a missing or unreadable component
    // reads as 0.
    static engine::Point ccpointFromString(const std::string& text);
};
