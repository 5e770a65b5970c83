// Loading the shipped level data against a bare parse of the same text, and one durable
// inventory save and load.
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <cstdlib>
#include <string>

#include "base/FileUtils.h"
#include "base/Log.h"
#include "data/Inventory.h"
#include "data/StagesSystem.h"

namespace {

std::string assetText(const char* name) {
    std::string text;
    engine::FileUtils::readFile(std::string(ZOZI_ASSET_DIR_FOR_BENCH) + "/" + name, &text);
    return text;
}

void BM_BareParseOfStages(benchmark::State& state) {
    // Read before the loop, so file access is not timed and the figure stands for parsing alone.
    std::string text = assetText("Stages.json");
    for (auto _ : state) {
        rapidjson::Document document;
        document.Parse(text.data(), text.size());
        benchmark::DoNotOptimize(document.IsObject());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_BareParseOfStages);

void BM_LoadLevelData(benchmark::State& state) {
    std::string text = assetText("Stages.json");
    rapidjson::Document config;
    config.Parse(assetText("GameConfig.json").c_str());
    // Points into config, which therefore has to outlive the loop; parsed once here, its cost
    // stays out of the timing.
    const rapidjson::Value* globbos = &config["globbos"];
    for (auto _ : state) {
        StagesSystem::LevelData data;
        std::string why;
        bool ok = StagesSystem::readLevelDataFromText(text, globbos, &data, &why);
        // Stops the run when the data fails to load or does not have 75 stages, so an unfinished
        // load is not timed as a fast one.
        if (!ok || data.stages.size() != 75) {
            state.SkipWithError("the shipped level data did not load");
            break;
        }
        benchmark::DoNotOptimize(data.stages.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_LoadLevelData);

void useScratchDirectory() {
    static bool done = false;
    if (!done) {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
        // string literal.
        char pattern[] = "/tmp/zozi-bench-XXXXXX";
        const char* dir = mkdtemp(pattern);
        engine::FileUtils::setWritablePath(dir != nullptr ? dir : "/tmp");
        // Silences the log so that its output does not count in the timed loops.
        engine::setLogSink([](const std::string&) {});
        done = true;
    }
}

void BM_InventorySave(benchmark::State& state) {
    useScratchDirectory();
    Inventory::setItemCount(Inventory::COINS, 12345);
    for (auto _ : state) {
        benchmark::DoNotOptimize(Inventory::save());
    }
}
BENCHMARK(BM_InventorySave)->Unit(benchmark::kMicrosecond);

void BM_InventoryLoad(benchmark::State& state) {
    useScratchDirectory();
    // Writes the inventory that the loop reads back, so this benchmark does not depend on
    // BM_InventorySave having run first.
    Inventory::save();
    for (auto _ : state) {
        benchmark::DoNotOptimize(Inventory::load());
    }
}
BENCHMARK(BM_InventoryLoad)->Unit(benchmark::kMicrosecond);

}  // namespace
