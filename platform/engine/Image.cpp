/*
 * Decodes PNG, JPEG and TIFF bytes into packed RGBA rows, top row first, 8 bits a channel with
 * straight alpha, and encodes such pixels as PNG. decode() picks a decoder from the leading bytes;
 * each decoder checks the declared size against the limit before it allocates pixels. The initWith
 * methods empty the picture first and fill it on success, so a failed load leaves it empty.
 * libjpeg and libpng report fatal errors by a long jump, so their working state sits in structs
 * owned by a wrapper function, which frees the library objects after success and failure alike.
 */
#include "engine/Image.h"

#include <png.h>
#include <tiffio.h>

#include <algorithm>
#include <csetjmp>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

#include "base/FileUtils.h"
#include "base/Log.h"

namespace engine {
namespace {

// The largest picture a decode is asked to accept.
struct SizeLimit {
    uint32_t width = Image::kMaxDimension;
    uint32_t height = Image::kMaxDimension;
};

// False, with why (of whySize bytes) saying so, when the size a header declares is empty or
// beyond the limit.
bool declaredSizeFits(const char* format, uint32_t width, uint32_t height, SizeLimit limit,
                      char* why, size_t whySize) {
    // Passing this check also bounds the later width * height * 4, since neither side can exceed
    // its limit.
    if (width != 0 && height != 0 && width <= limit.width && height <= limit.height) {
        return true;
    }
    std::snprintf(why, whySize, "%s of %ux%u refused (at most %ux%u)", format,
                  static_cast<unsigned>(width), static_cast<unsigned>(height),
                  static_cast<unsigned>(limit.width), static_cast<unsigned>(limit.height));
    return false;
}

// libjpeg reports a fatal error through error_exit, which must not return: it jumps back to the
// decoder. Everything the decoder changes after setjmp lives in this heap object, so no local
// variable is left indeterminate by the jump.
struct JpegDecoder {
    SizeLimit limit;
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    // Good as a jump target only while decodeJpeg() is running, because setjmp is called in its
    // frame.
    std::jmp_buf failed;
    char message[JMSG_LENGTH_MAX] = {0};
    // Tells the owner whether info was set up and has to be destroyed.
    bool created = false;
    std::vector<uint8_t> pixels;
    int width = 0;
    int height = 0;
};

void jpegErrorExit(j_common_ptr info) {
    JpegDecoder* decoder = static_cast<JpegDecoder*>(info->client_data);
    char text[JMSG_LENGTH_MAX] = {0};
    (*info->err->format_message)(info, text);
    // The message is cut to the buffer if the prefix and text together are too long.
    std::snprintf(decoder->message, sizeof(decoder->message), "bad JPEG data: %s", text);
    // The jump runs no destructors, so neither this function nor decodeJpeg() may hold a local
    // that owns memory.
    std::longjmp(decoder->failed, 1);
}

// Receives warnings and traces. Damage that libjpeg can recover from is a warning, not an error,
// so such a picture still decodes.
void jpegQuiet(j_common_ptr, int) {}

// Decodes into decoder->pixels (RGBA); false with decoder->message set on failure.
bool decodeJpeg(JpegDecoder* decoder, const unsigned char* data, size_t size) {
    decoder->info.err = jpeg_std_error(&decoder->errors);
    decoder->errors.error_exit = jpegErrorExit;
    decoder->errors.emit_message = jpegQuiet;
    // Set before jpeg_create_decompress, which keeps err and client_data while clearing the rest,
    // so an error raised inside it already finds the decoder.
    decoder->info.client_data = decoder;
    // Returns 0 on the direct call and 1 when jpegErrorExit jumps back. It has to come before the
    // first libjpeg call that can fail.
    if (setjmp(decoder->failed) != 0) {
        return false;
    }
    jpeg_create_decompress(&decoder->info);
    decoder->created = true;
    jpeg_mem_src(&decoder->info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&decoder->info, TRUE);
    // Refuses an oversized picture when just the header has been read; the caller destroys info,
    // as it does after a jump.
    if (!declaredSizeFits("JPEG", decoder->info.image_width, decoder->info.image_height,
                          decoder->limit, decoder->message, sizeof(decoder->message))) {
        return false;
    }
    // A libjpeg-turbo colour space that writes four bytes a pixel with alpha 255. It goes between
    // the header read, which sets a default, and the start of decompression, which uses the
    // choice.
    decoder->info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&decoder->info);
    const size_t stride = static_cast<size_t>(decoder->info.output_width) * 4u;
    decoder->pixels.resize(stride * decoder->info.output_height);
    while (decoder->info.output_scanline < decoder->info.output_height) {
        // jpeg_read_scanlines advances output_scanline, so it is both loop counter and row index.
        // At width 10 the stride is 40 and row 3 starts at byte 120.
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
    // Stays at or below size: tiffRead stops at the end and tiffSeek refuses to go past it.
    size_t position = 0;
    char message[256] = {0};
};

tmsize_t tiffRead(thandle_t handle, void* buffer, tmsize_t wanted) {
    TiffSource* source = static_cast<TiffSource*>(handle);
    if (wanted <= 0 || source->position >= source->size) {
        return 0;
    }
    // A read near the end comes back short: 4 bytes wanted at position 8 of 10 gives 2.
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
    // Stays 0 for SEEK_SET, so the offset is then absolute.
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
    // Seeking exactly to the end is allowed; the next read then returns 0.
    source->position = static_cast<size_t>(base + offset);
    return source->position;
}

int tiffClose(thandle_t) {
    // Nothing to close, as the bytes belong to the caller.
    return 0;
}

toff_t tiffSize(thandle_t handle) {
    return static_cast<TiffSource*>(handle)->size;
}

int tiffMap(thandle_t, void**, toff_t*) {
    // Zero says that mapping is not available, and libtiff then uses the read callback.
    return 0;
}

void tiffUnmap(thandle_t, void*, toff_t) {}

int tiffError(TIFF*, void* userData, const char* module, const char* format, va_list args) {
    TiffSource* source = static_cast<TiffSource*>(userData);
    // Each error overwrites the one before, so the buffer holds the last one reported. The module
    // name goes first, and the text follows if room is left.
    int used = std::snprintf(source->message, sizeof(source->message),
                             "%s: ", module != nullptr ? module : "libtiff");
    if (used > 0 && static_cast<size_t>(used) < sizeof(source->message)) {
        std::vsnprintf(source->message + used, sizeof(source->message) - static_cast<size_t>(used),
                       format, args);
    }
    // Non-zero marks the error as handled, so libtiff does not pass it on to its global handler.
    return 1;
}

int tiffQuiet(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
}

// libpng reports a fatal error by jumping back to the decoder, as libjpeg does: everything it
// changes after setjmp lives in this object, which outlives the jump.
struct PngDecoder {
    SizeLimit limit;
    png_structp png = nullptr;
    png_infop info = nullptr;
    const unsigned char* data = nullptr;
    size_t size = 0;
    // Stays at or below size, so size - read in pngRead cannot wrap.
    size_t read = 0;
    // Chooses whether an error is reported as a bad header or as bad data.
    bool headerRead = false;
    std::string message;
    std::vector<uint8_t> pixels;
    // Pointers into pixels, so pixels must not be resized once these are filled.
    std::vector<png_bytep> rows;
    int width = 0;
    int height = 0;
};

void pngError(png_structp png, png_const_charp message) {
    PngDecoder* decoder = static_cast<PngDecoder*>(png_get_error_ptr(png));
    // The temporary strings die at the end of this statement, so the jump below skips no
    // destructor.
    decoder->message = std::string(decoder->headerRead ? "bad PNG data: " : "bad PNG header: ") +
                       (message != nullptr ? message : "");
    png_longjmp(png, 1);
}

void pngQuiet(png_structp, png_const_charp) {}

void pngRead(png_structp png, png_bytep out, png_size_t length) {
    PngDecoder* decoder = static_cast<PngDecoder*>(png_get_io_ptr(png));
    // Compared by subtraction because adding length to read could overflow. png_error does not
    // return, so the copy runs with enough bytes at hand.
    if (length > decoder->size - decoder->read) {
        png_error(png, "the data ends early");
    }
    std::memcpy(out, decoder->data + decoder->read, length);
    decoder->read += length;
}

// Decodes into decoder->pixels (RGBA, 8 bits a channel). The colour values are the file's own:
// no gamma conversion is asked for, so a gAMA or sRGB chunk changes nothing, as on the phone.
bool decodePng(PngDecoder* decoder, const unsigned char* data, size_t size) {
    decoder->data = data;
    decoder->size = size;
    decoder->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, decoder, pngError, pngQuiet);
    if (decoder->png == nullptr) {
        decoder->message = "bad PNG header: libpng could not start";
        return false;
    }
    decoder->info = png_create_info_struct(decoder->png);
    if (decoder->info == nullptr) {
        decoder->message = "bad PNG header: libpng could not start";
        return false;
    }
    // Placed before the reading calls, which report failure through pngError. The jump branch
    // reads no local variable, so values changed after setjmp do not matter to it.
    if (setjmp(png_jmpbuf(decoder->png)) != 0) {
        return false;
    }
    png_set_read_fn(decoder->png, decoder, pngRead);
    png_read_info(decoder->png, decoder->info);
    decoder->headerRead = true;
    png_uint_32 width = png_get_image_width(decoder->png, decoder->info);
    png_uint_32 height = png_get_image_height(decoder->png, decoder->info);
    char refusal[96];
    // Done before the pixel buffer is sized, so a header alone cannot cause a huge allocation.
    if (!declaredSizeFits("PNG", width, height, decoder->limit, refusal, sizeof(refusal))) {
        decoder->message = refusal;
        return false;
    }
    const int colourType = png_get_color_type(decoder->png, decoder->info);
    const int depth = png_get_bit_depth(decoder->png, decoder->info);
    // From here to the filler, each step brings one kind of file closer to four 8-bit channels. A
    // 4-bit grey file, for example, is widened to 8 bits, turned into RGB and given an opaque
    // alpha.
    if (colourType == PNG_COLOR_TYPE_PALETTE) {
        png_set_palette_to_rgb(decoder->png);
    }
    if (colourType == PNG_COLOR_TYPE_GRAY && depth < 8) {
        png_set_expand_gray_1_2_4_to_8(decoder->png);
    }
    // A tRNS chunk marks transparent colours or palette entries, and the conversion turns it into
    // a full alpha channel.
    const bool transparency = png_get_valid(decoder->png, decoder->info, PNG_INFO_tRNS) != 0;
    if (transparency) {
        png_set_tRNS_to_alpha(decoder->png);
    }
    // Keeps the high byte of each 16-bit sample.
    if (depth == 16) {
        png_set_strip_16(decoder->png);
    }
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) {
        png_set_gray_to_rgb(decoder->png);
    }
    // Adds alpha 255 just when neither the colour type nor a tRNS chunk supplies alpha; doing both
    // would ask for a fifth channel.
    if ((colourType & PNG_COLOR_MASK_ALPHA) == 0 && !transparency) {
        png_set_filler(decoder->png, 0xff, PNG_FILLER_AFTER);
    }
    // Requested before the update call, so png_read_image can merge the passes of an interlaced
    // file into whole rows.
    png_set_interlace_handling(decoder->png);
    png_read_update_info(decoder->png, decoder->info);
    // libpng writes this many bytes through each row pointer, so any other length would overrun or
    // misalign the buffer below.
    if (png_get_rowbytes(decoder->png, decoder->info) != static_cast<size_t>(width) * 4u) {
        decoder->message = "bad PNG data: unexpected row layout";
        return false;
    }
    const size_t stride = static_cast<size_t>(width) * 4u;
    decoder->pixels.resize(stride * height);
    decoder->rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) {
        decoder->rows[y] = &decoder->pixels[stride * y];
    }
    png_read_image(decoder->png, decoder->rows.data());
    // Reads on to the end chunk, so a file cut off after its pixels still fails.
    png_read_end(decoder->png, nullptr);
    decoder->width = static_cast<int>(width);
    decoder->height = static_cast<int>(height);
    return true;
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
    // Each test checks the size before it looks at the bytes, so very short data falls through to
    // Unknown.
    if (size >= sizeof(kPng) && std::memcmp(data, kPng, sizeof(kPng)) == 0) {
        return Format::Png;
    }
    if (size >= 3 && data[0] == 0xff && data[1] == 0xd8 && data[2] == 0xff) {
        return Format::Jpeg;
    }
    // "II" means little-endian and "MM" big-endian, so the number 42 is stored as 42, 0 or 0, 42.
    // BigTIFF carries 43 and comes out as Unknown.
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
    // Clearing a vector keeps its capacity; this asks for the memory back.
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
    // A failed decode logs twice: the reason inside initWithImageData(), then the file's path
    // here.
    if (!initWithImageData(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size())) {
        log("Image: %s is not a picture this build can decode", full.c_str());
        return false;
    }
    return true;
}

