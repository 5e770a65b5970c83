// The desktop window: the size it picks for a screen, and the SDL events of a real window (on
// SDL's offscreen driver, with its GL ES 2 context) turned into the activity's events.
#include "desktop/DesktopWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "render/HeadlessContext.h"
#include "support/TestEnvironment.h"

namespace zozi_test {
namespace {

using desktop::DesktopWindow;
using desktop::HostEvent;

// The expected sizes follow from a base of 320 x 480 and a frame allowance of 16 pixels across and
// 64 down. The factor is the smaller of (width - 16) / 320 and (height - 64) / 480, rounded down
// and kept at 1 or more, so a tiny, unknown or negative screen still gets the base size.
TEST(DesktopWindowTest, FittingSizeIsTheDesignTimesTheLargestWholeFactorThatFits) {
    struct Case {
        const char* name;
        int usableWidth;
        int usableHeight;
        float width;
        float height;
    };
    // Traced for 4K: (3840 - 16) / 320 is 11.95 and (2160 - 64) / 480 is 4.37, so the factor is 4
    // and the window 1280 x 1920. The pairs around 656 x 1024 pin the edge: 2 x 320 + 16 and 2 x
    // 480 + 64 fit exactly, and one pixel less on either side falls back to factor 1. INT_MIN is
    // there because taking an allowance from it in int arithmetic would overflow.
    const Case cases[] = {
        {"no screen size known", 0, 0, 320, 480},
        {"negative", -640, -960, 320, 480},
        {"the lowest ints", INT_MIN, INT_MIN, 320, 480},
        {"smaller than the design", 200, 300, 320, 480},
        {"exactly the design, no room for the frame", 320, 480, 320, 480},
        {"the design and its frame exactly", 336, 544, 320, 480},
        {"twice with its frame exactly", 656, 1024, 640, 960},
        {"one pixel short across", 655, 1024, 320, 480},
        {"one pixel short down", 656, 1023, 320, 480},
        {"two and a half times the design", 800, 1200, 640, 960},
        {"the virtual X server's screen", 1280, 1024, 640, 960},
        {"very wide and short", 3840, 600, 320, 480},
        {"very tall and narrow", 400, 3840, 320, 480},
        {"4K", 3840, 2160, 1280, 1920},
        {"8K", 7680, 4320, 2560, 3840},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::Size size = DesktopWindow::fittingSizeFor(c.usableWidth, c.usableHeight);
        EXPECT_EQ(std::make_pair(size.width, size.height), std::make_pair(c.width, c.height));
    }
}

// A real window on SDL's offscreen driver whatever display the run has; tests skip when the
// driver cannot make the window and its GL ES 2 context.
class OffscreenWindowTest : public ::testing::Test {
  protected:
    // gtest calls this once, before the first test of the suite, so the extra display is open
    // before any of these windows exists.
    static void SetUpTestSuite() {
        // SDL ends its EGL display with each window, and Mesa's driver, unloaded then, leaves
        // allocations that LeakSanitizer reports. A surfaceless display opened once keeps the
        // driver loaded: the headless context leaves its display initialised when it closes.
        render::HeadlessContext held;
        held.open(1, 1);
    }
    void SetUp() override {
        // The hint has to be in place before open() brings up SDL's video. Override priority is
        // needed to win over a driver named in the environment.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    }
    void TearDown() override {
        // TearDown also runs after a skipped or failed test, so a window left open goes away here
        // while the offscreen hint still stands. Tests that close the window themselves reach this
        // with nothing open, so close() has to accept a second call.
        window_.close();
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }
    // Opens the window and drops the events of its own start (shown and the like).
    bool open(int width, int height) {
        LogCapture quiet;
        if (!window_.open(width, height, "test")) {
            return false;
        }
        // The tests that compare whole event lists count on an empty queue after this poll.
        window_.pollEvents();
        return true;
    }
    DesktopWindow window_;
};

// This has to be a macro: GTEST_SKIP returns from the function it stands in, so inside a helper it
// would leave only the helper and the test would go on without a window. Used in a loop, it ends
// the whole test and not just that round.
#define OPEN_OR_SKIP(w, h)                                                                     \
    if (!open(w, h)) {                                                                         \
        GTEST_SKIP() << "SDL's offscreen driver gives no window with a GL ES 2 context here (" \
                     << SDL_GetError() << ")";                                                 \
    }

TEST_F(OffscreenWindowTest, OpensAtTheSizeAskedOrTheFittingSize) {
    OPEN_OR_SKIP(480, 800);
    EXPECT_EQ(window_.pixelSize(), engine::Size(480, 800));
    window_.close();
    // One missing side is enough to discard both: 480 x 0 gives the fitting size, not a window 480
    // wide.
    for (const auto& size : {std::make_pair(0, 0), std::make_pair(480, 0)}) {
        SCOPED_TRACE(size.first);
        OPEN_OR_SKIP(size.first, size.second);
        EXPECT_EQ(window_.pixelSize(), DesktopWindow::fittingSize());
        window_.close();
    }
}

// The window ID comes from the window whose GL context is current, so this and the other builders
// that set an ID must be called after the window is open.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button) {
    SDL_Event e = {};
    e.type = type;
    e.button.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    e.button.button = button;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event press(int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    return mouseButton(SDL_MOUSEBUTTONDOWN, x, y, button);
}

SDL_Event release(int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    return mouseButton(SDL_MOUSEBUTTONUP, x, y, button);
}

// Motion with the buttons of `held` (SDL_BUTTON_LMASK and the like) down.
SDL_Event motion(int x, int y, Uint32 held) {
    SDL_Event e = {};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    // For motion, the state is a mask of the buttons held, not the pressed or released value that
    // a button event carries.
    e.motion.state = held;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// A non-zero repeat marks the key-downs that the system generates while a key is held, which lets
// a case tell a new press from a held one.
SDL_Event key(SDL_Keycode sym, Uint32 type = SDL_KEYDOWN, Uint8 repeat = 0) {
    SDL_Event e = {};
    e.type = type;
    e.key.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
    return e;
}

SDL_Event windowEvent(SDL_WindowEventID what) {
    SDL_Event e = {};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    e.window.event = static_cast<Uint8>(what);
    return e;
}

// A quit request concerns the whole application, so it carries no window ID, unlike the close
// event of a window.
SDL_Event quitRequest() {
    SDL_Event e = {};
    e.type = SDL_QUIT;
    return e;
}

// "began 0 10,20" for touches with a place, the kind alone (with the id for a cancel) otherwise.
std::string describe(const HostEvent& e) {
    char text[64];
    const char* name = nullptr;
    switch (e.type) {
        case HostEvent::TouchBegan:
            name = "began";
            break;
        case HostEvent::TouchMoved:
            name = "moved";
            break;
        case HostEvent::TouchEnded:
            name = "ended";
            break;
        case HostEvent::TouchCancelled:
            std::snprintf(text, sizeof(text), "cancelled %d", e.id);
            return text;
        case HostEvent::Back:
            return "back";
        case HostEvent::Pause:
            return "pause";
        case HostEvent::Resume:
            return "resume";
        case HostEvent::Quit:
            return "quit";
    }
    // The name is still null only when the type matched none of the cases. Printing its number
    // makes an unexpected kind show up in the failed comparison.
    if (name == nullptr) {
        std::snprintf(text, sizeof(text), "kind %d", static_cast<int>(e.type));
        return text;
    }
    // %g drops trailing zeros, so a coordinate of 10.0 prints as "10" and the expected strings can
    // stay short.
    std::snprintf(text, sizeof(text), "%s %d %g,%g", name, e.id, e.x, e.y);
    return text;
}

TEST_F(OffscreenWindowTest, SdlEventsBecomeTheActivitysEventsInOrder) {
    // The events come from a function and not a ready list, because the window IDs inside them
    // exist only once the case's window is open. A plain function pointer suffices, as the lambdas
    // capture nothing.
    struct Case {
        const char* name;
        std::vector<SDL_Event> (*pushed)();
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"a drag: press, moves with the button held, release",
         [] {
             return std::vector<SDL_Event>{press(10, 20), motion(15, 25, SDL_BUTTON_LMASK),
                                           motion(40, 60, SDL_BUTTON_LMASK), release(41, 61)};
         },
         {"began 0 10,20", "moved 0 15,25", "moved 0 40,60", "ended 0 41,61"}},
        {"motion with no button down is no touch",
         [] {
             // The motions before the press and after the release carry an empty button mask and
             // must leave no trace in the result.
             return std::vector<SDL_Event>{motion(5, 5, 0), press(10, 20), release(11, 21),
                                           motion(30, 30, 0)};
         },
         {"began 0 10,20", "ended 0 11,21"}},
        {"the right and middle buttons are no touch, alone or during a drag",
         [] {
             // The first five events hold no left press and yield nothing. The right click at
             // 11,21 and 12,22 falls inside the left drag and must neither move nor end it, so the
             // touch ends at 13,23 where the left button goes up.
             return std::vector<SDL_Event>{press(1, 2, SDL_BUTTON_RIGHT),
                                           motion(3, 4, SDL_BUTTON_RMASK),
                                           release(5, 6, SDL_BUTTON_RIGHT),
                                           press(7, 8, SDL_BUTTON_MIDDLE),
                                           release(7, 8, SDL_BUTTON_MIDDLE),
                                           press(10, 20),
                                           press(11, 21, SDL_BUTTON_RIGHT),
                                           release(12, 22, SDL_BUTTON_RIGHT),
                                           release(13, 23)};
         },
         {"began 0 10,20", "ended 0 13,23"}},
        {"Escape, Backspace and the back key are the back key, once per press",
         [] {
             // Three of the eight events count: the first key-down of Escape, of Backspace and of
             // the back key. The repeats, the key-up, the letter and Return give nothing.
             return std::vector<SDL_Event>{key(SDLK_ESCAPE),
                                           key(SDLK_ESCAPE, SDL_KEYDOWN, 1),
                                           key(SDLK_ESCAPE, SDL_KEYUP),
                                           key(SDLK_a),
                                           key(SDLK_RETURN),
                                           key(SDLK_BACKSPACE),
                                           key(SDLK_BACKSPACE, SDL_KEYDOWN, 1),
                                           key(SDLK_AC_BACK)};
         },
         {"back", "back", "back"}},
        {"leaving pauses once and coming back resumes once",
         [] {
             // The first three events reach a window that was never left, so they must not resume.
             // After that, losing focus and minimizing come as a pair in both orders, as do their
             // opposites, and each pair may yield only one pause or one resume.
             return std::vector<SDL_Event>{windowEvent(SDL_WINDOWEVENT_MAXIMIZED),
                                           windowEvent(SDL_WINDOWEVENT_RESTORED),
                                           windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED),
                                           windowEvent(SDL_WINDOWEVENT_FOCUS_LOST),
                                           windowEvent(SDL_WINDOWEVENT_MINIMIZED),
                                           windowEvent(SDL_WINDOWEVENT_RESTORED),
                                           windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED),
                                           windowEvent(SDL_WINDOWEVENT_MINIMIZED),
                                           windowEvent(SDL_WINDOWEVENT_FOCUS_LOST),
                                           windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED),
                                           windowEvent(SDL_WINDOWEVENT_RESTORED)};
         },
         {"pause", "resume", "pause", "resume"}},
        {"leaving during a drag cancels the touch first, and the rest of the drag is no touch",
         [] {
             // After the cancel, the motion at 14,24 still has the left button held and the
             // release at 15,25 still arrives, yet neither is reported. Only the new press at
             // 30,40 starts a touch, again with id 0.
             return std::vector<SDL_Event>{press(10, 20),
                                           motion(12, 22, SDL_BUTTON_LMASK),
                                           windowEvent(SDL_WINDOWEVENT_FOCUS_LOST),
                                           motion(14, 24, SDL_BUTTON_LMASK),
                                           release(15, 25),
                                           windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED),
                                           key(SDLK_ESCAPE),
                                           press(30, 40)};
         },
         {"began 0 10,20", "moved 0 12,22", "cancelled 0", "pause", "resume", "back",
          "began 0 30,40"}},
        {"closing the window and a quit request both quit",
         [] {
             // The two are not merged: each yields its own quit.
             return std::vector<SDL_Event>{windowEvent(SDL_WINDOWEVENT_CLOSE), quitRequest()};
         },
         {"quit", "quit"}},
    };
    // Each case opens a fresh window, so a touch or a pause left over from one case, such as the
    // press that ends the drag case, cannot colour the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OPEN_OR_SKIP(320, 480);
        for (SDL_Event event : c.pushed()) {
            // SDL_PushEvent returns 1 only when the event was queued; 0 means a filter dropped it
            // and a negative value means an error. Stopping here keeps a lost event from looking
            // like a wrong translation.
            ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        }
        std::vector<std::string> got;
        for (const HostEvent& e : window_.pollEvents()) {
            got.push_back(describe(e));
        }
        EXPECT_EQ(got, c.expected);
        // The first poll must have drained the queue: an event held back would surface here.
        EXPECT_TRUE(window_.pollEvents().empty());
        window_.close();
    }
}

}  // namespace
}  // namespace zozi_test
