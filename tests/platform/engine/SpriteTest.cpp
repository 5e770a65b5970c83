/*
 * Checks how sprites get their size, texture rectangle and drawing offset from picture files,
 * sheet frames and bare textures, and how image menu items build their images from the same
 * sources. The fixture copies the pictures and loads the sheet into the frame cache beforehand, so
 * frame names resolve in the tests. Sprites made from the same path share one cached texture.
 * Tear-down lets the engine finish before it destroys the frame and texture caches.
 */
#include "engine/Sprite.h"

#include <gtest/gtest.h>

#include "engine/MenuItemImage.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "support/EngineFixture.h"
#include "support/FixtureFiles.h"

using engine::Rect;
using engine::Size;
using engine::Sprite;
using engine::Vec2;

namespace {

class SpriteTest : public zozi_test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        zozi_test::copyFixture("engine/red_blue_3x2.png", assets_ + "/pics", "icon.png");
        zozi_test::copyFixture("engine/gray_2x2.png", assets_ + "/pics", "other.png");
        zozi_test::copyFixture("engine/sheet.plist", assets_ + "/HomeScreen");
        zozi_test::copyFixture("engine/sheet_64x32.png", assets_ + "/HomeScreen");
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // its frames.
        ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
            "HomeScreen/sheet.plist"));
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::SpriteFrameCache::destroyInstance();
        engine::TextureCache::destroyInstance();
    }
};

}  // namespace

TEST_F(SpriteTest, TheWholePictureOfAFile) {
    Sprite* sprite = Sprite::create("pics/icon.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(3, 2));
    EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 3, 2));
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(sprite->getTexture(),
              engine::TextureCache::getInstance()->getTextureForKey("pics/icon.png"));
    EXPECT_EQ(Sprite::create("pics/icon.png")->getTexture(), sprite->getTexture());

    // Placed and scaled, its box follows its content size.
    sprite->setPosition(100, 100);
    sprite->setScale(2);
    // The anchor is the centre and 3 x 2 doubled is 6 x 4, so the box starts at 100 - 3 = 97 and
    // 100 - 2 = 98.
    EXPECT_EQ(sprite->boundingBox(), Rect(97, 98, 6, 4));

    zozi_test::LogCapture log;
    // A file that cannot be loaded and a null texture both give null, not an empty sprite.
    EXPECT_EQ(Sprite::create("pics/missing.png"), nullptr);
    EXPECT_TRUE(log.contains("Sprite: cannot load"));
    EXPECT_EQ(Sprite::createWithTexture(nullptr), nullptr);
}

