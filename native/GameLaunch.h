#pragma once
// Starts the game once per process (see GameLaunch.cpp).

#include "engine/Geometry.h"

namespace zozi_native {

// Makes the platform's view of the window's size (unless the platform made one already) and
// runs the application's launch callback; later calls log and return.
void launchGame(const engine::Size& window);

}  // namespace zozi_native
