/*
 * Keeps the process-wide application pointer and turns platform events into the game's callbacks
 * and notifications.
 */
#include "engine/Application.h"

#include "base/Log.h"
#include "base/NotificationCenter.h"
#include "engine/ShaderCache.h"

namespace engine {
namespace {

Application* gApplication = nullptr;

}  // namespace

Application* Application::getInstance() {
    return gApplication;
}

Application::Application() {
    if (gApplication != nullptr) {
        log("Application: a second application object replaces the first");
    }
    gApplication = this;
}

Application::~Application() {
    // If a second object has replaced this one, destroying the first must leave the pointer to the
    // second alone.
    if (gApplication == this) {
        gApplication = nullptr;
    }
}

bool Application::launch() {
    if (launched_) {
        log("Application::launch: already launched");
        return false;
    }
    // Set before the callback, so a nested call is refused and a launch that returns false still
    // counts as the one launch.
    launched_ = true;
    return applicationDidFinishLaunching();
}

void Application::enterBackground() {
    // Set first, so the callback and the observers already see isInBackground() as true.
    inBackground_ = true;
    applicationDidEnterBackground();
    NotificationCenter::getInstance().postNotification(APP_BACKGROUND);
}

void Application::enterForeground() {
    inBackground_ = false;
    applicationWillEnterForeground();
    NotificationCenter::getInstance().postNotification(APP_FOREGROUND);
}

void Application::contextRecreated() {
    ShaderCache::getInstance()->contextLost();
    ShaderCache::getInstance()->reloadDefaultShaders();
}

}  // namespace engine
