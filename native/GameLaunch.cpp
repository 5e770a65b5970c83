// The engine's native initialisation as a phone makes it once its GL surface exists: the
// platform's view (the window) and the application object, whose launch callback starts the
// game with the splash.
#include "GameLaunch.h"

#include "base/Log.h"
#include "engine/Director.h"
#include "engine/GLView.h"
#include "frontend/AppDelegate.h"

namespace zozi_native {

void launchGame(const engine::Size& window) {
    // One application per process; the surface made again after the background does not launch
    // the game again.
    static AppDelegate application;
    if (application.hasLaunched()) {
        engine::log("launchGame: the game runs already");
        return;
    }
    if (engine::GLView::getCurrent() == nullptr) {
        engine::GLView::setCurrent(engine::GLView::create(window));
    }
    application.launch();
}

}  // namespace zozi_native
