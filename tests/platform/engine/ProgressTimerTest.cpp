/*
 * Checks that a progress timer takes its size from its sprite, limits percentage and midpoint to
 * their ranges, passes colour and opacity on to the sprite, and refuses to be created without one.
 */
#include "engine/ProgressTimer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/TextureCache.h"
#include "support/EngineFixture.h"
#include "support/FixtureFiles.h"

using engine::ProgressTimer;

namespace {

class ProgressTimerTest : public zozi_test::EngineTest {
  protected:
    void TearDown() override {
        EngineTest::TearDown();
        // Keeps textures loaded here from reaching the next test.
        engine::TextureCache::destroyInstance();
    }
};

}  // namespace

TEST_F(ProgressTimerTest, PercentageIsClampedAndTheSpriteGivesTheSize) {
    zozi_test::copyFixture("engine/red_blue_3x2.png", assets_);
    engine::Sprite* sprite = engine::Sprite::create("red_blue_3x2.png");
    ASSERT_NE(sprite, nullptr);
    ProgressTimer* timer = ProgressTimer::create(sprite);
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->getType(), ProgressTimer::Type::RADIAL);
    EXPECT_EQ(timer->getPercentage(), 0);
    EXPECT_EQ(timer->getContentSize(), engine::Size(3, 2));
    EXPECT_EQ(timer->getSprite(), sprite);

    // Pairs of input and expected value. NaN compares false with everything, so a simple range
    // check could let it through; it has to become 0.
    const float cases[][2] = {{100, 100}, {37.5f, 37.5f}, {150, 100},
                              {-5, 0},    {0, 0},         {std::nanf(""), 0}};
    for (const auto& c : cases) {
        timer->setPercentage(c[0]);
        EXPECT_EQ(timer->getPercentage(), c[1]) << c[0];
    }
    timer->setMidpoint(engine::Vec2(2, -1));
    // Each axis is limited to 0..1 separately: 2 becomes 1 and -1 becomes 0.
    EXPECT_EQ(timer->getMidpoint(), engine::Vec2(1, 0));
    timer->setColor(engine::Color3B(255, 0, 0));
    timer->setOpacity(100);
    EXPECT_EQ(sprite->getColor(), engine::Color3B(255, 0, 0));
    EXPECT_EQ(sprite->getOpacity(), 100);

    zozi_test::LogCapture log;
    // The missing sprite gives null and a log line, not a timer without a picture.
    EXPECT_EQ(ProgressTimer::create(nullptr), nullptr);
    EXPECT_TRUE(log.contains("ProgressTimer: no sprite"));
}
