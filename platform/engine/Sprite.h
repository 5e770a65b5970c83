#pragma once
// A sprite: a node that shows a rectangle of a texture (a whole image, a sheet's frame, or any
// rectangle), optionally flipped.
//
// Its content size is the untrimmed size of what it shows: the rectangle's size, or a frame's
// original size. Its anchor point is the centre. Setting a texture keeps the rectangle, so a
// picture of the same layout can replace another in place. Drawing is the renderer's: it reads
// the texture, the rectangle, the rotation, the offset and the flips.

#include <string>

#include "engine/BlendFunc.h"
#include "engine/Node.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture2D.h"

namespace engine {

class Sprite : public Node {
  public:
    // A sprite without a texture (content size zero), autoreleased.
    static Sprite* create();
    // The whole picture of an image file, loaded through the texture cache; null (logged) when
    // it cannot be loaded.
    static Sprite* create(const std::string& filename);
    static Sprite* create(const std::string& filename, const Rect& rect);
    // The whole texture, or a rectangle of it; null (logged) for a null texture.
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // A frame of the sprite-frame cache; null (logged) when the cache has no such frame.
    static Sprite* createWithSpriteFrameName(const std::string& frameName);

    ~Sprite() override;

    bool init() override;
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    virtual bool initWithFile(const std::string& filename);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);

    // Shows another texture through the current rectangle (retained; null shows nothing).
    virtual void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_; }

    // Shows a rectangle of the texture, untrimmed and not rotated: content size = rect.size.
    void setTextureRect(const Rect& rect);
    // The full form: the rectangle, its rotation in the texture and the untrimmed size.
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rectRotated_; }

    // Shows a frame: its texture, rectangle, rotation and offset; content size = its original
    // size. A null frame is logged and ignored.
    virtual void setDisplayFrame(SpriteFrame* frame);
    void setSpriteFrame(SpriteFrame* frame) { setDisplayFrame(frame); }
    // Shows the cached frame of that name; false (logged, nothing changed) when there is none.
    bool setDisplayFrameWithName(const std::string& frameName);
    // True when the sprite shows the frame's texture and rectangle.
    bool isFrameDisplayed(const SpriteFrame* frame) const;
    // A new frame (autoreleased) of what the sprite shows; null without a texture.
    SpriteFrame* displayFrame() const;

    // Mirrors the picture inside the content without moving the node or changing its scale.
    void setFlipX(bool flip) { flipX_ = flip; }
    bool isFlipX() const { return flipX_; }
    void setFlipY(bool flip) { flipY_ = flip; }
    bool isFlipY() const { return flipY_; }

    // How the picture mixes with what is behind it (premultiplied alpha by default). A factor
    // that GL does not know is logged and the function left as it was.
    void setBlendFunc(const BlendFunc& blend);
    const BlendFunc& getBlendFunc() const { return blendFunc_; }

    // Where the trimmed rectangle's bottom left sits in the content (frames trimmed by a sheet
    // sit off the origin); the flips mirror it.
    Vec2 getOffsetPosition() const;

  protected:
    Texture2D* texture_ = nullptr;
    Rect rect_;
    bool rectRotated_ = false;
    Vec2 unflippedOffset_;  // the frame's offset, trimmed centre minus untrimmed centre
    bool flipX_ = false;
    bool flipY_ = false;
    BlendFunc blendFunc_ = BlendFunc::ALPHA_PREMULTIPLIED;
};

}  // namespace engine
