#pragma once
// Scenes that show the pieces of a stage on their own, as the stage draws them: every creature
// type of the configuration in one of its sections, Zozi with each weapon, the wall at each
// damage stage and each power-up in play. They read the shipped configuration and assets.

#include <string>

namespace engine {
class Scene;
}

namespace pictures {

// Every creature type of "globbos", in the order of the configuration, on a grid of five
// columns, each playing the section ("walk" or "attack") in a loop.
engine::Scene* creaturesScene(const std::string& section);
// Zozi with each of the six weapons, two rows of three, the top row shooting.
engine::Scene* weaponsScene();
// The wall of the first level at its three damage stages, one above another: intact, below
// three quarters of its health and below half (destroyed, flashing).
engine::Scene* wallStagesScene();
// The seven power-ups, each in play in its hit window, on a grid.
engine::Scene* powerUpsScene();

}  // namespace pictures
