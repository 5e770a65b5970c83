#pragma once
// The scene of a busy stage that the engine benchmarks run: 1,000 nodes running actions
// (repeated turns and fades, as decorations and buttons do), 200 textured sprites crossing the
// screen (as creatures and projectiles do) and, when asked, labels (as the play HUD has).

namespace engine {
class Scene;
}

namespace bench {

constexpr int kActionNodes = 1000;
constexpr int kMovers = 200;

// Fills the scene (whose window is 320 x 480 points) with the nodes, the movers and `labels`
// labels in the game's font.
void buildEngineScene(engine::Scene* scene, int labels);

}  // namespace bench
