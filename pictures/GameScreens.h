#pragma once
// The game's screens for the list of pictures: each factory brings the game to a phone's state
// first (a host that answers like a phone with lives and no network, the shipped configuration
// and level data in the writable directory, the starting items and the progress it is asked
// for), then builds its screen as the game does.

#include <functional>

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace pictures {

// The player's progress a picture shows.
struct Progress {
    int unlockedStage = 0;    // "UnlockedStage"
    int childrenSaved = 0;    // "childrensaved"
    unsigned coins = 100;     // on top of the starting items
    int lives = 5;            // the host's count
    bool pricesKnown = true;  // the store's prices have arrived
    int showStage = -1;       // the map scrolled to put this stage's indicator mid-window
};

// Brings the game to the state and returns whether the configuration is there.
bool preparePhone(const Progress& progress = Progress());

// A scene holding the node (null gives null).
engine::Scene* sceneWith(engine::Node* node);

// The screens of the front end.
engine::Scene* splashScene();
engine::Scene* introScene();
engine::Scene* titleScene();
engine::Scene* hubScene(const Progress& progress);

// The shop: the hub with a tab open, after the inventory has been set up by `setUp` (levels,
// unlocks). `page` puts the power-up tab's scroller on that page.
enum class ShopTab { WEAPONS, WALL, POWER_UPS, COINS, LIVES };
engine::Scene* shopScene(ShopTab tab, const Progress& progress,
                         const std::function<void()>& setUp = nullptr, int page = 0);
// One weapon's card alone in a popup host over the hub (the weapon tab shows only the first).
engine::Scene* weaponCardScene(int place, const Progress& progress,
                               const std::function<void()>& setUp = nullptr);
// The hub's quit dialog, the two-button confirmation dialog.
engine::Scene* confirmationScene();

}  // namespace pictures
