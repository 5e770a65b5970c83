#pragma once
// The native side of a phone's GL view. The activity owns the window and the GL context, and
// calls in on its GL thread with the context current: the surface once it exists, one render
// call per frame (the view swaps the picture itself), its touches, the back key, pause and
// resume. Nothing here opens a window, a context or a sound device.

#include <chrono>

#include "render/SurfaceHost.h"

namespace phone {

class PhoneHost : public render::SurfaceHost {
  public:
    static PhoneHost& shared();

    // The view's surface of width x height pixels, its GL context current: the renderer, the
    // director's frame size and the application's launch. False (logged) for a size outside
    // 1..8192 or without a context. Once the surface exists, a later call changes nothing.
    bool createSurface(int width, int height);

    // One frame over the real time since the last one (at most 1/4 s, as after a stall).
    void render() override;
    // With loseContext the view's GL context is a new one.
    void resume(bool loseContext) override;
    // The director ends and the renderer is taken out; the view's context stays the view's.
    void destroy() override;

  private:
    PhoneHost() = default;
    std::chrono::steady_clock::time_point lastFrame_;
};

}  // namespace phone
