/*
 * Wraps one SDL2 window with its GL ES 2 context and turns SDL's event queue into HostEvents.
 * open() brings up SDL's video, then the window, then the context, and close() undoes them in
 * reverse. A non-null window_ marks the object as open, and pollEvents(), swap(), pixelSize() and
 * recreateContext() test it before they touch SDL. The mouse and pause flags outlive a single
 * pollEvents() call, so a touch or a pause may begin in one call and finish in a later one.
 */
#include "desktop/DesktopWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

#include "base/Log.h"

namespace desktop {
namespace {

// A variable that is set but empty counts as unset.
bool hasText(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

}  // namespace

DesktopWindow::~DesktopWindow() {
    close();
}

bool DesktopWindow::displayAvailable() {
    return hasText("SDL_VIDEODRIVER") || hasText("DISPLAY") || hasText("WAYLAND_DISPLAY");
}

engine::Size DesktopWindow::fittingSize() {
    SDL_Rect usable = {0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
        usable = {0, 0, 0, 0};  // unknown: the design size itself
    }
    return fittingSizeFor(usable.w, usable.h);
}

engine::Size DesktopWindow::fittingSizeFor(int usableWidth, int usableHeight) {
    // Compared before the frame is taken off, so that no size can overflow.
    const int across = usableWidth > 16 ? (usableWidth - 16) / 320 : 0;
    // On a usable 1920 x 1080 screen across is 1904 / 320 = 5 and down is 1016 / 480 = 2, so the
    // smaller, 2, gives a window of 640 x 960.
    const int down = usableHeight > 64 ? (usableHeight - 64) / 480 : 0;
    const int factor = std::max(1, std::min(across, down));
    return engine::Size(320.0f * static_cast<float>(factor), 480.0f * static_cast<float>(factor));
}

bool DesktopWindow::open(int width, int height, const std::string& title) {
    if (isOpen()) {
        return true;
    }
    // SDL counts the starts of its subsystems, so a successful start here needs exactly one
    // SDL_QuitSubSystem: below when the window fails, in close() otherwise.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        engine::log("DesktopWindow: no video (%s)", SDL_GetError());
        return false;
    }
    // One missing dimension replaces both, so the design's proportions hold. This has to follow
    // the start of SDL's video, which fittingSize() asks for the screen.
    if (width <= 0 || height <= 0) {
        engine::Size size = fittingSize();
        width = static_cast<int>(size.width);
        height = static_cast<int>(size.height);
    }
    // The hint and the attributes must be set before the window is created: SDL reads them while
    // it makes the window and the context, and later changes would not reach either.
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                               height, SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_ == nullptr) {
        engine::log("DesktopWindow: no window of %dx%d (%s)", width, height, SDL_GetError());
        // close() ends the subsystems only when there is a window, so this path has to end them
        // itself.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (context_ == nullptr || SDL_GL_MakeCurrent(window_, context_) != 0) {
        engine::log("DesktopWindow: no GL ES 2 context (%s)", SDL_GetError());
        // Copes with a null context as well as one that could not be made current, and takes the
        // window and the subsystems down with it.
        close();
        return false;
    }
    // In step with the screen where the driver can; the host paces itself otherwise.
    SDL_GL_SetSwapInterval(1);
    return true;
}

