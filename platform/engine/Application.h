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
    // The GL context was lost and made again (a phone does this on return from the
    // background): every cached shader program loses its GL side and its uniforms, the
    // engine's own programs are rebuilt, and the game rebuilds its own on APP_FOREGROUND, so
    // the platform calls this just before enterForeground().
    void contextRecreated();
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
