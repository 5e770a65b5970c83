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
        // The pieces of a stage.
        {"gameplay/creatures-walk", "every creature type walking",
         [] { return creaturesScene("walk"); }, Request().steps(20)},
        {"gameplay/creatures-attack", "every creature type attacking",
         [] { return creaturesScene("attack"); }, Request().steps(20)},
        {"gameplay/weapons", "Zozi with each weapon, the top row shooting", weaponsScene,
         Request().steps(10)},
        {"gameplay/wall-stages", "the wall intact, damaged and destroyed", wallStagesScene,
         Request().steps(400)},
        {"gameplay/powerups", "each power-up in play", powerUpsScene, Request().steps(12)},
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
