#include "pictures/ScreenList.h"

#include "pictures/EngineScenes.h"
#include "pictures/GameplayScenes.h"
#include "pictures/ProgressScenes.h"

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
        // The quest popup and the daily bonus popup on the hub.
        {"quests/running", "the quest popup: a timed task counting down, a buff as the reward",
         [] { return questPopupScene(QuestShown::RUNNING); }, Request().steps(40)},
        {"quests/running-640x960", "the quest popup under way on a bigger phone",
         [] { return questPopupScene(QuestShown::RUNNING); }, Request().size(640, 960).steps(40)},
        {"quests/done", "the quest popup offering the reward of a complete quest",
         [] { return questPopupScene(QuestShown::COMPLETE); }, Request().steps(110)},
        {"quests/collected", "the quest popup after the tap: the reward paid, the next quest",
         [] { return questPopupScene(QuestShown::COMPLETE); },
         Request().steps(200).tap(160, 240, 110)},
        {"quests/no-more", "the quest popup once the list is used up",
         [] { return questPopupScene(QuestShown::NO_MORE); }, Request().steps(40)},
        {"daily/first-day", "the daily task popup on the first day, its creature grown in",
         [] { return dailyPopupScene(0, false); }, Request().steps(110)},
        {"daily/last-day", "the daily task popup on the fifth day",
         [] { return dailyPopupScene(4, false); }, Request().steps(110)},
        {"daily/last-day-640x960", "the daily task popup on the fifth day on a bigger phone",
         [] { return dailyPopupScene(4, false); }, Request().size(640, 960).steps(110)},
        {"daily/reward", "the daily reward popup of the third day",
         [] { return dailyPopupScene(2, true); }, Request().steps(60)},
        {"daily/tomorrow", "the daily reward collected: tomorrow's reward announced",
         [] { return dailyPopupScene(2, true); },
         Request().steps(120).tap(dailyButtonPoint(320, 480).x, dailyButtonPoint(320, 480).y, 40)},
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
