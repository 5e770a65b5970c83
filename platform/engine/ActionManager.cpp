/*
 * Keeps a list of retained actions for each node and steps them once per update. elements_ holds
 * the entries in stepping order and byTarget_ finds one by its node; both must change together.
 * While update walks the lists, removals only empty slots and mark entries dead, so its indices
 * and pointers stay valid, and compact erases the leftovers after the walk. The remove methods
 * settle these records first and stop and release the action last, because that can call back into
 * the manager.
 */
#include "engine/ActionManager.h"

#include <algorithm>

#include "base/Log.h"
#include "engine/Action.h"
#include "engine/Node.h"

namespace engine {

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    removeAllActions();
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (action == nullptr || target == nullptr) {
        log("ActionManager::addAction: no action or no target");
        return;
    }
    if (action->getTarget() != nullptr) {
        log("ActionManager::addAction: action %p is already running", static_cast<void*>(action));
        return;
    }
    // operator[] inserts a null pointer for a node not seen before; the reference lets the new
    // entry be filled in below without a second lookup.
    Element*& element = byTarget_[target];
    if (element == nullptr) {
        auto made = std::make_unique<Element>();
        made->target = target;
        made->paused = paused;
        element = made.get();
        elements_.push_back(std::move(made));
    }
    action->retain();
    // An action added during a walk carries the current frame number, so update skips it: added in
    // frame 7, it takes its first step in frame 8. Outside a walk the stamp is 0, which matches no
    // frame because update increments frame_ before walking.
    element->slots.push_back({action, walking_ > 0 ? frame_ : 0});
    ++element->live;
    // Started last, so the manager already lists the action if starting it leads back here.
    action->startWithTarget(target);
}

// The slot's reference passes to the caller, who must hand the action to finishRemoved. During a
// walk the slot stays in place, empty, so the positions update is counting through do not shift.
Action* ActionManager::removeSlot(Element* element, size_t index) {
    Action* action = element->slots[index].action;
    element->slots[index].action = nullptr;
    --element->live;
    if (walking_ > 0) {
        needsCompaction_ = true;
    } else {
        element->slots.erase(element->slots.begin() + static_cast<std::ptrdiff_t>(index));
    }
    return action;
}

void ActionManager::finishRemoved(Action* action) {
    if (action == nullptr) {
        return;
    }
    // An action can be removed from inside its own step. Calling stop here would pull its state
    // away while step is still running, so only the flag is set. Releasing is fine, as update
    // holds its own reference until after the deferred stop.
    if (action == current_) {
        // Stopped by the manager once its own step returns.
        currentRemoved_ = true;
        action->release();
        return;
    }
    action->stop();
    action->release();
}

void ActionManager::removeAction(Action* action) {
    if (action == nullptr) {
        return;
    }
    Node* target = action->getOriginalTarget();
    auto it = byTarget_.find(target);
    if (it == byTarget_.end()) {
        return;
    }
    Element* element = it->second;
    Action* removed = nullptr;
    for (size_t i = 0; i < element->slots.size(); ++i) {
        if (element->slots[i].action == action) {
            removed = removeSlot(element, i);
            break;
        }
    }
    // The entry goes before the action is stopped, so code run by stop or by a destructor does not
    // find an entry without actions.
    if (element->live == 0) {
        dropElement(element);
    }
    // Still null if the action was not among the slots, which finishRemoved ignores.
    finishRemoved(removed);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    auto it = byTarget_.find(target);
    if (it == byTarget_.end()) {
        return;
    }
    Element* element = it->second;
    Action* removed = nullptr;
    for (size_t i = 0; i < element->slots.size(); ++i) {
        Action* action = element->slots[i].action;
        if (action != nullptr && action->getTag() == tag) {
            removed = removeSlot(element, i);
            break;
        }
    }
    if (element->live == 0) {
        dropElement(element);
    }
    finishRemoved(removed);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    auto it = byTarget_.find(target);
    if (it == byTarget_.end()) {
        return;
    }
    Element* element = it->second;
    // Filled from the last slot to the first, so the actions are stopped in the reverse of the
    // order they were added.
    std::vector<Action*> removed;
    removed.reserve(element->live);
    // Walk backwards: outside a frame's walk each removal erases its slot.
    for (size_t i = element->slots.size(); i-- > 0;) {
        if (element->slots[i].action != nullptr) {
            removed.push_back(removeSlot(element, i));
        }
    }
    dropElement(element);
    // Released only once the target's entry is gone: an action may hold the last reference to
    // its own target, whose destruction then asks for the target's actions again.
    for (Action* action : removed) {
        finishRemoved(action);
    }
}

