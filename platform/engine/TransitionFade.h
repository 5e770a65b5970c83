#pragma once
// The stock fade transitions.

#include "engine/TransitionScene.h"

namespace engine {

// Fades the outgoing scene out to a colour, then the incoming one in: a layer of the colour over
// both scenes turns opaque over the first half of the duration and clear again over the second;
// the incoming scene is shown (and the outgoing one hidden) at half the duration; the transition
// finishes at the end.
class TransitionFade : public TransitionScene {
  public:
    static TransitionFade* create(float duration, Scene* incoming);
    static TransitionFade* create(float duration, Scene* incoming, const Color3B& color);
    const Color3B& getFadeColor() const { return fadeColor_; }

  protected:
    void runEffect() override;

  private:
    Color3B fadeColor_ = Color3B::BLACK;
};

// The outgoing scene fades away in tiles from the bottom left towards the top right, uncovering
// the incoming scene beneath it; the transition finishes at the end of the duration.
class TransitionFadeTR : public TransitionScene {
  public:
    static TransitionFadeTR* create(float duration, Scene* incoming);

  protected:
    bool isInSceneOnTop() const override { return false; }
    void runEffect() override;
};

}  // namespace engine
