/*
 * Runs the parsers for rectangles, points and sizes written as text in nested braces, over
 * accepted forms and malformed ones. parseRect reports failure and leaves its output alone, while
 * the FromString functions return a default value instead.
 */
#include "engine/GeometryText.h"

#include <gtest/gtest.h>

using engine::Rect;

TEST(GeometryTextTest, ReadsTheTextFormsAndRefusesOthers) {
    struct Case {
        const char* text;
        bool valid;
        Rect rect;
    };
    const Case cases[] = {
        {"{{2,4},{20,10}}", true, Rect(2, 4, 20, 10)},
        {" { {-1.5, 2e1} , {0.25,3} } ", true, Rect(-1.5f, 20, 0.25f, 3)},
        {"{{1,2},{3}}", false, Rect()},
        {"{{1,2},{3,4}", false, Rect()},
        {"{{1,2},{3,4}}x", false, Rect()},
        {"{{a,2},{3,4}}", false, Rect()},
        {"{{1,2},{3,nan}}", false, Rect()},
        {"", false, Rect()},
    };
    for (const Case& c : cases) {
        // The nines are a marker: after a refused text they must still be there, so a partly
        // parsed rectangle never reaches the caller.
        Rect out(9, 9, 9, 9);
        EXPECT_EQ(engine::parseRect(c.text, &out), c.valid) << c.text;
        EXPECT_EQ(out, c.valid ? c.rect : Rect(9, 9, 9, 9)) << c.text;
        EXPECT_EQ(engine::RectFromString(c.text), c.rect) << c.text;
    }
    EXPECT_EQ(engine::PointFromString("{1,-2}"), engine::Vec2(1, -2));
    // A third number is refused outright rather than dropped.
    EXPECT_EQ(engine::PointFromString("{1,-2,3}"), engine::Vec2());
    EXPECT_EQ(engine::SizeFromString("{16,22}"), engine::Size(16, 22));
    EXPECT_EQ(engine::SizeFromString("16,22"), engine::Size());
}
