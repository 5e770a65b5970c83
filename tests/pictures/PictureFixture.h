#pragma once
// Pictures in tests: the game's own assets (fonts, shader, animations), a scratch writable
// directory holding the shipped level files as the phone places them, and the headless runner
// that the picture tool uses. Pixel helpers read a picture at a point of the 320 x 480 design
// area (origin bottom left).

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/Image.h"
#include "pictures/PictureRunner.h"
#include "support/TestEnvironment.h"

namespace zozi_test {

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
};

class PictureTest : public GameTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The picture of the factory's scene; fails the test when none is made.
    engine::Image* take(const pictures::SceneFactory& factory,
                        const pictures::Request& request = pictures::Request());
    // The colour at a design point of a 320 x 480 picture (scaled for larger ones).
    static Rgb at(const engine::Image* image, float x, float y);
    // Whether the colour is within tolerance of (r, g, b) in every channel.
    static ::testing::AssertionResult near(const Rgb& got, int r, int g, int b, int tolerance = 3);
    // How many pixels of the design rectangle differ from the colour by more than tolerance.
    static int countUnlike(const engine::Image* image, float x, float y, float w, float h,
                           const Rgb& colour, int tolerance = 24);
};

}  // namespace zozi_test
