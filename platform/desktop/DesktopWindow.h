#pragma once
// The desktop's stand-in for a phone's GL view: an SDL2 window with a GL ES 2 context, and its
// event pump turned into the events a phone's activity hands the engine (touches from the
// mouse, the back key from Escape or Backspace, pause and resume from minimising or losing the
// focus, quit from closing the window).

#include <string>
#include <vector>

#include "engine/Geometry.h"

struct SDL_Window;

namespace desktop {

// One event for the activity. Touch coordinates are window pixels from the top left.
struct HostEvent {
    enum Type { TouchBegan = 1, TouchMoved, TouchEnded, TouchCancelled, Back, Pause, Resume, Quit };
    Type type = Quit;
    int id = 0;
    float x = 0.0f;
    float y = 0.0f;
};

class DesktopWindow {
  public:
    DesktopWindow() = default;
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // Whether a display is there to open a window on: SDL_VIDEODRIVER set, or DISPLAY or
    // WAYLAND_DISPLAY.
    static bool displayAvailable();
    // The window size for the 320 x 480 design scaled by the largest whole factor that fits the
    // usable screen (at least 1); SDL's video must be up.
    static engine::Size fittingSize();
    // The same for a usable screen of usableWidth x usableHeight pixels: 320k x 480k for the
    // largest whole k whose window with room for its frame (16 pixels across, 64 down) fits,
    // 320k + 16 <= usableWidth and 480k + 64 <= usableHeight; k is 1 when not even the design
    // fits (sizes of 0 or below included).
    static engine::Size fittingSizeFor(int usableWidth, int usableHeight);

    // Opens the window (0 x 0: the fitting size) with a GL ES 2 context made current. False
    // (logged with SDL's error) when it cannot.
    bool open(int width, int height, const std::string& title);
    void close();
    bool isOpen() const { return window_ != nullptr; }
    // The drawable's size in pixels.
    engine::Size pixelSize() const;
    // Shows the frame drawn.
    void swap();
    // Drops the GL context and makes a new one, as a phone's GL view does after a pause.
    bool recreateContext();

    // The events since the last call, in order.
    std::vector<HostEvent> pollEvents();

  private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool mouseDown_ = false;
    bool paused_ = false;
};

}  // namespace desktop
