/*
 * Runs one drawing pass at a time into an off-screen target and turns the result into a texture.
 * Opening sets drawing_ for the begin/end pairing and targetOpen_ for whether the renderer really
 * took the target; drawing and closing reach the renderer only when the second is set. Closing
 * reads the pixels back through an Image into texture_, which is also what gets saved.
 */
#include "engine/RenderTexture.h"

#include "base/Log.h"
#include "engine/DrawVisitor.h"
#include "engine/Image.h"
#include "engine/RenderBackend.h"

namespace engine {
namespace {

// Counts the nodes a pass reaches when there is no renderer to draw them.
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
    // Ids start at 1, so 0 means init was refused before a target was numbered. The renderer may
    // also have been uninstalled since, and then there is nobody to tell.
    if (targetId_ != 0 && renderBackend() != nullptr) {
        renderBackend()->releaseTarget(targetId_);
    }
    if (texture_ != nullptr) {
        texture_->release();
    }
}

bool RenderTexture::initWithWidthAndHeight(int width, int height) {
    // The sign is tested first, so the casts to unsigned see positive values only.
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
    targetId_ = newRenderTargetId();
    assignRetained(texture_, Texture2D::create());
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Size(static_cast<float>(width), static_cast<float>(height)));
    return true;
}

void RenderTexture::open(const Color4F* clear) {
    if (drawing_) {
        log("RenderTexture: begin while already drawing");
        return;
    }
    // drawing_ goes on even when no target opens, so that the matching end() is accepted. texture_
    // is passed along only when it has pixels to start from.
    drawing_ = true;
    RenderBackend* backend = renderBackend();
    targetOpen_ = backend != nullptr && backend->beginTarget(targetId_, width_, height_, clear,
                                                             hasPicture() ? texture_ : nullptr);
}

void RenderTexture::begin() {
    open(nullptr);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    // The colour lives on this stack frame, so the renderer has to read it during beginTarget.
    Color4F clear(r, g, b, a);
    open(&clear);
}

void RenderTexture::end() {
    if (!drawing_) {
        log("RenderTexture: end without begin");
        return;
    }
    // The flags are cleared before the read-back can fail, so a failure leaves texture_ with its
    // earlier picture and the next begin is accepted.
    drawing_ = false;
    if (!targetOpen_) {
        return;
    }
    targetOpen_ = false;
    std::vector<uint8_t> pixels;
    RenderBackend* backend = renderBackend();
    if (backend == nullptr || !backend->endTarget(targetId_, &pixels)) {
        log("RenderTexture: the picture of %dx%d could not be read back", width_, height_);
        return;
    }
    Image* image = Image::create();
    if (image->initWithRawData(std::move(pixels), width_, height_)) {
        texture_->initWithImage(image);
    }
}

unsigned int RenderTexture::drawTree(Node* node) {
    if (!drawing_ || node == nullptr) {
        log("RenderTexture: nothing to draw, or drawing outside begin/end");
        return 0;
    }
    RenderBackend* backend = renderBackend();
    if (targetOpen_ && backend != nullptr) {
        return backend->drawIntoTarget(targetId_, node);
    }
    // Without an open target the tree is still walked, so the caller gets a node count although no
    // picture changes.
    CountingVisitor visitor;
    node->visit(visitor, AffineTransform::identity());
    return visitor.count;
}

bool RenderTexture::saveToFile(const std::string& fullPath, ImageFormat format) {
    if (!hasPicture()) {
        log("RenderTexture: no picture was made, %s not saved", fullPath.c_str());
        return false;
    }
    if (format != ImageFormat::PNG) {
        log("RenderTexture: only PNG pictures are written by this build, %s not saved",
            fullPath.c_str());
        return false;
    }
    Image* image = Image::create();
    if (!image->initWithRawData(texture_->getPixels(), width_, height_)) {
        return false;
    }
    return image->saveToFile(fullPath);
}

}  // namespace engine
