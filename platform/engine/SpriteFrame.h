#pragma once
// A sprite frame: a rectangle of a texture, with what a sprite sheet says about how it was cut.
//
// rect is the frame's origin in the texture and the picture's own (upright) size, in pixels. A
// rotated frame lies turned 90 degrees clockwise in the texture and so covers rect.size.height x
// rect.size.width pixels there from rect.origin. offset is how far the trimmed picture's centre
// lies from the centre of the untrimmed original, whose size is originalSize; a sprite of the
// frame has the original size.

#include <string>

#include "base/Ref.h"
#include "engine/Geometry.h"
#include "engine/Texture2D.h"

namespace engine {

class SpriteFrame : public Ref {
  public:
    // A frame of the whole rectangle, untrimmed, not rotated; the texture is retained.
    // Null (logged) when texture is null.
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                          const Vec2& offset, const Size& originalSize);
    // A frame of an image file loaded through the texture cache; null when it cannot be loaded.
    static SpriteFrame* create(const std::string& filename, const Rect& rect);

    ~SpriteFrame() override;

    Texture2D* getTexture() const { return texture_; }
    void setTexture(Texture2D* texture);
    const Rect& getRect() const { return rect_; }
    void setRect(const Rect& rect) { rect_ = rect; }
    bool isRotated() const { return rotated_; }
    const Vec2& getOffset() const { return offset_; }
    const Size& getOriginalSize() const { return originalSize_; }

  private:
    SpriteFrame() = default;

    Texture2D* texture_ = nullptr;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
};

}  // namespace engine
