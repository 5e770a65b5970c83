/*
 * Writes small scene files into the test's assets, reads them through SceneReader and checks the
 * engine nodes, bindings and log lines that come out. The fixture prepares images, a sprite sheet
 * and a loader library; a test then calls writeScene, reads the file and walks the tree. Two
 * helpers record the reader's callbacks: a root layer notes the members it is given and the
 * presses its selector receives, and a label loader notes custom properties.
 */
#include "ccb/SceneReader.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ccb/AnimationManager.h"
#include "ccb/CustomClassLoader.h"
#include "ccb/LabelTTFLoader.h"
#include "ccb/LayerLoader.h"
#include "ccb/MemberBinding.h"
#include "ccb/MenuSelectorResolver.h"
#include "ccb/NodeLoaderLibrary.h"
#include "engine/LabelTTF.h"
#include "engine/Layer.h"
#include "engine/LayerColor.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "support/EngineFixture.h"
#include "support/FixtureFiles.h"

namespace {

using engine::Node;
using engine::Vec2;
using engine::ccb::AnimationManager;
using engine::ccb::NodeLoaderLibrary;
using engine::ccb::SceneReader;

// A root that records what the reader hands it.
class RecordingRoot : public engine::Layer,
                      public engine::ccb::MemberBinding,
                      public engine::ccb::MenuSelectorResolver {
  public:
    static RecordingRoot* create() {
        auto* root = new RecordingRoot();
        root->init();
        root->autorelease();
        return root;
    }
    // The name gets the prefix "other:" when the target is not this root, so a binding sent to the
    // wrong object fails the name checks. A null node is recorded as well, which the test of nodes
    // that cannot be made depends on.
    bool onAssignMember(engine::Ref* target, const std::string& name, Node* node) override {
        bindings.emplace_back(target == this ? name : "other:" + name, node);
        return true;
    }
    // Answers for onPlay alone. Other names give nullptr, which lets a test hold an item with a
    // resolved selector next to one without.
    engine::SEL_MenuHandler onResolveMenuSelector(engine::Ref* target,
                                                  const std::string& name) override {
        if (target == this && name == "onPlay") {
            return menu_selector(RecordingRoot::onPlay);
        }
        return nullptr;
    }
    void onPlay(engine::Ref* sender) { presses.push_back(sender); }

    std::vector<std::pair<std::string, Node*>> bindings;
    std::vector<engine::Ref*> presses;
};
using RecordingRootLoader = engine::ccb::CustomClassLoader<RecordingRoot, engine::ccb::LayerLoader>;

// A label loader that records the custom properties it is handed, in order.
class RecordingLabelLoader : public engine::ccb::LabelTTFLoader {
  public:
    static RecordingLabelLoader* loader() {
        auto* l = new RecordingLabelLoader();
        l->autorelease();
        return l;
    }
    // Strings are recorded without passing on to LabelTTFLoader. The label's own text does not
    // come through here, since the parser gives it the kind Text rather than String.
    void onHandlePropTypeString(Node*, Node*, const std::string& name, const std::string& value,
                                SceneReader*) override {
        seen.push_back(name + "=" + value);
    }
    // One boolean name is claimed for the record and the rest go to the base loader; without that
    // hand-over a base property such as visible would be lost on its way to the node.
    void onHandlePropTypeCheck(Node* node, Node* parent, const std::string& name, bool value,
                               SceneReader* reader) override {
        if (name == "flag") {
            seen.push_back(name + (value ? "=true" : "=false"));
            return;
        }
        LabelTTFLoader::onHandlePropTypeCheck(node, parent, name, value, reader);
    }
    void onHandlePropTypeInteger(Node* node, Node* parent, const std::string& name, int value,
                                 SceneReader* reader) override {
        if (name == "count") {
            seen.push_back(name + "=" + std::to_string(value));
            return;
        }
        LabelTTFLoader::onHandlePropTypeInteger(node, parent, name, value, reader);
    }
    std::vector<std::string> seen;
};

class SceneReaderTest : public zozi_test::EngineTest {
  protected:
    // The base fixture goes first because assets_ belongs to it and the copies need that
    // directory. Registering RecordingRoot here lets a file name it as customClass on a Layer.
    void SetUp() override {
        EngineTest::SetUp();
        zozi_test::copyFixture("engine/sheet.plist", assets_);
        zozi_test::copyFixture("engine/sheet_64x32.png", assets_);
        zozi_test::copyFixture("engine/gray_2x2.png", assets_);
        library_ = NodeLoaderLibrary::library();
        library_->registerNodeLoader("RecordingRoot", RecordingRootLoader::loader());
    }
    // Frames from a sheet sit in a cache shared through getInstance, so it is dropped between
    // tests; otherwise Coins_Icon.png could still be found by a test that never loaded its sheet.
    void TearDown() override {
        engine::SpriteFrameCache::destroyInstance();
        EngineTest::TearDown();
    }
    void writeScene(const std::string& name, const std::string& text) {
        zozi_test::writeFile(assets_ + "/" + name, text);
    }
    // The reader lives for this one call, so the returned tree must stand without it. Gives null
    // when the file cannot be used. A test that has to set the resolution scale makes its own
    // reader instead.
    Node* read(const std::string& name) {
        SceneReader reader(library_);
        return reader.readNodeGraphFromFile(name);
    }

