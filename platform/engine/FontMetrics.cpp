/*
 * Loads fonts through FreeType, measures text with them and renders lines of it into a coverage
 * buffer. forFont() resolves a name to a path and shares one FontMetrics per path through the
 * cache in Library, or hands out the faceless fallback when loading fails. measure() and
 * drawLine() decode the text the same way and add up the same unscaled advances and kerning, so a
 * change to one must be made in the other. Both load glyphs into the face's single glyph slot
 * although they are const, so calls on one font must not run at the same time.
 */
#include "engine/FontMetrics.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "base/FileUtils.h"
#include "base/Log.h"

namespace engine {
namespace {

constexpr float kFallbackAdvance = 0.6f;
constexpr float kFallbackLineHeight = 1.2f;
constexpr float kFallbackAscender = 0.95f;

// Decodes UTF-8; a byte that does not start a complete, valid sequence becomes U+FFFD.
std::vector<uint32_t> decodeUtf8(const std::string& text) {
    std::vector<uint32_t> out;
    size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        size_t extra = 0;
        uint32_t code = c;
        if (c >= 0xf0 && c < 0xf8) {
            extra = 3;
            code = c & 0x07u;
        } else if (c >= 0xe0) {
            // Bytes from 0xf8 up also land here; zero extra bytes marks them invalid below, as it
            // does for a stray continuation byte.
            extra = c < 0xf0 ? 2 : 0;
            code = c & 0x0fu;
        } else if (c >= 0xc0) {
            extra = 1;
            code = c & 0x1fu;
        }
        bool valid = c < 0x80 || (extra > 0 && i + extra < text.size());
        for (size_t k = 1; valid && k <= extra; ++k) {
            unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xc0) != 0x80) {
                valid = false;
            }
            // Each continuation byte adds six bits: C3 A9 starts as 0x03 and becomes (0x03 << 6) |
            // 0x29 = 0xe9.
            code = (code << 6) | (next & 0x3fu);
        }
        if (!valid) {
            out.push_back(0xfffd);
            // Only the offending byte is skipped, so decoding picks up again at the very next one,
            // which may start a good sequence.
            ++i;
            continue;
        }
        out.push_back(code);
        i += extra + 1;
    }
    return out;
}

class Library {
  public:
    Library() {
        if (FT_Init_FreeType(&library_) != 0) {
            log("FontMetrics: FreeType could not start");
            library_ = nullptr;
        }
    }
    ~Library() {
        // Members are destroyed after this body, so the cached faces must be let go here, while
        // the FreeType library that owns them still exists.
        cache.clear();
        if (library_ != nullptr) {
            FT_Done_FreeType(library_);
        }
    }
    FT_Library get() const { return library_; }

    // Keyed by resolved path. Failed loads are not stored here.
    std::map<std::string, std::shared_ptr<const FontMetrics>> cache;
    std::set<std::string> reportedMissing;
    std::set<std::string> reportedSystem;

  private:
    FT_Library library_ = nullptr;
};

Library& library() {
    static Library lib;
    return lib;
}

}  // namespace

// Held by pointer and never moved, since FreeType keeps the address of `bytes`. The destructor
// body runs before the members go, so the face is closed while its data is still there.
struct FontMetrics::Face {
    std::string bytes;  // FreeType reads the font from here while the face lives
    FT_Face face = nullptr;
    ~Face() {
        if (face != nullptr) {
            FT_Done_Face(face);
        }
    }
};

FontMetrics::FontMetrics(std::unique_ptr<Face> face) : face_(std::move(face)) {}

// Defined here because Face is incomplete in the header, where unique_ptr could not delete it.
FontMetrics::~FontMetrics() = default;

std::shared_ptr<const FontMetrics> FontMetrics::fallback() {
    static std::shared_ptr<const FontMetrics> fixed(new FontMetrics(nullptr));
    return fixed;
}

void FontMetrics::purge() {
    // Metrics that callers still hold stay alive; a later forFont() for the same path loads a
    // separate face.
    library().cache.clear();
    library().reportedMissing.clear();
    library().reportedSystem.clear();
}

