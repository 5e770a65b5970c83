#include "frontend/StageEntry.h"

#include "base/Log.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/TransitionFade.h"
#include "ui/AnimTransition.h"

namespace {

StageEntry::Builder& builder() {
    // The play layer's GameScene::getScene and GameScene::setCurentStage, once it is part of the
    // build.
    static StageEntry::Builder instance;
    return instance;
}

}  // namespace

bool StageEntry::enterStage(int stage, bool endless, Transition transition) {
    if (!builder()) {
        engine::log("StageEntry: stage %d cannot be built: no stage scene in this build", stage);
        return false;
    }
    engine::Scene* scene = builder()(stage, endless);
    if (scene == nullptr) {
        engine::log("StageEntry: stage %d: the stage scene was not built", stage);
        return false;
    }
    if (transition == Transition::TILED_FADE) {
        engine::TransitionFadeTR* fade = engine::TransitionFadeTR::create(1.0f, scene);
        engine::Director::getInstance()->replaceScene(fade != nullptr ? fade : scene);
    } else {
        AnimTransition::replaceScene(scene, false);
    }
    return true;
}

void StageEntry::setBuilder(Builder value) {
    builder() = std::move(value);
}

bool StageEntry::hasBuilder() {
    return static_cast<bool>(builder());
}
