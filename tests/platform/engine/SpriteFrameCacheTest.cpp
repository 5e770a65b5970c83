/*
 * Checks how the sprite frame cache reads sheets, finds their textures, looks frames up by name
 * and drops them again. Sheets come from a copied fixture, from a small file written by writeSheet
 * or from a dictionary built in code, and their frames all end up in one table keyed by frame
 * name. Files are placed under the asset directory and loaded by paths relative to it. Refusals
 * are checked by the return value, the absent name and the logged line. The caches are singletons,
 * so the fixture destroys them after each test to keep frames and textures from carrying over.
 */
#include "engine/SpriteFrameCache.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/TextureCache.h"
#include "support/FixtureFiles.h"
#include "support/TestEnvironment.h"

using engine::Rect;
using engine::Size;
using engine::SpriteFrame;
using engine::SpriteFrameCache;
using engine::Vec2;

namespace {

class SpriteFrameCacheTest : public zozi_test::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        zozi_test::copyFixture("engine/sheet.plist", assets_ + "/HomeScreen");
        zozi_test::copyFixture("engine/sheet_64x32.png", assets_ + "/HomeScreen");
    }
    void TearDown() override {
        // The pool goes first so that its references do not outlast the caches, then the frames,
        // then the cache of the textures they refer to.
        engine::AutoreleasePool::current().clear();
        SpriteFrameCache::destroyInstance();
        engine::TextureCache::destroyInstance();
        GameTest::TearDown();
    }
    SpriteFrameCache* cache() { return SpriteFrameCache::getInstance(); }

    // A sheet with one frame "x.png", the given format and rotated flag, beside sheet_64x32.png.
    std::string writeSheet(const std::string& name, const std::string& metadata) {
        std::string path = assets_ + "/HomeScreen/" + name;
        // The frame is marked rotated in every sheet written here, so whether it comes out rotated
        // depends on the metadata alone.
        zozi_test::writeFile(
            path,
            "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>"
            "<key>x.png</key><dict><key>frame</key><string>{{0,0},{4,6}}</string>"
            "<key>rotated</key><true/></dict></dict>" +
                metadata + "</dict></plist>");
        // The full path is only for writing. Callers get the relative one, which is what the cache
        // loads by.
        return "HomeScreen/" + name;
    }
};

}  // namespace

TEST_F(SpriteFrameCacheTest, LoadsTheFramesOfASheetWithTheirGeometry) {
    zozi_test::LogCapture log;
    // One frame in the fixture has no valid rectangle. It is logged and left out without failing
    // the load, so two frames remain.
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("HomeScreen/sheet.plist"));
    EXPECT_TRUE(log.contains("frame broken.png has no valid rectangle"));
    EXPECT_EQ(cache()->getSpriteFrameCount(), 2u);

    SpriteFrame* coins = cache()->getSpriteFrameByName("Coins_Icon.png");
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->getRect(), Rect(2, 4, 20, 10));
    EXPECT_FALSE(coins->isRotated());
    EXPECT_EQ(coins->getOriginalSize(), Size(20, 10));
    // The texture is cached under the sheet's directory plus the file name, not under the bare
    // name.
    EXPECT_EQ(coins->getTexture(),
              engine::TextureCache::getInstance()->getTextureForKey("HomeScreen/sheet_64x32.png"));

    SpriteFrame* progress = cache()->getSpriteFrameByName("hudProgress.png");
    ASSERT_NE(progress, nullptr);
    // The rectangle keeps the upright size, 12 x 18, although the frame lies turned in the sheet.
    // The original size, 16 x 22, is the picture before trimming.
    EXPECT_EQ(progress->getRect(), Rect(30, 0, 12, 18));
    EXPECT_TRUE(progress->isRotated());
    EXPECT_EQ(progress->getOffset(), Vec2(1, -2));
    EXPECT_EQ(progress->getOriginalSize(), Size(16, 22));
    EXPECT_EQ(progress->getTexture(), coins->getTexture());
}

