/*
 * Checks how a text label lays itself out: the size it takes from its font's metrics, its wrapping
 * and alignment inside given dimensions, and its fallback when the font is missing. The fixture
 * installs a real font under the name the labels ask for and keeps the metrics, so expected sizes
 * are computed from the same source the label uses. Setters are followed directly by size and line
 * checks, because a label must reflect a change without a separate layout call.
 */
#include "engine/LabelTTF.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/FontMetrics.h"
#include "support/EngineFixture.h"
#include "support/FixtureFiles.h"

using engine::LabelTTF;
using engine::Size;
using engine::TextHAlignment;
using engine::TextVAlignment;

namespace {

class LabelTTFTest : public zozi_test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The file holds DejaVu Sans under another font's name, so tests compare against metrics_
        // and not against fixed widths.
        zozi_test::writeFile(assets_ + "/MapScreen/CarterOne.ttf",
                             zozi_test::readFile(zozi_test::dejaVuSansPath()));
        metrics_ = engine::FontMetrics::forFont("MapScreen/CarterOne.ttf");
        // With fallback metrics the later comparisons could pass without a real font being
        // measured, so setup stops here.
        ASSERT_FALSE(metrics_->isFallback());
    }
    void TearDown() override {
        // Gives up the fixture's own share first; the purge comes last, once the base fixture has
        // been torn down.
        metrics_.reset();
        EngineTest::TearDown();
        engine::FontMetrics::purge();
    }
    std::shared_ptr<const engine::FontMetrics> metrics_;
};

// Counts the strings set through the virtual setter, as derived labels see them.
class CountingLabel : public LabelTTF {
  public:
    void setString(const std::string& text) override {
        ++calls;
        LabelTTF::setString(text);
    }
    int calls = 0;
};

}  // namespace

TEST_F(LabelTTFTest, ContentSizeComesFromTheFontsMetrics) {
    LabelTTF* label = LabelTTF::create("Not enough coins", "MapScreen/CarterOne.ttf", 30);
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->usesFallbackFont());
    // Width and height are each rounded up to a whole unit, so the text is never larger than its
    // label.
    EXPECT_EQ(label->getContentSize(), Size(std::ceil(metrics_->measure("Not enough coins", 30)),
                                            std::ceil(metrics_->lineHeight(30))));
    EXPECT_EQ(label->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));

    float oneLine = label->getContentSize().height;
    label->setString("Easy\nMedium");
    ASSERT_EQ(label->getLines().size(), 2u);
    // The widest line decides the width.
    EXPECT_EQ(label->getContentSize().width, std::ceil(metrics_->measure("Medium", 30)));
    // The tolerance of 1 covers the rounding up of the total height.
    EXPECT_NEAR(label->getContentSize().height, 2 * metrics_->lineHeight(30), 1.0f);
    EXPECT_GT(label->getContentSize().height, oneLine);

    label->setFontSize(60);
    EXPECT_NEAR(label->getContentSize().width, 2 * metrics_->measure("Medium", 30), 1.0f);
    zozi_test::LogCapture log;
    label->setFontSize(0);
    // A size of 0 is refused with a log line and the previous size stays.
    EXPECT_EQ(label->getFontSize(), 60);
    EXPECT_TRUE(log.contains("font size"));

    label->setString("");
    // Empty text takes no room at all, not even the height of one line.
    EXPECT_EQ(label->getContentSize(), Size(0, 0));
}

TEST_F(LabelTTFTest, AMissingFontUsesTheFixedMetricsAndSaysSo) {
    zozi_test::LogCapture log;
    LabelTTF* label = LabelTTF::create("Hello", "OtherAssets/GROBOLD.ttf", 20);
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->usesFallbackFont());
    // Fixed metrics: 5 characters x 0.6 x 20 = 60 wide, and 1.2 x 20 = 24 high.
    EXPECT_EQ(label->getContentSize(), Size(60, 24));
    EXPECT_TRUE(log.contains("font 'OtherAssets/GROBOLD.ttf' not found"));
    // The real font measures the same text differently.
    LabelTTF* real = LabelTTF::create("Hello", "MapScreen/CarterOne.ttf", 20);
    EXPECT_NE(real->getContentSize(), label->getContentSize());
    // Switching to a real font takes its metrics.
    label->setFontName("MapScreen/CarterOne.ttf");
    EXPECT_EQ(label->getContentSize(), real->getContentSize());
}

TEST_F(LabelTTFTest, DimensionsWrapWordsAndPlaceLinesByAlignment) {
    const std::string text = "Tap the Globbos before they reach the wall";
    LabelTTF* label = LabelTTF::create(text, "MapScreen/CarterOne.ttf", 40, Size(300, 600),
                                       TextHAlignment::CENTER, TextVAlignment::CENTER);
    ASSERT_NE(label, nullptr);
    // With both dimensions given, the box is the content size, however little of it the lines
    // fill.
    EXPECT_EQ(label->getContentSize(), Size(300, 600));
    const auto& lines = label->getLines();
    ASSERT_GE(lines.size(), 2u);
    std::string joined;
    for (const LabelTTF::Line& line : lines) {
        EXPECT_LE(line.width, 300.0f) << line.text;
        // Each line is centred by its own width: one 200 wide would start at (300 - 200) / 2 = 50.
        EXPECT_NEAR(line.origin.x, (300 - line.width) / 2, 1e-3f) << line.text;
        // A wrap swallows the space it breaks at, so joining the lines with single spaces must
        // give back the text.
        joined += (joined.empty() ? "" : " ") + line.text;
    }
    EXPECT_EQ(joined, text);  // every word kept, in order
    const float block = label->getLineHeight() * static_cast<float>(lines.size());
    // y grows upwards and a line's origin is its bottom edge, so adding the line height gives the
    // top of the block. A block 200 high in the 600 box would have its top at 400.
    EXPECT_NEAR(lines.front().origin.y + label->getLineHeight(), (600 + block) / 2, 1e-3f);

    label->setHorizontalAlignment(TextHAlignment::RIGHT);
    label->setVerticalAlignment(TextVAlignment::BOTTOM);
    EXPECT_NEAR(label->getLines().front().origin.x, 300 - label->getLines().front().width, 1e-3f);
    // At the bottom it is the last line that rests on y = 0, with the others stacked above it.
    EXPECT_NEAR(label->getLines().back().origin.y, 0.0f, 1e-3f);

    // A width alone: the height follows the lines; a word wider than the width breaks.
    label->setDimensions(Size(60, 0));
    label->setString("Unbelievable");
    EXPECT_EQ(label->getContentSize().width, 60);
    EXPECT_GE(label->getLines().size(), 2u);
    EXPECT_NEAR(label->getContentSize().height,
                std::ceil(label->getLineHeight() * static_cast<float>(label->getLines().size())),
                1e-3f);
}

TEST_F(LabelTTFTest, InitialisationSetsTheStringThroughTheVirtualSetter) {
    // Created with new rather than create(), so the test owns the reference and gives it back with
    // release() at the end.
    CountingLabel* label = new CountingLabel();
    ASSERT_TRUE(label->initWithString("Hi", "MapScreen/CarterOne.ttf", 20, Size(),
                                      TextHAlignment::LEFT, TextVAlignment::TOP));
    // Exactly one call: a derived label sees its first text through the override, and sees it
    // once.
    EXPECT_EQ(label->calls, 1);
    EXPECT_EQ(label->getString(), "Hi");
    label->release();
}
