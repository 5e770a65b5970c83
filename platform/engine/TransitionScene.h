#pragma once
// A scene that carries the switch from the running scene (outgoing) to a new one (incoming).
//
// The director runs the transition as its scene. Entering it enters the incoming scene at once
// and turns new touches and the keys (the back key) off until it exits; the outgoing scene keeps
// running and keeps its handlers, which simply hear nothing meanwhile. Kinds decide what
// happens over the duration and call finish(), after which, at the next frame, the director
// replaces the transition with the incoming scene: the outgoing scene exits and is cleaned up,
// the incoming one gets its enter-transition-finished hook and becomes the running scene.
// Replacing a transition with any other scene exits and cleans up both of its scenes.

#include <cstdint>

#include "engine/Scene.h"

namespace engine {

class TransitionScene : public Scene {
  public:
    // A transition with no effect of its own: it finishes after the duration.
    static TransitionScene* create(float duration, Scene* incoming);
    ~TransitionScene() override;

    // Takes the incoming scene and the director's running scene (an empty scene when none runs).
    // Fails with a log line when the incoming scene is null or is the running scene.
    virtual bool initWithDuration(float duration, Scene* incoming);

    Scene* getInScene() const { return inScene_; }
    Scene* getOutScene() const { return outScene_; }
    float getDuration() const { return duration_; }
    bool isFinished() const { return finished_; }

    // Ends the transition: both scenes are reset (incoming shown, outgoing hidden; position,
    // scale and rotation back to the defaults) and the director switches to the incoming scene
    // at the next frame. Later calls do nothing.
    virtual void finish();
    // Shows the incoming scene and hides the outgoing one.
    void hideOutShowIn();

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    // Draws the outgoing scene, the incoming one, then the transition's own children.
    void visit(DrawVisitor& visitor, const AffineTransform& parentToWorld) override;

    // Set by the director just before the transition exits: true when it is replaced by its own
    // incoming scene.
    void setHandingOver(bool handingOver) { handingOver_ = handingOver; }

  protected:
    TransitionScene() = default;
    // Whether the incoming scene is drawn over the outgoing one (the default).
    virtual bool isInSceneOnTop() const { return true; }
    // Starts what the kind shows over its duration, ending with finish(); called at the end of
    // onEnter. The plain kind waits for the duration.
    virtual void runEffect();

    Scene* inScene_ = nullptr;   // retained
    Scene* outScene_ = nullptr;  // retained
    float duration_ = 0.0f;
    bool finished_ = false;
    bool handingOver_ = false;
    uint64_t finishFrame_ = 0;

  private:
    void switchToIncoming(float dt);
};

}  // namespace engine
