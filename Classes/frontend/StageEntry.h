#pragma once
// The way into a stage from the front end (the map's stages, the settings panel's restart, the
// endless mode): the stage's scene is built with its stage set on the play layer, and it
// replaces the running scene through a transition.
//
// The stage's scene comes from the play layer's factory, plugged in as the builder; until one is
// set, entering a stage logs that no stage can be built and changes nothing.

#include <functional>

namespace engine {
class Scene;
}

class StageEntry {
  public:
    enum class Transition {
        ANIMATED,    // the game's animated transition (AnimTransition)
        TILED_FADE,  // the engine's tiled fade towards the top right, 1 s
    };
    // Builds the scene of the stage (index from 0) in story or endless mode, with the stage set
    // on its play layer; null when it cannot.
    using Builder = std::function<engine::Scene*(int stage, bool endless)>;

    // Builds the stage's scene and replaces the running scene with it. False, logged, when no
    // builder is set or it built nothing.
    static bool enterStage(int stage, bool endless, Transition transition);

    static void setBuilder(Builder builder);
    static bool hasBuilder();
};