    NodeLoaderLibrary* library_ = nullptr;
};

TEST_F(SceneReaderTest, BuildsTheEngineKindsWithTheirBaseProperties) {
    writeScene("kinds.ccbi", R"({"version": 1, "spriteSheets": ["sheet.plist"], "root": {
      "class": "Layer", "children": [
        {"class": "Node", "position": [10, 20], "anchor": [0.5, 1], "ignoreAnchor": true,
         "scale": [2, 3], "rotation": 30, "visible": false, "tag": 5, "color": [1, 2, 3],
         "opacity": 128, "contentSize": [40, 50], "children": [
          {"class": "Node", "positionType": "percent", "position": [0.5, 0.25]}]},
        {"class": "Sprite", "spriteFrame": "Coins_Icon.png", "flipX": true},
        {"class": "Sprite", "spriteFrame": "gray_2x2.png", "flipY": true},
        {"class": "LabelTTF", "fontName": "none.ttf", "fontSize": 20, "text": "Hello",
         "dimensions": [100, 40], "hAlign": "left", "vAlign": "bottom"},
        {"class": "LayerColor", "color": [10, 20, 30], "opacity": 99},
        {"class": "Menu", "enabled": false, "children": [
          {"class": "MenuItemImage", "normalImage": "Coins_Icon.png",
           "disabledImage": "gray_2x2.png", "enabled": false}]}
      ]}})");
    Node* root = read("kinds.ccbi");
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->getChildrenCount(), 6u);
    Node* plain = root->getChildren()[0];
    EXPECT_EQ(plain->getPosition(), Vec2(10, 20));
    EXPECT_EQ(plain->getAnchorPoint(), Vec2(0.5f, 1));
    EXPECT_TRUE(plain->isIgnoreAnchorPointForPosition());
    EXPECT_FLOAT_EQ(plain->getScaleX(), 2);
    EXPECT_FLOAT_EQ(plain->getScaleY(), 3);
    EXPECT_FLOAT_EQ(plain->getRotation(), 30);
    EXPECT_FALSE(plain->isVisible());
    EXPECT_EQ(plain->getTag(), 5);
    EXPECT_EQ(plain->getColor(), engine::Color3B(1, 2, 3));
    EXPECT_EQ(plain->getOpacity(), 128);
    EXPECT_EQ(plain->getContentSize(), engine::Size(40, 50));
    // A share of its parent's size; the root's children take theirs of the window.
    EXPECT_EQ(plain->getChildren().at(0)->getPosition(), Vec2(20, 12.5f));

    // spriteFrame takes two sorts of name: Coins_Icon.png is compared with the cached frame, while
    // gray_2x2.png is an image file of its own, known here by its size of 2 x 2.
    auto* frameSprite = dynamic_cast<engine::Sprite*>(root->getChildren()[1]);
    ASSERT_NE(frameSprite, nullptr);
    EXPECT_TRUE(frameSprite->isFrameDisplayed(
        engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("Coins_Icon.png")));
    EXPECT_TRUE(frameSprite->isFlipX());
    auto* fileSprite = dynamic_cast<engine::Sprite*>(root->getChildren()[2]);
    ASSERT_NE(fileSprite, nullptr);
    EXPECT_EQ(fileSprite->getContentSize(), engine::Size(2, 2));
    EXPECT_TRUE(fileSprite->isFlipY());

    auto* label = dynamic_cast<engine::LabelTTF*>(root->getChildren()[3]);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "Hello");
    EXPECT_EQ(label->getFontName(), "none.ttf");
    EXPECT_FLOAT_EQ(label->getFontSize(), 20);
    EXPECT_EQ(label->getDimensions(), engine::Size(100, 40));
    EXPECT_EQ(label->getHorizontalAlignment(), engine::TextHAlignment::LEFT);
    EXPECT_EQ(label->getVerticalAlignment(), engine::TextVAlignment::BOTTOM);

    auto* colour = dynamic_cast<engine::LayerColor*>(root->getChildren()[4]);
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(colour->getColor(), engine::Color3B(10, 20, 30));
    EXPECT_EQ(colour->getOpacity(), 99);

    auto* menu = dynamic_cast<engine::Menu*>(root->getChildren()[5]);
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->isEnabled());
    auto* item = dynamic_cast<engine::MenuItemImage*>(menu->getChildren().at(0));
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->isEnabled());
    ASSERT_NE(item->getNormalImage(), nullptr);
    ASSERT_NE(item->getDisabledImage(), nullptr);
    // No selectedImage was written, so that slot stays null instead of borrowing the normal image;
    // the item's size comes from the normal one.
    EXPECT_EQ(item->getSelectedImage(), nullptr);
    EXPECT_EQ(item->getContentSize(), item->getNormalImage()->getContentSize());
}

