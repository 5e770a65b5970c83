#pragma once
// What the engine does on the game's GL surface, whoever owns that surface (the desktop's
// window or headless EGL context, or a phone activity's GL view): the renderer on the current
// context, the director's frame size, the application's launch, one frame per call, input in
// window pixels from the top left, the back key, the background and foreground (with a GL
// context made anew on the way back), the last frame as a PNG file, and the end.

#include <string>

#include "engine/Geometry.h"
#include "render/Renderer.h"

namespace render {

class SurfaceHost {
  public:
    virtual ~SurfaceHost();

    // One frame: the director's main loop over the time since the last frame, then the picture
    // handed to the surface. Nothing while paused or before the surface.
    virtual void render() = 0;

    // Input, in window pixels from the top left; a host that shows something of its own over
    // the game may take it first.
    virtual void touchBegan(int id, float x, float y);
    virtual void touchMoved(int id, float x, float y);
    virtual void touchEnded(int id, float x, float y);
    virtual void touchCancelled(int id, float x, float y);
    // The back key.
    virtual void backKey();
    // The app leaves the screen and comes back: the application's background and foreground
    // events. With loseContext the GL context is a new one on resume, as on many phones.
    void pause();
    virtual void resume(bool loseContext) = 0;
    bool isPaused() const { return paused_; }

    // The last frame as a PNG file.
    bool saveFrame(const std::string& path);
    // Ends the app: the director ends, the renderer and the surface close.
    virtual void destroy() = 0;

  protected:
    // Builds the renderer on the current GL context of pixels (logged, false without one), sets
    // the director's frame size and launches the application (an empty scene runs when the
    // library holds none). what names the host in the log.
    bool start(const engine::Size& pixels, const char* what);
    bool started() const { return started_; }
    // The director's main loop over dt seconds; false (nothing done) while paused or stopped.
    bool frame(float dt);
    // Leaves the background; contextRemade: a new GL context is current, the renderer and the
    // shaders forget the old one's objects.
    void foreground(bool contextRemade);
    // The director ends and the renderer is taken out.
    void stop();

  private:
    Renderer renderer_;
    bool started_ = false;
    bool paused_ = false;
};

}  // namespace render
