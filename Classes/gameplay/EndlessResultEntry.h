#pragma once
// Where an endless run hands its end to the endless result screen: the run's numbers, already
// worked out and stored by the play layer (the bests of the mode written to the settings, the
// lives added), go to the screen, which fills its labels, shows the mode's icon, posts the
// leaderboard score, sends its rows and is added to the play layer (tag 112, z 13). The per-run
// counters still hold the run's values during present(); the play layer resets them afterwards.
//
// Should the popup's file be missing, the stage goes home through the transition with a tip
// after kSecondsBeforeHome, so that an ended run never leaves the player on a dead stage.

#include <cstdint>

namespace engine {
class Node;
}
class GameScene;

// What an endless run ended with.
struct EndlessRunResult {
    int16_t mode = 0;        // 1 easy, 2 medium, 3 hard
    uint32_t kills = 0;      // the run's GLOBBO_KILLED
    int16_t waves = 0;       // the endless waves started in the run
    int bestWaves = 0;       // "WaveCount_%d" of the mode after this run
    int bestKills = 0;       // "GlobboCount_%d" of the mode after this run
    int livesWon = 0;        // waves / 50
    int16_t stageIndex = 0;  // the stage the run ended in
};

class EndlessResultEntry {
  public:
    // Seconds between the wall's fall and the way home when there is no result screen.
    static constexpr float kSecondsBeforeHome = 2.5f;

    // Shows the run's end on the play layer.
    static void present(GameScene* layer, const EndlessRunResult& result);
    // The back key while the screen (a child of the play layer with tag 112) shows: its home
    // button.
    static void leave(engine::Node* screen);
};
