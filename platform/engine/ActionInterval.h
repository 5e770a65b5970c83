#pragma once
// Interval actions: changes spread over a duration, and the ways to combine actions.
//
// Timing: each step adds the frame's dt to the elapsed time, and the action applies the share
// elapsed / duration (capped at 1). An action of duration d running at 60 frames a second is
// done on step ceil(d * 60); a duration of zero or less is done on its first step. Factories
// return autoreleased actions, or null (with a log line) for invalid arguments.

#include <initializer_list>
#include <vector>

#include "engine/Action.h"
#include "engine/Geometry.h"

namespace engine {

class ActionInterval : public FiniteTimeAction {
  public:
    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    // Seconds since the start.
    float getElapsed() const { return static_cast<float>(elapsed_); }

  protected:
    void initWithDuration(float duration);

    double elapsed_ = 0.0;
    bool stepped_ = false;
};

// --- Combinations ------------------------------------------------------------------------------

// Runs its actions one after the other. Instant actions between two interval actions run in the
// step that reaches them, in order. Nulls among the actions are skipped (a trailing null is
// allowed, as a list terminator).
class Sequence : public ActionInterval {
  public:
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions) {
        return create(std::vector<FiniteTimeAction*>(actions));
    }
    template <class... Rest>
    static Sequence* create(FiniteTimeAction* first, Rest... rest) {
        return create(std::vector<FiniteTimeAction*>{first, rest...});
    }
    ~Sequence() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

  private:
    std::vector<FiniteTimeAction*> actions_;  // retained
    std::vector<double> starts_;
    size_t index_ = 0;
    bool indexStarted_ = false;
};

// Runs its actions together; its duration is the longest of theirs.
class Spawn : public ActionInterval {
  public:
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions) {
        return create(std::vector<FiniteTimeAction*>(actions));
    }
    template <class... Rest>
    static Spawn* create(FiniteTimeAction* first, Rest... rest) {
        return create(std::vector<FiniteTimeAction*>{first, rest...});
    }
    ~Spawn() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

  private:
    std::vector<FiniteTimeAction*> actions_;  // retained
    std::vector<bool> finished_;
};

// Runs the action `times` times in a row (restarting it from the node's state each time).
class Repeat : public ActionInterval {
  public:
    static Repeat* create(FiniteTimeAction* action, unsigned int times);
    ~Repeat() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

  private:
    FiniteTimeAction* inner_ = nullptr;  // retained
    unsigned int times_ = 1;
    unsigned int completed_ = 0;
    bool innerRunning_ = false;
};

// Restarts the action each time it ends, until stopped; never done.
class RepeatForever : public Action {
  public:
    static RepeatForever* create(ActionInterval* action);
    ~RepeatForever() override;

    bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;

  private:
    ActionInterval* inner_ = nullptr;  // retained
};

// Waits.
class DelayTime : public ActionInterval {
  public:
    static DelayTime* create(float duration);
    void update(float) override {}
    // A wait of the same length.
    FiniteTimeAction* reverse() const override;
};

// --- Movement ----------------------------------------------------------------------------------

class MoveBy : public ActionInterval {
  public:
    static MoveBy* create(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    // The move by the opposite offset.
    FiniteTimeAction* reverse() const override;

  protected:
    Vec2 delta_;
    Vec2 start_;
};

class MoveTo : public MoveBy {
  public:
    static MoveTo* create(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    // A move to a place has no reverse: null, logged.
    FiniteTimeAction* reverse() const override;

  private:
    Vec2 end_;
};

// Hops: `jumps` parabolic arcs of the height while moving by the delta.
class JumpBy : public ActionInterval {
  public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    Vec2 delta_;
    Vec2 start_;
    float height_ = 0.0f;
    int jumps_ = 1;
};

class JumpTo : public JumpBy {
  public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
    void startWithTarget(Node* target) override;

  private:
    Vec2 end_;
};

// A cubic Bezier path: from the start through the two control points to the end.
struct BezierConfig {
    Vec2 controlPoint_1;
    Vec2 controlPoint_2;
    Vec2 endPosition;
};

// The points are relative to the start position.
class BezierBy : public ActionInterval {
  public:
    static BezierBy* create(float duration, const BezierConfig& config);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    BezierConfig config_;
    Vec2 start_;
};

// The points are absolute positions in the parent's space.
class BezierTo : public BezierBy {
  public:
    static BezierTo* create(float duration, const BezierConfig& config);
    void startWithTarget(Node* target) override;

  private:
    BezierConfig absolute_;
};

// --- Scale and rotation ------------------------------------------------------------------------

class ScaleTo : public ActionInterval {
  public:
    static ScaleTo* create(float duration, float scale) { return create(duration, scale, scale); }
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    float endX_ = 1.0f;
    float endY_ = 1.0f;
    float startX_ = 1.0f;
    float startY_ = 1.0f;
    float deltaX_ = 0.0f;
    float deltaY_ = 0.0f;
};

// Multiplies the scale at the start by the factors.
class ScaleBy : public ScaleTo {
  public:
    static ScaleBy* create(float duration, float scale) { return create(duration, scale, scale); }
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
};

// Turns by the angle, in degrees clockwise.
class RotateBy : public ActionInterval {
  public:
    static RotateBy* create(float duration, float deltaAngle);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    float delta_ = 0.0f;
    float start_ = 0.0f;
};

// Turns to the angle the short way round.
class RotateTo : public ActionInterval {
  public:
    static RotateTo* create(float duration, float angle);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    float end_ = 0.0f;
    float start_ = 0.0f;
    float delta_ = 0.0f;
};

// --- Opacity, colour and visibility ------------------------------------------------------------

// From the opacity at the start to the given one.
class FadeTo : public ActionInterval {
  public:
    static FadeTo* create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    uint8_t end_ = 255;
    uint8_t start_ = 255;
};

// From opacity 0 to 255.
class FadeIn : public ActionInterval {
  public:
    static FadeIn* create(float duration);
    void update(float t) override;
};

// From opacity 255 to 0.
class FadeOut : public ActionInterval {
  public:
    static FadeOut* create(float duration);
    void update(float t) override;
};

// From the colour at the start to the given one.
class TintTo : public ActionInterval {
  public:
    static TintTo* create(float duration, uint8_t r, uint8_t g, uint8_t b);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    Color3B end_;
    Color3B start_;
};

// Toggles visibility `blinks` times over the duration; the visibility at the start comes back
// when it stops.
class Blink : public ActionInterval {
  public:
    static Blink* create(float duration, int blinks);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

  private:
    int blinks_ = 1;
    bool originalVisible_ = true;
};

}  // namespace engine