TEST_F(SceneReaderTest, HandsCustomPropertiesToTheCustomLoaderInFileOrderAfterTheBaseOnes) {
    auto* loader = RecordingLabelLoader::loader();
    library_->registerNodeLoader("Fancy", loader);
    writeScene("custom.ccbi", R"({"version": 1, "root": {"class": "LabelTTF",
        "customClass": "Fancy", "text": "x", "visible": false,
        "custom": {"b": "2", "flag": true, "a": "1", "count": 7}}})");
    Node* root = read("custom.ccbi");
    ASSERT_NE(dynamic_cast<engine::LabelTTF*>(root), nullptr);
    EXPECT_FALSE(root->isVisible());
    // The order b, flag, a, count is neither alphabetical nor grouped by type, so it shows that
    // the loader is called in the order of the file. text and visible are absent because they took
    // other paths.
    EXPECT_EQ(loader->seen, (std::vector<std::string>{"b=2", "flag=true", "a=1", "count=7"}));
}

TEST_F(SceneReaderTest, AnUnregisteredCustomClassIsMadeAsItsKind) {
    zozi_test::LogCapture log;
    writeScene("fallback.ccbi",
               R"({"version": 1, "root": {"class": "Sprite", "customClass": "Nobody"}})");
    Node* root = read("fallback.ccbi");
    EXPECT_NE(dynamic_cast<engine::Sprite*>(root), nullptr);
    EXPECT_TRUE(log.contains("no loader for custom class \"Nobody\""));
}

TEST_F(SceneReaderTest, BindsMembersAndSelectorsToTheRootOfTheFileThatHoldsThem) {
    writeScene("inner.ccbi", R"({"version": 1,
        "sequences": [{"name": "pop", "duration": 0.5}],
        "root": {"class": "Layer", "customClass": "RecordingRoot", "children": [
          {"class": "Sprite", "member": "innerSprite"}]}})");
    writeScene("outer.ccbi", R"({"version": 1,
        "sequences": [{"name": "in", "duration": 1}],
        "root": {"class": "Layer", "customClass": "RecordingRoot", "children": [
          {"class": "LabelTTF", "member": "title"},
          {"class": "File", "file": "inner.ccbi", "member": "popup", "position": [5, 6]},
          {"class": "Menu", "children": [
            {"class": "MenuItemImage", "member": "play", "selector": "onPlay",
             "normalImage": "gray_2x2.png", "position": [100, 100]},
            {"class": "MenuItemImage", "member": "quit", "selector": "onQuit",
             "normalImage": "gray_2x2.png", "position": [200, 200]}]}]}})");
    auto* root = dynamic_cast<RecordingRoot*>(read("outer.ccbi"));
    ASSERT_NE(root, nullptr);

    // The names come in the order of the file, down through the menu to its items. innerSprite is
    // missing here since it went to the inner root, whereas popup names the File node itself and
    // so belongs to the outer one.
    ASSERT_EQ(root->bindings.size(), 4u);
    EXPECT_EQ(root->bindings[0].first, "title");
    EXPECT_EQ(root->bindings[1].first, "popup");
    EXPECT_EQ(root->bindings[2].first, "play");
    EXPECT_EQ(root->bindings[3].first, "quit");
    auto* inner = dynamic_cast<RecordingRoot*>(root->bindings[1].second);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->getPosition(), Vec2(5, 6));
    ASSERT_EQ(inner->bindings.size(), 1u);
    EXPECT_EQ(inner->bindings[0].first, "innerSprite");

    // Each file carries its own manager on its own root.
    auto* outerManager = dynamic_cast<AnimationManager*>(root->getUserObject());
    auto* innerManager = dynamic_cast<AnimationManager*>(inner->getUserObject());
    ASSERT_NE(outerManager, nullptr);
    ASSERT_NE(innerManager, nullptr);
    // Sequences stay with the file that lists them: "in" belongs to the outer manager and "pop" to
    // the inner one, so a lookup has to go to the manager of the right root.
    EXPECT_TRUE(outerManager->hasSequence("in"));
    EXPECT_FALSE(outerManager->hasSequence("pop"));
    EXPECT_TRUE(innerManager->hasSequence("pop"));
    EXPECT_EQ(innerManager->getRootNode(), inner);
    EXPECT_EQ(outerManager->getRootNode(), root);

    auto* scene = engine::Scene::create();
    scene->addChild(root);
    runScene(scene);
    tap(Vec2(100, 100));
    tap(Vec2(200, 200));
    // Both items were tapped, but onQuit resolved to nullptr, so the one press recorded is from
    // the item bound as play.
    ASSERT_EQ(root->presses.size(), 1u);
    EXPECT_EQ(root->presses[0], root->bindings[2].second);
}

