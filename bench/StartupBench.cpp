// The start as a phone makes it, from the native start to the hub taking touches, in CPU time:
// the application's launch (the splash brings the saves up), the phone's answers (the prices,
// the remote variables, the level files: the level data and the configuration are read), the
// intro skipped and the title screen's play button, up to the hub whose entering transition has
// finished. With "drawn:1" every frame is drawn by our renderer through headless EGL (llvmpipe)
// and finished, so the hub's scene files are read and their textures decoded and uploaded; with
// "drawn:0" nothing is drawn. Caches start cold in every iteration. The splash's and the
// intro's own animation times are left out: the frames run 0.25 s of game time each, so the
// CPU time counts the work, not the waiting.
//
// Counters, taken at the hub of the first start once it has run two seconds: "rss_MiB" is the
// process's resident memory, "rss_gl_MiB" what the GL driver and the renderer took before the
// game started, "rss_game_MiB" what the game added on top, with what it made the driver hold
// when drawn (this process holds no JVM).
// BM_BusyStageResident is the same in a busy stage.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "base/Clock.h"
#include "base/FileUtils.h"
#include "base/Log.h"
#include "base/Ref.h"
#include "base/UserDefault.h"
#include "bridge/HostCall.h"
#include "bridge/HostCallbacks.h"
#include "bridge/LeanPlumVariable.h"
#include "bridge/Purchases.h"
#include "data/FilesReadyCallback.h"
#include "engine/Director.h"
#include "engine/GLView.h"
#include "engine/KeypadDispatcher.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "engine/TransitionScene.h"
#include "frontend/AppDelegate.h"
#include "frontend/HomeScreen.h"
#include "frontend/LoadScreen.h"
#include "frontend/PopupContainer.h"
#include "frontend/StoryBoard.h"
#include "gameplay/Enemy.h"
#include "gameplay/GameScene.h"
#include "gameplay/PowerUpSelectionScreen.h"
#include "host/HostBridge.h"
#include "host/RecordingHostBridge.h"
#include "render/GL.h"
#include "render/HeadlessContext.h"
#include "render/Renderer.h"
#include "sam/AnimCache.h"
#include "social/GiftCache.h"
#include "support/GameDataReset.h"

namespace {

constexpr float kStep = 0.25f;  // game time per frame: the animations' waits go by in a few

double residentMiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, 6, "VmRSS:") == 0) {
            return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
        }
    }
    return 0.0;
}

// The phone: 6 lives, no network, the answers of a working phone without network.
host::RecordingHostBridge& phone() {
    static host::RecordingHostBridge* shared = [] {
        auto* p = new host::RecordingHostBridge();
        p->answerInt("getLifesCount", 6);
        p->answerInt("getTimeInterval", 30);
        p->answerBool("getNotifications", true);
        p->answerString(HostCall::deviceModelMethod(), std::string("desktop"));
        return p;
    }();
    return *shared;
}

std::string copyOf(const std::string& path) {
    std::string bytes;
    engine::FileUtils::readFile(path, &bytes);
    return bytes;
}

// The writable directory of a later run: the files the phone places and the saves of a first
// run, made once and copied for every start.
struct Files {
    std::string writable;
    std::string prices;
};

Files& files() {
    static Files* shared = [] {
        auto* f = new Files();
        char pattern[] = "/tmp/zozi-bench-start-XXXXXX";
        const char* dir = mkdtemp(pattern);
        f->writable = dir != nullptr ? dir : "/tmp";
        std::string json = "{";
        for (int n = 1; n <= 68; ++n) {
            json += (n > 1 ? ",\"SKU_VNT_00" : "\"SKU_VNT_00") + std::to_string(n) + "\":\"Rs 1\"";
        }
        f->prices = json + "}";
        return f;
    }();
    return *shared;
}

void placePhoneFiles(const std::string& writable) {
    const std::string assets = ZOZI_ASSET_DIR_FOR_BENCH;
    for (const char* path : {"Stages.json", "GameConfig.json", "desktop/QuestList.plist",
                             "desktop/DailyBonusList.plist"}) {
        std::string name = path;
        name = name.substr(name.rfind('/') + 1);
        engine::FileUtils::writeFileAtomically(writable + "/" + name, copyOf(assets + "/" + path));
    }
    engine::FileUtils::writeFileAtomically(
        writable + "/LeanplumVairables.json",
        R"({"promoTitle":"Globbo Week","promoLocation":"none","SugarPerPremium":60})");
}

