#pragma once
// A text label in a TrueType font.
//
// The label lays its text out with the font's real metrics (engine/FontMetrics.h): lines break
// at "\n" and, when a width is given in the dimensions, between words (a word wider than the
// width breaks between characters). Its content size is the dimensions where they are given
// (a zero width or height means "as the text needs") and otherwise the text's size rounded up to
// whole points. Without the font file the fixed fallback metrics are used, logged once per font.
// Its anchor point is the centre. Drawing is the renderer's: it shows the label's picture, the
// laid-out lines drawn with FreeType.

#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"

namespace engine {

class FontMetrics;
class Texture2D;

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

class LabelTTF : public Node {
  public:
    // One laid-out line: its text, its width and where its bottom left sits in the content.
    struct Line {
        std::string text;
        float width = 0.0f;
        Vec2 origin;
    };

    // An empty label in the default font ("" : the fallback metrics, without a log line) at 12.
    static LabelTTF* create();
    // fontName is a font file (asset-relative or absolute, such as "MapScreen/CarterOne.ttf").
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize);
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment);
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment,
                            TextVAlignment vAlignment);

    LabelTTF();
    ~LabelTTF() override;

    bool init() override;
    // Sets every property, then the string through setString (which derived labels override).
    virtual bool initWithString(const std::string& text, const std::string& fontName,
                                float fontSize, const Size& dimensions, TextHAlignment hAlignment,
                                TextVAlignment vAlignment);

    virtual void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFontName(const std::string& fontName);
    const std::string& getFontName() const { return fontName_; }
    // Sizes of 0 or less, or not numbers, are refused with a log line.
    void setFontSize(float fontSize);
    float getFontSize() const { return fontSize_; }
    void setDimensions(const Size& dimensions);
    const Size& getDimensions() const { return dimensions_; }
    void setHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getHorizontalAlignment() const { return hAlignment_; }
    void setVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getVerticalAlignment() const { return vAlignment_; }

    const std::vector<Line>& getLines() const { return lines_; }
    float getLineHeight() const;
    // True when the font file could not be read and the fixed metrics are in use.
    bool usesFallbackFont() const;

    // The label's picture at scale pixels a point (at most 4): white glyphs whose alpha is their
    // coverage, the content size times scale in pixels. Made on first use and again after any
    // change of text, font or layout, or of the scale. Null for an empty label, a label whose
    // font draws nothing (the fallback metrics), or a picture larger than Image::kMaxDimension
    // (logged).
    Texture2D* getTexture(float scale = 1.0f);

  private:
    void updateLayout();

    std::string text_;
    std::string fontName_;
    float fontSize_ = 12.0f;
    Size dimensions_;
    TextHAlignment hAlignment_ = TextHAlignment::CENTER;
    TextVAlignment vAlignment_ = TextVAlignment::TOP;
    std::shared_ptr<const FontMetrics> metrics_;
    std::vector<Line> lines_;
    bool initialised_ = false;
    Texture2D* texture_ = nullptr;  // retained
    float textureScale_ = 0.0f;
    bool textureDirty_ = true;
};

}  // namespace engine
