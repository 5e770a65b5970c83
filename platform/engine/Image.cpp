#include "engine/Image.h"

#include <png.h>

#include <cstring>

#include "base/FileUtils.h"
#include "base/Log.h"

namespace engine {

Image* Image::create() {
    Image* image = new Image();
    image->autorelease();
    return image;
}

Image::Format Image::detectFormat(const unsigned char* data, size_t size) {
    static const unsigned char kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (data == nullptr) {
        return Format::Unknown;
    }
    if (size >= sizeof(kPng) && std::memcmp(data, kPng, sizeof(kPng)) == 0) {
        return Format::Png;
    }
    if (size >= 3 && data[0] == 0xff && data[1] == 0xd8 && data[2] == 0xff) {
        return Format::Jpeg;
    }
    if (size >= 4 && ((data[0] == 'I' && data[1] == 'I' && data[2] == 42 && data[3] == 0) ||
                      (data[0] == 'M' && data[1] == 'M' && data[2] == 0 && data[3] == 42))) {
        return Format::Tiff;
    }
    return Format::Unknown;
}

void Image::clear() {
    width_ = 0;
    height_ = 0;
    pixels_.clear();
    pixels_.shrink_to_fit();
}

bool Image::initWithImageFile(const std::string& path) {
    clear();
    std::string full = FileUtils::fullPathForFilename(path);
    std::string bytes;
    if (!FileUtils::readFile(full, &bytes)) {
        log("Image: cannot read %s", full.c_str());
        return false;
    }
    if (!initWithImageData(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size())) {
        log("Image: %s is not a picture this build can decode", full.c_str());
        return false;
    }
    return true;
}

bool Image::initWithImageData(const unsigned char* data, size_t size) {
    clear();
    switch (detectFormat(data, size)) {
        case Format::Png:
            break;
        case Format::Jpeg:
            log("Image: JPEG pictures are not decoded by this build (%zu bytes)", size);
            return false;
        case Format::Tiff:
            log("Image: TIFF pictures are not decoded by this build (%zu bytes)", size);
            return false;
        case Format::Unknown:
            log("Image: data of %zu bytes is not a known picture format", size);
            return false;
    }

    png_image png;
    std::memset(&png, 0, sizeof(png));
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&png, data, size) == 0) {
        log("Image: bad PNG header: %s", png.message);
        png_image_free(&png);
        return false;
    }
    if (png.width == 0 || png.height == 0 || png.width > kMaxDimension ||
        png.height > kMaxDimension) {
        log("Image: PNG of %ux%u refused (at most %u on a side)", png.width, png.height,
            kMaxDimension);
        png_image_free(&png);
        return false;
    }
    png.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(png));
    if (png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr) == 0) {
        log("Image: bad PNG data: %s", png.message);
        png_image_free(&png);
        return false;
    }
    width_ = static_cast<int>(png.width);
    height_ = static_cast<int>(png.height);
    pixels_ = std::move(pixels);
    png_image_free(&png);
    return true;
}

bool Image::initWithRawData(std::vector<uint8_t> rgba, int width, int height) {
    clear();
    if (width <= 0 || height <= 0 || static_cast<uint32_t>(width) > kMaxDimension ||
        static_cast<uint32_t>(height) > kMaxDimension ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4u) {
        log("Image: raw data of %zu bytes does not make a %dx%d picture", rgba.size(), width,
            height);
        return false;
    }
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    return true;
}

uint32_t Image::pixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return 0;
    }
    const uint8_t* p =
        &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) *
                 4u];
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

}  // namespace engine