bool Image::initWithImageData(const unsigned char* data, size_t size) {
    // Drops the old pixels before decoding, so the two pictures need not fit in memory together.
    clear();
    Pixels pixels;
    std::string why;
    if (!decode(data, size, kMaxDimension, kMaxDimension, &pixels, &why)) {
        log("Image: %s", why.c_str());
        return false;
    }
    width_ = pixels.width;
    height_ = pixels.height;
    pixels_ = std::move(pixels.rgba);
    return true;
}

bool Image::initWithRawData(std::vector<uint8_t> rgba, int width, int height) {
    clear();
    // The bounds come first, so the byte count is computed from two sane sides: a 2x3 picture must
    // bring exactly 24 bytes.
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

namespace {

bool decodePngPixels(const unsigned char* data, size_t size, SizeLimit limit, Image::Pixels* out,
                     std::string* why) {
    PngDecoder decoder;
    decoder.limit = limit;
    bool ok = decodePng(&decoder, data, size);
    // Runs after success and failure alike; png is null just when libpng could not start.
    if (decoder.png != nullptr) {
        png_destroy_read_struct(&decoder.png, &decoder.info, nullptr);
    }
    if (!ok) {
        *why = decoder.message;
        return false;
    }
    out->width = decoder.width;
    out->height = decoder.height;
    out->rgba = std::move(decoder.pixels);
    return true;
}

bool decodeJpegPixels(const unsigned char* data, size_t size, SizeLimit limit, Image::Pixels* out,
                      std::string* why) {
    // On the heap, so the state changed after setjmp keeps its values across the jump.
    std::unique_ptr<JpegDecoder> decoder(new JpegDecoder());
    decoder->limit = limit;
    bool ok = decodeJpeg(decoder.get(), data, size);
    if (decoder->created) {
        jpeg_destroy_decompress(&decoder->info);
    }
    if (!ok) {
        *why = decoder->message;
        return false;
    }
    out->width = decoder->width;
    out->height = decoder->height;
    out->rgba = std::move(decoder->pixels);
    return true;
}

bool decodeTiffPixels(const unsigned char* data, size_t size, SizeLimit limit, Image::Pixels* out,
                      std::string* why) {
    // Must outlive the TIFF handle, which keeps its address for reading and for error messages.
    TiffSource source;
    source.data = data;
    source.size = size;
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (options == nullptr) {
        *why = "cannot prepare the TIFF reader";
        return false;
    }
    // Set before opening, so that header errors already land in source.message.
    TIFFOpenOptionsSetErrorHandlerExtR(options, tiffError, &source);
    TIFFOpenOptionsSetWarningHandlerExtR(options, tiffQuiet, &source);
    // No single buffer of the reader may outgrow the largest picture the engine accepts.
    TIFFOpenOptionsSetMaxSingleMemAlloc(
        options, static_cast<tmsize_t>(Image::kMaxDimension) * Image::kMaxDimension * 4);
    // "m": the bytes are read through tiffRead, never mapped.
    TIFF* tiff = TIFFClientOpenExt("memory", "rm", &source, tiffRead, tiffWrite, tiffSeek,
                                   tiffClose, tiffSize, tiffMap, tiffUnmap, options);
    // The options are needed for the open call alone and are freed whether it worked or not.
    TIFFOpenOptionsFree(options);
    if (tiff == nullptr) {
        *why = std::string("bad TIFF header: ") + source.message;
        return false;
    }
    // A missing size tag leaves its zero in place, and declaredSizeFits refuses that as an empty
    // picture.
    uint32_t width = 0;
    uint32_t height = 0;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    char refusal[96];
    if (!declaredSizeFits("TIFF", width, height, limit, refusal, sizeof(refusal))) {
        *why = refusal;
        TIFFClose(tiff);
        return false;
    }
    std::vector<uint32_t> raster(static_cast<size_t>(width) * height);
    // Stopping at the first bad strip: a picture with holes in it is a broken picture.
    int read =
        TIFFReadRGBAImageOriented(tiff, width, height, raster.data(), ORIENTATION_TOPLEFT, 1);
    // Closed before the result is looked at, so both outcomes release it; the error text lives in
    // source and remains readable.
    TIFFClose(tiff);
    if (read == 0) {
        *why = std::string("bad TIFF data: ") + source.message;
        return false;
    }
    // libtiff hands back alpha premultiplied; the engine keeps straight alpha, as PNG gives it.
    std::vector<uint8_t> pixels(raster.size() * 4u);
    for (size_t i = 0; i < raster.size(); ++i) {
        uint32_t abgr = raster[i];
        // The macros pick channels out of the packed number, so the result does not depend on the
        // machine's byte order.
        unsigned a = TIFFGetA(abgr);
        unsigned rgb[3] = {TIFFGetR(abgr), TIFFGetG(abgr), TIFFGetB(abgr)};
        for (int c = 0; c < 3; ++c) {
            // Fully transparent pixels become black, which also avoids dividing by zero.
            if (a == 0) {
                rgb[c] = 0;
            } else if (a < 255) {
                // Divides alpha out with rounding: red 64 at alpha 128 gives (16320 + 64) / 128 =
                // 128. The cap covers a channel larger than its alpha, where 200 at alpha 100
                // would give 510.
                rgb[c] = std::min(255u, (rgb[c] * 255u + a / 2u) / a);
            }
            pixels[i * 4u + static_cast<size_t>(c)] = static_cast<uint8_t>(rgb[c]);
        }
        pixels[i * 4u + 3u] = static_cast<uint8_t>(a);
    }
    out->width = static_cast<int>(width);
    out->height = static_cast<int>(height);
    out->rgba = std::move(pixels);
    return true;
}

}  // namespace

bool Image::decode(const unsigned char* data, size_t size, uint32_t maxWidth, uint32_t maxHeight,
                   Pixels* out, std::string* why) {
    *out = Pixels();
    SizeLimit limit;
    // A caller can tighten the limit but not raise it above kMaxDimension.
    limit.width = std::min(maxWidth, kMaxDimension);
    limit.height = std::min(maxHeight, kMaxDimension);
    // Null data is reported as Unknown too, so no decoder is handed a null pointer.
    switch (detectFormat(data, size)) {
        case Format::Png:
            return decodePngPixels(data, size, limit, out, why);
        case Format::Jpeg:
            return decodeJpegPixels(data, size, limit, out, why);
        case Format::Tiff:
            return decodeTiffPixels(data, size, limit, out, why);
        case Format::Unknown:
            break;
    }
    *why = "data of " + std::to_string(size) + " bytes is not a known picture format";
    return false;
}

namespace {

void pngWrite(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), length);
}

