#include "ui/UiUtils.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "data/GameConfig.h"
#include "engine/LayerColor.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/MenuItemSprite.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "support/EngineFixture.h"
#include "support/FixtureFiles.h"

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

namespace {

class UiUtilsEngineTest : public zozi_test::EngineTest {
  protected:
    void TearDown() override {
        engine::SpriteFrameCache::destroyInstance();
        engine::TextureCache::destroyInstance();
        EngineTest::TearDown();
    }
};

}  // namespace

TEST_F(UiUtilsEngineTest, HandleScaleScalesDirectChildrenOnly) {
    engine::Node* root = engine::Node::create();
    engine::Node* child = engine::Node::create();
    engine::Node* grandchild = engine::Node::create();
    child->setScaleX(2.0f);
    child->setScaleY(-1.0f);
    root->addChild(child);
    child->addChild(grandchild);
    UiUtils::handleScale(root, 1.5f);
    EXPECT_FLOAT_EQ(child->getScaleX(), 3.0f);
    EXPECT_FLOAT_EQ(child->getScaleY(), -1.5f);
    EXPECT_FLOAT_EQ(grandchild->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(root->getScale(), 1.0f);
    const float saved = GameConfig::ScaleFactorForUI;
    GameConfig::ScaleFactorForUI = 0.5f;
    UiUtils::handleScale(root);
    GameConfig::ScaleFactorForUI = saved;
    EXPECT_FLOAT_EQ(child->getScaleX(), 1.5f);
    UiUtils::handleScale(nullptr);
}

TEST_F(UiUtilsEngineTest, SelectedAndDisabledImagesComeFromTheNormalOne) {
    zozi_test::copyFixture("engine/red_blue_3x2.png", assets_);
    engine::Sprite* normal = engine::Sprite::create("red_blue_3x2.png");
    ASSERT_NE(normal, nullptr);
    normal->setScale(2.0f);
    normal->setFlipX(true);
    engine::MenuItemSprite* item = engine::MenuItemSprite::create(normal, nullptr);
    item->setAnchorPoint(engine::Vec2(0.25f, 0.75f));
    UiUtils::setSelectedAndDisabledImgs(item);

    auto* selected = dynamic_cast<engine::Sprite*>(item->getSelectedImage());
    auto* disabled = dynamic_cast<engine::Sprite*>(item->getDisabledImage());
    ASSERT_NE(selected, nullptr);
    ASSERT_NE(disabled, nullptr);
    for (engine::Sprite* image : {selected, disabled}) {
        EXPECT_EQ(image->getTexture(), normal->getTexture());
        EXPECT_EQ(image->getTextureRect(), normal->getTextureRect());
        EXPECT_TRUE(image->isIgnoreAnchorPointForPosition());
        EXPECT_EQ(image->getAnchorPoint(), engine::Vec2(0.25f, 0.75f));
        EXPECT_TRUE(image->isFlipX());
        EXPECT_FALSE(image->isFlipY());
    }
    EXPECT_FLOAT_EQ(selected->getScaleX(), 1.8f);
    EXPECT_FLOAT_EQ(selected->getScaleY(), 1.8f);
    EXPECT_EQ(selected->getColor(), engine::Color3B(255, 255, 255));
    EXPECT_FLOAT_EQ(disabled->getScaleX(), 2.0f);
    EXPECT_EQ(disabled->getColor(), engine::Color3B(128, 128, 128));

    // An item whose normal image is not a sprite keeps what it has.
    engine::MenuItemSprite* plain = engine::MenuItemSprite::create(engine::Node::create(), nullptr);
    UiUtils::setSelectedAndDisabledImgs(plain);
    EXPECT_EQ(plain->getSelectedImage(), nullptr);
    UiUtils::setSelectedAndDisabledImgs(nullptr);
}

TEST(UiUtilsTest, FloatsAsADefaultStreamWritesThem) {
    const std::pair<float, const char*> cases[] = {
        {1.5f, "1.5"},
        {100.0f, "100"},
        {2.0f, "2"},
        {0.25f, "0.25"},
        {-3.0f, "-3"},
        {1e7f, "1e+07"},
        {1234567.0f, "1.23457e+06"},
        {0.0001f, "0.0001"},
        {0.00001f, "1e-05"},
        {0.1f, "0.1"},
    };
    for (const auto& c : cases) {
        std::string out = "old text";
        UiUtils::convertFloatToString(out, c.first);
        EXPECT_EQ(out, c.second);
    }
}

TEST_F(UiUtilsEngineTest, NetworkCheckShowsTheToastWhenOffline) {
    host_.answerBool("isNetworkConnected", true);
    EXPECT_TRUE(UiUtils::checkAndDisplayToastMsgForNetConnection());
    EXPECT_EQ(host_.countOf("showToastMsg"), 0u);
    host_.answerBool("isNetworkConnected", false);
    EXPECT_FALSE(UiUtils::checkAndDisplayToastMsgForNetConnection());
    auto toasts = host_.callsOf("showToastMsg");
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0].args, std::vector<std::string>({"No Active Net Connection!!"}));
}

