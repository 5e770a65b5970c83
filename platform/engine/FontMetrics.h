#pragma once
// The metrics of a TrueType font, read with FreeType: how wide a text is and how tall a line is
// at a given size (in points, where one point is one pixel).
//
// Widths are the sum of the glyphs' advances plus kerning, from the font's unscaled outlines, so
// they do not depend on hinting. A line is as tall as the font's ascender minus its descender.
// When a font file is missing or unreadable, the fixed fallback is used instead: each character
// 0.6 x size wide, a line 1.2 x size tall (logged once per font file); it draws nothing.
//
// A font name without a file extension ("Thonburi", "Arial") names a font of the phone's system,
// which the phone draws with its default typeface: here that is kSystemFont among the assets
// (logged once per name).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class FontMetrics {
  public:
    // The font file that stands for the phone's system fonts.
    static constexpr const char* kSystemFont = "fonts/DejaVuSans.ttf";

    // The metrics of a font file (asset-relative or absolute), loaded once and shared; the fixed
    // fallback (logged once per path) when it cannot be read as a font.
    static std::shared_ptr<const FontMetrics> forFont(const std::string& fontFile);
    // The fixed fallback metrics.
    static std::shared_ptr<const FontMetrics> fallback();
    // Forgets every loaded font (tests; a later call loads again).
    static void purge();

    ~FontMetrics();
    FontMetrics(const FontMetrics&) = delete;
    FontMetrics& operator=(const FontMetrics&) = delete;

    // True when these are the fixed fallback metrics.
    bool isFallback() const { return face_ == nullptr; }
    // The width of one line of UTF-8 text (invalid bytes count as one character each).
    float measure(const std::string& utf8, float size) const;
    float lineHeight(float size) const;
    // Above the baseline, for vertical placement of the first line.
    float ascender(float size) const;

    // Draws one line of UTF-8 text into an 8-bit coverage picture of width x height (rows from
    // the top), the pen starting x pixels from the left on a baseline `baseline` pixels from the
    // top, at size points and scale pixels a point. Glyphs sit at the same unhinted advances as
    // measure() gives, so the picture matches the layout; what falls outside is cut. The
    // fallback metrics draw nothing.
    void drawLine(const std::string& utf8, float size, float scale, float x, float baseline,
                  std::vector<uint8_t>* coverage, int width, int height) const;

  private:
    struct Face;
    explicit FontMetrics(std::unique_ptr<Face> face);

    std::unique_ptr<Face> face_;
};

}  // namespace engine
