#pragma once
// Easing: an interval action whose progress goes through a curve.

#include "engine/ActionInterval.h"

namespace engine {

// Wraps an interval action (retained) and passes ease(t) to it.
class ActionEase : public ActionInterval {
  public:
    ~ActionEase() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionInterval* getInnerAction() const { return inner_; }

  protected:
    bool initWithAction(ActionInterval* action);
    virtual float ease(float t) const = 0;

    ActionInterval* inner_ = nullptr;
};

// Slow start: t^rate.
class EaseIn : public ActionEase {
  public:
    static EaseIn* create(ActionInterval* action, float rate);

  protected:
    float ease(float t) const override;

  private:
    float rate_ = 2.0f;
};

// Slow end: t^(1/rate).
class EaseOut : public ActionEase {
  public:
    static EaseOut* create(ActionInterval* action, float rate);

  protected:
    float ease(float t) const override;

  private:
    float rate_ = 2.0f;
};

// Exponential slow start: 2^(10 (t - 1)), from 0 at the start (the curve's value there,
// 2^-10, is dropped so that the action starts where its target is) to 1 at the end.
class EaseExponentialIn : public ActionEase {
  public:
    static EaseExponentialIn* create(ActionInterval* action);

  protected:
    float ease(float t) const override;
};

// Fast start, gentle stop: 1 - 2^(-10 t), exactly 1 at the end.
class EaseExponentialOut : public ActionEase {
  public:
    static EaseExponentialOut* create(ActionInterval* action);

  protected:
    float ease(float t) const override;
};

// Overshoots and settles, like a spring; the period defaults to 0.3.
class EaseElasticOut : public ActionEase {
  public:
    static constexpr float DEFAULT_PERIOD = 0.3f;
    static EaseElasticOut* create(ActionInterval* action, float period = DEFAULT_PERIOD);

  protected:
    float ease(float t) const override;

  private:
    float period_ = DEFAULT_PERIOD;
};

}  // namespace engine
