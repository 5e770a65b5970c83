/*
 * Drives each frame and owns the running scene. mainLoop runs work handed over by other threads,
 * then actions and scheduled callbacks, then a pending scene change, then drawing, and finally
 * empties the autorelease pool. replaceScene only stores the next scene; the swap waits until the
 * updates are over, so a scene is not torn down inside its own callback. The window size, design
 * size and policy give a scale, from which the viewport, the visible area and touch positions are
 * worked out. end and reset share purge, which takes the scenes down before clearing what remains.
 */
#include "engine/Director.h"

#include <algorithm>

#include "base/Log.h"
#include "base/MainThread.h"
#include "base/Ref.h"
#include "engine/ActionManager.h"
#include "engine/DrawPrimitives.h"
#include "engine/DrawVisitor.h"
#include "engine/GLView.h"
#include "engine/KeypadDispatcher.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/TouchDispatcher.h"
#include "engine/TransitionScene.h"

namespace engine {

Director* Director::getInstance() {
    // Never destroyed: nodes and handlers that outlive static destruction still find it.
    static Director* instance = new Director();
    return instance;
}

Director::Director()
    : scheduler_(new Scheduler()),
      actionManager_(new ActionManager()),
      touchDispatcher_(new TouchDispatcher()),
      keypadDispatcher_(new KeypadDispatcher()) {}

// --- Window and resolution -------------------------------------------------------------------

void Director::setOpenGLView(GLView* view) {
    if (view == nullptr) {
        log("Director::setOpenGLView: no view");
        return;
    }
    assignRetained(glView_, view);
    // This also forgets the design resolution, so the view has to be set before
    // setDesignResolutionSize is called.
    setFrameSize(view->getFrameSize());
}

void Director::setFrameSize(const Size& pixels) {
    frameSize_ = pixels;
    hasDesign_ = false;
    designSize_ = Size();
    updateScale();
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (width <= 0 || height <= 0) {
        log("Director::setDesignResolutionSize: invalid size %.1f x %.1f", width, height);
        return;
    }
    // The scales are quotients of the window size; a zero here would give a zero scale, by which
    // convertToGL later divides.
    if (frameSize_.width <= 0 || frameSize_.height <= 0) {
        log("Director::setDesignResolutionSize: the window size is not set");
        return;
    }
    designSize_ = Size(width, height);
    policy_ = policy;
    hasDesign_ = true;
    updateScale();
}

void Director::updateScale() {
    if (!hasDesign_) {
        scaleX_ = 1.0f;
        scaleY_ = 1.0f;
        return;
    }
    float sx = frameSize_.width / designSize_.width;
    float sy = frameSize_.height / designSize_.height;
    // Example: a 1920 x 1080 window and a 960 x 640 design give sx = 2 and sy = 1.6875. SHOW_ALL
    // takes 1.6875, so the design covers 1620 x 1080 pixels and leaves bars at the sides.
    // NO_BORDER takes 2, covering 1920 x 1280, so the top and bottom are cut off. EXACT_FIT uses
    // both and stretches the picture.
    switch (policy_) {
        case ResolutionPolicy::SHOW_ALL:
            scaleX_ = scaleY_ = std::min(sx, sy);
            break;
        case ResolutionPolicy::NO_BORDER:
            scaleX_ = scaleY_ = std::max(sx, sy);
            break;
        case ResolutionPolicy::EXACT_FIT:
            scaleX_ = sx;
            scaleY_ = sy;
            break;
    }
}

Size Director::getWinSize() const {
    return hasDesign_ ? designSize_ : frameSize_;
}

Size Director::getVisibleSize() const {
    if (hasDesign_ && policy_ == ResolutionPolicy::NO_BORDER) {
        // Under NO_BORDER part of the design lies outside the window. A 1920 x 1080 window at
        // scale 2 shows 960 x 540 of a 960 x 640 design.
        return Size(frameSize_.width / scaleX_, frameSize_.height / scaleY_);
    }
    return getWinSize();
}

Vec2 Director::getVisibleOrigin() const {
    if (hasDesign_ && policy_ == ResolutionPolicy::NO_BORDER) {
        Size visible = getVisibleSize();
        // Half of what is cut off on each axis: 540 of 640 units visible puts the origin at (0,
        // 50).
        return Vec2((designSize_.width - visible.width) / 2,
                    (designSize_.height - visible.height) / 2);
    }
    return Vec2();
}

Rect Director::getViewport() const {
    Size win = getWinSize();
    float w = win.width * scaleX_;
    float h = win.height * scaleY_;
    // Centred in the window, so the origin is negative where the design overflows: 1280 pixels in
    // a window 1080 high start at y = -100.
    return Rect((frameSize_.width - w) / 2, (frameSize_.height - h) / 2, w, h);
}

Vec2 Director::convertToGL(const Vec2& pixelPoint) const {
    Rect viewport = getViewport();
    // Pixel points count y from the top, design points from the bottom. With the viewport at y =
    // -100 and scale 2, the lowest pixel row edge (y = 1080) becomes (0 + 100) / 2 = 50, the
    // bottom of the visible area.
    float fromBottom = frameSize_.height - pixelPoint.y;
    return Vec2((pixelPoint.x - viewport.origin.x) / scaleX_,
                (fromBottom - viewport.origin.y) / scaleY_);
}

// --- Frames ----------------------------------------------------------------------------------

void Director::setAnimationInterval(double seconds) {
    if (seconds <= 0) {
        log("Director::setAnimationInterval: invalid interval %f", seconds);
        return;
    }
    animationInterval_ = seconds;
}

void Director::pause() {
    paused_ = true;
}

void Director::resume() {
    paused_ = false;
}

void Director::mainLoop(float dt) {
    if (ended_) {
        return;
    }
    // A negative step counts as zero, so actions and timers do not run backwards.
    dt = std::max(dt, 0.0f);
    deltaTime_ = paused_ ? 0.0f : dt;
    ++totalFrames_;
    // What other threads handed over (the Java side's callbacks) runs first, paused or not.
    MainThread::runPending();
    // A pause stops only actions and scheduled callbacks; scene changes and drawing go on.
    if (!paused_) {
        actionManager_->update(dt);
        scheduler_->update(dt);
    }
    if (nextScene_ != nullptr) {
        setNextScene();
    }
    drawScene();
    AutoreleasePool::current().clear();
}

void Director::drawScene() {
    // Custom nodes record their primitives afresh every frame, so the list always holds what the
    // last frame drew, with or without a renderer installed.
    DrawPrimitives::clearRecordedCommands();
    if (drawVisitor_ != nullptr) {
        drawVisitor_->beginFrame();
        visitScene(*drawVisitor_);
        drawVisitor_->endFrame();
        return;
    }
    // Without a renderer the tree is still visited, with a visitor that draws nothing, so that
    // nodes do their per-frame work.
    struct NoRenderer : DrawVisitor {
        void drawNode(Node&, const AffineTransform&, uint8_t) override {}
    } none;
    visitScene(none);
}

void Director::visitScene(DrawVisitor& visitor) {
    if (runningScene_ != nullptr) {
        runningScene_->visit(visitor, AffineTransform::identity());
    }
    // Visited after the scene, so it is drawn on top of it.
    if (notificationNode_ != nullptr) {
        notificationNode_->visit(visitor, AffineTransform::identity());
    }
}

void Director::setNotificationNode(Node* node) {
    assignRetained(notificationNode_, node);
}

// --- Scenes ----------------------------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
    if (runningScene_ != nullptr || nextScene_ != nullptr) {
        log("Director::runWithScene: a scene is already running; replacing it");
    }
    replaceScene(scene);
}

