#pragma once
// The director: runs one scene at a time, steps the scheduler and the actions, owns the touch
// and key dispatchers and the window's geometry.
//
// Its driver steps it with mainLoop(dt): the desktop host at its frame rate, tests frame by
// frame; it never reads a clock. A frame first runs the work other threads handed to the main
// thread (MainThread), then the actions, then the scheduler (unless the director is paused),
// then switches to the scene asked for during or before the frame, then the draw pass, and
// finally drains the autorelease pool. Scene changes therefore always happen at
// a frame boundary, never inside a callback.

#include <cstdint>

#include "engine/Geometry.h"

namespace engine {

class ActionManager;
class DrawVisitor;
class GLView;
class KeypadDispatcher;
class Node;
class Scene;
class Scheduler;
class TouchDispatcher;

// What the last frame drew, as the renderer counted it; shown in the corner of the picture when
// the director displays its statistics.
struct FrameStats {
    // GL draw calls, the statistics overlay's own not counted.
    unsigned int drawCalls = 0;
    // Nodes the draw pass reached.
    unsigned int nodesDrawn = 0;
    // Vertices sent.
    unsigned int vertices = 0;
};

// How the scene is projected onto the window.
enum class Projection {
    // Flat: points map straight to the window; nothing is nearer or farther.
    ORTHOGRAPHIC_2D,
    // A camera looking at the scene from in front, as the engine starts.
    PERSPECTIVE_3D,
};

// How the design resolution maps onto the window.
enum class ResolutionPolicy {
    // The whole design area is visible, scaled evenly; the rest is letterboxed.
    SHOW_ALL,
    // The window is filled, scaled evenly; part of the design area may be cut off.
    NO_BORDER,
    // The design area is stretched to the window.
    EXACT_FIT,
};

class Director {
  public:
    // The one director of the process; created on first use and never destroyed.
    static Director* getInstance();

    Scheduler* getScheduler() const { return scheduler_; }
    ActionManager* getActionManager() const { return actionManager_; }
    TouchDispatcher* getTouchDispatcher() const { return touchDispatcher_; }
    KeypadDispatcher* getKeypadDispatcher() const { return keypadDispatcher_; }

    // --- Window and resolution ------------------------------------------------------------------
    // The platform's view to draw into (retained); its size becomes the window's (as
    // setFrameSize). Null is refused with a log line.
    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return glView_; }
    // The window (GL view) size in pixels; resets the design resolution.
    void setFrameSize(const Size& pixels);
    const Size& getFrameSize() const { return frameSize_; }
    // Sets the game's coordinate space; a zero size or a window not set yet is refused with a log.
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    bool hasDesignResolution() const { return hasDesign_; }
    const Size& getDesignResolutionSize() const { return designSize_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    // The size of the game's coordinate space in points: the design size when one is set, else
    // the window's pixels.
    Size getWinSize() const;
    Size getWinSizeInPixels() const { return frameSize_; }
    // The part of the coordinate space that is on screen, and its origin.
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    // Pixels per point along x and y (1 without a design resolution).
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // The window area the design area is drawn into, in pixels from the bottom left.
    Rect getViewport() const;
    // A window point in pixels, origin at the top left (as the platform reports touches), to
    // GL points.
    Vec2 convertToGL(const Vec2& pixelPoint) const;

    // --- Frames ---------------------------------------------------------------------------------
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return animationInterval_; }
    void setDisplayStats(bool display) { displayStats_ = display; }
    bool isDisplayStats() const { return displayStats_; }
    // The statistics of the last frame drawn (zeros without a renderer); set by the renderer.
    const FrameStats& getFrameStats() const { return frameStats_; }
    void setFrameStats(const FrameStats& stats) { frameStats_ = stats; }
    // Drawing settings: recorded here, applied by the renderer's draw pass. A fresh director
    // projects in 3D with the depth test on.
    void setProjection(Projection projection) { projection_ = projection; }
    Projection getProjection() const { return projection_; }
    void setDepthTest(bool on) { depthTest_ = on; }
    bool isDepthTestEnabled() const { return depthTest_; }
    // Runs one frame of dt seconds (negative counts as 0). Does nothing after end().
    void mainLoop(float dt);
    // The dt of the frame being run (0 while paused).
    float getDeltaTime() const { return deltaTime_; }
    uint64_t getTotalFrames() const { return totalFrames_; }
    // Installs the renderer's draw pass (null: none); the director does not own it.
    void setDrawVisitor(DrawVisitor* visitor) { drawVisitor_ = visitor; }
    DrawVisitor* getDrawVisitor() const { return drawVisitor_; }
    // A node the platform draws over every scene after it (retained; null: none), in the game's
    // coordinates. It belongs to no scene: scene changes leave it, and nothing in it is updated
    // by the director's actions or scheduler.
    void setNotificationNode(Node* node);
    Node* getNotificationNode() const { return notificationNode_; }

    // Stops actions and the scheduler; touches and the back key still arrive. Frames still
    // switch scenes and drain the pool.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }

    // --- Scenes ---------------------------------------------------------------------------------
    // Makes the scene the first one; it enters at the next frame boundary. With a scene already
    // running or waiting this is a replaceScene.
    void runWithScene(Scene* scene);
    // Replaces the running scene at the next frame boundary: the old scene exits and is cleaned
    // up, then the new one enters. A later call before that boundary wins. Null, or the running
    // scene itself, is refused with a log line.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return runningScene_; }
    // The scene waiting for the frame boundary, or null.
    Scene* getNextScene() const { return nextScene_; }

    // Ends the game: the running scene exits and is cleaned up, every touch and key handler and
    // every timer and action goes; later frames do nothing until reset().
    void end();
    bool hasEnded() const { return ended_; }
    // Back to a fresh director (tests): as end(), then the defaults: no view, no window size, no
    // design resolution, not paused, frame interval 1/60 s, 3D projection with the depth test
    // on, frame count 0.
    void reset();

  private:
    // The draw pass over the running scene (through the installed visitor, if any).
    void drawScene();
    void visitScene(DrawVisitor& visitor);
    Director();
    void setNextScene();
    void purge();
    void updateScale();

    Scheduler* scheduler_;
    ActionManager* actionManager_;
    TouchDispatcher* touchDispatcher_;
    KeypadDispatcher* keypadDispatcher_;
    DrawVisitor* drawVisitor_ = nullptr;

    Scene* runningScene_ = nullptr;  // retained
    Scene* nextScene_ = nullptr;     // retained

    GLView* glView_ = nullptr;          // retained
    Node* notificationNode_ = nullptr;  // retained
    Size frameSize_;
    Size designSize_;
    bool hasDesign_ = false;
    ResolutionPolicy policy_ = ResolutionPolicy::SHOW_ALL;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;

    double animationInterval_ = 1.0 / 60.0;
    bool displayStats_ = false;
    FrameStats frameStats_;
    Projection projection_ = Projection::PERSPECTIVE_3D;
    bool depthTest_ = true;
    bool paused_ = false;
    bool ended_ = false;
    float deltaTime_ = 0.0f;
    uint64_t totalFrames_ = 0;
};

}  // namespace engine
