#include "engine/FontMetrics.h"

#include <ft2build.h>
#include FT_FREETYPE_H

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
            code = (code << 6) | (next & 0x3fu);
        }
        if (!valid) {
            out.push_back(0xfffd);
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
        cache.clear();
        if (library_ != nullptr) {
            FT_Done_FreeType(library_);
        }
    }
    FT_Library get() const { return library_; }

    std::map<std::string, std::shared_ptr<const FontMetrics>> cache;
    std::set<std::string> reportedMissing;

  private:
    FT_Library library_ = nullptr;
};

Library& library() {
    static Library lib;
    return lib;
}

}  // namespace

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

FontMetrics::~FontMetrics() = default;

std::shared_ptr<const FontMetrics> FontMetrics::fallback() {
    static std::shared_ptr<const FontMetrics> fixed(new FontMetrics(nullptr));
    return fixed;
}

void FontMetrics::purge() {
    library().cache.clear();
    library().reportedMissing.clear();
}

std::shared_ptr<const FontMetrics> FontMetrics::forFont(const std::string& fontFile) {
    Library& lib = library();
    std::string full = fontFile.empty() ? fontFile : FileUtils::fullPathForFilename(fontFile);
    auto cached = lib.cache.find(full);
    if (cached != lib.cache.end()) {
        return cached->second;
    }
    auto face = std::make_unique<Face>();
    bool loaded = false;
    if (lib.get() != nullptr && !full.empty() && FileUtils::readFile(full, &face->bytes)) {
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
        return fallback();
    }
    std::shared_ptr<const FontMetrics> metrics(new FontMetrics(std::move(face)));
    lib.cache[full] = metrics;
    return metrics;
}

float FontMetrics::measure(const std::string& utf8, float size) const {
    std::vector<uint32_t> codes = decodeUtf8(utf8);
    if (face_ == nullptr) {
        return static_cast<float>(codes.size()) * kFallbackAdvance * size;
    }
    FT_Face face = face_->face;
    const bool kerning = FT_HAS_KERNING(face);
    FT_UInt previous = 0;
    long units = 0;
    for (uint32_t code : codes) {
        FT_UInt glyph = FT_Get_Char_Index(face, code);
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
    return static_cast<float>(units) * size / static_cast<float>(face->units_per_EM);
}

float FontMetrics::lineHeight(float size) const {
    if (face_ == nullptr) {
        return kFallbackLineHeight * size;
    }
    FT_Face face = face_->face;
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

}  // namespace engine