// Nothing to flush, as pngWrite appends directly to the string.
void pngFlush(png_structp) {}

struct PngEncoder {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::string bytes;
    std::string message;
    // Kept here and not as a local of encode(), because a jump out of libpng would skip the
    // vector's destructor.
    std::vector<png_bytep> rows;
};

void pngWriteError(png_structp png, png_const_charp message) {
    static_cast<PngEncoder*>(png_get_error_ptr(png))->message = message != nullptr ? message : "";
    png_longjmp(png, 1);
}

// Expects width * height * 4 bytes in pixels and positive sides. The caller destroys the libpng
// structs whatever the result.
bool encode(PngEncoder* encoder, const std::vector<uint8_t>& pixels, int width, int height) {
    encoder->png = png_create_write_struct(PNG_LIBPNG_VER_STRING, encoder, pngWriteError, pngQuiet);
    if (encoder->png == nullptr) {
        return false;
    }
    encoder->info = png_create_info_struct(encoder->png);
    // The null test comes first, so the jump target is set just when there is something to write
    // with.
    if (encoder->info == nullptr || setjmp(png_jmpbuf(encoder->png)) != 0) {
        return false;
    }
    png_set_write_fn(encoder->png, &encoder->bytes, pngWrite, pngFlush);
    png_set_IHDR(encoder->png, encoder->info, static_cast<png_uint_32>(width),
                 static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(encoder->png, encoder->info);
    encoder->rows.resize(static_cast<size_t>(height));
    const size_t stride = static_cast<size_t>(width) * 4u;
    for (int y = 0; y < height; ++y) {
        // libpng reads the rows only.
        encoder->rows[static_cast<size_t>(y)] =
            const_cast<png_bytep>(&pixels[stride * static_cast<size_t>(y)]);
    }
    png_write_image(encoder->png, encoder->rows.data());
    // Writes the closing chunk; without it the PNG would be incomplete.
    png_write_end(encoder->png, nullptr);
    return true;
}

}  // namespace