TEST_F(UiUtilsEngineTest, SingleFramesComeFromASheetReadOnce) {
    zozi_test::copyFixture("engine/sheet.plist", assets_ + "/Sheets");
    zozi_test::copyFixture("engine/sheet_64x32.png", assets_ + "/Sheets");
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    zozi_test::LogCapture log;
    UiUtils::addFrameFromPlist("hudProgress.png", "Sheets/sheet.plist");
    ASSERT_TRUE(cache->hasSpriteFrame("hudProgress.png"));
    engine::SpriteFrame* frame = cache->getSpriteFrameByName("hudProgress.png");
    EXPECT_EQ(frame->getRect(), engine::Rect(30, 0, 12, 18));
    EXPECT_TRUE(frame->isRotated());
    EXPECT_EQ(frame->getOffset(), engine::Vec2(1, -2));
    EXPECT_EQ(frame->getOriginalSize(), engine::Size(16, 22));
    // Only the frame asked for is added.
    EXPECT_FALSE(cache->hasSpriteFrame("Coins_Icon.png"));
    EXPECT_TRUE(log.contains("+addFrameFromPlist(hudProgress.png, Sheets/sheet.plist)"));
    EXPECT_TRUE(log.contains("-addFrameFromPlist(hudProgress.png, Sheets/sheet.plist)"));

    // The second call does not read the sheet, which is gone by now.
    std::remove((assets_ + "/Sheets/sheet.plist").c_str());
    UiUtils::addFrameFromPlist("hudProgress.png", "Sheets/sheet.plist");
    EXPECT_EQ(log.count("-addFrameFromPlist(hudProgress.png"), 1u);
    EXPECT_EQ(cache->getSpriteFrameByName("hudProgress.png"), frame);
}

TEST_F(UiUtilsEngineTest, SheetsWithoutMetadataOrFramesAddNothingBadly) {
    // No metadata: the texture is the sheet's own name with ".png", format 0 ignores "rotated".
    zozi_test::copyFixture("engine/sheet_64x32.png", assets_ + "/A", "plain.png");
    zozi_test::writeFile(assets_ + "/A/plain.plist",
                         "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key>"
                         "<dict><key>a.png</key><dict><key>frame</key><string>{{1,2},{3,4}}"
                         "</string><key>rotated</key><true/></dict>"
                         "<key>bad.png</key><dict><key>frame</key><string>{{1,2}}</string>"
                         "</dict></dict></dict></plist>");
    zozi_test::writeFile(assets_ + "/A/notexture.plist",
                         "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key>"
                         "<dict><key>b.png</key><dict><key>frame</key><string>{{0,0},{1,1}}"
                         "</string></dict></dict></dict></plist>");
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    UiUtils::addFrameFromPlist("a.png", "A/plain.plist");
    ASSERT_TRUE(cache->hasSpriteFrame("a.png"));
    EXPECT_FALSE(cache->getSpriteFrameByName("a.png")->isRotated());
    EXPECT_EQ(cache->getSpriteFrameByName("a.png")->getOriginalSize(), engine::Size(3, 4));

    zozi_test::LogCapture log;
    for (const char* name : {"missing.png", "bad.png"}) {
        UiUtils::addFrameFromPlist(name, "A/plain.plist");
        EXPECT_FALSE(cache->hasSpriteFrame(name)) << name;
    }
    UiUtils::addFrameFromPlist("b.png", "A/notexture.plist");
    UiUtils::addFrameFromPlist("c.png", "A/nowhere.plist");
    EXPECT_FALSE(cache->hasSpriteFrame("b.png"));
    EXPECT_FALSE(cache->hasSpriteFrame("c.png"));
    EXPECT_EQ(log.count("-addFrameFromPlist("), 4u);
}

