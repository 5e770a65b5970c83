#pragma once
// The application: the game derives from it (its AppDelegate) and gets the three callbacks the
// platform drives. There is one per process; the platform calls launch() once when the GL
// surface first exists, then enterBackground() and enterForeground() as the app goes away and
// comes back. Each of these last two runs the callback, then posts its notification
// (APP_BACKGROUND, APP_FOREGROUND) through the notification centre.

namespace engine {

// Posted after the background callback.
constexpr const char* APP_BACKGROUND = "APP_BACKGROUND";
// Posted after the foreground callback.
constexpr const char* APP_FOREGROUND = "APP_FOREGROUND";

class Application {
  public:
    // The application object, or null before one is made.
    static Application* getInstance();

    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The game's callbacks.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // Platform side. launch() runs the launch callback once and returns its answer; later calls
    // log and return false.
    bool launch();
    void enterBackground();
    void enterForeground();
    bool hasLaunched() const { return launched_; }
    bool isInBackground() const { return inBackground_; }

  protected:
    // Becomes the process's application; a second one logs and replaces the first.
    Application();

  private:
    bool launched_ = false;
    bool inBackground_ = false;
};

}  // namespace engine
