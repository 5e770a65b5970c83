#pragma once
// Picture files made in memory, for the tests of the decoder and of downloaded pictures.

#include <cstdint>
#include <string>

namespace zozi_test {

// The PNG file of a width x height picture whose every channel of every pixel is `value`.
std::string pngBytes(int width, int height, uint8_t value = 90);
// A well-formed PNG start announcing width x height (RGBA), with a few bytes of data after it:
// a decoder that goes past the header finds the data broken.
std::string pngWithHeader(uint32_t width, uint32_t height);

}  // namespace zozi_test
