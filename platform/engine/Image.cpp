#include "engine/Image.h"

#include <png.h>
#include <tiffio.h>

#include <algorithm>
#include <csetjmp>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>

// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

#include "base/FileUtils.h"
#include "base/Log.h"

namespace engine {
namespace {

// libjpeg reports a fatal error through error_exit, which must not return: it jumps back to the
// decoder. Everything the decoder changes after setjmp lives in this heap object, so no local
// variable is left indeterminate by the jump.
struct JpegDecoder {
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    std::jmp_buf failed;
    char message[JMSG_LENGTH_MAX] = {0};
    bool created = false;
    std::vector<uint8_t> pixels;
    int width = 0;
    int height = 0;
};

void jpegErrorExit(j_common_ptr info) {
    JpegDecoder* decoder = static_cast<JpegDecoder*>(info->client_data);
    (*info->err->format_message)(info, decoder->message);
    std::longjmp(decoder->failed, 1);
}

void jpegQuiet(j_common_ptr, int) {}

// Decodes into decoder->pixels (RGBA); false with decoder->message set on failure.
bool decodeJpeg(JpegDecoder* decoder, const unsigned char* data, size_t size) {
    decoder->info.err = jpeg_std_error(&decoder->errors);
    decoder->errors.error_exit = jpegErrorExit;
    decoder->errors.emit_message = jpegQuiet;
    decoder->info.client_data = decoder;
    if (setjmp(decoder->failed) != 0) {
        return false;
    }
    jpeg_create_decompress(&decoder->info);
    decoder->created = true;
    jpeg_mem_src(&decoder->info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&decoder->info, TRUE);
    if (decoder->info.image_width == 0 || decoder->info.image_height == 0 ||
        decoder->info.image_width > Image::kMaxDimension ||
        decoder->info.image_height > Image::kMaxDimension) {
        std::snprintf(decoder->message, sizeof(decoder->message),
                      "JPEG of %ux%u refused (at most %u on a side)", decoder->info.image_width,
                      decoder->info.image_height, Image::kMaxDimension);
        return false;
    }
    decoder->info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&decoder->info);
    const size_t stride = static_cast<size_t>(decoder->info.output_width) * 4u;
    decoder->pixels.resize(stride * decoder->info.output_height);
    while (decoder->info.output_scanline < decoder->info.output_height) {
        JSAMPROW row = &decoder->pixels[stride * decoder->info.output_scanline];
        jpeg_read_scanlines(&decoder->info, &row, 1);
    }
    jpeg_finish_decompress(&decoder->info);
    decoder->width = static_cast<int>(decoder->info.output_width);
    decoder->height = static_cast<int>(decoder->info.output_height);
    return true;
}

// libtiff reads through these callbacks from the bytes in memory; the handle is a TiffSource.
// Its messages go to the source's buffer (per handle, so no process-wide handler is replaced).
struct TiffSource {
    const unsigned char* data = nullptr;
    size_t size = 0;
    size_t position = 0;
    char message[256] = {0};
};

tmsize_t tiffRead(thandle_t handle, void* buffer, tmsize_t wanted) {
    TiffSource* source = static_cast<TiffSource*>(handle);
    if (wanted <= 0 || source->position >= source->size) {
        return 0;
    }
    size_t count = std::min(static_cast<size_t>(wanted), source->size - source->position);
    std::memcpy(buffer, source->data + source->position, count);
    source->position += count;
    return static_cast<tmsize_t>(count);
}

tmsize_t tiffWrite(thandle_t, void*, tmsize_t) {
    return 0;
}

toff_t tiffSeek(thandle_t handle, toff_t offset, int whence) {
    TiffSource* source = static_cast<TiffSource*>(handle);
    uint64_t base = 0;
    if (whence == SEEK_CUR) {
        base = source->position;
    } else if (whence == SEEK_END) {
        base = source->size;
    }
    // Offsets come from the file; one that wraps or points past the data is refused.
    if (offset > UINT64_MAX - base || base + offset > source->size) {
        return static_cast<toff_t>(-1);
    }
    source->position = static_cast<size_t>(base + offset);
    return source->position;
}

int tiffClose(thandle_t) {
    return 0;
}

toff_t tiffSize(thandle_t handle) {
    return static_cast<TiffSource*>(handle)->size;
}

int tiffMap(thandle_t, void**, toff_t*) {
    return 0;
}

void tiffUnmap(thandle_t, void*, toff_t) {}

int tiffError(TIFF*, void* userData, const char* module, const char* format, va_list args) {
    TiffSource* source = static_cast<TiffSource*>(userData);
    int used = std::snprintf(source->message, sizeof(source->message),
                             "%s: ", module != nullptr ? module : "libtiff");
    if (used > 0 && static_cast<size_t>(used) < sizeof(source->message)) {
        std::vsnprintf(source->message + used, sizeof(source->message) - static_cast<size_t>(used),
                       format, args);
    }
    return 1;
}

int tiffQuiet(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
}

}  // namespace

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
            return initWithJpegData(data, size);
        case Format::Tiff:
            return initWithTiffData(data, size);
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

