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
#include "render/SurfaceHost.h"

namespace desktop {

class DesktopHost : public render::SurfaceHost {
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
    void render() override;
    // With loseContext the window's (or the headless) GL context is made anew.
    void resume(bool loseContext) override;
    // The director ends, the surface, renderer and audio close.
    void destroy() override;

    // A toast of the activity, shown over the game for HostNotices::kToastSeconds.
    void showToast(const std::string& text);
    // The toasts and message boxes shown over the game.
    const HostNotices& notices() const;

    // Input, as the surface's; while a message box shows it takes them.
    void touchBegan(int id, float x, float y) override;
    void touchMoved(int id, float x, float y) override;
    void touchEnded(int id, float x, float y) override;
    void touchCancelled(int id, float x, float y) override;
    void backKey() override;

  private:
    DesktopHost();
    ~DesktopHost();
    struct State;
    std::unique_ptr<State> state_;
    Surface surface_ = Surface::None;
};

}  // namespace desktop
