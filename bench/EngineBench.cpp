// One frame of the engine over a scene the size of a busy stage: 1,000 nodes running actions
// (repeated turns and fades, as decorations and buttons do) and 200 sprites crossing the screen
// (as creatures and projectiles do), plus the draw pass over the tree.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "base/Ref.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/DrawVisitor.h"
#include "engine/Image.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"

namespace {

using engine::Vec2;

class CountingVisitor : public engine::DrawVisitor {
  public:
    void drawNode(engine::Node&, const engine::AffineTransform& t, uint8_t opacity) override {
        sum_ += t.tx + opacity;
        ++count_;
    }
    double sum_ = 0;
    long count_ = 0;
};

constexpr int kActionNodes = 1000;
constexpr int kMovers = 200;

// A 32 x 32 picture made in memory, as a creature's frame would be.
engine::Texture2D* moverTexture() {
    engine::Image* image = engine::Image::create();
    image->initWithRawData(std::vector<uint8_t>(32 * 32 * 4, 200), 32, 32);
    return engine::Texture2D::createWithImage(image);
}

void buildScene(engine::Scene* scene) {
    engine::Texture2D* texture = moverTexture();
    engine::Layer* layer = engine::Layer::create();
    scene->addChild(layer);
    for (int i = 0; i < kActionNodes; ++i) {
        engine::Node* node = engine::Node::create();
        node->setContentSize(engine::Size(16, 16));
        node->setPosition(Vec2(static_cast<float>(i % 32) * 10, static_cast<float>(i / 32) * 15));
        layer->addChild(node, i % 5);
        node->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::RotateBy::create(0.5f + static_cast<float>(i % 7) * 0.1f, 60),
            engine::FadeTo::create(0.3f, 120), engine::FadeTo::create(0.3f, 255))));
    }
    for (int i = 0; i < kMovers; ++i) {
        engine::Sprite* mover = engine::Sprite::createWithTexture(texture);
        mover->setPosition(Vec2(static_cast<float>(i % 20) * 16, 480));
        layer->addChild(mover, 10);
        float duration = 2.0f + static_cast<float>(i % 11) * 0.3f;
        mover->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::EaseOut::create(engine::MoveBy::create(duration, Vec2(0, -480)), 2),
            engine::Place::create(Vec2(static_cast<float>(i % 20) * 16, 480)))));
    }
}

void BM_EngineFrame(benchmark::State& state) {
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    director->setFrameSize(engine::Size(320, 480));
    CountingVisitor visitor;
    director->setDrawVisitor(&visitor);
    engine::Scene* scene = engine::Scene::create();
    buildScene(scene);
    director->runWithScene(scene);
    director->mainLoop(0.0f);
    for (auto _ : state) {
        director->mainLoop(1.0f / 60.0f);
    }
    benchmark::DoNotOptimize(visitor.sum_);
    const double nodes = kActionNodes + kMovers;
    state.counters["nodes"] = nodes;
    state.counters["per_node"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * nodes,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    director->reset();
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