bool Image::initWithJpegData(const unsigned char* data, size_t size) {
    std::unique_ptr<JpegDecoder> decoder(new JpegDecoder());
    bool ok = decodeJpeg(decoder.get(), data, size);
    if (decoder->created) {
        jpeg_destroy_decompress(&decoder->info);
    }
    if (!ok) {
        log("Image: bad JPEG data: %s", decoder->message);
        return false;
    }
    width_ = decoder->width;
    height_ = decoder->height;
    pixels_ = std::move(decoder->pixels);
    return true;
}

bool Image::initWithTiffData(const unsigned char* data, size_t size) {
    TiffSource source;
    source.data = data;
    source.size = size;
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (options == nullptr) {
        log("Image: cannot prepare the TIFF reader");
        return false;
    }
    TIFFOpenOptionsSetErrorHandlerExtR(options, tiffError, &source);
    TIFFOpenOptionsSetWarningHandlerExtR(options, tiffQuiet, &source);
    // No single buffer of the reader may outgrow the largest picture this class accepts.
    TIFFOpenOptionsSetMaxSingleMemAlloc(options,
                                        static_cast<tmsize_t>(kMaxDimension) * kMaxDimension * 4);
    // "m": the bytes are read through tiffRead, never mapped.
    TIFF* tiff = TIFFClientOpenExt("memory", "rm", &source, tiffRead, tiffWrite, tiffSeek,
                                   tiffClose, tiffSize, tiffMap, tiffUnmap, options);
    TIFFOpenOptionsFree(options);
    if (tiff == nullptr) {
        log("Image: bad TIFF header: %s", source.message);
        return false;
    }
    uint32_t width = 0;
    uint32_t height = 0;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    if (width == 0 || height == 0 || width > kMaxDimension || height > kMaxDimension) {
        log("Image: TIFF of %ux%u refused (at most %u on a side)", width, height, kMaxDimension);
        TIFFClose(tiff);
        return false;
    }
    std::vector<uint32_t> raster(static_cast<size_t>(width) * height);
    // Stopping at the first bad strip: a picture with holes in it is a broken picture.
    int read =
        TIFFReadRGBAImageOriented(tiff, width, height, raster.data(), ORIENTATION_TOPLEFT, 1);
    TIFFClose(tiff);
    if (read == 0) {
        log("Image: bad TIFF data: %s", source.message);
        return false;
    }
    // libtiff hands back alpha premultiplied; this class keeps straight alpha, as PNG gives it.
    std::vector<uint8_t> pixels(raster.size() * 4u);
    for (size_t i = 0; i < raster.size(); ++i) {
        uint32_t abgr = raster[i];
        unsigned a = TIFFGetA(abgr);
        unsigned rgb[3] = {TIFFGetR(abgr), TIFFGetG(abgr), TIFFGetB(abgr)};
        for (int c = 0; c < 3; ++c) {
            if (a == 0) {
                rgb[c] = 0;
            } else if (a < 255) {
                rgb[c] = std::min(255u, (rgb[c] * 255u + a / 2u) / a);
            }
            pixels[i * 4u + static_cast<size_t>(c)] = static_cast<uint8_t>(rgb[c]);
        }
        pixels[i * 4u + 3u] = static_cast<uint8_t>(a);
    }
    width_ = static_cast<int>(width);
    height_ = static_cast<int>(height);
    pixels_ = std::move(pixels);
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
