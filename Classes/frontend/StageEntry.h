#pragma once
// The way into a stage from the front end (the map's stages, the settings panel's restart, the
// endless mode): the stage's scene is built by the play layer's factory (GameScene::getScene),
// it replaces the running scene through a transition, and the stage is set on its play layer
// (GameScene::setCurentStage).

namespace engine {
class Scene;
}

class StageEntry {
  public:
    enum class Transition {
        ANIMATED,    // the game's animated transition (AnimTransition)
        TILED_FADE,  // the engine's tiled fade towards the top right, 1 s
    };

    // Builds the stage's scene (index from 0, story or endless mode) and replaces the running
    // scene with it. False, logged, when the scene cannot be built.
    static bool enterStage(int stage, bool endless, Transition transition);
};
