// A phone's build: the activity's GL view is the surface, and a window.
#include "Surface.h"

#include "base/Log.h"
#include "phone/PhoneHost.h"

namespace zozi_native {

render::SurfaceHost& surfaceHost() {
    return phone::PhoneHost::shared();
}

int createSurface(int width, int height) {
    return phone::PhoneHost::shared().createSurface(width, height) ? 1 : -1;
}

std::vector<float> pollEvents() {
    return {};
}

void showToast(const std::string& text) {
    // The activity shows its toasts itself; nothing of the library draws them on a phone.
    engine::log("showToast: left to the activity: %s", text.c_str());
}

}  // namespace zozi_native
