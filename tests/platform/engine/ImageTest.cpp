/*
 * Decodes PNG, JPEG and TIFF pictures, from files and from memory, and compares the resulting RGBA
 * pixels with known values or with a twin picture. Bad input is built by damaging good fixtures or
 * writing minimal headers; each case must fail, log a telling line and leave the image empty.
 * Images come from create() and belong to the autorelease pool, which the fixture clears after
 * each test.
 */
#include "engine/Image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/FixtureFiles.h"
#include "support/PictureBytes.h"
#include "support/TestEnvironment.h"

using engine::Image;

namespace {

class ImageTest : public zozi_test::GameTest {
  protected:
    void TearDown() override {
        engine::AutoreleasePool::current().clear();
        GameTest::TearDown();
    }
};

// Passes the length along with the bytes, so zeros inside the picture data do not cut it short.
bool decode(Image* image, const std::string& bytes) {
    return image->initWithImageData(reinterpret_cast<const unsigned char*>(bytes.data()),
                                    bytes.size());
}

}  // namespace

TEST_F(ImageTest, DecodesPngFilesToRgbaFromTheTopRow) {
    zozi_test::copyFixture("engine/red_blue_3x2.png", assets_ + "/pics");
    Image* image = Image::create();
    ASSERT_TRUE(image->initWithImageFile("pics/red_blue_3x2.png"));
    EXPECT_EQ(image->getWidth(), 3);
    EXPECT_EQ(image->getHeight(), 2);
    EXPECT_EQ(image->getData().size(), 3u * 2u * 4u);
    // pixelAt packs a pixel as 0xRRGGBBAA, red in the top byte, and row 0 is the top row.
    EXPECT_EQ(image->pixelAt(0, 0), 0xff0000ffu);
    EXPECT_EQ(image->pixelAt(2, 0), 0x0000ffffu);
    // White at alpha 0x80 keeps its full ff channels; premultiplied it would read 80808080.
    EXPECT_EQ(image->pixelAt(0, 1), 0xffffff80u);  // not premultiplied
    EXPECT_EQ(image->pixelAt(1, 1), 0x00000000u);
    // x = 3 lies just outside a picture three wide; the answer is 0, the same as for a transparent
    // black pixel.
    EXPECT_EQ(image->pixelAt(3, 0), 0u);

    // A grey picture without alpha comes out as opaque RGBA.
    ASSERT_TRUE(image->initWithImageFile(zozi_test::fixturePath("engine/gray_2x2.png")));
    // The single grey value c8 is repeated in red, green and blue, with ff as alpha.
    EXPECT_EQ(image->pixelAt(1, 0), 0xc8c8c8ffu);
    EXPECT_EQ(image->pixelAt(0, 1), 0x3c3c3cffu);
}

TEST_F(ImageTest, DecodesFromMemoryLikeFromAFile) {
    std::string bytes = zozi_test::readFile(zozi_test::fixturePath("engine/red_blue_3x2.png"));
    Image* fromMemory = Image::create();
    ASSERT_TRUE(decode(fromMemory, bytes));
    Image* fromFile = Image::create();
    ASSERT_TRUE(fromFile->initWithImageFile(zozi_test::fixturePath("engine/red_blue_3x2.png")));
    EXPECT_EQ(fromMemory->getData(), fromFile->getData());
    EXPECT_EQ(
        Image::detectFormat(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()),
        Image::Format::Png);
}

TEST_F(ImageTest, DecodesJpegPicturesFromMemory) {
    // Profile pictures arrive as JPEG as often as PNG.
    std::string bytes = zozi_test::readFile(zozi_test::fixturePath("engine/solid_8x8.jpg"));
    Image* image = Image::create();
    ASSERT_TRUE(decode(image, bytes));
    EXPECT_EQ(image->getWidth(), 8);
    EXPECT_EQ(image->getHeight(), 8);
    uint32_t pixel = image->pixelAt(3, 5);
    // JPEG is lossy, so each colour channel may be up to 6 off. Alpha is checked exactly, as JPEG
    // carries none and it is filled in as ff.
    EXPECT_NEAR(static_cast<int>(pixel >> 24), 200, 6);
    EXPECT_NEAR(static_cast<int>((pixel >> 16) & 0xff), 40, 6);
    EXPECT_NEAR(static_cast<int>((pixel >> 8) & 0xff), 40, 6);
    EXPECT_EQ(pixel & 0xff, 0xffu);
}

