#pragma once
// The application object: the three callbacks the platform drives. The launch sets the frame
// interval, seeds the random generator, chooses the design resolution and runs the splash; the
// background callback pauses the director and the music and writes the settings; the foreground
// callback resumes the director only (the screens that observe APP_FOREGROUND bring their music
// back).

#include "engine/Application.h"

namespace engine {
class Director;
}

class AppDelegate : public engine::Application {
  public:
    AppDelegate() = default;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // The launch's choice of coordinates: a window smaller than the 320 x 480 design in both
    // directions shows the whole design, letterboxed; any other window keeps its own pixels as
    // the game's coordinates, and the screens scale themselves by the UI scale factors.
    static void applyDesignResolution(engine::Director* director);
    // The launch's drawing settings: the flat 2D projection, with the depth test off (the game
    // orders what it draws by z order and arrival alone).
    static void applyDrawingSettings(engine::Director* director);
};
