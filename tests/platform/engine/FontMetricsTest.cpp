/*
 * Measures text through font metrics, first with a real font copied into the test's assets and
 * then with fonts that are missing or unreadable. Metrics are shared per font: asking again gives
 * the same object, and the fixture purges them after each test so that no test sees fonts loaded
 * by another.
 */
#include "engine/FontMetrics.h"

#include <gtest/gtest.h>

#include "support/FixtureFiles.h"
#include "support/TestEnvironment.h"

using engine::FontMetrics;

namespace {

class FontMetricsTest : public zozi_test::GameTest {
  protected:
    void TearDown() override {
        FontMetrics::purge();
        GameTest::TearDown();
    }
};

}  // namespace

TEST_F(FontMetricsTest, RealFontsMeasureTheirGlyphs) {
    std::string font = zozi_test::dejaVuSansPath();
    zozi_test::writeFile(assets_ + "/fonts/DejaVuSans.ttf", zozi_test::readFile(font));
    auto metrics = FontMetrics::forFont("fonts/DejaVuSans.ttf");
    ASSERT_FALSE(metrics->isFallback());
    // The relative and the absolute path name one file, so both must lead to the same shared
    // object.
    EXPECT_EQ(FontMetrics::forFont(assets_ + "/fonts/DejaVuSans.ttf"), metrics);

    // Proportional: an "i" is much narrower than an "W"; widths scale with the size.
    EXPECT_LT(metrics->measure("iiii", 20), metrics->measure("WWWW", 20) / 2);
    EXPECT_NEAR(metrics->measure("Hello", 40), 2 * metrics->measure("Hello", 20), 0.01f);
    EXPECT_GT(metrics->measure("Hello", 20), 0);
    EXPECT_FLOAT_EQ(metrics->measure("", 20), 0);
    EXPECT_GT(metrics->lineHeight(20), 20);
    EXPECT_LT(metrics->lineHeight(20), 30);
    EXPECT_GT(metrics->ascender(20), 0);
    // Accents are single characters; stray bytes do not crash the measure.
    EXPECT_NEAR(metrics->measure("\xc3\xa9", 20), metrics->measure("e", 20), 0.5f);
    // 0xff never starts a UTF-8 character and 0xc3 here lacks its second byte, yet the text still
    // gets a width.
    EXPECT_GT(metrics->measure("\xff\xc3", 20), 0);
}

TEST_F(FontMetricsTest, AMissingFontFallsBackToFixedMetricsLoggedOnce) {
    zozi_test::LogCapture log;
    auto metrics = FontMetrics::forFont("MapScreen/CarterOne.ttf");
    // Asked a second time on purpose: the log count below must still be one.
    FontMetrics::forFont("MapScreen/CarterOne.ttf");
    zozi_test::writeFile(assets_ + "/bad.ttf", "not a font");
    // A file that exists but does not parse as a font ends in the fallback as well.
    EXPECT_TRUE(FontMetrics::forFont("bad.ttf")->isFallback());
    ASSERT_TRUE(metrics->isFallback());
    EXPECT_EQ(log.count("font 'MapScreen/CarterOne.ttf' not found"), 1u);
    EXPECT_FLOAT_EQ(metrics->measure("abcd", 10), 24);  // 0.6 x size a character
    // Five bytes but three characters: 3 x 0.6 x 10 = 18, where counting bytes would give 30.
    EXPECT_FLOAT_EQ(metrics->measure("\xc3\xa9t\xc3\xa9", 10), 18);
    // The fallback line is 1.2 times the font size.
    EXPECT_FLOAT_EQ(metrics->lineHeight(10), 12);
}
