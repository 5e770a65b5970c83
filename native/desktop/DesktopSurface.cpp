// The desktop build's surface: the desktop host's window, or headless EGL without a display.
#include "Surface.h"

#include "desktop/DesktopHost.h"

namespace zozi_native {

render::SurfaceHost& surfaceHost() {
    return desktop::DesktopHost::shared();
}

int createSurface(int width, int height) {
    // Turns the host's outcome into the numbers Java receives. None leaves the switch and shares
    // the final -1.
    switch (desktop::DesktopHost::shared().createSurface(width, height)) {
        case desktop::DesktopHost::Surface::Window:
            return 1;
        case desktop::DesktopHost::Surface::Headless:
            return 0;
        case desktop::DesktopHost::Surface::None:
            break;
    }
    return -1;
}

std::vector<float> pollEvents() {
    std::vector<float> packed;
    // Appends four floats per event in a fixed order, so two events give eight numbers and no
    // events an empty vector. The id passes through a float, which is exact for whole numbers up
    // to 16777216.
    for (const desktop::HostEvent& e : desktop::DesktopHost::shared().pollEvents()) {
        packed.insert(packed.end(),
                      {static_cast<float>(e.type), static_cast<float>(e.id), e.x, e.y});
    }
    return packed;
}

void showToast(const std::string& text) {
    desktop::DesktopHost::shared().showToast(text);
}

}  // namespace zozi_native