TEST_F(SpriteTest, FramesGiveTheUntrimmedSizeAndTheirPlaceInTheSheet) {
    Sprite* sprite = Sprite::createWithSpriteFrameName("hudProgress.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(16, 22));
    EXPECT_EQ(sprite->getTextureRect(), Rect(30, 0, 12, 18));
    EXPECT_TRUE(sprite->isTextureRectRotated());
    // Trimmed 12 x 18 centred in 16 x 22, moved by the frame's offset (1, -2).
    EXPECT_EQ(sprite->getOffsetPosition(), Vec2(3, 0));
    sprite->setFlipX(true);
    // The flip reverses the frame's own x offset but not the centring: 2 - 1 = 1.
    EXPECT_EQ(sprite->getOffsetPosition(), Vec2(1, 0));
    EXPECT_EQ(sprite->getScaleX(), 1.0f);  // flipping is not mirroring by scale
    EXPECT_TRUE(sprite->isFrameDisplayed(
        engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("hudProgress.png")));

    // The new frame is not trimmed, so its size is that of its rectangle, and the old frame's
    // rotation and offset are gone.
    ASSERT_TRUE(sprite->setDisplayFrameWithName("Coins_Icon.png"));
    EXPECT_EQ(sprite->getContentSize(), Size(20, 10));
    EXPECT_FALSE(sprite->isTextureRectRotated());
    EXPECT_EQ(sprite->getOffsetPosition(), Vec2(0, 0));

    zozi_test::LogCapture log;
    EXPECT_FALSE(sprite->setDisplayFrameWithName("nope.png"));
    // A name that is not found leaves the frame shown before in place.
    EXPECT_EQ(sprite->getContentSize(), Size(20, 10));
    EXPECT_EQ(Sprite::createWithSpriteFrameName("nope.png"), nullptr);
    EXPECT_TRUE(log.contains("no sprite frame named 'nope.png'"));
}

TEST_F(SpriteTest, ATextureSwapKeepsTheRectangle) {
    engine::Texture2D* sheet =
        engine::TextureCache::getInstance()->addImage("HomeScreen/sheet_64x32.png");
    Sprite* sprite = Sprite::createWithTexture(sheet, Rect(4, 4, 10, 12));
    ASSERT_NE(sprite, nullptr);
    engine::Node* holder = engine::Node::create();
    // Keeps the holder, and through it the sprite, alive when the pool is cleared further down.
    holder->retain();
    holder->addChild(sprite);
    EXPECT_EQ(sprite->getContentSize(), Size(10, 12));
    sprite->setFlipY(true);

    engine::Texture2D* other = engine::TextureCache::getInstance()->addImage("pics/other.png");
    sprite->setTexture(other);
    EXPECT_EQ(sprite->getTexture(), other);
    // The new picture is only 2 x 2, yet the 10 x 12 rectangle stays: setTexture does not fit it
    // to the new texture.
    EXPECT_EQ(sprite->getTextureRect(), Rect(4, 4, 10, 12));
    EXPECT_EQ(sprite->getContentSize(), Size(10, 12));
    EXPECT_TRUE(sprite->isFlipY());

    // The sprite holds its texture: dropping it from the cache does not free it.
    engine::AutoreleasePool::current().clear();
    engine::TextureCache::getInstance()->removeTexture(other);
    // The pool and the cache have let go, so the one reference left is the sprite's.
    EXPECT_EQ(other->getReferenceCount(), 1u);
    engine::SpriteFrame* frame = sprite->displayFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getRect(), Rect(4, 4, 10, 12));
    // The frame carries the texture itself, so a new sprite can be made from it although the cache
    // no longer has that texture.
    EXPECT_EQ(Sprite::createWithSpriteFrame(frame)->getTexture(), other);
    holder->release();
}

TEST_F(SpriteTest, ImageMenuItemsFromFiles) {
    int activated = 0;
    engine::MenuItemImage* item = engine::MenuItemImage::create(
        "pics/icon.png", "pics/other.png", "", [&](engine::Ref*) { ++activated; });
    ASSERT_NE(item, nullptr);
    // The item takes its size from the normal image, 3 x 2, not from the selected one, 2 x 2.
    EXPECT_EQ(item->getContentSize(), Size(3, 2));
    ASSERT_NE(item->getSelectedImage(), nullptr);
    EXPECT_EQ(item->getSelectedImage()->getContentSize(), Size(2, 2));
    EXPECT_EQ(item->getDisabledImage(), nullptr);
    item->activate();
    EXPECT_EQ(activated, 1);

    // A disabled image can be given later and from a sheet; its size is then the frame's, 20 x 10.
    item->setDisabledSpriteFrame(
        engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("Coins_Icon.png"));
    ASSERT_NE(item->getDisabledImage(), nullptr);
    EXPECT_EQ(item->getDisabledImage()->getContentSize(), Size(20, 10));

    zozi_test::LogCapture log;
    // The normal image is required, so without it there is no item. A missing selected image is
    // only logged, and the item is made with null in its place.
    EXPECT_EQ(engine::MenuItemImage::create("pics/missing.png", "pics/other.png"), nullptr);
    engine::MenuItemImage* partial =
        engine::MenuItemImage::create("pics/icon.png", "pics/gone.png");
    ASSERT_NE(partial, nullptr);
    EXPECT_EQ(partial->getSelectedImage(), nullptr);
    EXPECT_TRUE(log.contains("the selected image pics/gone.png cannot be loaded"));
}
