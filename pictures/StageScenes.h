#pragma once
// Scenes of a stage as the player meets it: the stage built the way the map builds it
// (GameScene::getScene, then setCurentStage), its selection overlay, and a short script of what
// the player and the stage do (press play, aim, place power-ups, bring the wall down) at set
// times after the scene starts. The pictures are taken after enough frames for the moment each
// one shows.
//
// They read the shipped configuration and level data, placed in the writable directory when the
// run has none, and the player's starting items.

namespace engine {
class Scene;
}

namespace pictures {

// How many frames of 1/60 s each stage picture needs for its moment.
namespace stage_frames {
constexpr int kStart = 40;
constexpr int kMidWave = 420;
constexpr int kTutorial = 150;
constexpr int kSpeechBubble = 420;
constexpr int kVictory = 60;
constexpr int kDefeat = 220;
constexpr int kSelection = 40;
constexpr int kPause = 60;
constexpr int kBossCutScene = 80;
constexpr int kEnding = 40;
// The banner, the reveal and the three phases of the count-up, to the home button.
constexpr int kResult = 800;
}  // namespace stage_frames

// The third stage just after play: the weapon, the wall, the HUD and the first wave coming.
engine::Scene* stageStartScene();
// A stage under way: creatures walking and attacking, the weapon firing, a placed power-up and
// the weapon's own power-up both in play.
engine::Scene* stageMidWaveScene();
// The first stage with its tutorial: the hand showing where to tap.
engine::Scene* stageTutorialScene();
// The first blow on the wall: the speech bubble's tip over the paused stage.
engine::Scene* stageSpeechBubbleScene();
// The end banner of a won stage, and of a lost one (the wall brought down).
engine::Scene* stageVictoryScene();
engine::Scene* stageDefeatScene();
// The power-up selection overlay over a stage, before play.
engine::Scene* powerUpSelectionScene();
// The pause screen over a stage, with a quest of three tasks.
engine::Scene* pauseWithQuestScene();
// The boss introduction before the last stage of the first area.
engine::Scene* bossCutScene();
// The ending picture after the last stage.
engine::Scene* endingScene();
// The result screen of a won stage, once the stage is settled and its coins counted up.
engine::Scene* resultScene();

}  // namespace pictures
