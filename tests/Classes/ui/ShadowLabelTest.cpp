#include "ui/ShadowLabel.h"

#include <gtest/gtest.h>

#include <string>

#include "ccb/NodeLoaderLibrary.h"
#include "ccb/SceneReader.h"
#include "support/EngineFixture.h"
#include "support/FixtureFiles.h"
#include "ui/ShadowLabelLoader.h"

namespace {

using engine::Color3B;
using engine::Vec2;

class ShadowLabelTest : public zozi_test::EngineTest {
  protected:
    // The labels of the fixture file, by tag; the root stays alive for the test.
    engine::Node* readFixture() {
        zozi_test::copyFixture("ccb/ShadowLabels.ccbi", assets_);
        auto* library = engine::ccb::NodeLoaderLibrary::library();
        library->registerNodeLoader(ShadowLabelLoader::kClassName, ShadowLabelLoader::loader());
        engine::ccb::SceneReader reader(library);
        return reader.readNodeGraphFromFile("ShadowLabels.ccbi");
    }
    static Vec2 centreMinus(const ShadowLabel* label, Vec2 offset) {
        const engine::Size& size = label->getContentSize();
        return Vec2(size.width / 2 - offset.x, size.height / 2 + offset.y);
    }
};

TEST_F(ShadowLabelTest, EachScenePropertyActsWhenItIsRead) {
    engine::Node* root = readFixture();
    ASSERT_NE(root, nullptr);

    // Font, then text: the face is made with the file's font; then the custom properties.
    auto* styled = dynamic_cast<ShadowLabel*>(root->getChildByTag(1));
    ASSERT_NE(styled, nullptr);
    engine::LabelTTF* face = styled->getFaceLabel();
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->getString(), "Hello");
    EXPECT_EQ(face->getFontName(), "Fonts/Title.ttf");
    EXPECT_FLOAT_EQ(face->getFontSize(), 20);
    EXPECT_EQ(face->getColor(), Color3B(255, 200, 0));   // the text colour the file set
    EXPECT_EQ(styled->getColor(), Color3B(10, 20, 30));  // the shadow
    EXPECT_EQ(styled->getShadowOffset(), Vec2(2, 2));
    // The shadow sits two units right of and two below the face.
    EXPECT_EQ(face->getPosition(), centreMinus(styled, Vec2(2, 2)));
    EXPECT_EQ(styled->getOpacity(), 120);  // 376's low 8 bits, on the shadow alone
    EXPECT_EQ(face->getOpacity(), 255);

    // No text in the file: offset and colour reach the label only; the face comes later.
    auto* late = dynamic_cast<ShadowLabel*>(root->getChildByTag(2));
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->getFaceLabel(), nullptr);
    EXPECT_EQ(late->getColor(), Color3B(0, 0, 0));
    late->setString("Later");
    ASSERT_NE(late->getFaceLabel(), nullptr);
    EXPECT_EQ(late->getFaceLabel()->getColor(), Color3B(255, 255, 255));
    EXPECT_EQ(late->getFaceLabel()->getPosition(), centreMinus(late, Vec2(3, -1)));

    // Text before font: the face keeps the font the label had when its string was first set.
    auto* early = dynamic_cast<ShadowLabel*>(root->getChildByTag(3));
    ASSERT_NE(early, nullptr);
    ASSERT_NE(early->getFaceLabel(), nullptr);
    EXPECT_EQ(early->getFontName(), "Fonts/Title.ttf");
    EXPECT_EQ(early->getFaceLabel()->getFontName(), "");
    EXPECT_FLOAT_EQ(early->getFaceLabel()->getFontSize(), 12);
}

TEST_F(ShadowLabelTest, ANewStringRecentresTheFaceAndKeepsItsColours) {
    ShadowLabel* label = ShadowLabel::create();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getFaceLabel(), nullptr);
    label->setShadowOffset(Vec2(2, 2));
    label->setString("10");
    label->setRedText();
    const float shortWidth = label->getContentSize().width;
    label->setString("1000000 coins");
    ASSERT_GT(label->getContentSize().width, shortWidth);
    EXPECT_EQ(label->getFaceLabel()->getString(), "1000000 coins");
    EXPECT_EQ(label->getFaceLabel()->getPosition(), centreMinus(label, Vec2(2, 2)));
    EXPECT_EQ(label->getFaceLabel()->getColor(), Color3B(255, 93, 23));
    EXPECT_EQ(label->getColor(), Color3B(107, 36, 5));
    EXPECT_EQ(label->getChildrenCount(), 1u);

    label->setOpacity(90);
    EXPECT_EQ(label->getOpacity(), 90);
    EXPECT_EQ(label->getFaceLabel()->getOpacity(), 90);
    label->setShadowOpacity(30);
    EXPECT_EQ(label->getOpacity(), 30);
    EXPECT_EQ(label->getFaceLabel()->getOpacity(), 90);
}

}  // namespace