void DesktopWindow::close() {
    // The context goes before the window it was made for. Both pointers are nulled, so a second
    // call, or the destructor after an explicit close(), does nothing.
    if (context_ != nullptr) {
        SDL_GL_DeleteContext(context_);
        context_ = nullptr;
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
}

engine::Size DesktopWindow::pixelSize() const {
    int w = 0;
    int h = 0;
    if (window_ != nullptr) {
        SDL_GL_GetDrawableSize(window_, &w, &h);
    }
    return engine::Size(static_cast<float>(w), static_cast<float>(h));
}

void DesktopWindow::swap() {
    if (window_ != nullptr) {
        SDL_GL_SwapWindow(window_);
    }
}

// The window stays as it is, so isOpen() remains true even when this returns false. Textures,
// buffers and programs of the old context do not carry over to the new one and have to be loaded
// again.
bool DesktopWindow::recreateContext() {
    if (window_ == nullptr) {
        return false;
    }
    SDL_GL_DeleteContext(context_);
    context_ = SDL_GL_CreateContext(window_);
    if (context_ == nullptr || SDL_GL_MakeCurrent(window_, context_) != 0) {
        engine::log("DesktopWindow: the GL context cannot be made again (%s)", SDL_GetError());
        return false;
    }
    return true;
}

std::vector<HostEvent> DesktopWindow::pollEvents() {
    std::vector<HostEvent> events;
    if (window_ == nullptr) {
        return events;
    }
    // Mouse positions are in window points; the engine wants drawable pixels.
    int windowW = 1;
    int windowH = 1;
    SDL_GetWindowSize(window_, &windowW, &windowH);
    const engine::Size pixels = pixelSize();
    // With a 640 x 960 window on a 1280 x 1920 drawable both factors are 2, and a click at (100,
    // 50) becomes a touch at (200, 100). The lower bound of 1 keeps a window of no size from
    // dividing by zero.
    const float sx = pixels.width / static_cast<float>(std::max(1, windowW));
    const float sy = pixels.height / static_cast<float>(std::max(1, windowH));
    auto touch = [&](HostEvent::Type type, int x, int y) {
        HostEvent e;
        e.type = type;
        e.x = static_cast<float>(x) * sx;
        e.y = static_cast<float>(y) * sy;
        events.push_back(e);
    };
    auto simple = [&](HostEvent::Type type) {
        HostEvent e;
        e.type = type;
        events.push_back(e);
    };
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
            case SDL_QUIT:
                simple(HostEvent::Quit);
                break;
            case SDL_MOUSEBUTTONDOWN:
                // Only the left button makes touches, and mouseDown_ lets one touch run at a time,
                // which is why every event can keep the default id 0.
                if (event.button.button == SDL_BUTTON_LEFT && !mouseDown_) {
                    mouseDown_ = true;
                    touch(HostEvent::TouchBegan, event.button.x, event.button.y);
                }
                break;
            case SDL_MOUSEMOTION:
                if (mouseDown_) {
                    touch(HostEvent::TouchMoved, event.motion.x, event.motion.y);
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                    mouseDown_ = false;
                    touch(HostEvent::TouchEnded, event.button.x, event.button.y);
                }
                break;
            case SDL_KEYDOWN:
                // A held key makes SDL repeat the key-down event; only the first counts, so one
                // press gives one Back.
                if (event.key.repeat == 0 && (event.key.keysym.sym == SDLK_ESCAPE ||
                                              event.key.keysym.sym == SDLK_BACKSPACE ||
                                              event.key.keysym.sym == SDLK_AC_BACK)) {
                    simple(HostEvent::Back);
                }
                break;
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_CLOSE:
                        simple(HostEvent::Quit);
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        // Minimising can bring both of these events. paused_ lets the first
                        // through and swallows the second, so the caller gets one Pause.
                        if (!paused_) {
                            paused_ = true;
                            // The touch is cancelled ahead of the Pause, so the game is not left
                            // holding it. The button's later release then finds mouseDown_ false
                            // and sends no TouchEnded. The cancel event carries no position: x and
                            // y stay 0.
                            if (mouseDown_) {
                                mouseDown_ = false;
                                simple(HostEvent::TouchCancelled);
                            }
                            simple(HostEvent::Pause);
                        }
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        // Focus gained without an earlier Pause, as when the window first opens,
                        // sends nothing.
                        if (paused_) {
                            paused_ = false;
                            simple(HostEvent::Resume);
                        }
                        break;
                    default:
                        break;
                }
                break;
            default:
                break;
        }
    }
    return events;
}

}  // namespace desktop
