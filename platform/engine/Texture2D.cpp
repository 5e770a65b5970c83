/*
 * Makes textures from decoded images and gives each a number by which the render backend knows it.
 * Filling a texture raises its revision, and destroying it reports its number to the backend if
 * there is one.
 */
#include "engine/Texture2D.h"

#include "base/Log.h"
#include "engine/Image.h"
#include "engine/RenderBackend.h"

namespace engine {
namespace {
unsigned int gNextName = 1;
}

Texture2D::Texture2D() : name_(gNextName++) {}

Texture2D::~Texture2D() {
    if (RenderBackend* listener = renderBackend()) {
        listener->textureReleased(name_);
    }
}

Texture2D* Texture2D::create() {
    Texture2D* texture = new Texture2D();
    texture->autorelease();
    return texture;
}

Texture2D* Texture2D::createWithImage(Image* image) {
    Texture2D* texture = new Texture2D();
    if (!texture->initWithImage(image)) {
        // Nobody else has seen this texture, so it is released at once instead of being
        // autoreleased.
        texture->release();
        return nullptr;
    }
    texture->autorelease();
    return texture;
}

bool Texture2D::initWithImage(Image* image) {
    width_ = 0;
    height_ = 0;
    pixels_.clear();
    // Raised before the image is checked: a refused image also changes the pixels, by emptying
    // them.
    ++revision_;
    if (image == nullptr || image->isEmpty()) {
        log("Texture2D: no picture to make a texture of");
        return false;
    }
    width_ = image->getWidth();
    height_ = image->getHeight();
    pixels_ = image->getData();
    return true;
}

}  // namespace engine
