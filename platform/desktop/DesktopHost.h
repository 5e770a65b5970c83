#pragma once
// The native side of the desktop's activity: the GL surface (an SDL2 window, or headless EGL
// when there is no display), the renderer, the audio engine, the frame clock and the input
// entry points. The Java stand-in activity drives it over JNI, as a phone's GL view and
// activity drive the engine: it creates the surface, then each frame pumps the window's events
// and hands them back to the matching entry points, delivers its queued callbacks, and renders.
// Over the game it draws what the phone's system would show: the activity's toasts and the
// engine's message boxes (HostNotices).

#include <memory>
#include <string>
#include <vector>

#include "desktop/DesktopWindow.h"
#include "desktop/HostNotices.h"

namespace desktop {

class DesktopHost {
  public:
    enum class Surface { None, Window, Headless };

    static DesktopHost& shared();

    // Opens the surface of width x height pixels (0 x 0: the design size scaled by the largest
    // whole factor that fits the screen; headless, 320 x 480), the renderer and the audio, sets
    // the director's window, and launches the application (an empty scene runs when the
    // library holds none). The audio takes the volumes the game set before. A window when a
    // display is there and it opens, else headless, which is logged. None (logged) when neither
    // works.
    Surface createSurface(int width, int height);
    Surface surface() const { return surface_; }

    // The window's events since the last call (none headless).
    std::vector<HostEvent> pollEvents();
    // One frame: the director's main loop over the real time since the last frame (a fixed
    // 1/60 s headless), then the picture shown (headless: finished).
    void render();

    // A toast of the activity, shown over the game for HostNotices::kToastSeconds.
    void showToast(const std::string& text);
    // The toasts and message boxes shown over the game.
    const HostNotices& notices() const;

    // Input, in window pixels from the top left; while a message box shows it takes them.
    void touchBegan(int id, float x, float y);
    void touchMoved(int id, float x, float y);
    void touchEnded(int id, float x, float y);
    void touchCancelled(int id, float x, float y);
    // The back key.
    void backKey();
    // The app leaves the screen and comes back: the application's background and foreground
    // events. With loseContext the GL context is made anew on resume, as on many phones.
    void pause();
    void resume(bool loseContext);
    bool isPaused() const { return paused_; }

    // The last frame as a PNG file.
    bool saveFrame(const std::string& path);
    // Ends the app: the director ends, the surface, renderer and audio close.
    void destroy();

  private:
    DesktopHost();
    ~DesktopHost();
    struct State;
    std::unique_ptr<State> state_;
    Surface surface_ = Surface::None;
    bool paused_ = false;
};

}  // namespace desktop