TEST_F(UiUtilsEngineTest, PlacementAndCommonTransforms) {
    engine::Node* node = engine::Node::create();
    UiUtils::placeAtScreenCenter(node);
    EXPECT_EQ(node->getPosition(), engine::Vec2(160, 240));

    engine::Node* root = engine::Node::create();
    engine::Node* a = engine::Node::create();
    engine::Node* holder = engine::Node::create();
    engine::Node* b = engine::Node::create();
    root->addChild(a);
    root->addChild(holder);
    holder->addChild(b);
    holder->setPosition(10, 20);
    holder->setScale(2.0f);
    b->setPosition(3, 4);
    // b's point (1, 1) in root's space (a's parent): holder(b(p)) = 10 + 2 * (3 + 1), ...
    engine::Vec2 p = getCommonTransform(a, b).apply(engine::Vec2(1, 1));
    EXPECT_FLOAT_EQ(p.x, 18);
    EXPECT_FLOAT_EQ(p.y, 30);
    // With b directly under a's parent only b's own transform applies.
    p = getCommonTransform(a, holder).apply(engine::Vec2(1, 1));
    EXPECT_FLOAT_EQ(p.x, 12);
    EXPECT_FLOAT_EQ(p.y, 22);
    p = getCommonTransform(nullptr, b).apply(engine::Vec2(1, 1));
    EXPECT_FLOAT_EQ(p.x, 1);
}

TEST_F(UiUtilsEngineTest, DimmingLeavesOnlyTheNodeUsable) {
    engine::Scene* scene = engine::Scene::create();
    int inside = 0;
    int outside = 0;
    auto item = [](int* count, float x, float y) {
        engine::MenuItem* i = engine::MenuItem::create([count](engine::Ref*) { ++*count; });
        i->setContentSize(engine::Size(20, 20));
        i->setPosition(x, y);
        return i;
    };
    engine::Menu* menu = engine::Menu::create({item(&inside, 100, 100), item(&outside, 250, 400)});
    menu->setPosition(0, 0);
    scene->addChild(menu);
    engine::Node* panel = engine::Node::create();
    panel->setContentSize(engine::Size(100, 100));
    panel->setPosition(50, 50);
    scene->addChild(panel);
    runScene(scene);

    zozi_test::LogCapture log;
    engine::LayerColor* dim = UiUtils::disableEverythingExcept(panel);
    ASSERT_NE(dim, nullptr);
    EXPECT_TRUE(
        log.contains("50.000000, 50.000000, 150.000000, 150.000000, W:100.000000, "
                     "H:100.000000"));
    EXPECT_EQ(panel->getZOrder(), 20);
    EXPECT_EQ(dim->getZOrder(), 19);
    EXPECT_EQ(dim->getColor(), engine::Color3B(0, 0, 0));
    EXPECT_EQ(dim->getOpacity(), 180);
    scene->addChild(dim);
    tap(engine::Vec2(100, 100));
    tap(engine::Vec2(250, 400));
    EXPECT_EQ(inside, 1);
    EXPECT_EQ(outside, 0);
    dim->removeFromParent();
    tap(engine::Vec2(250, 400));
    EXPECT_EQ(outside, 1);
    EXPECT_EQ(UiUtils::disableEverythingExcept(nullptr), nullptr);
}
