#include "ui/UiUtils.h"

#include <gtest/gtest.h>

TEST(UiUtilsTest, ColoursFromConfigurationText) {
    struct Case {
        const char* text;
        engine::Color4B config;
        engine::Color4B fraction;
    };
    const Case cases[] = {
        {"255,0,255,255", {255, 0, 255, 255}, {1, 0, 1, 1}},
        {"300,0,0,255", {44, 0, 0, 255}, {212, 0, 0, 1}},
        {"1,1,1,1", {1, 1, 1, 1}, {255, 255, 255, 255}},
        {"0.5,0,0,1", {0, 0, 0, 1}, {128, 0, 0, 255}},
        {"12", {12, 0, 0, 0}, {244, 0, 0, 0}},
        {"", {0, 0, 0, 0}, {0, 0, 0, 0}},
        {"a,b,,", {0, 0, 0, 0}, {0, 0, 0, 0}},
        {"10 apples,20,30,40,50", {10, 20, 30, 40}, {246, 236, 226, 216}},
        {"99999999999999999999,1e300,nan,-1", {255, 1, 0, 255}, {0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UiUtils::colorFromConfig(c.text), c.config) << c.text;
        EXPECT_EQ(UiUtils::colorFromString(c.text), c.fraction) << c.text;
    }
}

TEST(UiUtilsTest, PointsFromText) {
    struct Case {
        const char* text;
        float x, y;
    };
    const Case cases[] = {
        {"", 0, 0},  {"12.5,-3", 12.5f, -3}, {"160,300", 160, 300},
        {"7", 7, 0}, {"x,4", 0, 4},          {"1e400,2", 0, 2},
    };
    for (const Case& c : cases) {
        engine::Point p = UiUtils::ccpointFromString(c.text);
        EXPECT_FLOAT_EQ(p.x, c.x) << c.text;
        EXPECT_FLOAT_EQ(p.y, c.y) << c.text;
    }
}