TEST_F(SpriteFrameCacheTest, AMissingFrameIsNullAndLogged) {
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("HomeScreen/sheet.plist"));
    // Capturing starts after the load, so the load's own messages, such as the one about
    // broken.png, stay out of it.
    zozi_test::LogCapture log;
    EXPECT_EQ(cache()->getSpriteFrameByName("Navigation_Icon.png"), nullptr);
    EXPECT_TRUE(log.contains("frame 'Navigation_Icon.png' not found"));
}

TEST_F(SpriteFrameCacheTest, RotationIsReadOnlyInFormatTwoAndOtherFormatsAreRefused) {
    struct Case {
        const char* metadata;
        bool loads;
        bool rotated;
    };
    // The same rotated frame under three formats: 2 honours the flag, 1 loads the frame but
    // ignores the flag, and 3 refuses the whole sheet.
    const Case cases[] = {
        {"<key>metadata</key><dict><key>format</key><integer>2</integer>"
         "<key>textureFileName</key><string>sheet_64x32.png</string></dict>",
         true, true},
        {"<key>metadata</key><dict><key>format</key><integer>1</integer>"
         "<key>textureFileName</key><string>sheet_64x32.png</string></dict>",
         true, false},
        {"<key>metadata</key><dict><key>format</key><integer>3</integer>"
         "<key>textureFileName</key><string>sheet_64x32.png</string></dict>",
         false, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        // The cases share the name x.png, so a frame left from the one before would make a refused
        // sheet look loaded.
        cache()->removeSpriteFrames();
        zozi_test::LogCapture log;
        // A new file name each time means no case relies on the cache having forgotten the sheet
        // before it.
        std::string sheet = writeSheet("s" + std::to_string(n++) + ".plist", c.metadata);
        EXPECT_EQ(cache()->addSpriteFramesWithFile(sheet), c.loads) << c.metadata;
        EXPECT_EQ(cache()->hasSpriteFrame("x.png"), c.loads) << c.metadata;
        if (c.loads) {
            EXPECT_EQ(cache()->getSpriteFrameByName("x.png")->isRotated(), c.rotated);
            // Without sourceSize the original size is the frame's.
            EXPECT_EQ(cache()->getSpriteFrameByName("x.png")->getOriginalSize(), Size(4, 6));
        } else {
            EXPECT_TRUE(log.contains("format 3 is not supported"));
        }
    }
}

TEST_F(SpriteFrameCacheTest, TheTextureDefaultsToTheSheetsNameAndMustExist) {
    zozi_test::copyFixture("engine/sheet_64x32.png", assets_ + "/HomeScreen", "plain.png");
    // With no texture named, the picture beside the sheet with the same base name is used:
    // plain.plist leads to plain.png.
    EXPECT_TRUE(cache()->addSpriteFramesWithFile(writeSheet("plain.plist", "")));
    EXPECT_EQ(cache()->getSpriteFrameByName("x.png")->getTexture()->getPath(),
              assets_ + "/HomeScreen/plain.png");

    cache()->removeSpriteFrames();
    zozi_test::LogCapture log;
    // There is no orphan.png, so the load fails as a whole and x.png is not added without a
    // texture.
    EXPECT_FALSE(cache()->addSpriteFramesWithFile(writeSheet("orphan.plist", "")));
    EXPECT_FALSE(cache()->hasSpriteFrame("x.png"));
    EXPECT_TRUE(log.contains("no texture"));
    EXPECT_FALSE(cache()->addSpriteFramesWithFile("HomeScreen/none.plist"));
    EXPECT_TRUE(log.contains("cannot read the sprite sheet"));
}

TEST_F(SpriteFrameCacheTest, RemovingBySheetOrByNameAndUnusedFrames) {
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("HomeScreen/sheet.plist"));
    // This frame uses the sheet's own picture but is added by hand. It must survive the removal by
    // sheet below, which shows that frames are not dropped by texture.
    SpriteFrame* own = SpriteFrame::create("HomeScreen/sheet_64x32.png", Rect(0, 0, 8, 8));
    ASSERT_NE(own, nullptr);
    cache()->addSpriteFrame(own, "own.png");

    cache()->removeSpriteFramesFromFile("HomeScreen/sheet.plist");
    EXPECT_FALSE(cache()->hasSpriteFrame("Coins_Icon.png"));
    EXPECT_FALSE(cache()->hasSpriteFrame("hudProgress.png"));
    EXPECT_TRUE(cache()->hasSpriteFrame("own.png"));
    // The sheet is forgotten too, so adding it again reads it.
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("HomeScreen/sheet.plist"));
    EXPECT_TRUE(cache()->hasSpriteFrame("Coins_Icon.png"));

    cache()->removeSpriteFrameByName("Coins_Icon.png");
    EXPECT_FALSE(cache()->hasSpriteFrame("Coins_Icon.png"));
    // A frame removed by name comes back when its sheet is added again.
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("HomeScreen/sheet.plist"));
    EXPECT_TRUE(cache()->hasSpriteFrame("Coins_Icon.png"));
    // Leaves hudProgress.png and own.png as the two frames for the check of unused ones.
    cache()->removeSpriteFrameByName("Coins_Icon.png");

    SpriteFrame* held = cache()->getSpriteFrameByName("hudProgress.png");
    // The extra reference marks this frame as in use. Clearing the pool drops the temporary
    // references, which leaves own.png with the cache's alone, so it is removed and one frame
    // remains. The pointer own must not be used after that.
    held->retain();
    engine::AutoreleasePool::current().clear();
    cache()->removeUnusedSpriteFrames();
    EXPECT_EQ(cache()->getSpriteFrameCount(), 1u);
    EXPECT_TRUE(cache()->hasSpriteFrame("hudProgress.png"));
    held->release();
}

