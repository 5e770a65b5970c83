#pragma once
// The 34 spawn patterns of a wave on a 5 x 5 grid. Pattern p's cell for row j and column i (both
// 0 to 4) is g_PatternList[p * 25 + j * 5 + i]: 1 places a creature, 0 leaves the cell empty.
// Row 0 is the row nearest the screen (just above its top edge), row 4 the farthest; column 0 is
// at the left.

#include <cstdint>

constexpr int g_GridSize = 5;
constexpr int g_PatternCount = 34;
constexpr int g_PatternCells = g_GridSize * g_GridSize;

extern const uint8_t g_PatternList[g_PatternCount * g_PatternCells];
