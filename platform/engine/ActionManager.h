#pragma once
// Runs the actions of every node, once per frame, in the order their nodes first got actions.
//
// The manager retains each action while it runs, and retains the node and the action for the
// length of each step, so an action's callback may remove, stop or release its own node or
// action: the step finishes on live objects and nothing freed is touched afterwards. An action
// removed during its own step is stopped when that step returns; it is not stepped again.
// Actions added during a frame's walk take their first step in the next frame.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

class ActionManager {
  public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts the action on the node (startWithTarget) and keeps it until it is done. `paused`
    // applies when the node has no running actions yet; otherwise the node's pause state holds.
    // An action that is already running somewhere is refused with a log line.
    void addAction(Action* action, Node* target, bool paused);

    void removeAction(Action* action);
    // Removes the first running action of the node with the tag.
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();

    Action* getActionByTag(int tag, const Node* target) const;
    unsigned int numberOfRunningActionsInTarget(const Node* target) const;
    unsigned int numberOfRunningActions() const;

    void pauseTarget(Node* target) { setTargetPaused(target, true); }
    void resumeTarget(Node* target) { setTargetPaused(target, false); }
    void setTargetPaused(Node* target, bool paused);
    bool isTargetPaused(const Node* target) const;

    // Steps every running action of every unpaused node by dt.
    void update(float dt);

  private:
    struct Slot {
        Action* action = nullptr;  // retained; null once removed
        uint64_t addedInFrame = 0;
    };
    struct Element {
        Node* target = nullptr;
        std::vector<Slot> slots;
        bool paused = false;
        bool dead = false;
        unsigned int live = 0;
    };

    // Empties the slot and returns its action, still retained, for finishRemoved once the
    // manager's own records are consistent again (releasing can run any destructor).
    Action* removeSlot(Element* element, size_t index);
    // Stops and releases an action taken out by removeSlot.
    void finishRemoved(Action* action);
    void dropElement(Element* element);
    void compact();

    std::vector<std::unique_ptr<Element>> elements_;
    std::unordered_map<const Node*, Element*> byTarget_;
    uint64_t frame_ = 0;
    int walking_ = 0;
    bool needsCompaction_ = false;
    Action* current_ = nullptr;
    bool currentRemoved_ = false;
};

}  // namespace engine
