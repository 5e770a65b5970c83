#include "gameplay/EndlessResultEntry.h"

#include "base/Log.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "frontend/HomeScreen.h"
#include "gameplay/GameScene.h"
#include "ui/AnimTransition.h"

void EndlessResultEntry::present(GameScene* layer, const EndlessRunResult& result) {
    engine::log(
        "EndlessResultEntry: mode %d ended after %d waves with %u kills (bests %d waves, "
        "%d kills, %d lives won); no endless result screen in this build",
        result.mode, result.waves, result.kills, result.bestWaves, result.bestKills,
        result.livesWon);
    if (layer == nullptr) {
        return;
    }
    layer->runAction(engine::Sequence::create(
        engine::DelayTime::create(kSecondsBeforeHome), engine::CallFunc::create([] {
            AnimTransition::replaceScene(HomeScreen::getScene(), true);
        })));
}

void EndlessResultEntry::leave(engine::Node* /*screen*/) {
    AnimTransition::replaceScene(HomeScreen::getScene(), true);
}
