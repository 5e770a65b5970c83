#include "pictures/ScreenList.h"

#include "pictures/EngineScenes.h"
#include "pictures/GameplayScenes.h"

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
        // The ends of a run and the area carousel.
        {"stage/result-counting", "the result popup counting the wall health's coins",
         resultCountingScene, Request().steps(4)},
        {"stage/result-reward", "the result popup showing an area's reward", resultRewardScene,
         Request().steps(30)},
        {"stage/endless-result", "an endless run's result after its score picture was shared",
         endlessResultScene, Request().steps(40).tap(kShareButtonX, kShareButtonY, 5)},
        {"end/game-over", "the game-over screen", gameOverScene, Request()},
        {"end/stage-over", "the stage-over screen", stageOverScene, Request()},
        {"home/area-carousel", "the area carousel, the second area centred", areaCarouselScene,
         Request().steps(20)},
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
