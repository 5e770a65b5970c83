#include "engine/RenderTexture.h"

#include "base/Log.h"
#include "engine/DrawVisitor.h"
#include "engine/Image.h"

namespace engine {
namespace {

// Counts the nodes a draw pass reaches; the renderer will draw them instead.
class CountingVisitor : public DrawVisitor {
  public:
    void drawNode(Node&, const AffineTransform&, uint8_t) override { ++count; }
    unsigned int count = 0;
};

}  // namespace

RenderTexture* RenderTexture::create(int width, int height) {
    RenderTexture* target = new RenderTexture();
    if (!target->initWithWidthAndHeight(width, height)) {
        target->release();
        return nullptr;
    }
    target->autorelease();
    return target;
}

RenderTexture::~RenderTexture() {
    if (texture_ != nullptr) {
        texture_->release();
    }
}

bool RenderTexture::initWithWidthAndHeight(int width, int height) {
    if (width <= 0 || height <= 0 || static_cast<unsigned>(width) > Image::kMaxDimension ||
        static_cast<unsigned>(height) > Image::kMaxDimension) {
        log("RenderTexture: a target of %dx%d refused", width, height);
        return false;
    }
    if (!Node::init()) {
        return false;
    }
    width_ = width;
    height_ = height;
    assignRetained(texture_, Texture2D::create());
    setContentSize(Size(static_cast<float>(width), static_cast<float>(height)));
    return true;
}

void RenderTexture::begin() {
    if (drawing_) {
        log("RenderTexture: begin while already drawing");
        return;
    }
    drawing_ = true;
}

void RenderTexture::beginWithClear(float, float, float, float) {
    begin();
}

void RenderTexture::end() {
    if (!drawing_) {
        log("RenderTexture: end without begin");
        return;
    }
    drawing_ = false;
}

unsigned int RenderTexture::drawTree(Node* node) {
    if (!drawing_ || node == nullptr) {
        log("RenderTexture: nothing to draw, or drawing outside begin/end");
        return 0;
    }
    CountingVisitor visitor;
    node->visit(visitor, AffineTransform::identity());
    return visitor.count;
}

bool RenderTexture::saveToFile(const std::string& fullPath, ImageFormat) {
    log("RenderTexture: no picture was made, %s not saved (no renderer in this build)",
        fullPath.c_str());
    return false;
}

}  // namespace engine