namespace {

// A name with no extension in its last part, and no directory, names a system font.
bool isSystemFontName(const std::string& name) {
    // An empty name is left out, so forFont() gives it the fixed metrics rather than kSystemFont.
    return !name.empty() && name.find('/') == std::string::npos &&
           name.find('.') == std::string::npos;
}

}  // namespace

std::shared_ptr<const FontMetrics> FontMetrics::forFont(const std::string& fontFile) {
    Library& lib = library();
    if (isSystemFontName(fontFile)) {
        if (lib.reportedSystem.insert(fontFile).second) {
            log("FontMetrics: '%s' is a system font, drawn with %s", fontFile.c_str(), kSystemFont);
        }
        // Recurses once at most, because kSystemFont contains a slash and a dot and so is not a
        // system name itself.
        return forFont(kSystemFont);
    }
    std::string full = fontFile.empty() ? fontFile : FileUtils::fullPathForFilename(fontFile);
    auto cached = lib.cache.find(full);
    if (cached != lib.cache.end()) {
        return cached->second;
    }
    auto face = std::make_unique<Face>();
    bool loaded = false;
    if (lib.get() != nullptr && !full.empty() && FileUtils::readFile(full, &face->bytes)) {
        // FreeType does not copy the buffer, hence the bytes stored beside the face. units_per_EM
        // must be positive because the measuring code divides by it.
        loaded =
            FT_New_Memory_Face(lib.get(), reinterpret_cast<const FT_Byte*>(face->bytes.data()),
                               static_cast<FT_Long>(face->bytes.size()), 0, &face->face) == 0 &&
            face->face->units_per_EM > 0;
    }
    if (!loaded) {
        if (lib.reportedMissing.insert(full).second) {
            log("FontMetrics: font '%s' not found or unreadable, using fixed metrics",
                fontFile.c_str());
        }
        // Not cached, so each call tries the file again; only the log line is limited to once.
        return fallback();
    }
    std::shared_ptr<const FontMetrics> metrics(new FontMetrics(std::move(face)));
    lib.cache[full] = metrics;
    return metrics;
}

float FontMetrics::measure(const std::string& utf8, float size) const {
    std::vector<uint32_t> codes = decodeUtf8(utf8);
    if (face_ == nullptr) {
        // Five characters at size 20 are 5 x 0.6 x 20 = 60 wide.
        return static_cast<float>(codes.size()) * kFallbackAdvance * size;
    }
    FT_Face face = face_->face;
    const bool kerning = FT_HAS_KERNING(face);
    FT_UInt previous = 0;
    long units = 0;
    for (uint32_t code : codes) {
        FT_UInt glyph = FT_Get_Char_Index(face, code);
        // Glyph 0 is the font's missing-character glyph, and `previous` is also 0 at the start;
        // neither is kerned, but a missing character's advance still counts.
        if (kerning && previous != 0 && glyph != 0) {
            FT_Vector delta;
            if (FT_Get_Kerning(face, previous, glyph, FT_KERNING_UNSCALED, &delta) == 0) {
                units += delta.x;
            }
        }
        if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) == 0) {
            units += face->glyph->advance.x;
        }
        previous = glyph;
    }
    // Summing in whole font units and scaling once avoids rounding per glyph: 2048 units at size
    // 20 with 2048 units per em give 20.
    return static_cast<float>(units) * size / static_cast<float>(face->units_per_EM);
}

float FontMetrics::lineHeight(float size) const {
    if (face_ == nullptr) {
        return kFallbackLineHeight * size;
    }
    FT_Face face = face_->face;
    // The descender is normally negative, so subtracting adds its depth: 1900 and -500 at size 10
    // with 2000 units per em give 12.
    return static_cast<float>(face->ascender - face->descender) * size /
           static_cast<float>(face->units_per_EM);
}

float FontMetrics::ascender(float size) const {
    if (face_ == nullptr) {
        return kFallbackAscender * size;
    }
    FT_Face face = face_->face;
    return static_cast<float>(face->ascender) * size / static_cast<float>(face->units_per_EM);
}

