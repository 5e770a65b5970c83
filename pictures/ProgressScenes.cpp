#include "pictures/ProgressScenes.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "base/Clock.h"
#include "base/FileUtils.h"
#include "base/Log.h"
#include "bridge/LeanPlumVariable.h"
#include "dailybonus/DailyBonusSystem.h"
#include "data/GameConfig.h"
#include "data/Inventory.h"
#include "data/StagesSystem.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "frontend/HomeScreen.h"
#include "frontend/PopupContainer.h"
#include "quests/QuestSystem.h"

namespace pictures {
namespace {

// The game's launch sets a design resolution only for a window smaller than the design in both
// directions; a bigger window keeps its own points, and the UI scale factors grow with it.
void useTheGamesWindow() {
    engine::Director* director = engine::Director::getInstance();
    const engine::Size window = director->getWinSizeInPixels();
    if (std::max(window.width / 320.0f, window.height / 480.0f) >= 1.0f) {
        director->setFrameSize(window);
    }
    GameConfig::initialize();
}

void placeFromAssets(const std::string& asset, const std::string& name) {
    std::string text;
    if (!engine::FileUtils::readFile(engine::FileUtils::fullPathForFilename(asset), &text)) {
        engine::log("ProgressScenes: no %s among the assets", asset.c_str());
        return;
    }
    engine::FileUtils::writeFileAtomically(engine::FileUtils::getWritablePath() + "/" + name, text);
}

// The game as the phone leaves it before the hub: the level data, the two lists, no saved
// progress, a fresh run.
void setUpGame() {
    if (!GameConfig::config.IsObject()) {
        // The level files as the phone places them (the picture tool has; a test may not).
        placeFromAssets("GameConfig.json", "GameConfig.json");
        placeFromAssets("Stages.json", "Stages.json");
        GameConfig::reset();
    }
    useTheGamesWindow();
    if (!StagesSystem::isFileReady) {
        StagesSystem::getStagesVector();
    }
    placeFromAssets("desktop/QuestList.plist", "QuestList.plist");
    placeFromAssets("desktop/DailyBonusList.plist", "DailyBonusList.plist");
    for (const std::string& save :
         {QuestSystem::saveFilePath(), DailyBonusSystem::saveFilePath()}) {
        std::remove(save.c_str());
    }
    Inventory::reset();
    QuestSystem::sharedQuestSystem()->reset();
    DailyBonusSystem::sharedDailyBonusSystem()->reset();
    LeanPlumVariable::m_isFirstSession = true;
    PopupContainer::isActive = false;
}

HomeScreen* hubOf(engine::Scene* scene) {
    return scene != nullptr && !scene->getChildren().empty()
               ? dynamic_cast<HomeScreen*>(scene->getChildren().back())
               : nullptr;
}

}  // namespace

engine::Scene* questPopupScene(QuestShown shown) {
    setUpGame();
    QuestSystem* quests = QuestSystem::sharedQuestSystem();
    quests->load();
    const int steps = shown == QuestShown::NO_MORE ? 6 : 2;
    for (int i = 0; i < steps; ++i) {
        quests->nextQuest();
    }
    if (shown != QuestShown::NO_MORE && quests->taskCount >= 2) {
        const bool complete = shown == QuestShown::COMPLETE;
        quests->progress[0] = complete ? quests->tasks[0].quantity : 12;
        quests->startTime[0] = static_cast<int32_t>(engine::Clock::now() - 75);
        quests->progress[1] = complete ? quests->tasks[1].quantity : 1;
    }
    HomeScene* scene = HomeScreen::getScene();
    if (HomeScreen* hub = hubOf(scene)) {
        hub->questModeClicked(nullptr);
    }
    return scene;
}

engine::Scene* dailyPopupScene(int presentDay, bool reward) {
    setUpGame();
    DailyBonusSystem* daily = DailyBonusSystem::sharedDailyBonusSystem();
    daily->load();
    daily->presentDay = static_cast<int16_t>(std::min(std::max(presentDay, 0), 4));
    // Stopped once before (a stage left through the pause screen): the daily bonus is on.
    daily->stopCount = 1;
    const Task* today = daily->getTodaysTask();
    daily->progress = reward && today != nullptr ? today->quantity : 1;
    // Entering the hub starts the daily bonus and offers today's popup.
    return HomeScreen::getScene();
}

engine::Vec2 dailyButtonPoint(int windowWidth, int windowHeight) {
    const float sx = windowWidth / 320.0f;
    const float sy = windowHeight / 480.0f;
    if (std::max(sx, sy) < 1.0f) {
        return engine::Vec2(160.0f, 80.0f);  // the design's points
    }
    const float scale = std::min(sx, sy) < 1.0f ? 1.0f : std::min(sx, sy);
    return engine::Vec2(windowWidth * 0.5f, windowHeight * 0.5f - 160.0f * scale);
}

}  // namespace pictures
