/*
 * Builds the scenes for the end of a run and the area carousel by putting the game's own screens
 * straight into the state to be shown. Each builder first brings up the level data and the
 * player's items, then creates the scene, then sets fields and calls the screen's methods in the
 * order the state needs. The three result scenes share one helper that prepares a stage layer. The
 * loaded data sits in static members, so a later scene in the same process finds it already there.
 */
#include "pictures/RunEndScenes.h"

#include <string>
#include <vector>

#include "base/FileUtils.h"
#include "data/Analytics.h"
#include "data/GameConfig.h"
#include "data/PlayerData.h"
#include "data/StagesSystem.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/LayerColor.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "gameplay/AreaElements.h"
#include "gameplay/AreasScroller.h"
#include "gameplay/GameOverScreen.h"
#include "gameplay/GameScene.h"
#include "gameplay/ResultScreen.h"
#include "gameplay/StageOverScreen.h"
#include "ui/ShadowLabel.h"
#include "ui/TextImageButton.h"

namespace pictures {
namespace {

// The level data and the player's items, as the splash brings them up.
void bringUpGame() {
    // A file already in the writable directory is kept, so only absent ones are copied; one that
    // is not among the assets either is skipped.
    for (const char* name : {"GameConfig.json", "Stages.json"}) {
        const std::string placed = engine::FileUtils::getWritablePath() + "/" + name;
        std::string text;
        if (!engine::FileUtils::isFileExist(placed) &&
            engine::FileUtils::readFile(engine::FileUtils::fullPathForFilename(name), &text)) {
            engine::FileUtils::writeFileAtomically(placed, text);
        }
    }
    // The capture reads the configuration before the factory runs: read it again when the
    // files were only placed now.
    if (!GameConfig::config.IsObject() || GameConfig::config.ObjectEmpty()) {
        // IsObject() is asked first in the test above because RapidJSON's ObjectEmpty() asserts
        // that the value is an object.
        GameConfig::isConfigRead = false;
        GameConfig::initialize();
    }
    // The stages are read once per process; a second scene finds the list filled.
    if (StagesSystem::m_Stages.empty()) {
        StagesSystem::getStagesVector();
    }
    PlayerData::bringUp();
}

// A stage scene set up without its power-up selection, its buttons holding the equipped
// power-ups as a play from the selection leaves them (the stage's loop is not started).
engine::Scene* stageWithout(int stage, bool endless, GameScene** layer) {
    bringUpGame();
    engine::Scene* scene = GameScene::getScene();
    *layer = GameScene::playLayerOf(scene);
    // *layer is already written here, so on this path the caller gets null for both the scene and
    // the layer.
    if (*layer == nullptr) {
        return nullptr;
    }
    (*layer)->setCurentStage(stage, endless);
    if (engine::Node* selection = (*layer)->getChildByTag(GameScene::kSelectionTag)) {
        selection->removeFromParent();
    }
    (*layer)->setPowerUps();
    return scene;
}

}  // namespace

engine::Scene* resultCountingScene() {
    GameScene* layer = nullptr;
    engine::Scene* scene = stageWithout(2, false, &layer);
    ResultScreen* result = layer != nullptr ? layer->resultScreen : nullptr;
    if (result == nullptr) {
        return scene;
    }
    // The index counts from 0, so 2 is the third stage; it matches the stage given to stageWithout
    // and the last argument of the next call.
    result->stageIndex = 2;
    result->intitalizeBeforeCall(48, 90, 2);
    // The popup is shown by hand here, where resultRewardScene calls appear().
    result->setVisible(true);
    result->actionButton->setVisible(false);
    // The sugar phase is over and the box shows the wall health: the count goes on from here.
    result->total_wallhealth->setString(std::to_string(result->sugarCoins));
    // The box gets its starting values while state is 4, and only then does state move to 5, where
    // the count is picked up by the frames that follow.
    result->state = 4;
    result->setIntialValuesForVaiableBox();
    result->state = 5;
    return scene;
}

engine::Scene* resultRewardScene() {
    GameScene* layer = nullptr;
    engine::Scene* scene = stageWithout(6, false, &layer);
    ResultScreen* result = layer != nullptr ? layer->resultScreen : nullptr;
    if (result == nullptr) {
        return scene;
    }
    // The reward is put in before the popup is initialised and made to appear.
    result->rewards = {{"KULFI", 1}};
    result->stageIndex = 6;
    result->intitalizeBeforeCall(20, 40, 6);
    result->appear();
    return scene;
}

engine::Scene* endlessResultScene() {
    GameScene* layer = nullptr;
    engine::Scene* scene = stageWithout(0, true, &layer);
    if (layer == nullptr) {
        return scene;
    }
    // The mode, the waves and the kills are in place before handleGameOver() ends the run the way
    // the game does. The result popup is not touched directly, so only the layer is tested for
    // null.
    layer->endlessMode = 3;
    layer->endlessWaves = 120;
    Analytics::sharedAnalytics()->addValue(GLOBBO_KILLED, 57);
    layer->handleGameOver();
    return scene;
}

engine::Scene* gameOverScene() {
    bringUpGame();
    engine::Scene* scene = GameOverScreen::getScene();
    if (GameOverScreen* screen = GameOverScreen::screenOf(scene)) {
        screen->setHeading("The wall fell!");
    }
    return scene;
}

engine::Scene* stageOverScene() {
    bringUpGame();
    engine::Scene* scene = StageOverScreen::getScene();
    if (StageOverScreen* screen = StageOverScreen::screenOf(scene)) {
        screen->setHeading("Stage cleared");
    }
    return scene;
}

engine::Scene* areaCarouselScene() {
    bringUpGame();
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(engine::LayerColor::create(engine::Color4B(40, 90, 60, 255)));
    std::vector<AreaElements*> cards;
    for (size_t i = 0; i < StagesSystem::m_Areas.size(); ++i) {
        const Areas& area = StagesSystem::m_Areas[i];
        AreaElements* card = AreaElements::readCard();
        // A card that cannot be read is left out, while the others keep their area's index:
        // without the second card, the next one still has id 2 and reads "Area 3".
        if (card == nullptr) {
            continue;
        }
        card->handleScale();
        card->initalizer(area.icon, "idle", "hurt");
        if (card->area != nullptr) {
            card->area->setColor(area.iconBg);
        }
        card->addSilhouette();
        card->setId(static_cast<int>(i));
        // The two calls take opposite values: areas 0 to 2 are unlocked, the rest locked.
        card->setIsUnlocked(i < 3);
        card->setLock(i >= 3);
        if (card->AreaNumber != nullptr) {
            card->AreaNumber->setString("Area " + std::to_string(i + 1));
        }
        if (card->StageNumber != nullptr) {
            // Stage indices count from 0, so an area from 0 to 4 reads "1 - 5".
            card->StageNumber->setString(std::to_string(area.start + 1) + " - " +
                                         std::to_string(area.end + 1));
        }
        card->setProgressBar(i < 2 ? 100.0f : (i == 2 ? 40.0f : 0.0f));
        cards.push_back(card);
    }
    AreasScroller* carousel = AreasScroller::create();
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    carousel->createScroller(cards, engine::Size(win.width, 160));
    // The 80 is half the scroller's height of 160, so the two change together.
    carousel->setPosition(0, win.height * 0.5f - 80);
    scene->addChild(carousel);
    // Counts from 0, so 1 is the second card.
    carousel->setIntialNode(1);
    return scene;
}

}  // namespace pictures
