#include "pictures/StageScenes.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/Clock.h"
#include "base/FileUtils.h"
#include "base/Log.h"
#include "base/UserDefault.h"
#include "data/GameConfig.h"
#include "data/Inventory.h"
#include "data/PlayerData.h"
#include "data/StagesSystem.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/TouchDispatcher.h"
#include "gameplay/Cannon.h"
#include "gameplay/EndStory.h"
#include "gameplay/Enemy.h"
#include "gameplay/GameScene.h"
#include "gameplay/PauseScreen.h"
#include "gameplay/PowerUpSelectionScreen.h"
#include "quests/QuestSystem.h"

namespace pictures {

namespace {

// The level files as the phone places them in the writable directory, read once, and the
// player's starting items.
void prepareGame() {
    const std::string writable = engine::FileUtils::getWritablePath();
    for (const char* name : {"GameConfig.json", "Stages.json"}) {
        const std::string placed = writable + "/" + name;
        if (engine::FileUtils::isFileExist(placed)) {
            continue;
        }
        std::string text;
        if (engine::FileUtils::readFile(engine::FileUtils::fullPathForFilename(name), &text)) {
            engine::FileUtils::writeFileAtomically(placed, text);
        }
    }
    StagesSystem::getStagesVector();
    PlayerData::bringUp();
    // No quest under way: a stage that starts with one opens the pause screen to show it, and the
    // pictures run one after another in one process.
    QuestSystem::sharedQuestSystem()->reset();
    engine::UserDefault& settings = engine::UserDefault::getInstance();
    settings.setBoolForKey("ShowFtue", false);
    settings.setBoolForKey("ShowMabrlesFtue", false);
    settings.setBoolForKey("isFirstDamage", false);
}

// Something the script does at a time after the scene starts, on the scene's play layer.
struct Cue {
    float at;
    std::function<void(GameScene*)> call;
};

void touch(bool down, const engine::Vec2& at) {
    engine::TouchDispatcher* touches = engine::Director::getInstance()->getTouchDispatcher();
    if (down) {
        touches->touchesBegan({{0, at}});
    } else {
        touches->touchesEnded({{0, at}});
    }
}

void pressPlay(GameScene* layer) {
    auto* selection =
        dynamic_cast<PowerUpSelectionScreen*>(layer->getChildByTag(GameScene::kSelectionTag));
    if (selection == nullptr) {
        engine::log("StageScenes: the stage has no selection overlay to start it from");
        return;
    }
    selection->playCLicked(nullptr);
}

// A creature of the type standing where it is put, its walk not started.
void putCreature(GameScene* layer, const std::string& type, const engine::Vec2& at) {
    Enemy* creature = Enemy::create(type);
    if (creature == nullptr) {
        engine::log("StageScenes: no creature %s", type.c_str());
        return;
    }
    creature->setScale(GameConfig::ScaleFactorForUIMax * 0.8f);
    creature->setPosition(at);
    layer->addChild(creature);
}

// Every wave of the stage counted as started, so that a clear field wins it.
void allWavesStarted(GameScene* layer) {
    const size_t index = static_cast<size_t>(layer->stageIndex);
    if (index < StagesSystem::m_Stages.size()) {
        layer->wavesSpawned = static_cast<int16_t>(StagesSystem::m_Stages[index].waves.size());
    }
}

// The stage's scene as the map builds it, with its stage set and the script on the scene.
// The calls find the play layer again through the scene when they run.
// `before` changes the settings the stage reads when it is set up.
engine::Scene* stageScene(int stage, std::vector<Cue> cues,
                          const std::function<void()>& before = nullptr) {
    prepareGame();
    if (before) {
        before();
    }
    engine::Scene* scene = GameScene::getScene();
    GameScene* layer = GameScene::playLayerOf(scene);
    if (layer == nullptr) {
        engine::log("StageScenes: stage %d: no stage scene", stage);
        return nullptr;
    }
    layer->setCurentStage(stage, false);
    if (cues.empty()) {
        return scene;
    }
    std::vector<engine::FiniteTimeAction*> steps;
    float time = 0;
    for (Cue& cue : cues) {
        steps.push_back(engine::DelayTime::create(cue.at > time ? cue.at - time : 0));
        time = cue.at > time ? cue.at : time;
        std::function<void(GameScene*)> call = std::move(cue.call);
        steps.push_back(engine::CallFuncN::create([call](engine::Node* node) {
            GameScene* target = GameScene::playLayerOf(dynamic_cast<engine::Scene*>(node));
            if (target != nullptr) {
                call(target);
            }
        }));
    }
    scene->runAction(engine::Sequence::create(steps));
    return scene;
}

}  // namespace

engine::Scene* stageStartScene() {
    return stageScene(2, {{0.0f, pressPlay}});
}

engine::Scene* stageMidWaveScene() {
    Inventory::unlockItem(Inventory::CHAPPAL_OF_DEATH);
    Inventory::unlockItem(Inventory::KULFI);
    Inventory::EquippedItems[1] = static_cast<uint8_t>(Inventory::CHAPPAL_OF_DEATH);
    Inventory::EquippedItems[2] = static_cast<uint8_t>(Inventory::KULFI);
    return stageScene(3, {{0.0f, pressPlay},
                          {0.2f,
                           [](GameScene* layer) {
                               // The finger stays down, aiming up and to the right.
                               layer->sugar = 400;
                               touch(true, engine::Vec2(215, 330));
                           }},
                          {5.6f, [](GameScene* layer) {
                               touch(false, engine::Vec2(215, 330));
                               layer->p1Clicked(nullptr);
                               touch(true, engine::Vec2(110, 250));
                               touch(false, engine::Vec2(110, 250));
                               layer->p2Clicked(nullptr);
                               touch(true, engine::Vec2(190, 340));
                           }}});
}

engine::Scene* stageTutorialScene() {
    // The first stage teaches shooting on a new installation.
    return stageScene(0, {{0.0f, pressPlay}},
                      [] { engine::UserDefault::getInstance().setBoolForKey("ShowFtue", true); });
}

engine::Scene* stageSpeechBubbleScene() {
    engine::Scene* scene = stageScene(
        2, {{0.0f,
             [](GameScene* layer) {
                 engine::UserDefault::getInstance().setBoolForKey("isFirstDamage", true);
                 allWavesStarted(layer);
                 putCreature(layer, "Tobrel1", engine::Vec2(140, 900));
                 pressPlay(layer);
                 layer->aimPoint = engine::Vec2(20, 470);  // shooting elsewhere
             }},
            {0.1f, [](GameScene* layer) { putCreature(layer, "Zub1", engine::Vec2(140, 40)); }}});
    return scene;
}

engine::Scene* stageVictoryScene() {
    return stageScene(2, {{0.0f,
                           [](GameScene* layer) {
                               allWavesStarted(layer);
                               putCreature(layer, "Tobrel1", engine::Vec2(140, 900));
                               pressPlay(layer);
                           }},
                          {0.3f, [](GameScene* layer) {
                               for (engine::Node* child : layer->getChildren()) {
                                   if (dynamic_cast<Enemy*>(child) != nullptr) {
                                       child->setVisible(false);
                                   }
                               }
                           }}});
}

engine::Scene* stageDefeatScene() {
    // A creature's projectile that takes the given share of the wall's health away.
    auto blow = [](GameScene* layer, float share) {
        engine::Sprite* shot = engine::Sprite::create("OtherAssets/fireParticle.png");
        if (shot == nullptr || layer->m_pCannon == nullptr) {
            return;
        }
        shot->setTag(static_cast<int>(layer->m_pCannon->m_maxHealth * share) + 1);
        layer->addChild(shot);
        layer->enemyProjectileReached(shot);
    };
    return stageScene(2, {{0.0f, pressPlay},
                          {0.1f,
                           [](GameScene* layer) {
                               putCreature(layer, "Zub1", engine::Vec2(90, 90));
                               putCreature(layer, "Tobrel1", engine::Vec2(230, 110));
                           }},
                          // A heavy blow first, so that the broken wall has faded in by the end.
                          {0.3f, [blow](GameScene* layer) { blow(layer, 0.6f); }},
                          {3.0f, [blow](GameScene* layer) { blow(layer, 2.0f); }}});
}

engine::Scene* powerUpSelectionScene() {
    return stageScene(2, {});
}

engine::Scene* pauseWithQuestScene() {
    // The quest is set after the game is prepared, which leaves no quest under way.
    auto setQuest = [] {
        struct Row {
            Counters counter;
            uint32_t quantity;
            int minutes;
            uint32_t progress;
            long startedSecondsAgo;
            const char* info;
        };
        const Row rows[] = {{GLOBBO_KILLED, 40, 5, 10, 90, "Squash %d Globbos in %s"},
                            {GLOBBO_SHOT, 60, 0, 45, 0, "Shoot %d Globbos"},
                            {SUGAR_COLLECTED, 30, 0, 30, 0, "Collect %d sugar"}};
        QuestSystem* quest = QuestSystem::sharedQuestSystem();
        const size_t n = sizeof(rows) / sizeof(rows[0]);
        quest->taskCount = static_cast<int16_t>(n);
        quest->tasks = std::make_unique<Task[]>(n);
        quest->progress = std::make_unique<uint32_t[]>(n);
        quest->startTime = std::make_unique<int32_t[]>(n);
        for (size_t i = 0; i < n; ++i) {
            quest->tasks[i].task = rows[i].counter;
            quest->tasks[i].quantity = rows[i].quantity;
            quest->tasks[i].timeLimit = rows[i].minutes;
            quest->tasks[i].info = rows[i].info;
            quest->progress[i] = rows[i].progress;
            quest->startTime[i] =
                static_cast<int32_t>(engine::Clock::now() - rows[i].startedSecondsAgo);
        }
    };
    return stageScene(
        2, {{0.0f, pressPlay}, {0.1f, [](GameScene* layer) { layer->pauseClicked(nullptr); }}},
        setQuest);
}

engine::Scene* bossCutScene() {
    // The first area's last stage.
    return stageScene(6, {{0.0f, pressPlay}});
}

engine::Scene* endingScene() {
    prepareGame();
    return EndStory::getEndStory();
}

engine::Scene* resultScene() {
    // The banner's 2.5 s, then the result screen once its count-up has ended.
    return stageVictoryScene();
}

}  // namespace pictures
