#pragma once
// Actions: changes of a node over time, run by the action manager.
//
// An action is started on its target by Node::runAction, which hands it to the action manager;
// the manager steps it once per frame with the frame's dt until it is done, then stops and
// releases it. Interval actions map the elapsed share of their duration, t in [0, 1], onto the
// node (update(t)); a duration of zero or less finishes on the first step. Instant actions do
// their work on their first step.

#include "base/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
  public:
    // The tag of an action that has none.
    static constexpr int INVALID_TAG = -1;

    ~Action() override;

    // True once the action has nothing left to do; the manager then stops and removes it.
    virtual bool isDone() const;
    // Binds the action to the node and records the node's starting state.
    virtual void startWithTarget(Node* target);
    // Unbinds the action; called once when it is done or removed from its node.
    virtual void stop();
    // Advances by dt seconds.
    virtual void step(float dt);
    // Applies progress t in [0, 1].
    virtual void update(float t);

    // The node the action runs on, or null when it is not running.
    Node* getTarget() const { return target_; }
    // The node the action was last started on, kept after stop.
    Node* getOriginalTarget() const { return originalTarget_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

  protected:
    Action() = default;

    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = INVALID_TAG;
};

// An action with a duration in seconds.
class FiniteTimeAction : public Action {
  public:
    float getDuration() const { return duration_; }
    void setDuration(float duration) { duration_ = duration; }

    // A new autoreleased action that undoes this one over the same duration (a move by the
    // opposite offset, for instance), or null with a log line for a kind that has no reverse.
    virtual FiniteTimeAction* reverse() const;

  protected:
    float duration_ = 0.0f;
};

}  // namespace engine