TEST_F(SceneReaderTest, ANamedNodeThatCannotBeMadeIsBoundAsNull) {
    zozi_test::LogCapture log;
    writeScene("missing.ccbi", R"({"version": 1, "root": {"class": "Layer",
        "customClass": "RecordingRoot", "children": [
          {"class": "Widget", "member": "gone", "children": [{"class": "Node"}]},
          {"class": "Sprite", "spriteFrame": "nowhere.png", "member": "kept"}]}})");
    auto* root = dynamic_cast<RecordingRoot*>(read("missing.ccbi"));
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->bindings.size(), 2u);
    // The cast gives the pair the same type as the recorded ones; a bare nullptr would not.
    EXPECT_EQ(root->bindings[0], std::make_pair(std::string("gone"), static_cast<Node*>(nullptr)));
    EXPECT_NE(root->bindings[1].second, nullptr);
    // The node inside Widget goes with it and is not moved up to the root. The sprite is still
    // made although its image is not found, so it is the one child left.
    EXPECT_EQ(root->getChildrenCount(), 1u);
    EXPECT_TRUE(log.contains("no loader for class \"Widget\""));
    EXPECT_TRUE(log.contains("\"nowhere.png\" is neither a cached sprite frame"));
}

TEST_F(SceneReaderTest, FilesThatCannotBeReadGiveNull) {
    zozi_test::LogCapture log;
    // broken.ccbi stops in the middle of its JSON, and absent.ccbi is never written, so the two
    // null results come from different stages: parsing the text and reading the file.
    writeScene("broken.ccbi", R"({"version": 1, "root": )");
    writeScene("self.ccbi", R"({"version": 1, "root": {"class": "Node", "children": [
        {"class": "File", "file": "self.ccbi"}]}})");
    EXPECT_EQ(read("absent.ccbi"), nullptr);
    EXPECT_TRUE(log.contains("cannot read scene file absent.ccbi"));
    EXPECT_EQ(read("broken.ccbi"), nullptr);
    EXPECT_TRUE(log.contains("cannot use scene file broken.ccbi"));
    // A file that holds itself keeps its own root and drops the nested copy.
    Node* self = read("self.ccbi");
    ASSERT_NE(self, nullptr);
    EXPECT_EQ(self->getChildrenCount(), 0u);
    EXPECT_TRUE(log.contains("nests itself"));
    // self.ccbi was readable a moment ago, so the null here comes from the missing library and not
    // from the file.
    SceneReader noLibrary(nullptr);
    EXPECT_EQ(noLibrary.readNodeGraphFromFile("self.ccbi"), nullptr);
}

TEST_F(SceneReaderTest, StartsTheAutoPlaySequence) {
    writeScene("auto.ccbi", R"({"version": 1, "sequences": [{"name": "intro", "duration": 1}],
        "autoPlay": "intro", "root": {"class": "Node", "children": [{"class": "Node",
        "animations": {"intro": {"position": [{"time": 0, "value": [0, 0]},
                                              {"time": 1, "value": [100, 0]}]}}}]}})");
    Node* root = read("auto.ccbi");
    ASSERT_NE(root, nullptr);
    auto* manager = dynamic_cast<AnimationManager*>(root->getUserObject());
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->getRunningSequenceName(), "intro");
    // This root is in no scene, so the test holds its own reference while frames run; the release
    // at the end pairs with it.
    root->retain();
    step(30);
    // Thirty frames are half of the one-second sequence, so x is halfway from 0 to 100, with half
    // a point of leeway.
    EXPECT_NEAR(root->getChildren()[0]->getPositionX(), 50.0f, 0.5f);
    root->release();
}

