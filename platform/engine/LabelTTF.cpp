/*
 * Lays text out into wrapped, aligned lines and draws them into a texture on demand. The setters
 * store a value and run updateLayout, which breaks the text, places each line, sets the content
 * size and marks the texture stale. getTexture later rasterises those lines at the requested scale
 * and keeps the result until the layout or the scale changes. Layout works in unscaled units with
 * y pointing up, while the picture's rows run from the top, so getTexture flips the vertical
 * positions.
 */
#include "engine/LabelTTF.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "engine/FontMetrics.h"
#include "engine/Image.h"
#include "engine/Texture2D.h"

namespace engine {
namespace {

// The length of the UTF-8 sequence that starts with the byte (1 for a stray byte).
size_t sequenceLength(unsigned char c) {
    if (c >= 0xf0 && c < 0xf8) {
        return 4;
    }
    if (c >= 0xe0 && c < 0xf0) {
        return 3;
    }
    if (c >= 0xc0 && c < 0xe0) {
        return 2;
    }
    return 1;
}

std::vector<std::string> splitCharacters(const std::string& text) {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        // A sequence cut off by the end of the text is shortened to the bytes that remain. The
        // length is at least 1, so the loop always advances.
        size_t n = std::min(sequenceLength(static_cast<unsigned char>(text[i])), text.size() - i);
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

// Breaks one paragraph (no "\n") into lines no wider than maxWidth (0: no limit).
void wrapParagraph(const std::string& paragraph, float maxWidth, const FontMetrics& metrics,
                   float size, std::vector<std::string>* lines) {
    if (maxWidth <= 0.0f || metrics.measure(paragraph, size) <= maxWidth) {
        lines->push_back(paragraph);
        return;
    }
    std::vector<std::string> words;
    size_t start = 0;
    // The bound includes paragraph.size() so that a trailing space yields a last empty word. Two
    // spaces in a row likewise give an empty word between them ("a  b" becomes "a", "", "b"), and
    // joining with single spaces restores the original spacing.
    while (start <= paragraph.size()) {
        size_t space = paragraph.find(' ', start);
        if (space == std::string::npos) {
            words.push_back(paragraph.substr(start));
            break;
        }
        words.push_back(paragraph.substr(start, space - start));
        start = space + 1;
    }
    std::string line;
    // Tells a line that holds only an empty word from one not begun yet; line.empty() could not,
    // and a leading space would be lost.
    bool lineStarted = false;
    for (const std::string& word : words) {
        std::string candidate = lineStarted ? line + " " + word : word;
        if (metrics.measure(candidate, size) <= maxWidth) {
            line = candidate;
            lineStarted = true;
            continue;
        }
        // The finished line goes out without the space at the break. When the first word is
        // already too wide there is nothing to push, so no blank line appears.
        if (lineStarted) {
            lines->push_back(line);
        }
        // The word alone: break it between characters when even that is too wide.
        line.clear();
        lineStarted = true;
        for (const std::string& ch : splitCharacters(word)) {
            // A character wider than maxWidth by itself still gets a line, since an empty line
            // accepts any character. With room for three equal characters, "abcdefgh" pushes "abc"
            // and "def" and leaves "gh" in line, where the next word may join it.
            if (!line.empty() && metrics.measure(line + ch, size) > maxWidth) {
                lines->push_back(line);
                line.clear();
            }
            line += ch;
        }
    }
    if (lineStarted) {
        lines->push_back(line);
    }
}

}  // namespace

LabelTTF::LabelTTF() = default;
LabelTTF::~LabelTTF() {
    if (texture_ != nullptr) {
        texture_->release();
    }
}

LabelTTF* LabelTTF::create() {
    LabelTTF* label = new LabelTTF();
    if (!label->init()) {
        // Gives up the reference held since construction; on success autorelease hands that
        // reference to the pool, so the caller must retain the label to keep it.
        label->release();
        return nullptr;
    }
    label->autorelease();
    return label;
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize) {
    return create(text, fontName, fontSize, Size(), TextHAlignment::CENTER, TextVAlignment::TOP);
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize,
                           const Size& dimensions, TextHAlignment hAlignment) {
    return create(text, fontName, fontSize, dimensions, hAlignment, TextVAlignment::TOP);
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize,
                           const Size& dimensions, TextHAlignment hAlignment,
                           TextVAlignment vAlignment) {
    LabelTTF* label = new LabelTTF();
    if (!label->initWithString(text, fontName, fontSize, dimensions, hAlignment, vAlignment)) {
        label->release();
        return nullptr;
    }
    label->autorelease();
    return label;
}

bool LabelTTF::init() {
    return initWithString("", "", 12.0f, Size(), TextHAlignment::CENTER, TextVAlignment::TOP);
}

bool LabelTTF::initWithString(const std::string& text, const std::string& fontName, float fontSize,
                              const Size& dimensions, TextHAlignment hAlignment,
                              TextVAlignment vAlignment) {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // Holds back updateLayout while the fields are being filled, also when a label is initialised
    // a second time. The setString call at the end then does the single layout.
    initialised_ = false;
    fontName_ = fontName;
    metrics_ = fontName.empty() ? FontMetrics::fallback() : FontMetrics::forFont(fontName);
    // Set first so that a size refused by setFontSize leaves 12 in force.
    fontSize_ = 12.0f;
    setFontSize(fontSize);
    dimensions_ = dimensions;
    hAlignment_ = hAlignment;
    vAlignment_ = vAlignment;
    initialised_ = true;
    setString(text);
    return true;
}

void LabelTTF::setString(const std::string& text) {
    text_ = text;
    updateLayout();
}

void LabelTTF::setFontName(const std::string& fontName) {
    if (fontName == fontName_) {
        return;
    }
    fontName_ = fontName;
    metrics_ = fontName.empty() ? FontMetrics::fallback() : FontMetrics::forFont(fontName);
    updateLayout();
}

void LabelTTF::setFontSize(float fontSize) {
    // Written as a negated comparison so that NaN, which compares false with everything, is
    // refused along with zero and negative sizes. The previous size stays.
    if (!(fontSize > 0.0f) || !std::isfinite(fontSize)) {
        log("LabelTTF: font size %f refused", static_cast<double>(fontSize));
        return;
    }
    fontSize_ = fontSize;
    updateLayout();
}

void LabelTTF::setDimensions(const Size& dimensions) {
    dimensions_ = dimensions;
    updateLayout();
}

void LabelTTF::setHorizontalAlignment(TextHAlignment alignment) {
    hAlignment_ = alignment;
    updateLayout();
}

void LabelTTF::setVerticalAlignment(TextVAlignment alignment) {
    vAlignment_ = alignment;
    updateLayout();
}

float LabelTTF::getLineHeight() const {
    return metrics_ ? metrics_->lineHeight(fontSize_) : 0.0f;
}

bool LabelTTF::usesFallbackFont() const {
    return !metrics_ || metrics_->isFallback();
}

Texture2D* LabelTTF::getTexture(float scale) {
    // Clamped before the cache check, so requests for 5 and then 10 both become 4 and share one
    // texture. A NaN or infinite scale counts as 1.
    scale = std::isfinite(scale) ? std::max(0.25f, std::min(scale, 4.0f)) : 1.0f;
    if (!textureDirty_ && scale == textureScale_) {
        return texture_ != nullptr && !texture_->isEmpty() ? texture_ : nullptr;
    }
    // Recorded before the attempt, so a failure is remembered too: the same scale returns null at
    // once until the layout changes. A rebuild releases the old texture, so a caller that keeps
    // the pointer needs its own reference.
    textureDirty_ = false;
    textureScale_ = scale;
    if (texture_ != nullptr) {
        texture_->release();
        texture_ = nullptr;
    }
    if (!metrics_ || metrics_->isFallback() || lines_.empty()) {
        return nullptr;
    }
    const int width = static_cast<int>(std::ceil(contentSize_.width * scale));
    const int height = static_cast<int>(std::ceil(contentSize_.height * scale));
    if (width <= 0 || height <= 0) {
        return nullptr;
    }
    if (static_cast<uint32_t>(width) > Image::kMaxDimension ||
        static_cast<uint32_t>(height) > Image::kMaxDimension) {
        log("LabelTTF: a picture of %dx%d for '%s' refused", width, height, text_.c_str());
        return nullptr;
    }
    std::vector<uint8_t> coverage(static_cast<size_t>(width) * height, 0);
    const float lineHeight = metrics_->lineHeight(fontSize_);
    const float ascender = metrics_->ascender(fontSize_);
    for (const Line& line : lines_) {
        // origin.y is the bottom of the line, so its top is lineHeight higher and the baseline
        // lies ascender below that top. With a content height of 40, line height 20, ascender 15
        // and origin.y 20, baselineUp is 25, which is 15 from the top of the picture before
        // scaling.
        const float baselineUp = line.origin.y + lineHeight - ascender;
        metrics_->drawLine(line.text, fontSize_, scale, line.origin.x * scale,
                           (contentSize_.height - baselineUp) * scale, &coverage, width, height);
    }
    // Every pixel is white and only alpha carries the glyph coverage, which matches the image's
    // rule that colour is not premultiplied.
    std::vector<uint8_t> rgba(coverage.size() * 4u, 255);
    for (size_t i = 0; i < coverage.size(); ++i) {
        rgba[i * 4u + 3u] = coverage[i];
    }
    Image* image = Image::create();
    if (!image->initWithRawData(std::move(rgba), width, height)) {
        return nullptr;
    }
    texture_ = Texture2D::createWithImage(image);
    if (texture_ != nullptr) {
        // The label's own reference, balanced by the release in the destructor or at the next
        // rebuild.
        texture_->retain();
    }
    return texture_;
}

void LabelTTF::updateLayout() {
    if (!initialised_ || !metrics_) {
        return;
    }
    textureDirty_ = true;
    const FontMetrics& metrics = *metrics_;
    const float maxWidth = dimensions_.width > 0.0f ? dimensions_.width : 0.0f;
    std::vector<std::string> texts;
    // Empty text gives no lines at all, whereas a newline at the end of a text adds an empty last
    // line that counts towards the height.
    if (!text_.empty()) {
        size_t start = 0;
        while (true) {
            size_t newline = text_.find('\n', start);
            std::string paragraph = text_.substr(
                start, newline == std::string::npos ? std::string::npos : newline - start);
            wrapParagraph(paragraph, maxWidth, metrics, fontSize_, &texts);
            if (newline == std::string::npos) {
                break;
            }
            start = newline + 1;
        }
    }

    const float lineHeight = metrics.lineHeight(fontSize_);
    float textWidth = 0.0f;
    lines_.clear();
    for (const std::string& text : texts) {
        Line line;
        line.text = text;
        line.width = metrics.measure(text, fontSize_);
        textWidth = std::max(textWidth, line.width);
        lines_.push_back(line);
    }
    const float textHeight = lineHeight * static_cast<float>(lines_.size());
    // A dimension of zero or less means fit to the text, rounded up to a whole unit: a widest line
    // of 53.2 gives a width of 54.
    Size size(dimensions_.width > 0.0f ? dimensions_.width : std::ceil(textWidth),
              dimensions_.height > 0.0f ? dimensions_.height : std::ceil(textHeight));

    // The height of the text block's upper edge. For a height of 100 and two lines of 20, top is
    // 100 for TOP, 70 for CENTER (30 free above and below) and 40 for BOTTOM.
    float top = size.height;
    if (vAlignment_ == TextVAlignment::CENTER) {
        top = (size.height + textHeight) / 2;
    } else if (vAlignment_ == TextVAlignment::BOTTOM) {
        top = textHeight;
    }
    for (size_t i = 0; i < lines_.size(); ++i) {
        Line& line = lines_[i];
        float x = 0.0f;
        if (hAlignment_ == TextHAlignment::CENTER) {
            x = (size.width - line.width) / 2;
        } else if (hAlignment_ == TextHAlignment::RIGHT) {
            x = size.width - line.width;
        }
        // The origin is the line's lower left corner, hence i + 1: with top at 70 and lines of 20,
        // the first sits at 50 and the second at 30.
        line.origin = Vec2(x, top - lineHeight * static_cast<float>(i + 1));
    }
    setContentSize(size);
}

}  // namespace engine