std::string Image::encodePng() const {
    if (isEmpty()) {
        log("Image: an empty picture has no PNG");
        return std::string();
    }
    PngEncoder encoder;
    bool ok = encode(&encoder, pixels_, width_, height_);
    if (encoder.png != nullptr) {
        png_destroy_write_struct(&encoder.png, &encoder.info);
    }
    // bytes may hold the start of a picture after a failure, so an empty string is returned in its
    // place.
    if (!ok) {
        log("Image: the PNG of %dx%d could not be made: %s", width_, height_,
            encoder.message.c_str());
        return std::string();
    }
    return encoder.bytes;
}

bool Image::saveToFile(const std::string& path) const {
    std::string bytes = encodePng();
    // An empty string is encodePng()'s sign of failure, already logged there.
    if (bytes.empty()) {
        return false;
    }
    if (!FileUtils::writeFileAtomically(path, bytes)) {
        log("Image: cannot write %s", path.c_str());
        return false;
    }
    return true;
}

uint32_t Image::pixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        // The same value as a fully transparent black pixel, so a caller who must tell them apart
        // checks the range first.
        return 0;
    }
    // At width 10, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
    const uint8_t* p =
        &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) *
                 4u];
    // Red is the top byte and alpha the lowest, so opaque red reads as 0xff0000ff on any machine.
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

}  // namespace engine