TEST_F(ImageTest, DecodesTiffPicturesOfEitherByteOrderLikeTheirPngs) {
    // Each TIFF fixture holds the pixels of its PNG twin; the alpha comes back straight, not
    // premultiplied, as from the PNG.
    const char* pairs[][2] = {
        {"engine/red_blue_3x2.tif", "engine/red_blue_3x2.png"},
        {"engine/gray_2x2.tif", "engine/gray_2x2.png"},
    };
    for (const auto& pair : pairs) {
        std::string bytes = zozi_test::readFile(zozi_test::fixturePath(pair[0]));
        EXPECT_EQ(
            Image::detectFormat(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()),
            Image::Format::Tiff)
            << pair[0];
        Image* tiff = Image::create();
        ASSERT_TRUE(decode(tiff, bytes)) << pair[0];
        Image* png = Image::create();
        ASSERT_TRUE(png->initWithImageFile(zozi_test::fixturePath(pair[1])));
        EXPECT_EQ(tiff->getWidth(), png->getWidth()) << pair[0];
        EXPECT_EQ(tiff->getHeight(), png->getHeight()) << pair[0];
        // Compares whole buffers, so row order, channel order and alpha all have to agree with the
        // PNG.
        EXPECT_EQ(tiff->getData(), png->getData()) << pair[0];
    }
}

// The values come through as stored: a file marked linear is not converted to sRGB (which
// would turn a stored 1 into 21), and palette transparency becomes alpha.
TEST_F(ImageTest, KeepsTheStoredColourValues) {
    struct Case {
        const char* file;
        uint32_t first;
        uint32_t second;
    };
    const Case cases[] = {
        {"engine/gamma_linear_2x1.png", 0x010203ffu, 0x804020ffu},
        {"engine/palette_trns_2x1.png", 0xff0000ffu, 0x00ff0040u},
    };
    for (const Case& c : cases) {
        Image* image = Image::create();
        ASSERT_TRUE(image->initWithImageFile(zozi_test::fixturePath(c.file))) << c.file;
        EXPECT_EQ(image->pixelAt(0, 0), c.first) << c.file;
        EXPECT_EQ(image->pixelAt(1, 0), c.second) << c.file;
    }
}

