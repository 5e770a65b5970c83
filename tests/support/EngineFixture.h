#pragma once
// The fixture for anything that runs on the engine: a fresh director per test with a set window
// size, the clock fixed and the random generator seeded (from GameTest), and helpers that step
// frames, touch the screen and press the back key. Touch points are in GL points (the window's,
// or the design resolution's when one is set), origin at the bottom left.

#include "engine/Director.h"
#include "engine/Geometry.h"
#include "support/TestEnvironment.h"

namespace engine {
class Scene;
}

namespace zozi_test {

class EngineTest : public GameTest {
  protected:
    // The default frame length.
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override;
    void TearDown() override;

    // The window size each test starts with; override to change it for a whole fixture.
    virtual engine::Size windowSize() const { return engine::Size(320, 480); }

    engine::Director* director() const { return engine::Director::getInstance(); }
    // Runs frames of dt seconds each.
    void step(int frames, float dt = kFrame);
    // Advances by about `seconds` in frames of dt (rounded up to whole frames).
    void advance(float seconds, float dt = kFrame);
    // Makes the scene the running one through a frame of zero length (nothing advances).
    void runScene(engine::Scene* scene);

    // Drains the autorelease pool now, as the end of a frame does: objects that only the tree
    // holds are then freed the moment they leave it.
    void drainPool();

    void touchDown(const engine::Vec2& point, int id = 0);
    void touchMove(const engine::Vec2& point, int id = 0);
    void touchUp(const engine::Vec2& point, int id = 0);
    void touchCancel(int id = 0);
    // Down and up at the same point.
    void tap(const engine::Vec2& point, int id = 0);
    void pressBack();
};

}  // namespace zozi_test