// Outside a walk this destroys the entry, so callers must not touch it afterwards. During a walk
// it only marks it dead, since update may still hold a pointer to it; a new action for the same
// node then gets a fresh entry.
void ActionManager::dropElement(Element* element) {
    byTarget_.erase(element->target);
    element->dead = true;
    element->target = nullptr;
    if (walking_ > 0) {
        needsCompaction_ = true;
        return;
    }
    auto it =
        std::find_if(elements_.begin(), elements_.end(),
                     [element](const std::unique_ptr<Element>& e) { return e.get() == element; });
    if (it != elements_.end()) {
        elements_.erase(it);
    }
}

void ActionManager::removeAllActions() {
    // The nodes are copied out first because each removal changes elements_. A node whose entry
    // has gone by its turn is simply not found.
    std::vector<Node*> targets;
    targets.reserve(byTarget_.size());
    for (const auto& element : elements_) {
        if (!element->dead) {
            targets.push_back(element->target);
        }
    }
    for (Node* target : targets) {
        removeAllActionsFromTarget(target);
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    auto it = byTarget_.find(target);
    if (it == byTarget_.end()) {
        return nullptr;
    }
    for (const Slot& slot : it->second->slots) {
        if (slot.action != nullptr && slot.action->getTag() == tag) {
            return slot.action;
        }
    }
    return nullptr;
}

unsigned int ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    auto it = byTarget_.find(target);
    // live is used rather than the number of slots, which during a walk also counts emptied ones.
    return it == byTarget_.end() ? 0 : it->second->live;
}

unsigned int ActionManager::numberOfRunningActions() const {
    unsigned int n = 0;
    for (const auto& element : elements_) {
        n += element->dead ? 0 : element->live;
    }
    return n;
}

// The pause state lives in the node's entry, so this does nothing for a node without actions, and
// the state is lost when its last action goes.
void ActionManager::setTargetPaused(Node* target, bool paused) {
    auto it = byTarget_.find(target);
    if (it != byTarget_.end()) {
        it->second->paused = paused;
    }
}

bool ActionManager::isTargetPaused(const Node* target) const {
    auto it = byTarget_.find(target);
    return it != byTarget_.end() && it->second->paused;
}

void ActionManager::compact() {
    needsCompaction_ = false;
    elements_.erase(std::remove_if(elements_.begin(), elements_.end(),
                                   [](const std::unique_ptr<Element>& e) { return e->dead; }),
                    elements_.end());
    for (auto& element : elements_) {
        auto& slots = element->slots;
        slots.erase(std::remove_if(slots.begin(), slots.end(),
                                   [](const Slot& s) { return s.action == nullptr; }),
                    slots.end());
    }
}

void ActionManager::update(float dt) {
    ++frame_;
    // A counter rather than a flag: if a step calls update again, only the outermost walk
    // compacts.
    ++walking_;
    // Entries appended during the walk lie beyond this count and wait for the next frame.
    size_t count = elements_.size();
    for (size_t i = 0; i < count; ++i) {
        Element* element = elements_[i].get();
        if (element->dead || element->paused) {
            continue;
        }
        Node* target = element->target;
        target->retain();
        for (size_t j = 0; j < element->slots.size(); ++j) {
            // Copied, because a step that adds an action to this node can reallocate the slots.
            Slot slot = element->slots[j];
            if (slot.action == nullptr || slot.addedInFrame == frame_) {
                continue;
            }
            Action* action = slot.action;
            action->retain();
            current_ = action;
            currentRemoved_ = false;
            action->step(dt);
            // Cleared before the done check, so finishRemoved stops a finished action at once
            // instead of deferring it.
            current_ = nullptr;
            if (currentRemoved_) {
                action->stop();
            } else if (action->isDone()) {
                // The slot may have moved if the step changed this node's actions; find it again.
                for (size_t k = 0; k < element->slots.size(); ++k) {
                    if (element->slots[k].action == action) {
                        finishRemoved(removeSlot(element, k));
                        break;
                    }
                }
            }
            action->release();
            // The step may have removed the node's actions or paused it; the remaining actions
            // then take no step this frame.
            if (element->dead || element->paused) {
                break;
            }
        }
        if (!element->dead && element->live == 0) {
            dropElement(element);
        }
        // May destroy the node, so it comes after the last use of its entry.
        target->release();
    }
    --walking_;
    if (walking_ == 0 && needsCompaction_) {
        compact();
    }
}

}  // namespace engine
