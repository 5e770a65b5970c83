/*
 * Makes one-time changes to a node or calls back into other code. Stepping marks the action and
 * forwards to update, where the subclasses do their work, so a composite that calls update
 * directly gets the same effect. The node changes do nothing while no target is bound. Callbacks
 * may stop or release the very action that runs them, so the objects involved are held during the
 * call.
 */
#include "engine/ActionInstant.h"

#include "engine/Node.h"

namespace engine {
namespace {

template <class T>
T* autoreleased(T* action) {
    action->autorelease();
    return action;
}

// Holds a reference for the length of a callback.
class Hold {
  public:
    // Null is accepted, since a callback without a target has nothing to hold.
    explicit Hold(Ref* ref) : ref_(ref) {
        if (ref_ != nullptr) {
            ref_->retain();
        }
    }
    ~Hold() {
        if (ref_ != nullptr) {
            ref_->release();
        }
    }
    // A copy would release twice for a single retain.
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

  private:
    Ref* ref_;
};

}  // namespace

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    // Clearing the flag lets the same action run again, for instance inside a Repeat.
    stepped_ = false;
}

void ActionInstant::step(float) {
    // Set before update, so isDone is already true while a callback runs.
    stepped_ = true;
    update(1.0f);
}

CallFunc* CallFunc::create(std::function<void()> callback) {
    return createWithTarget(nullptr, std::move(callback));
}

CallFunc* CallFunc::createWithTarget(Ref* target, std::function<void()> callback) {
    if (!callback) {
        log("CallFunc::create: no callback");
        return nullptr;
    }
    auto* action = new CallFunc();
    assignRetained(action->callbackTarget_, target);
    action->callback_ = std::move(callback);
    return autoreleased(action);
}

CallFunc::~CallFunc() {
    if (callbackTarget_ != nullptr) {
        callbackTarget_->release();
    }
}

void CallFunc::update(float) {
    // Locals are destroyed in reverse order, so the callback copy goes first and the action itself
    // is released last.
    Hold self(this);
    Hold target(callbackTarget_);
    Hold node(target_);
    std::function<void()> callback = callback_;
    callback();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> callback) {
    return createWithTarget(nullptr, std::move(callback));
}

CallFuncN* CallFuncN::createWithTarget(Ref* target, std::function<void(Node*)> callback) {
    if (!callback) {
        log("CallFuncN::create: no callback");
        return nullptr;
    }
    auto* action = new CallFuncN();
    assignRetained(action->callbackTarget_, target);
    action->callback_ = std::move(callback);
    return autoreleased(action);
}

CallFuncN::~CallFuncN() {
    if (callbackTarget_ != nullptr) {
        callbackTarget_->release();
    }
}

void CallFuncN::update(float) {
    Hold self(this);
    Hold target(callbackTarget_);
    // Read once before the call, because stop clears target_ while the hold and the argument must
    // be the same node.
    Node* node = target_;
    Hold holdNode(node);
    std::function<void(Node*)> callback = callback_;
    callback(node);
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* action = new RemoveSelf();
    action->cleanup_ = cleanup;
    return autoreleased(action);
}

void RemoveSelf::update(float) {
    if (target_ != nullptr) {
        target_->removeFromParentAndCleanup(cleanup_);
    }
}

Show* Show::create() {
    return autoreleased(new Show());
}

void Show::update(float) {
    if (target_ != nullptr) {
        target_->setVisible(true);
    }
}

Hide* Hide::create() {
    return autoreleased(new Hide());
}

void Hide::update(float) {
    if (target_ != nullptr) {
        target_->setVisible(false);
    }
}

Place* Place::create(const Vec2& position) {
    auto* action = new Place();
    action->position_ = position;
    return autoreleased(action);
}

void Place::update(float) {
    if (target_ != nullptr) {
        target_->setPosition(position_);
    }
}

}  // namespace engine
