#pragma once
// A decoded picture: RGBA pixels, 8 bits per channel, rows from the top, not premultiplied.
//
// PNG (libpng), JPEG (libjpeg) and TIFF (libtiff) are decoded; the format is recognised from the
// first bytes, never from a file name, since downloaded pictures come without one. The colour
// values are those stored in the file: a PNG's gamma or sRGB chunk is not applied, as the phone's
// engine uploads them.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/Ref.h"

namespace engine {

class Image : public Ref {
  public:
    enum class Format { Unknown, Png, Jpeg, Tiff };

    // Pictures wider or taller than this are refused before their pixels are allocated, so a
    // hostile header cannot make the decoder reserve gigabytes.
    static constexpr uint32_t kMaxDimension = 8192;

    // Decoded pixels as plain data, which any thread may make and hand over: RGBA, rows from the
    // top, width * height * 4 bytes.
    struct Pixels {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> rgba;
    };

    // Decodes bytes in memory on any thread: it touches no engine object and logs nothing. The
    // size that the picture's header declares is read first, and a picture wider than maxWidth
    // or taller than maxHeight (each at most kMaxDimension) is refused before any pixel is
    // decoded or allocated. False, with *why saying what was wrong, on failure.
    static bool decode(const unsigned char* data, size_t size, uint32_t maxWidth,
                       uint32_t maxHeight, Pixels* out, std::string* why);

    // A new, empty image (autoreleased).
    static Image* create();

    // The format that the first bytes announce; Unknown when none matches.
    static Format detectFormat(const unsigned char* data, size_t size);

    // Reads and decodes a file (asset-relative or absolute). On failure logs, returns false and
    // leaves the image empty.
    bool initWithImageFile(const std::string& path);
    // Decodes bytes in memory (a downloaded picture). The bytes are copied as needed; the caller
    // keeps ownership. On failure logs, returns false and leaves the image empty.
    bool initWithImageData(const unsigned char* data, size_t size);
    // Takes raw RGBA pixels (width * height * 4 bytes). False when the sizes do not match.
    bool initWithRawData(std::vector<uint8_t> rgba, int width, int height);

    bool isEmpty() const { return width_ == 0 || height_ == 0; }
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    // width * height * 4 bytes.
    const std::vector<uint8_t>& getData() const { return pixels_; }
    // The pixel at (x, y) counted from the top left; transparent black outside the picture.
    uint32_t pixelAt(int x, int y) const;

    // Writes the picture as an RGBA PNG file, replacing it whole (a failed write leaves the old
    // file). False (logged) for an empty picture or a file that cannot be written.
    bool saveToFile(const std::string& path) const;
    // The PNG file's bytes; empty (logged) for an empty picture.
    std::string encodePng() const;

  private:
    Image() = default;
    void clear();

    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
};

}  // namespace engine
