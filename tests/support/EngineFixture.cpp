/*
 * Gives each test an engine with nothing left from the last one: the director is reset before and
 * after the test body, and the base fixture's teardown runs last. In between, the helpers run the
 * director's main loop by hand and feed touches and the back key straight to its dispatchers.
 */
#include "support/EngineFixture.h"

#include <cmath>

#include "base/Ref.h"
#include "engine/KeypadDispatcher.h"
#include "engine/Scene.h"
#include "engine/TouchDispatcher.h"

namespace zozi_test {

void EngineTest::SetUp() {
    GameTest::SetUp();
    engine::Director* d = director();
    d->reset();
    d->setFrameSize(windowSize());
    d->setAnimationInterval(1.0 / 60.0);
}

void EngineTest::TearDown() {
    // Everything the test built goes now, while its fixture's state is still in place.
    director()->reset();
    engine::AutoreleasePool::current().clear();
    GameTest::TearDown();
}

void EngineTest::step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) {
        director()->mainLoop(dt);
    }
}

void EngineTest::advance(float seconds, float dt) {
    // The small subtraction absorbs float error before rounding up: 0.5 s at 1/60 s is 30 frames,
    // and a quotient of 30.00001 would otherwise run a 31st. A true remainder still counts, so
    // 0.51 s gives 31.
    step(static_cast<int>(std::ceil(seconds / dt - 1e-4f)), dt);
}

void EngineTest::runScene(engine::Scene* scene) {
    director()->runWithScene(scene);
    director()->mainLoop(0.0f);
}

void EngineTest::drainPool() {
    engine::AutoreleasePool::current().clear();
}

void EngineTest::touchDown(const engine::Vec2& point, int id) {
    director()->getTouchDispatcher()->touchesBegan({{id, point}});
}

void EngineTest::touchMove(const engine::Vec2& point, int id) {
    director()->getTouchDispatcher()->touchesMoved({{id, point}});
}

void EngineTest::touchUp(const engine::Vec2& point, int id) {
    director()->getTouchDispatcher()->touchesEnded({{id, point}});
}

void EngineTest::touchCancel(int id) {
    director()->getTouchDispatcher()->touchesCancelled({{id, engine::Vec2()}});
}

void EngineTest::tap(const engine::Vec2& point, int id) {
    touchDown(point, id);
    touchUp(point, id);
}

void EngineTest::pressBack() {
    director()->getKeypadDispatcher()->dispatchBackClicked();
}

}  // namespace zozi_test
