/*
 * Checks that the static drawing calls leave behind a list of commands, each carrying the colour
 * and line width in force when it was issued. Width, colour and list are static state shared by
 * whatever else runs in the process, so the test resets them first and again at the end. After
 * three good drawing calls it makes three bad ones and expects neither the state nor the list to
 * change.
 */
#include "engine/DrawPrimitives.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/TestEnvironment.h"

using engine::DrawPrimitives;

TEST(DrawPrimitivesTest, RecordsCircleOutlinesWithTheColourAndWidthInForce) {
    DrawPrimitives::reset();
    DrawPrimitives::setLineWidth(2);
    DrawPrimitives::setDrawColor4F(0.5f, 0.5f, 0.5f, 1);
    DrawPrimitives::drawCircle(engine::Vec2(-8, 8), 8, 0, 8, false);
    DrawPrimitives::setDrawColor4B(255, 255, 255, 255);
    DrawPrimitives::drawCircle(engine::Vec2(12, 8), 8, 0, 8, true);
    DrawPrimitives::setLineWidth(1);
    DrawPrimitives::drawLine(engine::Vec2(0, 0), engine::Vec2(1, 1));

    const auto& commands = DrawPrimitives::recordedCommands();
    ASSERT_EQ(commands.size(), 3u);
    const DrawPrimitives::Command& grey = commands[0];
    EXPECT_EQ(grey.kind, DrawPrimitives::Kind::Circle);
    EXPECT_FLOAT_EQ(grey.lineWidth, 2);
    EXPECT_FLOAT_EQ(grey.color.r, 0.5f);
    EXPECT_EQ(grey.segments, 8u);
    ASSERT_EQ(grey.vertices.size(), 9u);  // closed: the last point is the first again
    for (const engine::Vec2& v : grey.vertices) {
        EXPECT_NEAR(v.distance(engine::Vec2(-8, 8)), 8.0f, 1e-4f);
    }
    // The outline starts at angle 0, to the right of the centre: -8 + 8 = 0.
    EXPECT_NEAR(grey.vertices.front().x, 0.0f, 1e-4f);
    EXPECT_NEAR(grey.vertices.back().x, 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(commands[1].color.r, 1.0f);
    // Nine outline points as before, plus the centre, which the final true appends as a tenth.
    ASSERT_EQ(commands[1].vertices.size(), 10u);
    EXPECT_EQ(commands[1].vertices.back(), engine::Vec2(12, 8));
    EXPECT_FLOAT_EQ(commands[2].lineWidth, 1);

    zozi_test::LogCapture log;
    DrawPrimitives::setLineWidth(0);
    DrawPrimitives::setLineWidth(std::nanf(""));
    DrawPrimitives::drawCircle(engine::Vec2(), 1, 0, 0, false);
    EXPECT_EQ(log.count("refused"), 2u);
    EXPECT_FLOAT_EQ(DrawPrimitives::getLineWidth(), 1);
    // A circle of zero segments adds no command, so the count stays at three.
    EXPECT_EQ(DrawPrimitives::recordedCommands().size(), 3u);
    DrawPrimitives::reset();
    EXPECT_TRUE(DrawPrimitives::recordedCommands().empty());
}
