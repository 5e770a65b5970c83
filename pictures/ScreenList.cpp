#include "pictures/ScreenList.h"

#include "pictures/EngineScenes.h"
#include "pictures/StageScenes.h"

namespace pictures {

const std::vector<Screen>& screens() {
    static const std::vector<Screen> list = {
        // The engine and the toolkit.
        {"engine/sprites", "sprites: colour, opacity, z order, sheet frames, flips, turns",
         spritesScene, Request()},
        {"engine/labels", "labels in the shipped fonts, a system font, a shadow label, a text box",
         labelsScene, Request()},
        {"engine/scrollview", "a scroll view clipping its content", scrollViewScene, Request()},
        {"engine/progress", "progress timers: a bar and radial sweeps", progressScene, Request()},
        {"engine/particles", "an additive particle fountain", particlesScene, Request().steps(45)},
        {"engine/primitives", "lines with their width, a circle, a rectangle, points",
         primitivesScene, Request()},
        {"engine/menu", "menu item images: normal, selected, disabled", menuScene, Request()},
        {"engine/render-texture", "a picture drawn into a render texture", renderTextureScene,
         Request()},
        {"engine/fade", "a fade between two scenes, a quarter of the way", fadeScene,
         Request().steps(15)},
        {"engine/stats", "1,200 sprites of one sheet with the frame statistics",
         [] { return sheetSpritesScene(1200); }, Request().size(640, 960).withStats()},
        {"toolkit/silhouette", "the white and black silhouette programs", silhouetteScene,
         Request()},
        {"toolkit/transition", "the animated transition holding a tip", animTransitionScene,
         Request().steps(50)},

        // A stage and the overlays around it.
        {"stage/start", "the third stage as it starts: weapon, wall, HUD, the first wave coming",
         stageStartScene, Request().steps(stage_frames::kStart)},
        {"stage/mid-wave",
         "a stage under way: creatures, the weapon firing, a placed and an automatic power-up",
         stageMidWaveScene, Request().steps(stage_frames::kMidWave)},
        {"stage/tutorial", "the first stage's tutorial showing where to tap", stageTutorialScene,
         Request().steps(stage_frames::kTutorial)},
        {"stage/speech-bubble", "the first blow on the wall: the tip in a speech bubble",
         stageSpeechBubbleScene, Request().steps(stage_frames::kSpeechBubble)},
        {"stage/victory", "the end banner of a won stage", stageVictoryScene,
         Request().steps(stage_frames::kVictory)},
        {"stage/defeat", "the end banner of a lost stage, the wall brought down", stageDefeatScene,
         Request().steps(stage_frames::kDefeat)},
        {"stage/power-up-selection", "the power-up selection over a stage before play",
         powerUpSelectionScene, Request().steps(stage_frames::kSelection)},
        {"stage/pause-quest", "the pause screen with a quest of three tasks", pauseWithQuestScene,
         Request().steps(stage_frames::kPause)},
        {"stage/boss-cut-scene", "the boss introduction before an area's last stage", bossCutScene,
         Request().steps(stage_frames::kBossCutScene)},
        {"stage/ending", "the ending picture after the last stage", endingScene,
         Request().steps(stage_frames::kEnding)},
        {"stage/result", "the result screen of a won stage once it is settled", resultScene,
         Request().steps(stage_frames::kResult)},
    };
    return list;
}

const Screen* findScreen(const std::string& name) {
    for (const Screen& screen : screens()) {
        if (screen.name == name) {
            return &screen;
        }
    }
    return nullptr;
}

std::string pictureFileName(const std::string& screenName) {
    std::string file = screenName;
    for (char& c : file) {
        if (c == '/') {
            c = '-';
        }
    }
    return file + ".png";
}

}  // namespace pictures