TEST_F(ImageTest, RefusesBadDataWithALogLineAndStaysEmpty) {
    std::string good = zozi_test::readFile(zozi_test::fixturePath("engine/red_blue_3x2.png"));
    std::string jpeg = zozi_test::readFile(zozi_test::fixturePath("engine/solid_8x8.jpg"));
    std::string tiff = zozi_test::readFile(zozi_test::fixturePath("engine/red_blue_3x2.tif"));
    // Directory entries are 12 bytes from two bytes past the directory's offset, their value in
    // the last four (little-endian); the width is the first entry, the strip's offset the sixth.
    size_t directory = static_cast<unsigned char>(tiff[4]) |
                       (static_cast<size_t>(static_cast<unsigned char>(tiff[5])) << 8);
    std::string wideTiff = tiff;
    // The four value bytes become 00 00 01 00, which read little-endian is 65536.
    wideTiff[directory + 2 + 8] = '\x00';
    wideTiff[directory + 2 + 10] = '\x01';  // 65536 pixels wide
    std::string strayStrip = tiff;
    // Second byte of the offset: 0x70 there means at least 0x7000, or 28672.
    strayStrip[directory + 2 + 12 * 5 + 9] = '\x70';  // the strip starts far past the end
    // The strip starts four bytes before the end, so most of its pixels are missing.
    std::string shortStrip = tiff;
    shortStrip[directory + 2 + 12 * 5 + 8] = static_cast<char>(tiff.size() - 4);
    std::string corrupt = good;
    // The last 12 bytes of a PNG are its IEND chunk and the 4 before them the previous chunk's
    // checksum, so this byte falls in that chunk's data. The XOR guarantees a changed value while
    // the length stays the same.
    corrupt[good.size() - 20] = static_cast<char>(corrupt[good.size() - 20] ^ 0x5a);
    struct Case {
        const char* label;
        std::string bytes;
        const char* logged;
    };
    // Literals with zeros inside are given an explicit length, because a std::string built from
    // the pointer alone would end at the first one. In the big-endian header the directory offset
    // reads 0x1000, or 4096, far beyond its 8 bytes.
    const Case cases[] = {
        {"empty", "", "not a known picture format"},
        {"text", "<html>not found</html>", "not a known picture format"},
        {"truncated", good.substr(0, good.size() / 2), "bad PNG data"},
        {"corrupted data", corrupt, "bad PNG"},
        {"huge header", zozi_test::pngWithHeader(100000, 100000), "refused"},
        {"zero width", zozi_test::pngWithHeader(0, 4), "PNG"},
        {"jpeg start only", std::string("\xff\xd8\xff\xe0\0\x10JFIF", 10), "bad JPEG data"},
        {"truncated jpeg", jpeg.substr(0, jpeg.size() / 3), "bad JPEG data"},
        {"tiff header only", std::string("II*\0\x08\0\0\0", 8), "bad TIFF header"},
        {"tiff directory past the end", std::string("MM\0*\0\0\x10\0", 8), "bad TIFF header"},
        {"tiff strip past the end", strayStrip, "bad TIFF data"},
        {"tiff strip cut short", shortStrip, "bad TIFF data"},
        {"huge tiff", wideTiff, "TIFF of 65536x2 refused"},
    };
    for (const Case& c : cases) {
        Image* image = Image::create();
        // Loads a good picture first, so the emptiness checked below shows that a failed decode
        // clears the old pixels and does not merely leave a new image blank.
        ASSERT_TRUE(decode(image, good));
        // Capturing starts after the good decode, so the lines found belong to the bad one.
        zozi_test::LogCapture log;
        EXPECT_FALSE(decode(image, c.bytes)) << c.label;
        EXPECT_TRUE(image->isEmpty()) << c.label;
        EXPECT_TRUE(image->getData().empty()) << c.label;
        EXPECT_TRUE(log.contains(c.logged))
            << c.label << ": " << (log.lines().empty() ? "" : log.lines().back());
    }
    Image* image = Image::create();
    zozi_test::LogCapture log;
    EXPECT_FALSE(image->initWithImageFile("pics/missing.png"));
    EXPECT_TRUE(log.contains("Image: cannot read"));
    // A null pointer is refused even though the length claims ten bytes.
    EXPECT_FALSE(image->initWithImageData(nullptr, 10));
}

TEST_F(ImageTest, RawPixelsMustMatchTheSize) {
    Image* image = Image::create();
    // Two by three pixels at four bytes each need exactly 24 bytes.
    EXPECT_TRUE(image->initWithRawData(std::vector<uint8_t>(2 * 3 * 4, 7), 2, 3));
    EXPECT_EQ(image->pixelAt(1, 2), 0x07070707u);
    zozi_test::LogCapture log;
    EXPECT_FALSE(image->initWithRawData(std::vector<uint8_t>(5, 0), 2, 3));
    // No bytes do match a size of 0x0, but an empty picture is refused all the same.
    EXPECT_FALSE(image->initWithRawData({}, 0, 0));
    // The 2x3 picture from the start is gone after the refusals.
    EXPECT_TRUE(image->isEmpty());
}