// Every static and cache back to a process's start.
void coldProcess() {
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    engine::AutoreleasePool::current().clear();
    zozi_test::resetGameData();
    HostCallbacks::clearStores();
    GiftCache::reset();
    PopupContainer::isActive = false;
    HomeScreen::isPromoShown = false;
    HomeScreen::sessionDataLogged = false;
    engine::UserDefault::purgeSharedUserDefault();
    engine::SpriteFrameCache::destroyInstance();
    sam::AnimCache::destroyInstance();
    engine::TextureCache::getInstance()->removeAllTextures();
    phone().clear();
}

template <class T>
T* onScreen() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (scene == nullptr || scene->getChildren().empty()) {
        return nullptr;
    }
    return dynamic_cast<T*>(scene->getChildren().back());
}

// The resident memory once the GL driver and the renderer are up, before any game starts
// drawn (0 until then).
double gDrawnBaseline = 0.0;

// Whether the frames are drawn (a renderer is installed).
bool gDrawn = false;

// One frame of dt; a drawn frame is finished, as a display's swap would have it.
void frame(float dt) {
    engine::Director::getInstance()->mainLoop(dt);
    if (gDrawn) {
        glFinish();
    }
}

template <class T>
T* framesUntil(int limit) {
    for (int n = 0; n < limit && onScreen<T>() == nullptr; ++n) {
        frame(kStep);
    }
    return onScreen<T>();
}

render::HeadlessContext& context() {
    static render::HeadlessContext* shared = [] {
        auto* c = new render::HeadlessContext();
        c->open(320, 480);
        return c;
    }();
    return *shared;
}

// One start, from the native start to the interactive hub, drawn by the renderer when there is
// one; false when a screen did not come.
bool startToHub(render::Renderer* renderer, AppDelegate* app) {
    engine::Director* director = engine::Director::getInstance();
    engine::GLView::setCurrent(engine::GLView::create(engine::Size(320, 480)));
    gDrawn = renderer != nullptr;
    if (gDrawn) {
        renderer->install();
    }
    if (!app->launch()) {
        return false;
    }
    // The phone's start: its answers as the Java side delivers them.
    Purchases::passMoneyValuesForSkus(files().prices);
    LeanPlumVariable::LeanplumVariablesCallback();
    LeanPlumVariable::doneWithPromo();
    FilesReadyCallback();
    HostCallbacks::lifesUpdated();
    StoryBoard* story = framesUntil<StoryBoard>(100);
    if (story == nullptr) {
        return false;
    }
    story->skipClicked(nullptr);
    LoadScreen* title = framesUntil<LoadScreen>(100);
    if (title == nullptr) {
        return false;
    }
    title->PlayClicked(nullptr);
    if (framesUntil<HomeScreen>(100) == nullptr) {
        return false;
    }
    // Interactive once no transition runs any longer and the hub has drawn itself.
    for (int n = 0;
         n < 100 && dynamic_cast<engine::TransitionScene*>(director->getRunningScene()) != nullptr;
         ++n) {
        frame(kStep);
    }
    frame(1.0f / 60.0f);
    return onScreen<HomeScreen>() != nullptr;
}

