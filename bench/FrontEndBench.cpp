// Building and entering the home hub with its stage map (75 stages, their indicators and
// buttons, the ten caged children), the front end's heaviest screen, from its scene files.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "base/FileUtils.h"
#include "base/Log.h"
#include "data/GameConfig.h"
#include "data/StagesSystem.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "frontend/HomeScreen.h"
#include "host/HostBridge.h"
#include "host/RecordingHostBridge.h"

namespace {

// Sets paths, host answers and data files ahead of the timing. The host is handed a pointer, so
// the phone has to outlive the benchmark's loop.
void setUpGame(host::RecordingHostBridge* phone) {
    char pattern[] = "/tmp/zozi-bench-hub-XXXXXX";
    const char* dir = mkdtemp(pattern);
    // mkdtemp fills in the X's inside pattern and returns that same local buffer, hence the copy
    // into a string; if it fails, /tmp itself is used.
    std::string writable = dir != nullptr ? dir : "/tmp";
    engine::FileUtils::setWritablePath(writable);
    engine::FileUtils::setAssetPath(ZOZI_ASSET_DIR_FOR_BENCH);
    engine::setLogSink([](const std::string&) {});
    phone->answerInt("getLifesCount", 3);
    phone->answerInt("getTimeInterval", 20);
    host::setCurrent(phone);
    for (const char* name : {"Stages.json", "GameConfig.json"}) {
        std::string text;
        engine::FileUtils::readFile(std::string(ZOZI_ASSET_DIR_FOR_BENCH) + "/" + name, &text);
        engine::FileUtils::writeFileAtomically(writable + "/" + name, text);
    }
    // The result is dropped: the call is made here, once the files are copied, to keep it out of
    // the timing.
    StagesSystem::getStagesVector();
    engine::Director::getInstance()->setFrameSize(engine::Size(320, 480));
}

void BM_HubSceneBuiltAndEntered(benchmark::State& state) {
    static host::RecordingHostBridge phone;
    setUpGame(&phone);
    engine::Director* director = engine::Director::getInstance();
    for (auto _ : state) {
        HomeScene* hub = HomeScreen::getScene();
        if (hub == nullptr) {
            // SkipWithError does not leave the loop by itself, hence the break; the host is still
            // cleared below.
            state.SkipWithError("no hub");
            break;
        }
        director->runWithScene(hub);
        director->mainLoop(0.0f);  // enters the hub, its map and its children
        state.PauseTiming();
        // Untimed: an empty scene takes the hub's place before the next round builds another, and
        // the recorded calls are dropped so they do not pile up.
        director->replaceScene(engine::Scene::create());
        director->mainLoop(0.0f);
        phone.clear();
        state.ResumeTiming();
    }
    host::setCurrent(nullptr);
}
BENCHMARK(BM_HubSceneBuiltAndEntered)->Unit(benchmark::kMillisecond);

}  // namespace
