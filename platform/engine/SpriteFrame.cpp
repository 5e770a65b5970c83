/*
 * Builds frames that each hold a reference to their texture. The file form gets the texture from
 * the texture cache and goes on through the short form to the five-argument one, where the frame
 * is filled in. The result is autoreleased, so a caller that keeps it must retain it; the
 * destructor gives up the frame's hold on the texture.
 */
#include "engine/SpriteFrame.h"

#include "base/Log.h"
#include "engine/TextureCache.h"

namespace engine {

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    // Passing the cut size as the original size marks the frame as untrimmed.
    return createWithTexture(texture, rect, false, Vec2(), rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                            const Vec2& offset, const Size& originalSize) {
    if (texture == nullptr) {
        log("SpriteFrame: no texture for a frame");
        return nullptr;
    }
    SpriteFrame* frame = new SpriteFrame();
    assignRetained(frame->texture_, texture);
    frame->rect_ = rect;
    frame->rotated_ = rotated;
    frame->offset_ = offset;
    frame->originalSize_ = originalSize;
    frame->autorelease();
    return frame;
}

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (texture == nullptr) {
        log("SpriteFrame: cannot load %s", filename.c_str());
        return nullptr;
    }
    return createWithTexture(texture, rect);
}

SpriteFrame::~SpriteFrame() {
    if (texture_ != nullptr) {
        texture_->release();
    }
}

void SpriteFrame::setTexture(Texture2D* texture) {
    assignRetained(texture_, texture);
}

}  // namespace engine
