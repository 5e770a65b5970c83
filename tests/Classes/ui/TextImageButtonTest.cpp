#include "ui/TextImageButton.h"

#include <gtest/gtest.h>

#include <string>

#include "base/FileUtils.h"
#include "ccb/NodeLoaderLibrary.h"
#include "ccb/SceneReader.h"
#include "engine/LabelTTF.h"
#include "engine/Menu.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "support/EngineFixture.h"

namespace {

// A menu holding one TextImageButton (tag 5) on the shipped button sheet, with the custom
// properties given in their file order.
std::string sceneWith(const std::string& custom) {
    return "{\"version\": 1, \"spriteSheets\": [\"OtherAssets/Buttons.plist\"],"
           " \"root\": {\"class\": \"Layer\", \"children\": [{\"class\": \"Menu\","
           " \"position\": [0, 0], \"children\": [{\"class\": \"MenuItemImage\","
           " \"customClass\": \"TextImageButton\", \"tag\": 5, \"position\": [160, 240],"
           " \"normalImage\": \"Green_Button.png\","
           " \"custom\": {" +
           custom + "}}]}]}}";
}

class TextImageButtonTest : public zozi_test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::FileUtils::setAssetPath(ZOZI_SOURCE_ASSETS);
    }
    void TearDown() override {
        engine::SpriteFrameCache::destroyInstance();
        EngineTest::TearDown();
    }

    // Reads the scene with the button's loader registered and returns the button.
    TextImageButton* read(const std::string& custom) {
        engine::ccb::NodeLoaderLibrary* library = engine::ccb::NodeLoaderLibrary::library();
        library->registerNodeLoader("TextImageButton", TextImageButtonLoader::loader());
        engine::ccb::SceneReader reader(library);
        engine::Node* root = reader.readNodeGraphFromText(sceneWith(custom), "button.ccbi");
        EXPECT_NE(root, nullptr);
        if (root == nullptr) {
            return nullptr;
        }
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(root);
        runScene(scene);
        engine::Node* menu = root->getChildren().at(0);
        return dynamic_cast<TextImageButton*>(menu->getChildByTag(5));
    }
};

TEST_F(TextImageButtonTest, SceneFileMakesTheTextAndTheAutomaticImages) {
    TextImageButton* button =
        read("\"textOffset\": \"4,-2\", \"buttonText\": \"Play\", \"autoImages\": true");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getContentSize(), engine::Size(120, 48));
    engine::LabelTTF* text = button->getTextLabel();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getParent(), button);
    EXPECT_EQ(text->getString(), "Play");
    EXPECT_EQ(text->getFontName(), "MapScreen/CarterOne.ttf");
    EXPECT_FLOAT_EQ(text->getFontSize(), 64);
    EXPECT_FLOAT_EQ(text->getScale(), 0.5f);
    EXPECT_EQ(text->getPosition(), engine::Vec2(64, 22));

    // Selected: the normal picture at 0.9; disabled: the grey frame; each with a copy of the text.
    auto* selected = dynamic_cast<engine::Sprite*>(button->getSelectedImage());
    auto* disabled = dynamic_cast<engine::Sprite*>(button->getDisabledImage());
    ASSERT_NE(selected, nullptr);
    ASSERT_NE(disabled, nullptr);
    EXPECT_FLOAT_EQ(selected->getScale(), 0.9f);
    EXPECT_TRUE(disabled->isFrameDisplayed(
        engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("Gray_Button.png")));
    ASSERT_NE(button->getSelectedText(), nullptr);
    ASSERT_NE(button->getDisabledText(), nullptr);
    EXPECT_EQ(button->getSelectedText()->getParent(), selected);
    EXPECT_EQ(button->getDisabledText()->getParent(), disabled);
    EXPECT_EQ(button->getDisabledText()->getPosition(), engine::Vec2(64, 22));

    // A new text changes the strings only.
    button->setText("Replay");
    for (engine::LabelTTF* label : {text, button->getSelectedText(), button->getDisabledText()}) {
        EXPECT_EQ(label->getString(), "Replay");
        EXPECT_FLOAT_EQ(label->getScale(), 0.5f);
    }
    EXPECT_EQ(text->getPosition(), engine::Vec2(64, 22));
    button->setTextScaleFactor(0.75f);
    EXPECT_FLOAT_EQ(button->getDisabledText()->getScale(), 0.75f);
    button->setTextColor();
    EXPECT_EQ(button->getSelectedText()->getColor(), engine::Color3B(255, 0, 0));
}

