#pragma once
// A layer filled with one colour at an opacity (drawn by the renderer's pass), its colour given
// straight and mixed by its blend function.

#include "engine/BlendFunc.h"
#include "engine/Layer.h"

namespace engine {

class LayerColor : public Layer {
  public:
    // The size of the window.
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    // Transparent black.
    static LayerColor* create();

    bool initWithColor(const Color4B& color, float width, float height);
    bool init() override;

    void changeWidth(float width);
    void changeHeight(float height);
    void changeWidthAndHeight(float width, float height);

    // A factor that GL does not know is logged and the function left as it was.
    void setBlendFunc(const BlendFunc& blend);
    const BlendFunc& getBlendFunc() const { return blendFunc_; }

  private:
    BlendFunc blendFunc_ = BlendFunc::ALPHA_NON_PREMULTIPLIED;
};

}  // namespace engine