void Director::replaceScene(Scene* scene) {
    if (scene == nullptr) {
        log("Director::replaceScene: scene is null");
        return;
    }
    if (scene == runningScene_) {
        log("Director::replaceScene: the scene is already running");
        return;
    }
    if (ended_) {
        log("Director::replaceScene: the director has ended");
        return;
    }
    // A second call before the swap takes the place of the first scene, which is then released
    // without having been entered.
    assignRetained(nextScene_, scene);
}

void Director::setNextScene() {
    Scene* incoming = nextScene_;
    // Cleared before any callback runs, so a replaceScene call from onEnter is kept for the next
    // frame. The reference held by nextScene_ moves to runningScene_ without another retain.
    nextScene_ = nullptr;
    Scene* outgoing = runningScene_;
    runningScene_ = incoming;

    auto* runningTransition = dynamic_cast<TransitionScene*>(outgoing);
    bool newIsTransition = dynamic_cast<TransitionScene*>(incoming) != nullptr;
    // True when a transition gives way to the scene it was bringing in. That scene gets no enter
    // callbacks here.
    bool handover = runningTransition != nullptr && runningTransition->getInScene() == incoming;
    if (runningTransition != nullptr) {
        runningTransition->setHandingOver(handover);
    }
    if (outgoing != nullptr && !newIsTransition) {
        outgoing->onExitTransitionDidStart();
        outgoing->onExit();
        outgoing->cleanup();
    }
    if (!handover) {
        incoming->onEnter();
        // onEnter may end the director, which clears runningScene_ and releases the scene; only
        // the pointer is compared, and the second callback is skipped.
        if (runningScene_ == incoming) {
            incoming->onEnterTransitionDidFinish();
        }
    }
    if (outgoing != nullptr) {
        outgoing->release();
    }
}

