/*
 * Creates sprites and keeps the texture, rectangle, offset and flips that describe their picture.
 * The factories go through make(), and the init variants all meet in initWithTexture(), which
 * clears flips and offset before it sets the texture and rectangle. setDisplayFrame() adds what a
 * bare rectangle lacks: the frame's offset and original size. The drawn position is worked out on
 * request in getOffsetPosition(), so changing a flip needs no other update.
 */
#include "engine/Sprite.h"

#include "base/Log.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

namespace engine {
namespace {

// Creates, initialises and autoreleases, or returns null.
template <class Init>
Sprite* make(Init init) {
    // The new sprite starts with one reference: a failed init releases it, which frees the sprite,
    // and a successful one hands it to the autorelease pool.
    Sprite* sprite = new Sprite();
    if (!init(sprite)) {
        sprite->release();
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

}  // namespace

Sprite* Sprite::create() {
    return make([](Sprite* s) { return s->init(); });
}

Sprite* Sprite::create(const std::string& filename) {
    return make([&](Sprite* s) { return s->initWithFile(filename); });
}

Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
    return make([&](Sprite* s) {
        Texture2D* texture = TextureCache::getInstance()->addImage(filename);
        if (texture == nullptr) {
            log("Sprite: cannot load %s", filename.c_str());
            return false;
        }
        return s->initWithTexture(texture, rect, false);
    });
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return make([&](Sprite* s) {
        if (texture == nullptr) {
            log("Sprite: no texture given");
            return false;
        }
        Rect whole(0, 0, texture->getContentSize().width, texture->getContentSize().height);
        return s->initWithTexture(texture, whole, false);
    });
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    return make([&](Sprite* s) {
        if (texture == nullptr) {
            log("Sprite: no texture given");
            return false;
        }
        return s->initWithTexture(texture, rect, rotated);
    });
}

// A null frame is caught in initWithSpriteFrame(), which logs it, so make() returns null.
Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return make([&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (frame == nullptr) {
        log("Sprite: no sprite frame named '%s'", frameName.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(frame);
}

Sprite::~Sprite() {
    if (texture_ != nullptr) {
        texture_->release();
    }
}

bool Sprite::init() {
    // A sprite without a texture is valid: the empty rectangle gives it content size zero.
    return initWithTexture(nullptr, Rect(), false);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2(0.5f, 0.5f));
    flipX_ = false;
    flipY_ = false;
    // Clearing the offset keeps a sprite that is initialised again from carrying over the shift of
    // an earlier trimmed frame. The blend function is not reset here.
    unflippedOffset_ = Vec2();
    setTexture(texture);
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithFile(const std::string& filename) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (texture == nullptr) {
        log("Sprite: cannot load %s", filename.c_str());
        return false;
    }
    Size size = texture->getContentSize();
    return initWithTexture(texture, Rect(0, 0, size.width, size.height), false);
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (frame == nullptr) {
        log("Sprite: no sprite frame given");
        return false;
    }
    // This first pass sizes the content to the trimmed rectangle; setDisplayFrame() then puts in
    // the original size and the offset. A 40 x 30 rectangle cut from a 64 x 64 picture gives
    // content 40 x 30 here and 64 x 64 at the end.
    if (!initWithTexture(frame->getTexture(), frame->getRect(), frame->isRotated())) {
        return false;
    }
    setDisplayFrame(frame);
    return true;
}

void Sprite::setTexture(Texture2D* texture) {
    assignRetained(texture_, texture);
}

void Sprite::setTextureRect(const Rect& rect) {
    setTextureRect(rect, false, rect.size);
}

// The offset is not part of this call: setDisplayFrame() stores it beforehand and
// initWithTexture() zeroes it.
void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    rect_ = rect;
    rectRotated_ = rotated;
    setContentSize(untrimmedSize);
}

void Sprite::setDisplayFrame(SpriteFrame* frame) {
    if (frame == nullptr) {
        log("Sprite: no sprite frame to display");
        return;
    }
    unflippedOffset_ = frame->getOffset();
    // Frames of one sheet share a texture, so stepping between them changes only the rectangle and
    // offset and skips the virtual setTexture().
    if (frame->getTexture() != texture_) {
        setTexture(frame->getTexture());
    }
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

bool Sprite::setDisplayFrameWithName(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (frame == nullptr) {
        log("Sprite: no sprite frame named '%s' to display", frameName.c_str());
        return false;
    }
    setDisplayFrame(frame);
    return true;
}

// Rotation, offset and original size are not compared, so two frames with the same texture and
// rectangle both count as displayed.
bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    return frame != nullptr && frame->getTexture() == texture_ && frame->getRect() == rect_;
}

SpriteFrame* Sprite::displayFrame() const {
    if (texture_ == nullptr) {
        return nullptr;
    }
    // The content size goes in as the original size, so passing the result to setDisplayFrame()
    // restores the same picture. Flips are not part of a frame and are not carried over.
    return SpriteFrame::createWithTexture(texture_, rect_, rectRotated_, unflippedOffset_,
                                          contentSize_);
}

void Sprite::setBlendFunc(const BlendFunc& blend) {
    // Both factors are checked before anything is stored, so a refused pair never leaves one half
    // changed.
    if (!BlendFunc::isFactor(blend.src) || !BlendFunc::isFactor(blend.dst)) {
        log("Sprite: blend function 0x%x, 0x%x refused", blend.src, blend.dst);
        return;
    }
    blendFunc_ = blend;
}

// For content 100 x 80, a 60 x 40 rectangle and offset (10, -5), the centring margins are (20, 20)
// and the result is (30, 15). With flipX the offset's x becomes -10 and the result is (10, 15):
// the 30 on the left swaps with the 10 on the right.
Vec2 Sprite::getOffsetPosition() const {
    // The trimmed rectangle is centred on the untrimmed one, moved by the frame's offset.
    Vec2 offset(unflippedOffset_.x * (flipX_ ? -1.0f : 1.0f),
                unflippedOffset_.y * (flipY_ ? -1.0f : 1.0f));
    return Vec2(offset.x + (contentSize_.width - rect_.size.width) / 2,
                offset.y + (contentSize_.height - rect_.size.height) / 2);
}

}  // namespace engine