void FontMetrics::drawLine(const std::string& utf8, float size, float scale, float x,
                           float baseline, std::vector<uint8_t>* coverage, int width,
                           int height) const {
    // The negated tests also refuse NaN. The buffer may be larger than needed, but rows are always
    // `width` cells apart.
    if (face_ == nullptr || coverage == nullptr || width <= 0 || height <= 0 || !(size > 0.0f) ||
        !(scale > 0.0f) || coverage->size() < static_cast<size_t>(width) * height) {
        return;
    }
    FT_Face face = face_->face;
    const float pixels = size * scale;
    // The size is in 64ths of a point, rounded by the added 0.5; at 72 dpi a point is a pixel, so
    // 12.5 pixels become 800.
    if (FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(pixels * 64.0f + 0.5f), 72, 72) != 0) {
        log("FontMetrics: the font cannot be drawn at %.1f pixels", static_cast<double>(pixels));
        return;
    }
    const bool kerning = FT_HAS_KERNING(face);
    const float unitsToPixels = pixels / static_cast<float>(face->units_per_EM);
    FT_UInt previous = 0;
    long penUnits = 0;
    for (uint32_t code : decodeUtf8(utf8)) {
        FT_UInt glyph = FT_Get_Char_Index(face, code);
        if (kerning && previous != 0 && glyph != 0) {
            FT_Vector delta;
            if (FT_Get_Kerning(face, previous, glyph, FT_KERNING_UNSCALED, &delta) == 0) {
                penUnits += delta.x;
            }
        }
        previous = glyph;
        // The advance comes from the unscaled outline, as measure() takes it.
        long advance = 0;
        // Must be read before the rendering load below, which overwrites the same glyph slot.
        if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) == 0) {
            advance = face->glyph->advance.x;
        }
        const float penX = x + static_cast<float>(penUnits) * unitsToPixels;
        penUnits += advance;
        // Splits the pen into a whole pixel and a shift in 64ths: 10.75 gives 10 and 48. Rounding
        // down keeps the shift positive left of the edge too: -0.25 gives -1 and 48.
        const float whole = std::floor(penX);
        FT_Vector shift;
        shift.x = static_cast<FT_Pos>((penX - whole) * 64.0f);
        shift.y = 0;
        FT_Set_Transform(face, nullptr, &shift);
        const bool rendered =
            FT_Load_Glyph(face, glyph, FT_LOAD_RENDER | FT_LOAD_NO_HINTING) == 0 &&
            face->glyph->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY;
        // The transform stays on the face until replaced, so it is cleared before the skip below
        // can leave the iteration.
        FT_Set_Transform(face, nullptr, nullptr);
        if (!rendered) {
            continue;
        }
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        const int left = static_cast<int>(whole) + face->glyph->bitmap_left;
        // bitmap_top counts upwards from the baseline while rows count down: baseline 20 and
        // bitmap_top 14 start at row 6.
        const int top = static_cast<int>(std::lround(baseline)) - face->glyph->bitmap_top;
        for (unsigned int row = 0; row < bitmap.rows; ++row) {
            const int y = top + static_cast<int>(row);
            if (y < 0 || y >= height) {
                continue;
            }
            // Rows are stepped by pitch, not width, since they may be padded.
            const unsigned char* source = bitmap.buffer + static_cast<long>(row) * bitmap.pitch;
            for (unsigned int col = 0; col < bitmap.width; ++col) {
                const int px = left + static_cast<int>(col);
                if (px < 0 || px >= width) {
                    continue;
                }
                uint8_t& cell = (*coverage)[static_cast<size_t>(y) * width + px];
                // Keeping the larger value lets overlapping glyphs, or lines drawn earlier into
                // the same picture, survive: 200 under 90 stays 200, and nothing can overflow.
                cell = std::max(cell, static_cast<uint8_t>(source[col]));
            }
        }
    }
}

}  // namespace engine
