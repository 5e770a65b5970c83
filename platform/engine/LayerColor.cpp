/*
 * Builds a layer whose fill lives in the node's own colour, opacity and content size, so later
 * changes go through the ordinary node setters. The create functions and init() all end in
 * initWithColor(), which starts from a window-sized layer and then applies the requested colour
 * and size.
 */
#include "engine/LayerColor.h"

#include "base/Log.h"
#include "engine/Director.h"

namespace engine {

LayerColor* LayerColor::create(const Color4B& color) {
    Size win = Director::getInstance()->getWinSize();
    return create(color, win.width, win.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new LayerColor();
    if (!layer->initWithColor(color, width, height)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

LayerColor* LayerColor::create() {
    return create(Color4B(0, 0, 0, 0));
}

bool LayerColor::init() {
    Size win = Director::getInstance()->getWinSize();
    return initWithColor(Color4B(0, 0, 0, 0), win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // The call names Layer explicitly: a virtual init() would come back here through
    // LayerColor::init() without end. It also sets the window's size, so the requested size must
    // be set after it.
    if (!Layer::init()) {
        return false;
    }
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::setBlendFunc(const BlendFunc& blend) {
    // Both factors are checked before the assignment, so a refused pair never replaces just one
    // half.
    if (!BlendFunc::isFactor(blend.src) || !BlendFunc::isFactor(blend.dst)) {
        log("LayerColor: blend function 0x%x, 0x%x refused", blend.src, blend.dst);
        return;
    }
    blendFunc_ = blend;
}

void LayerColor::changeWidth(float width) {
    setContentSize(Size(width, contentSize_.height));
}

void LayerColor::changeHeight(float height) {
    setContentSize(Size(contentSize_.width, height));
}

void LayerColor::changeWidthAndHeight(float width, float height) {
    setContentSize(Size(width, height));
}

}  // namespace engine