// Arg 1: every frame drawn through headless EGL; arg 0: nothing drawn (no GL at all), which
// shows the game's own share of the memory. The memory counters come from the first run of
// each.
void BM_StartToInteractiveHub(benchmark::State& state) {
    const bool drawn = state.range(0) != 0;
    static bool measured[2] = {false, false};
    const bool measure = !measured[drawn ? 1 : 0];
    measured[drawn ? 1 : 0] = true;
    engine::setLogSink([](const std::string&) {});
    host::setCurrent(&phone());
    engine::Clock::setFixedTime(1773144000);
    const std::string writable = files().writable;
    engine::FileUtils::setWritablePath(writable);
    engine::FileUtils::setAssetPath(ZOZI_ASSET_DIR_FOR_BENCH);
    const double beforeGL = residentMiB();
    render::Renderer* renderer = nullptr;
    if (drawn) {
        if (!context().isOpen() || !context().makeCurrent()) {
            state.SkipWithError("no headless GL context");
            return;
        }
        static render::Renderer* shared = [] {
            auto* r = new render::Renderer();
            r->init();
            return r;
        }();
        renderer = shared;
    }
    const double before = residentMiB();
    if (drawn && gDrawnBaseline == 0.0) {
        gDrawnBaseline = before;
    }
    // A first run makes the saves that every later start loads; the memory is measured there.
    placePhoneFiles(writable);
    coldProcess();
    double atHub = 0.0;
    {
        AppDelegate first;
        if (!startToHub(renderer, &first)) {
            state.SkipWithError("the first run did not reach the hub");
            return;
        }
        for (int n = 0; n < 120; ++n) {
            frame(1.0f / 60.0f);
        }
        atHub = residentMiB();
    }
    for (auto _ : state) {
        state.PauseTiming();
        coldProcess();
        placePhoneFiles(writable);
        AppDelegate app;
        state.ResumeTiming();
        if (!startToHub(renderer, &app)) {
            state.SkipWithError("the start did not reach the hub");
            break;
        }
    }
    if (measure) {
        state.counters["rss_MiB"] = atHub;
        state.counters["rss_game_MiB"] = atHub - before;
        if (drawn) {
            state.counters["rss_gl_MiB"] = before - beforeGL;
        }
    }
    coldProcess();
    engine::Clock::clearFixedTime();
    host::setCurrent(nullptr);
    engine::setLogSink(nullptr);
}
BENCHMARK(BM_StartToInteractiveHub)
    ->ArgName("drawn")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK(BM_StartToInteractiveHub)
    ->Name("BM_StartToInteractiveHub/with_driver_threads")
    ->Arg(1)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

// The resident memory in a busy stage, drawn: from the hub, a stage of the fifth area played by
// a player who does not shoot, for 40 s of game time; the highest resident memory, with the
// most creatures on the field at once; "rss_game_MiB" is counted from where the GL driver and
// the renderer left the process before the first drawn start.
void BM_BusyStageResident(benchmark::State& state) {
    engine::setLogSink([](const std::string&) {});
    host::setCurrent(&phone());
    engine::Clock::setFixedTime(1773144000);
    const std::string writable = files().writable;
    engine::FileUtils::setWritablePath(writable);
    engine::FileUtils::setAssetPath(ZOZI_ASSET_DIR_FOR_BENCH);
    if (!context().isOpen() || !context().makeCurrent()) {
        state.SkipWithError("no headless GL context");
        return;
    }
    static render::Renderer* renderer = [] {
        auto* r = new render::Renderer();
        r->init();
        return r;
    }();
    const double before = gDrawnBaseline > 0.0 ? gDrawnBaseline : residentMiB();
    engine::Director* director = engine::Director::getInstance();
    double highest = 0.0;
    size_t most = 0;
    for (auto _ : state) {
        placePhoneFiles(writable);
        coldProcess();
        AppDelegate app;
        if (!startToHub(renderer, &app)) {
            state.SkipWithError("the start did not reach the hub");
            break;
        }
        engine::Scene* scene = GameScene::getScene();
        GameScene* stage = GameScene::playLayerOf(scene);
        if (stage == nullptr) {
            state.SkipWithError("no stage scene");
            break;
        }
        director->replaceScene(scene);
        frame(1.0f / 60.0f);
        stage->setCurentStage(40, false);
        frame(1.0f / 60.0f);
        auto* selection =
            dynamic_cast<PowerUpSelectionScreen*>(stage->getChildByTag(GameScene::kSelectionTag));
        if (selection != nullptr) {
            selection->playCLicked(nullptr);
        }
        for (int n = 0; n < 40 * 60 && !stage->isOver(); ++n) {
            frame(1.0f / 60.0f);
            if (stage->state == GameScene::PAUSED) {
                // The quest panel of the first frame, a tip: the player goes on.
                director->getKeypadDispatcher()->dispatchBackClicked();
            }
            if (n % 30 == 0) {
                size_t creatures = 0;
                for (engine::Node* child : stage->getChildren()) {
                    creatures += dynamic_cast<Enemy*>(child) != nullptr ? 1 : 0;
                }
                most = std::max(most, creatures);
                highest = std::max(highest, residentMiB());
            }
        }
    }
    state.counters["rss_MiB"] = highest;
    state.counters["rss_game_MiB"] = highest - before;
    state.counters["creatures_max"] = static_cast<double>(most);
    coldProcess();
    engine::Clock::clearFixedTime();
    host::setCurrent(nullptr);
    engine::setLogSink(nullptr);
}
BENCHMARK(BM_BusyStageResident)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
