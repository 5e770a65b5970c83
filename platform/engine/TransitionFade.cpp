/*
 * Creates the two fade transitions and times them with action sequences. Each create() returns an
 * autoreleased object, or null when initWithDuration() refuses the scenes; onEnter() later calls
 * runEffect(), whose sequence must reach finish() for the switch to happen.
 */
#include "engine/TransitionFade.h"

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/LayerColor.h"

namespace engine {

TransitionFade* TransitionFade::create(float duration, Scene* incoming) {
    return create(duration, incoming, Color3B::BLACK);
}

TransitionFade* TransitionFade::create(float duration, Scene* incoming, const Color3B& color) {
    auto* transition = new TransitionFade();
    if (!transition->initWithDuration(duration, incoming)) {
        delete transition;
        return nullptr;
    }
    transition->fadeColor_ = color;
    transition->autorelease();
    return transition;
}

void TransitionFade::runEffect() {
    // The incoming scene is drawn on top here, so left visible it would hide the outgoing one
    // during the first half.
    inScene_->setVisible(false);
    LayerColor* cover = LayerColor::create(Color4B(fadeColor_.r, fadeColor_.g, fadeColor_.b, 0));
    if (cover != nullptr) {
        addChild(cover);
        cover->runAction(Sequence::create(
            {FadeTo::create(duration_ / 2, 255), FadeTo::create(duration_ / 2, 0)}));
    }
    // With a duration of 1.0, the scenes swap at 0.5, when the cover is opaque, and finish() runs
    // at 1.0. The sequence runs on the transition, so it completes even if no cover was made.
    runAction(Sequence::create(
        {DelayTime::create(duration_ / 2), CallFunc::create([this]() { hideOutShowIn(); }),
         DelayTime::create(duration_ / 2), CallFunc::create([this]() { finish(); })}));
}

TransitionFadeTR* TransitionFadeTR::create(float duration, Scene* incoming) {
    auto* transition = new TransitionFadeTR();
    if (!transition->initWithDuration(duration, incoming)) {
        delete transition;
        return nullptr;
    }
    transition->autorelease();
    return transition;
}

void TransitionFadeTR::runEffect() {
    runAction(
        Sequence::create({DelayTime::create(duration_), CallFunc::create([this]() { finish(); })}));
}

}  // namespace engine
