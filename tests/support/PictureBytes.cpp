/*
 * Makes PNG data in memory: pngBytes has the engine encode a picture of one repeated byte, while
 * pngWithHeader assembles chunks by hand so the header can claim any size without pixels to match.
 */
#include "support/PictureBytes.h"

#include <vector>

#include "engine/Image.h"

namespace zozi_test {
namespace {

uint32_t crc32(const std::string& bytes) {
    uint32_t crc = 0xffffffffu;
    for (unsigned char c : bytes) {
        crc ^= c;
        for (int k = 0; k < 8; ++k) {
            // The mask is all ones when the low bit is set and zero otherwise, so the polynomial
            // is applied only then.
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

std::string bigEndian(uint32_t v) {
    return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 8), static_cast<char>(v)};
}

std::string chunk(const std::string& type, const std::string& data) {
    std::string body = type + data;
    // The length counts the data alone, but the checksum covers the type as well.
    return bigEndian(static_cast<uint32_t>(data.size())) + body + bigEndian(crc32(body));
}

}  // namespace

std::string pngBytes(int width, int height, uint8_t value) {
    engine::Image* image = engine::Image::create();
    image->initWithRawData(
        std::vector<uint8_t>(static_cast<size_t>(width) * static_cast<size_t>(height) * 4u, value),
        width, height);
    return image->encodePng();
}

std::string pngWithHeader(uint32_t width, uint32_t height) {
    return std::string("\x89PNG\r\n\x1a\n", 8) +
           chunk("IHDR", bigEndian(width) + bigEndian(height) + std::string("\x08\x06\0\0\0", 5)) +
           chunk("IDAT", std::string("\x78\x9c\x63\0\0", 5));
}

}  // namespace zozi_test
