/*
 * Copies a finished run's numbers into the endless result popup and lays it over the play layer,
 * or schedules the way home when the popup cannot be read.
 */
#include "gameplay/EndlessResultEntry.h"

#include <string>

#include "base/Log.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/LabelTTF.h"
#include "frontend/HomeScreen.h"
#include "gameplay/EndlessRewardScreen.h"
#include "gameplay/GameScene.h"
#include "ui/AnimTransition.h"

namespace {

// A label that the scene file did not bind is null, and its number is skipped.
void write(engine::LabelTTF* label, long value) {
    if (label != nullptr) {
        label->setString(std::to_string(value));
    }
}

}  // namespace

void EndlessResultEntry::present(GameScene* layer, const EndlessRunResult& result) {
    engine::log("EndlessResultEntry: mode %d ended after %d waves with %u kills", result.mode,
                result.waves, result.kills);
    if (layer == nullptr) {
        return;
    }
    EndlessRewardScreen* screen = EndlessRewardScreen::getEndlessResultScreen();
    if (screen == nullptr) {
        engine::log("EndlessResultEntry: no endless result screen; home in %.1f s",
                    kSecondsBeforeHome);
        layer->runAction(engine::Sequence::create(
            engine::DelayTime::create(kSecondsBeforeHome), engine::CallFunc::create([] {
                AnimTransition::replaceScene(HomeScreen::getScene(), true);
            })));
        return;
    }
    write(screen->globbosKilled, static_cast<long>(result.kills));
    write(screen->wavesCleared, result.waves);
    write(screen->BestWavesCleared, result.bestWaves);
    write(screen->BestglobbosKilled, result.bestKills);
    write(screen->rewardCount, result.livesWon);
    // The mode and the stage must be in place before logCounters(), which puts both into each row.
    screen->setModeIcon(result.mode);
    screen->stageIndex = result.stageIndex;
    screen->logCounters();
    layer->addChild(screen, 13);
}

void EndlessResultEntry::leave(engine::Node* screen) {
    // The cast gives null for a null screen and for another kind of node, and both go straight
    // home. The popup's own handler is preferred because its flag lets only the first call start
    // the transition.
    if (auto* popup = dynamic_cast<EndlessRewardScreen*>(screen)) {
        popup->homeClicked(nullptr);
        return;
    }
    AnimTransition::replaceScene(HomeScreen::getScene(), true);
}