TEST_F(SceneReaderTest, PlacesAndSizesNodesByTheirLayoutTypes) {
    // The window is 320 x 480; the root's children lie in a 200 x 100 node.
    writeScene("layout.ccbi", R"({"version": 1, "sequences": [{"name": "go", "duration": 1}],
      "root": {"class": "Node", "positionType": "percent", "position": [0.5, 0.25],
       "sizeType": "percent", "contentSize": [0.5, 0.5], "children": [
        {"class": "Node", "positionType": "topLeft", "position": [10, 20]},
        {"class": "Node", "positionType": "topRight", "position": [10, 20]},
        {"class": "Node", "positionType": "bottomRight", "position": [10, 20]},
        {"class": "Node", "positionType": "percent", "position": [0.25, 0.5],
         "animations": {"go": {"position": [{"time": 0, "value": [0, 0]},
                                            {"time": 1, "value": [1, 1]}]}}},
        {"class": "Node", "positionType": "scaled", "position": [10, 20], "sizeType": "scaled",
         "contentSize": [5, 6], "scaleType": "scaled", "scale": 0.5,
         "animations": {"go": {"scale": [{"time": 0, "value": 1}, {"time": 1, "value": 1}]}}},
        {"class": "Node", "positionType": "sideways", "position": [7, 8], "sizeType": 3}]}})");
    zozi_test::LogCapture log;
    SceneReader reader(library_);
    reader.setResolutionScale(2.0f);
    reader.setResolutionScale(0.0f);  // refused
    EXPECT_FLOAT_EQ(reader.getResolutionScale(), 2.0f);
    Node* root = reader.readNodeGraphFromFile("layout.ccbi");
    ASSERT_NE(root, nullptr);
    // Percent on the root is taken of the window: 0.5 x 320 = 160 and 0.25 x 480 = 120 for the
    // position, 160 x 240 for the size. The children below are placed against that size.
    EXPECT_EQ(root->getPosition(), Vec2(160, 120));
    EXPECT_EQ(root->getContentSize(), engine::Size(160, 240));
    const auto& c = root->getChildren();
    ASSERT_EQ(c.size(), 6u);
    // A corner type measures inward from its corner of the 160 x 240 parent: topLeft gives y = 240
    // - 20 = 220, topRight also gives x = 160 - 10 = 150, and bottomRight keeps y at 20.
    EXPECT_EQ(c[0]->getPosition(), Vec2(10, 220));
    EXPECT_EQ(c[1]->getPosition(), Vec2(150, 220));
    EXPECT_EQ(c[2]->getPosition(), Vec2(150, 20));
    // As shares of the parent, 0.25 x 160 = 40 and 0.5 x 240 = 120.
    EXPECT_EQ(c[3]->getPosition(), Vec2(40, 120));
    // With a resolution scale of 2, (10, 20) becomes (20, 40), 5 x 6 becomes 10 x 12, and the
    // node's scale of 0.5 becomes 1.
    EXPECT_EQ(c[4]->getPosition(), Vec2(20, 40));
    EXPECT_EQ(c[4]->getContentSize(), engine::Size(10, 12));
    EXPECT_FLOAT_EQ(c[4]->getScaleX(), 1.0f);
    EXPECT_EQ(c[5]->getPosition(), Vec2(7, 8));  // an unknown type reads as the default
    EXPECT_TRUE(log.contains("\"positionType\" is not one of its names"));
    EXPECT_TRUE(log.contains("\"sizeType\" is not one of its names"));

    // Keyframes are read as their node's properties are.
    auto* manager = dynamic_cast<AnimationManager*>(root->getUserObject());
    // c refers to the root's own child list, so the root has to outlive the frames run below and
    // the checks after them.
    root->retain();
    manager->runAnimationsForSequenceNamed("go");
    step(60);
    // At the end of the second, the keyframe (1, 1) means the whole 160 x 240 of the parent, and
    // the scale keyframe 1 becomes 2 through the same factor as the property.
    EXPECT_NEAR(c[3]->getPositionX(), 160.0f, 0.01f);
    EXPECT_NEAR(c[3]->getPositionY(), 240.0f, 0.01f);
    EXPECT_FLOAT_EQ(c[4]->getScaleX(), 2.0f);
    root->release();
}

}  // namespace
