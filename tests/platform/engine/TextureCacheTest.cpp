/*
 * Exercises the texture cache against real image files copied into a temporary asset folder. Each
 * test loads through the one shared cache instance, then checks pointers, keys, counts and pixel
 * sizes to see which texture is kept, dropped or read anew. Reference counts matter throughout:
 * the cache, the autorelease pool and the test itself can each hold a texture, so tests retain
 * what they must still read after a removal.
 */
#include "engine/TextureCache.h"

#include <gtest/gtest.h>

#include "engine/Image.h"
#include "support/FixtureFiles.h"
#include "support/TestEnvironment.h"

using engine::Texture2D;
using engine::TextureCache;

namespace {

class TextureCacheTest : public zozi_test::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        // Copied anew for each test, since a test may overwrite a.png with another picture.
        zozi_test::copyFixture("engine/red_blue_3x2.png", assets_ + "/pics", "a.png");
        zozi_test::copyFixture("engine/gray_2x2.png", assets_ + "/pics", "b.png");
    }
    void TearDown() override {
        // The pool lets go of its references first, then the cache goes, and the base fixture is
        // torn down last.
        engine::AutoreleasePool::current().clear();
        TextureCache::destroyInstance();
        GameTest::TearDown();
    }
    TextureCache* cache() { return TextureCache::getInstance(); }
};

}  // namespace

TEST_F(TextureCacheTest, OneTexturePerFileWhateverTheKeyForm) {
    Texture2D* a = cache()->addImage("pics/a.png");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(cache()->addImage(assets_ + "/pics/a.png"), a);
    EXPECT_EQ(cache()->getTextureForKey("pics/a.png"), a);
    EXPECT_EQ(cache()->getKeyForTexture(a), assets_ + "/pics/a.png");
    EXPECT_EQ(cache()->getTextureCount(), 1u);
    // The pixels stay with the texture for the renderer.
    EXPECT_EQ(a->getContentSize(), engine::Size(3, 2));
    // 3 x 2 pixels at four bytes each make 24.
    ASSERT_EQ(a->getPixels().size(), 24u);
    EXPECT_EQ(a->getPixels()[0], 255);
    EXPECT_EQ(a->getPath(), assets_ + "/pics/a.png");
    EXPECT_NE(cache()->addImage("pics/b.png"), a);
}

TEST_F(TextureCacheTest, AFailedLoadIsLoggedAndTriedAgainLater) {
    zozi_test::LogCapture log;
    EXPECT_EQ(cache()->addImage("pics/late.png"), nullptr);
    EXPECT_TRUE(log.contains("TextureCache: cannot load"));
    EXPECT_EQ(cache()->getTextureCount(), 0u);
    EXPECT_EQ(cache()->addImage(""), nullptr);

    zozi_test::copyFixture("engine/gray_2x2.png", assets_ + "/pics", "late.png");
    EXPECT_NE(cache()->addImage("pics/late.png"), nullptr);
}

TEST_F(TextureCacheTest, RemoveUnusedKeepsTheTexturesHeldElsewhere) {
    Texture2D* a = cache()->addImage("pics/a.png");
    Texture2D* b = cache()->addImage("pics/b.png");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    a->retain();
    // Drops the pool's references. What remains is the cache's hold on both textures plus this
    // test's hold on a, so a counts 2 and b, held by the cache alone, is the unused one.
    engine::AutoreleasePool::current().clear();

    cache()->removeUnusedTextures();
    EXPECT_EQ(cache()->getTextureForKey("pics/a.png"), a);
    EXPECT_EQ(cache()->getTextureForKey("pics/b.png"), nullptr);
    EXPECT_EQ(cache()->getTextureCount(), 1u);
    EXPECT_EQ(a->getReferenceCount(), 2u);
    a->release();
}

TEST_F(TextureCacheTest, RemovingAKeyMakesTheNextLoadReadTheFileAgain) {
    Texture2D* old = cache()->addImage("pics/a.png");
    ASSERT_NE(old, nullptr);
    // Keeps the old texture alive past its removal, so its size can still be read and its address
    // cannot be reused for the fresh one, which would spoil the comparison.
    old->retain();
    cache()->removeTextureForKey("pics/a.png");
    // The file was replaced meanwhile, as a downloaded icon is.
    zozi_test::copyFixture("engine/gray_2x2.png", assets_ + "/pics", "a.png");
    Texture2D* fresh = cache()->addImage("pics/a.png");
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, old);
    EXPECT_EQ(fresh->getContentSize(), engine::Size(2, 2));
    EXPECT_EQ(old->getContentSize(), engine::Size(3, 2));  // holders keep theirs
    old->release();

    cache()->removeTexture(fresh);
    EXPECT_EQ(cache()->getTextureCount(), 0u);
}

TEST_F(TextureCacheTest, TexturesFromDecodedImages) {
    engine::Image* image = engine::Image::create();
    ASSERT_TRUE(image->initWithImageFile("pics/b.png"));
    Texture2D* texture = cache()->addImage(image, "friend-7");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(cache()->getTextureForKey("friend-7"), texture);
    // The key is looked up before the image matters: an empty image under a known key gives the
    // stored texture, and under a new key gives null.
    EXPECT_EQ(cache()->addImage(engine::Image::create(), "friend-7"), texture);
    EXPECT_EQ(cache()->addImage(engine::Image::create(), "friend-8"), nullptr);

    // A texture of a picture that did not decode is empty, not missing.
    engine::Image* failed = engine::Image::create();
    zozi_test::LogCapture log;
    failed->initWithImageData(reinterpret_cast<const unsigned char*>("oops"), 4);
    Texture2D* empty = Texture2D::create();
    // The same failure shows in two ways: init returns false and leaves a usable empty object,
    // while the create function returns null.
    EXPECT_FALSE(empty->initWithImage(failed));
    EXPECT_TRUE(empty->isEmpty());
    EXPECT_EQ(Texture2D::createWithImage(failed), nullptr);
}
