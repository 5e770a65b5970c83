#pragma once
// The home hub with the quest popup or the daily bonus popup open, the game set up as a player
// would have it: the shipped configuration and level data, the Java side's quest and daily lists
// (the desktop samples under the assets' "desktop" directory) in the writable directory, and the
// progress systems loaded from saves written for the state shown.
//
// The window is the game's: a design resolution only for a window smaller than the design, so a
// bigger phone shows the popups at their UI scale, as on the phone.

#include "engine/Geometry.h"

namespace engine {
class Scene;
}

namespace pictures {

// The quest shown: "Against the Clock" (quest 3 of the list: a timed kill task, 12 of 40 with
// 75 s gone, and a won-stages task, 1 of 2, paying a weapon-damage buff) under way, or both its
// tasks complete (the reward comes forward once "show" has ended), or the list used up.
enum class QuestShown { RUNNING, COMPLETE, NO_MORE };
engine::Scene* questPopupScene(QuestShown shown);

// The daily popup that the hub offers on entering it, with the cycle on the present day (0 to
// 4): the task popup with 1 kill of the day's task, or, with `reward`, the reward popup of the
// completed day.
engine::Scene* dailyPopupScene(int presentDay, bool reward);

// Where the daily popup's button is, in the points of a window of that size.
engine::Vec2 dailyButtonPoint(int windowWidth, int windowHeight);

}  // namespace pictures
