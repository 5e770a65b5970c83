#pragma once
// The surface the engine natives drive. The desktop build's is the desktop host's (an SDL2
// window, or headless EGL); a phone's build has the activity's GL view, whose window and context
// the activity owns. One of native/desktop/ and native/phone/ is built into the library.

#include <string>
#include <vector>

#include "render/SurfaceHost.h"

namespace zozi_native {

render::SurfaceHost& surfaceHost();
// Opens the surface of width x height pixels: 1 a window, 0 headless, -1 (logged) none.
int createSurface(int width, int height);
// The window's events since the last call, four numbers each: type, touch id, x, y (window
// pixels from the top left), the types those of desktop::HostEvent. None on a phone, whose
// activity hands its input to the touch natives itself.
std::vector<float> pollEvents();
// Shows the activity's toast over the game (desktop); a phone's activity shows its own, so the
// phone's build logs it only.
void showToast(const std::string& text);

}  // namespace zozi_native
