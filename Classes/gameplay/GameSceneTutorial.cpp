// The in-stage tutorials, driven by tutorialStep: on the first stage, how to shoot and how to use
// a power-up (steps 1 to 9); on the second, that sugar can be bought with coins (steps 10 to 17);
// 18 once finished. Each runs once per installation ("ShowFtue", "ShowMabrlesFtue"). The overlay
// "FtueAnimations.ccbi" plays the sequences "Shoot", "Power", "MoreMarbles" and "BuyMarbles".
//
// Steps advance here (the frame's handler and the end of a sequence), in setCurentStage,
// waveFinished, the power-up button of slot 0, the layer's touches and the sugar button.

#include "base/Log.h"
#include "base/UserDefault.h"
#include "ccb/AnimationManager.h"
#include "data/GameConfig.h"
#include "data/Inventory.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "frontend/SceneFile.h"
#include "gameplay/GameScene.h"
#include "gameplay/PowerUp.h"
#include "ui/SceneBinding.h"
#include "ui/UiUtils.h"

namespace {

constexpr int kSeparatelyScaledTag = 10;

void showNode(engine::Node* node, bool shown) {
    if (node != nullptr) {
        node->setVisible(shown);
    }
}

}  // namespace

void GameScene::addFtueLayer() {
    if (ftueNode != nullptr) {
        return;  // one overlay for the layer's life
    }
    engine::Node* overlay = SceneFile::read(kFtueFile, {}, SceneFile::NO_WIDGETS);
    if (overlay == nullptr) {
        engine::log("GameScene::addFtueLayer: no tutorial overlay from %s", kFtueFile);
        return;
    }
    engine::ccb::AnimationManager* manager = SceneBinding::takeManager(overlay, ftueAnimation);
    UiUtils::handleScale(overlay);
    UiUtils::handleScale(overlay->getChildByTag(kSeparatelyScaledTag));
    if (manager != nullptr) {
        manager->setAnimationCompletedCallback(this, &GameScene::onFtueScreenAnimOver);
    }
    ftueNode = overlay;
    addChild(ftueNode, 12);
}

void GameScene::ftueHandler() {
    if (state == OVER) {
        return;  // a hint that paused now would hold the result screen's delay for ever
    }
    switch (tutorialStep) {
        case 1:
            if (isEnemyInTheMiddle()) {
                addFtueLayer();
                showNode(ftueNode, true);
                tutorialStep = 2;
                runFtueShoot();
                tutorialStep = 3;
            }
            break;
        case 5:
            // The hint pauses the stage until button 1 is pressed: it waits for a button that
            // can be pressed, since a power-up does not reload while the stage is paused.
            if (hasEnoughSugar() && powerUps[0]->isReady()) {
                showNode(ftueNode, true);
                tutorialStep = 6;
                runFtuepower();
                pause();
                tutorialStep = 7;
            }
            break;
        case 9:
            showNode(ftueNode, false);
            engine::UserDefault::getInstance().setBoolForKey("ShowFtue", false);
            engine::UserDefault::getInstance().flush();
            tutorialStep = 18;
            resume();
            break;
        case 11:
            showNode(ftueNode, true);
            runShowMarbles();
            // The sugar it then asks to buy must be affordable.
            if (Inventory::getItemCount(Inventory::COINS) < 51) {
                Inventory::addItemCount(Inventory::COINS, 50);
            }
            pause();
            tutorialStep = 12;
            break;
        case 15:
            showNode(ftueNode, true);
            runShowTapToBuy();
            pause();
            tutorialStep = 16;
            break;
        default:
            break;
    }
}

void GameScene::endSugarTutorial() {
    tutorialStep = 18;
    showNode(ftueNode, false);
    engine::UserDefault::getInstance().setBoolForKey("ShowMabrlesFtue", false);
    if (state == PAUSED) {
        resume();
    }
}

void GameScene::onFtueScreenAnimOver() {
    if (ftueAnimation == nullptr) {
        return;
    }
    const std::string& ended = ftueAnimation->getLastCompletedSequenceName();
    auto again = [this](float delay, void (GameScene::*run)()) {
        runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                           engine::CallFunc::create(this, run)));
    };
    if (ended == "Shoot" && (tutorialStep == 3 || tutorialStep == 4)) {
        again(1.0f, &GameScene::runFtueShoot);
        tutorialStep = 4;
    } else if (ended == "Power" && (tutorialStep == 7 || tutorialStep == 8)) {
        again(0.5f, &GameScene::runFtuepower);
        tutorialStep = 8;
    } else if (ended == "MoreMarbles" && (tutorialStep == 12 || tutorialStep == 13)) {
        tutorialStep = 13;
    } else if (ended == "BuyMarbles" && (tutorialStep == 16 || tutorialStep == 17)) {
        again(0.5f, &GameScene::runShowTapToBuy);
        tutorialStep = 17;
    }
}

void GameScene::runFtueShoot() {
    if (ftueAnimation != nullptr) {
        ftueAnimation->runAnimationsForSequenceNamed("Shoot");
    }
}

void GameScene::runFtuepower() {
    if (ftueAnimation != nullptr) {
        ftueAnimation->runAnimationsForSequenceNamed("Power");
    }
}

void GameScene::runShowTapToBuy() {
    if (ftueAnimation != nullptr) {
        ftueAnimation->runAnimationsForSequenceNamed("BuyMarbles");
    }
}

void GameScene::runShowMarbles() {
    if (ftueAnimation != nullptr) {
        ftueAnimation->runAnimationsForSequenceNamed("MoreMarbles");
    }
}