TEST_F(TextImageButtonTest, ALongWordIsDrawnSmallerAndAnUnusableFactorIsRefused) {
    TextImageButton* button =
        read("\"buttonText\": \"Upgrade\", \"autoImages\": true, \"textScale\": \"0.7\"");
    ASSERT_NE(button, nullptr);
    for (engine::LabelTTF* label :
         {button->getTextLabel(), button->getSelectedText(), button->getDisabledText()}) {
        ASSERT_NE(label, nullptr);
        EXPECT_FLOAT_EQ(label->getScale(), 0.35f);
    }
    for (const char* bad : {"0", "3", "big", "0.7x", "", "nan"}) {
        zozi_test::LogCapture log;
        TextImageButton* other =
            read(std::string("\"buttonText\": \"Go\", \"textScale\": \"") + bad + "\"");
        ASSERT_NE(other, nullptr) << bad;
        EXPECT_FLOAT_EQ(other->getTextLabel()->getScale(), 0.5f) << bad;
        EXPECT_TRUE(log.contains("is not a factor")) << bad;
    }
}

TEST_F(TextImageButtonTest, EnabledStatesShowTheirImages) {
    TextImageButton* button = read("\"buttonText\": \"Go\", \"autoImages\": true");
    ASSERT_NE(button, nullptr);
    int presses = 0;
    button->setCallback([&presses](engine::Ref*) { ++presses; });
    engine::Node* normal = button->getNormalImage();
    engine::Node* disabled = button->getDisabledImage();
    engine::Node* selected = button->getSelectedImage();

    touchDown(engine::Vec2(160, 240));
    EXPECT_TRUE(selected->isVisible());
    EXPECT_FALSE(normal->isVisible());
    touchUp(engine::Vec2(160, 240));
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(normal->isVisible());

    button->setEnabled(false);
    EXPECT_TRUE(disabled->isVisible());
    EXPECT_FALSE(normal->isVisible());
    tap(engine::Vec2(160, 240));
    EXPECT_EQ(presses, 1);
    button->setEnabled(true);
    EXPECT_TRUE(normal->isVisible());
    EXPECT_FALSE(disabled->isVisible());
}

TEST_F(TextImageButtonTest, PropertyOrderDecidesWhatExists) {
    // Images before the text: no copies.
    TextImageButton* early = read("\"autoImages\": true, \"buttonText\": \"Go\"");
    ASSERT_NE(early, nullptr);
    EXPECT_NE(early->getDisabledImage(), nullptr);
    EXPECT_EQ(early->getSelectedText(), nullptr);
    EXPECT_EQ(early->getDisabledText(), nullptr);
    EXPECT_EQ(early->getTextLabel()->getString(), "Go");

    // An offset after the text moves it; no automatic images without the check.
    TextImageButton* late = read(
        "\"buttonText\": \"Go\", \"textOffset\": \"0,10\", \"autoImages\": false,"
        " \"other\": \"ignored\"");
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->getTextLabel()->getPosition(), engine::Vec2(60, 34));
    EXPECT_EQ(late->getSelectedImage(), nullptr);
    EXPECT_EQ(late->getDisabledImage(), nullptr);
}

TEST_F(TextImageButtonTest, WithoutTextNothingIsMadeOrMoved) {
    TextImageButton* button = TextImageButton::create();
    button->setButtonOffset();
    button->initSelectedDisabledText();
    button->setTextScaleFactor(2.0f);
    button->setTextColor();
    EXPECT_EQ(button->getTextLabel(), nullptr);
    EXPECT_EQ(button->getSelectedText(), nullptr);
    EXPECT_EQ(button->getChildrenCount(), 0u);
}

}  // namespace
