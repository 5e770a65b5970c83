// One frame of the engine over a scene the size of a busy stage (EngineScene.h), plus the draw
// pass over the tree without a renderer.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "EngineScene.h"
#include "base/Ref.h"
#include "engine/Director.h"
#include "engine/DrawVisitor.h"
#include "engine/Scene.h"

namespace {

// Receives the draw pass in place of a renderer. It folds each node's x translation and opacity
// into a sum, which the benchmark hands to DoNotOptimize so that the work is kept.
class CountingVisitor : public engine::DrawVisitor {
  public:
    void drawNode(engine::Node&, const engine::AffineTransform& t, uint8_t opacity) override {
        sum_ += t.tx + opacity;
        ++count_;
    }
    double sum_ = 0;
    long count_ = 0;
};

void BM_EngineFrame(benchmark::State& state) {
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    director->setFrameSize(engine::Size(320, 480));
    CountingVisitor visitor;
    director->setDrawVisitor(&visitor);
    engine::Scene* scene = engine::Scene::create();
    bench::buildEngineScene(scene, 0);
    director->runWithScene(scene);
    // A zero-length frame ahead of the timed loop, so that entering the scene is not measured.
    director->mainLoop(0.0f);
    for (auto _ : state) {
        director->mainLoop(1.0f / 60.0f);
    }
    benchmark::DoNotOptimize(visitor.sum_);
    const double nodes = bench::kActionNodes + bench::kMovers;
    state.counters["nodes"] = nodes;
    // The inverted rate is time divided by iterations times nodes, so seconds per node: a frame of
    // 120 microseconds over 1,200 nodes reads as 100 ns.
    state.counters["per_node"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * nodes,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    director->reset();
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