// A frame that reaches past its texture (64 x 32 here) is skipped with a log line; a rotated
// frame is measured turned, so 30 wide and 40 tall lying down fits where upright it would not.
TEST_F(SpriteFrameCacheTest, FramesOutsideTheirTextureAreSkipped) {
    // The texture is loaded first and handed in, so the metadata below needs no file name.
    engine::Texture2D* texture =
        engine::TextureCache::getInstance()->addImage("HomeScreen/sheet_64x32.png");
    ASSERT_NE(texture, nullptr);
    auto frame = [](const char* rect, bool rotated) {
        engine::ValueMap info;
        info["frame"] = engine::Value(std::string(rect));
        info["rotated"] = engine::Value(rotated);
        return engine::Value(info);
    };
    engine::ValueMap frames;
    // The first fills the texture exactly. The next ends at 40 + 30 = 70, past 64, the third at 20
    // + 20 = 40, past 32, and the fourth starts at -1. The last covers 40 x 30 once turned.
    frames["inside.png"] = frame("{{0,0},{64,32}}", false);
    frames["wide.png"] = frame("{{40,0},{30,10}}", false);
    frames["below.png"] = frame("{{0,20},{10,20}}", false);
    frames["negative.png"] = frame("{{-1,0},{4,4}}", false);
    frames["lying.png"] = frame("{{0,0},{30,40}}", true);
    engine::ValueMap metadata;
    // The rotated flag counts only in format 2, and lying.png depends on it.
    metadata["format"] = engine::Value(2);
    engine::ValueMap sheet;
    sheet["frames"] = engine::Value(frames);
    sheet["metadata"] = engine::Value(metadata);
    zozi_test::LogCapture log;
    // Skipped frames do not fail the load; the call still returns true.
    EXPECT_TRUE(cache()->addSpriteFramesWithDictionary(sheet, texture));
    EXPECT_TRUE(cache()->hasSpriteFrame("inside.png"));
    EXPECT_TRUE(cache()->hasSpriteFrame("lying.png"));
    for (const char* name : {"wide.png", "below.png", "negative.png"}) {
        EXPECT_FALSE(cache()->hasSpriteFrame(name)) << name;
        // The count must be exactly one, so a frame may not be reported twice.
        EXPECT_EQ(log.count(std::string("frame ") + name + " lies outside its 64x32 texture"), 1u)
            << name;
    }
}
