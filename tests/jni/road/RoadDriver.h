#pragma once
// The main road's driver: the game played the way the desktop host plays it. The Java stand-in
// activity runs in a real JVM and loads the native library; the driver calls the engine
// support class's natives (the start, the headless surface, touches in window pixels, the back
// key, pause and resume) and the activity's own frame loop, and reads what the player would see
// from the library's state (the running screen and its labels).

#include <jni.h>

#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/Geometry.h"
#include "engine/Node.h"
#include "engine/Scene.h"

namespace zozi_road {

class RoadDriver {
  public:
    // The library loaded through the stand-in's class loader; the stand-in back to a fresh phone.
    RoadDriver();

    // The engine's native start with the two directories, then the phone's start: the prices,
    // the remote variables, the level files and the lists copied into the writable directory,
    // the lives; their callbacks are delivered by the frames.
    void startLibrary(const std::string& writable, const std::string& assets);
    void startPhone(const std::string& writable, const std::string& assets);
    // The headless GL surface (0: headless, 1: a window, -1: none).
    int createSurface();
    // The activity's main loop for `count` frames of 1/60 s.
    int frames(int count);
    // Delivers the stand-in's queued callbacks now, as the main thread does between frames.
    int runPending();

    // The player's input, as the window sends it: window pixels from the top left.
    void touch(const engine::Vec2& glPoint, bool down, int id = 0);
    void drag(const engine::Vec2& from, const engine::Vec2& to, int steps);
    // A tap at the centre of the node where it is on the screen: down, a frame, up, a frame.
    // A node that is hidden or off the screen fails the test instead.
    void tapNode(const engine::Node* node);
    void backKey();
    void pause();
    void resume();
    void destroySurface();
    bool saveFrame(const std::string& path);

    // The stand-in's scripting and its call log.
    void setLives(int count, int minutes);
    void advanceClock(int seconds);
    std::vector<std::string> callLog();
    // The logged calls of one method, in order.
    std::vector<std::string> callsOf(const std::string& method);

    // The screen the player sees: the running scene's top child, when it is a T (null during a
    // transition, whose running scene is the transition itself).
    template <class T>
    static T* screen() {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        if (scene == nullptr || scene->getChildren().empty()) {
            return nullptr;
        }
        return dynamic_cast<T*>(scene->getChildren().back());
    }
    // Runs frames until the player sees a T, at most `maxFrames`; the screen or null.
    template <class T>
    T* framesUntil(int maxFrames) {
        for (int n = 0; n < maxFrames; ++n) {
            if (T* found = screen<T>()) {
                return found;
            }
            frames(1);
        }
        return screen<T>();
    }

    // Where a node's centre is on the screen, in GL points.
    static engine::Vec2 centreOf(const engine::Node* node);

  private:
    jint callStatic(jclass cls, const char* method, const char* signature,
                    const std::vector<jvalue>& args);
    jclass helper_ = nullptr;    // global reference
    jclass activity_ = nullptr;  // global reference
};

// The environment variable that names the writable directory of a road's process; the
// parent test starts the phases as child processes with it set.
constexpr const char* kRoadDirVariable = "ZOZI_ROAD_WRITABLE";

// Runs this test binary again as a new process with the gtest filter and the road's writable
// directory; its exit status (-1 when it could not run). Its output goes to this process's.
int runPhase(const std::string& filter, const std::string& writable);

}  // namespace zozi_road
