#pragma once
// Instant actions: one change, made on the first step (or when a sequence reaches them).

#include <functional>

#include "base/Log.h"
#include "engine/Action.h"
#include "engine/Geometry.h"

namespace engine {

// Member callbacks, as the game's screens declare them.
using SEL_CallFunc = void (Ref::*)();
using SEL_CallFuncN = void (Ref::*)(Node*);
#define callfunc_selector(SELECTOR) static_cast<engine::SEL_CallFunc>(&SELECTOR)
#define callfuncN_selector(SELECTOR) static_cast<engine::SEL_CallFuncN>(&SELECTOR)

class ActionInstant : public FiniteTimeAction {
  public:
    bool isDone() const override { return stepped_; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;

  protected:
    bool stepped_ = false;
};

// Calls a function with no argument. A target given with it is retained until the action is
// destroyed, and retained again for the length of the call, so the call may release it.
class CallFunc : public ActionInstant {
  public:
    static CallFunc* create(std::function<void()> callback);
    // Calls (target->*member)() on any reference-counted target.
    template <class T>
    static CallFunc* create(T* target, void (T::*member)()) {
        if (target == nullptr || member == nullptr) {
            log("CallFunc::create: no target or no member");
            return nullptr;
        }
        return createWithTarget(target, [target, member]() { (target->*member)(); });
    }
    static CallFunc* createWithTarget(Ref* target, std::function<void()> callback);
    ~CallFunc() override;

    void update(float t) override;
    Ref* getTargetCallback() const { return callbackTarget_; }

  private:
    Ref* callbackTarget_ = nullptr;  // retained
    std::function<void()> callback_;
};

// Calls a function with the node the action runs on.
class CallFuncN : public ActionInstant {
  public:
    static CallFuncN* create(std::function<void(Node*)> callback);
    template <class T>
    static CallFuncN* create(T* target, void (T::*member)(Node*)) {
        if (target == nullptr || member == nullptr) {
            log("CallFuncN::create: no target or no member");
            return nullptr;
        }
        return createWithTarget(target, [target, member](Node* node) { (target->*member)(node); });
    }
    static CallFuncN* createWithTarget(Ref* target, std::function<void(Node*)> callback);
    ~CallFuncN() override;

    void update(float t) override;

  private:
    Ref* callbackTarget_ = nullptr;  // retained
    std::function<void(Node*)> callback_;
};

// Removes the node from its parent, with cleanup unless told otherwise. In a sequence, the
// instants at the same point of time that follow it still run (on the detached node); later
// steps do not, since the cleanup stops the sequence.
class RemoveSelf : public ActionInstant {
  public:
    static RemoveSelf* create(bool cleanup = true);
    void update(float t) override;

  private:
    bool cleanup_ = true;
};

class Show : public ActionInstant {
  public:
    static Show* create();
    void update(float t) override;
};

class Hide : public ActionInstant {
  public:
    static Hide* create();
    void update(float t) override;
};

class Place : public ActionInstant {
  public:
    static Place* create(const Vec2& position);
    void update(float t) override;

  private:
    Vec2 position_;
};

}  // namespace engine
