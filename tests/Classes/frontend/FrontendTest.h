#pragma once
// The fixture of the front end's screens: a fresh director (EngineTest) over the shipped assets
// and configuration, every static of the game back to its process start, and a recording host
// that answers like a phone with 5 lives, 30 minutes to the next life, no network and
// notifications on. Helpers tap menu items where the player sees them, count sounds by key and
// swap in assets that lack a file or some members of a scene file.

#include <filesystem>
#include <string>
#include <vector>

#include "Classes/data/GameDataTest.h"
#include "base/FileUtils.h"
#include "base/Json.h"
#include "base/UserDefault.h"
#include "bridge/HostCallbacks.h"
#include "data/GameConfig.h"
#include "data/StagesSystem.h"
#include "engine/Director.h"
#include "engine/MenuItem.h"
#include "engine/RecordingAudioEngine.h"
#include "engine/Scene.h"
#include "engine/TransitionScene.h"
#include "frontend/HomeScreen.h"
#include "frontend/LoadScreen.h"
#include "frontend/PopupContainer.h"
#include "gameplay/GameScene.h"
#include "support/EngineFixture.h"

namespace zozi_test {

class FrontendTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::FileUtils::setAssetPath(ZOZI_SOURCE_ASSETS);
        resetAll();
        host_.answerInt("getLifesCount", 5);
        host_.answerInt("getTimeInterval", 30);
        host_.answerBool("getNotifications", true);
        writeFile(writable_ + "/GameConfig.json",
                  readFile(std::string(ZOZI_SOURCE_ASSETS) + "/GameConfig.json"));
        GameConfig::initialize();
    }
    void TearDown() override {
        // The screens go first, while the statics they read are still in place.
        director()->reset();
        drainPool();
        resetAll();
        EngineTest::TearDown();
    }
    static void resetAll() {
        resetGameData();
        HostCallbacks::clearStores();
        PopupContainer::isActive = false;
        HomeScreen::TokkoConnected = false;
        HomeScreen::isPromoShown = false;
        HomeScreen::sessionDataLogged = false;
        LoadScreen::TokkoConnected = false;
        engine::RecordingAudioEngine::current()->reset();
    }

    // The stage the scene waiting for the next frame plays, as (stage, endless): none, or the
    // one the front end has just entered.
    struct StageRequest {
        int stage;
        bool endless;
        bool operator==(const StageRequest& o) const {
            return stage == o.stage && endless == o.endless;
        }
    };
    std::vector<StageRequest> stageRequests() const {
        engine::Scene* next = director()->getNextScene();
        if (auto* transition = dynamic_cast<engine::TransitionScene*>(next)) {
            next = transition->getInScene();
        }
        GameScene* stage = GameScene::playLayerOf(next);
        if (stage == nullptr) {
            return {};
        }
        return {{stage->stageIndex, stage->isEndless}};
    }

    // A new hub made the running scene.
    HomeScreen* enterHub() {
        HomeScene* scene = HomeScreen::getScene();
        if (scene == nullptr) {
            ADD_FAILURE() << "no hub";
            return nullptr;
        }
        runScene(scene);
        return dynamic_cast<HomeScreen*>(scene->getChildren().back());
    }

    engine::UserDefault& settings() { return engine::UserDefault::getInstance(); }
    engine::RecordingAudioEngine* audio() { return engine::RecordingAudioEngine::current(); }

    // How often the sound of a configuration key has played.
    size_t soundCount(const char* key) {
        const rapidjson::Value* sfx = engine::json::member(GameConfig::config, "sfx");
        return sfx == nullptr ? 0
                              : audio()->effectPlayCount(engine::json::getString(*sfx, key, ""));
    }

    // Places the shipped level data in the writable directory and loads it.
    void loadShippedLevels() {
        writeFile(writable_ + "/Stages.json",
                  readFile(std::string(ZOZI_SOURCE_ASSETS) + "/Stages.json"));
        StagesSystem::getStagesVector();
    }

    // A scene holding the node, made the running one.
    engine::Scene* show(engine::Node* node) {
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(node);
        runScene(scene);
        return scene;
    }

    // Where the node's centre is on the screen.
    static engine::Vec2 centreOf(const engine::Node* node) {
        const engine::Size& size = node->getContentSize();
        return node->convertToWorldSpace(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
    }
    void tapNode(const engine::Node* node) { tap(centreOf(node)); }

    // Points the asset path at a copy of the shipped assets (links to them) that lacks the file
    // (a path under the assets, at most one folder deep); returns the copy's directory.
    std::string useAssetsLacking(const std::string& file) {
        namespace fs = std::filesystem;
        const std::string copy = writable_ + "/assets";
        fs::remove_all(copy);
        fs::create_directories(copy);
        const fs::path changed = fs::path(file).begin()->string();
        for (const auto& entry : fs::directory_iterator(ZOZI_SOURCE_ASSETS)) {
            if (entry.path().filename() != changed) {
                fs::create_symlink(entry.path(), copy + "/" + entry.path().filename().string());
            }
        }
        if (changed != file) {  // a file in a folder: the folder's other files stay shared
            const fs::path folder = fs::path(ZOZI_SOURCE_ASSETS) / changed;
            fs::create_directories(copy + "/" + changed.string());
            for (const auto& entry : fs::directory_iterator(folder)) {
                fs::create_symlink(entry.path(),
                                   fs::path(copy) / changed / entry.path().filename());
            }
            fs::remove(copy + "/" + file);
        }
        engine::FileUtils::setAssetPath(copy);
        return copy;
    }
    // The same copy with the scene file in place, each quoted name in it (a member, a sequence
    // and its animations) renamed "gone" wherever it stands; false (with a failure) when the
    // file lacks one of them.
    bool useAssetsWithout(const std::string& file, const std::vector<std::string>& names) {
        const std::string copy = useAssetsLacking(file);
        std::string text = readFile(std::string(ZOZI_SOURCE_ASSETS) + "/" + file);
        for (const std::string& name : names) {
            const std::string quoted = "\"" + name + "\"";
            size_t at = text.find(quoted);
            if (at == std::string::npos) {
                ADD_FAILURE() << file << " has no " << name;
                return false;
            }
            for (; at != std::string::npos; at = text.find(quoted, at)) {
                text.replace(at, quoted.size(), "\"gone\"");
            }
        }
        writeFile(copy + "/" + file, text);
        return true;
    }
};

}  // namespace zozi_test
