/*
 * Turns the phone view's callbacks into engine calls and keeps the frame clock. createSurface must
 * succeed first, as it starts the engine and the clock; render then passes on the time since the
 * last reading, and resume restarts the clock so that time in the background is not counted.
 */
#include "phone/PhoneHost.h"

#include <algorithm>

#include "base/Log.h"

namespace phone {

PhoneHost& PhoneHost::shared() {
    // Lives for the process, as the activity's native library does.
    static PhoneHost* host = new PhoneHost();
    return *host;
}

bool PhoneHost::createSurface(int width, int height) {
    // Tested before the size, so a repeated call succeeds whatever size it brings.
    if (started()) {
        engine::log("PhoneHost: the surface exists already");
        return true;
    }
    if (width < 1 || height < 1 || width > 8192 || height > 8192) {
        engine::log("PhoneHost: a surface of %dx%d refused", width, height);
        return false;
    }
    engine::log("PhoneHost: the view's surface of %dx%d pixels", width, height);
    if (!start(engine::Size(static_cast<float>(width), static_cast<float>(height)), "PhoneHost")) {
        engine::log("PhoneHost: no GL context on the view; nothing can be drawn");
        return false;
    }
    lastFrame_ = std::chrono::steady_clock::now();
    return true;
}

void PhoneHost::render() {
    const auto now = std::chrono::steady_clock::now();
    const std::chrono::duration<double> since = now - lastFrame_;
    lastFrame_ = now;
    // A gap of 0.016 s passes unchanged, one of 2 s becomes 0.25 s.
    frame(static_cast<float>(std::min(since.count(), 0.25)));
}

void PhoneHost::resume(bool loseContext) {
    foreground(loseContext);
    lastFrame_ = std::chrono::steady_clock::now();
}

void PhoneHost::destroy() {
    stop();
}

}  // namespace phone