void Director::purge() {
    touchDispatcher_->removeAllDelegates();
    touchDispatcher_->cancelAllTouches();
    keypadDispatcher_->removeAllDelegates();
    // A pending scene was never entered, so it is released without exit callbacks. As with the
    // running scene below, the member is cleared first, so code run by the release does not find
    // it.
    if (nextScene_ != nullptr) {
        Scene* next = nextScene_;
        nextScene_ = nullptr;
        next->release();
    }
    if (runningScene_ != nullptr) {
        Scene* running = runningScene_;
        runningScene_ = nullptr;
        if (auto* transition = dynamic_cast<TransitionScene*>(running)) {
            transition->setHandingOver(false);
        }
        if (running->isRunning()) {
            running->onExitTransitionDidStart();
            running->onExit();
        }
        running->cleanup();
        running->release();
    }
    // Catches actions and timers that do not belong to the scene's nodes or were started while it
    // was exiting.
    actionManager_->removeAllActions();
    scheduler_->unscheduleAll();
    AutoreleasePool::current().clear();
}

void Director::end() {
    purge();
    ended_ = true;
}

// Returns to the starting settings but keeps the scheduler, action manager and dispatchers, so
// pointers to them stay valid.
void Director::reset() {
    purge();
    ended_ = false;
    paused_ = false;
    assignRetained(glView_, static_cast<GLView*>(nullptr));
    assignRetained(notificationNode_, static_cast<Node*>(nullptr));
    frameSize_ = Size();
    designSize_ = Size();
    hasDesign_ = false;
    policy_ = ResolutionPolicy::SHOW_ALL;
    // With hasDesign_ already false, this puts both scales back to 1.
    updateScale();
    animationInterval_ = 1.0 / 60.0;
    displayStats_ = false;
    frameStats_ = FrameStats();
    projection_ = Projection::PERSPECTIVE_3D;
    depthTest_ = true;
    deltaTime_ = 0.0f;
    totalFrames_ = 0;
    drawVisitor_ = nullptr;
    // purge removes the delegates but leaves these switches as they were, so they are turned on
    // again here.
    touchDispatcher_->setDispatchEvents(true);
    keypadDispatcher_->setDispatchEvents(true);
}

}  // namespace engine
