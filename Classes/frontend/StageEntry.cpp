/*
 * Builds a stage scene, swaps it in through the chosen transition and then sets the stage on its
 * play layer. The layer is looked up first, so a failed build leaves the running scene in place.
 */
#include "frontend/StageEntry.h"

#include "base/Log.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/TransitionFade.h"
#include "gameplay/GameScene.h"
#include "ui/AnimTransition.h"

bool StageEntry::enterStage(int stage, bool endless, Transition transition) {
    engine::Scene* scene = GameScene::getScene();
    GameScene* layer = GameScene::playLayerOf(scene);
    if (layer == nullptr) {
        engine::log("StageEntry: stage %d: the stage scene was not built", stage);
        return false;
    }
    if (transition == Transition::TILED_FADE) {
        engine::TransitionFadeTR* fade = engine::TransitionFadeTR::create(1.0f, scene);
        // If no fade could be created, the scene is swapped in directly.
        engine::Director::getInstance()->replaceScene(fade != nullptr ? fade : scene);
    } else {
        AnimTransition::replaceScene(scene, false);
    }
    layer->setCurentStage(stage, endless);
    return true;
}
