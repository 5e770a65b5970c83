/*
 * Neutral defaults for actions: starting records the target in both pointers, stopping clears only
 * the running one, and a plain action is done at once.
 */
#include "engine/Action.h"

#include "base/Log.h"

namespace engine {

Action::~Action() = default;

bool Action::isDone() const {
    return true;
}

void Action::startWithTarget(Node* target) {
    target_ = target;
    originalTarget_ = target;
}

void Action::stop() {
    target_ = nullptr;
}

void Action::step(float) {}

void Action::update(float) {}

FiniteTimeAction* FiniteTimeAction::reverse() const {
    log("FiniteTimeAction::reverse: this kind of action has no reverse");
    return nullptr;
}

}  // namespace engine
