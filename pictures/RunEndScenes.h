#pragma once
// Scenes of the screens at the end of a run and of the area carousel, built as the game builds
// them over the shipped level data (placed in the writable directory when the run has none) and
// the player's starting items.

namespace engine {
class Scene;
}

namespace pictures {

// Stage 3's result popup in the middle of counting the wall health's coins.
engine::Scene* resultCountingScene();
// The result popup showing an area's reward (the Kulfi Freeze power-up).
engine::Scene* resultRewardScene();
// A hard endless run of 120 waves and 57 kills ended on its result popup.
engine::Scene* endlessResultScene();
// The game-over and the stage-over screens with their headings.
engine::Scene* gameOverScene();
engine::Scene* stageOverScene();
// The area carousel over the ten areas, the first three unlocked, the second centred.
engine::Scene* areaCarouselScene();

// The design point of the endless result's share button.
constexpr float kShareButtonX = 96;
constexpr float kShareButtonY = 116;

}  // namespace pictures
