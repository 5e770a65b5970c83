#pragma once
// Touch dispatch: targeted handlers (one touch at a time, claimed on began) by ascending
// priority, then standard handlers (the set of touches) by ascending priority.
//
// A targeted handler that returns true from its began callback claims the touch and receives its
// moves, end or cancel; when it swallows, the touch reaches no handler after it. The touches left
// unswallowed go to the standard handlers as a set. Equal priorities are served in the order the
// handlers were added.
//
// Adding and removing handlers is safe at any time, from inside any callback too: handlers added
// during a dispatch are first served by the next event; a handler removed during a dispatch is
// not called again, even for the rest of that event. A handler that is reference counted is
// retained for the length of each of its calls. Handlers are not owned: a handler removes itself
// when it is destroyed (TouchDelegate's destructor does).

#include <memory>
#include <vector>

#include "engine/Geometry.h"

namespace engine {

class Touch;

using TouchSet = std::vector<Touch*>;

class TouchDelegate {
  public:
    virtual ~TouchDelegate();

    // Targeted callbacks: began returns true to claim the touch.
    virtual bool ccTouchBegan(Touch* touch) {
        (void)touch;
        return false;
    }
    virtual void ccTouchMoved(Touch* touch) { (void)touch; }
    virtual void ccTouchEnded(Touch* touch) { (void)touch; }
    virtual void ccTouchCancelled(Touch* touch) { (void)touch; }

    // Standard callbacks, with the touches of the event that no targeted handler swallowed.
    virtual void ccTouchesBegan(const TouchSet& touches) { (void)touches; }
    virtual void ccTouchesMoved(const TouchSet& touches) { (void)touches; }
    virtual void ccTouchesEnded(const TouchSet& touches) { (void)touches; }
    virtual void ccTouchesCancelled(const TouchSet& touches) { (void)touches; }
};

class TouchDispatcher {
  public:
    // Priority of menus.
    static constexpr int MENU_HANDLER_PRIORITY = -128;

    TouchDispatcher();
    ~TouchDispatcher();
    TouchDispatcher(const TouchDispatcher&) = delete;
    TouchDispatcher& operator=(const TouchDispatcher&) = delete;

    // A delegate is registered once, either way; adding it again logs and has no effect.
    void addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches);
    void addStandardDelegate(TouchDelegate* delegate, int priority);
    void removeDelegate(TouchDelegate* delegate);
    void removeAllDelegates();
    bool isRegistered(const TouchDelegate* delegate) const;
    // Changes a registered delegate's priority; it goes after the others of that priority.
    void setPriority(int priority, TouchDelegate* delegate);
    size_t handlerCount() const;

    // While off (during a scene transition), events are dropped; touches that go down while off
    // are never delivered, not even their end.
    void setDispatchEvents(bool dispatch) { dispatchEvents_ = dispatch; }
    bool isDispatchEvents() const { return dispatchEvents_; }

    // Events from the platform, locations in GL points. Unknown ids in moves and ends are
    // ignored; a began for an id that is down is treated as a move; a cancel ignores the
    // locations.
    void touchesBegan(const std::vector<std::pair<int, Vec2>>& touches);
    void touchesMoved(const std::vector<std::pair<int, Vec2>>& touches);
    void touchesEnded(const std::vector<std::pair<int, Vec2>>& touches);
    void touchesCancelled(const std::vector<std::pair<int, Vec2>>& touches);
    // Cancels every touch that is down (the director's reset and the app going away).
    void cancelAllTouches();
    size_t activeTouchCount() const { return active_.size(); }

  private:
    enum class Phase { Began, Moved, Ended, Cancelled };
    struct Handler;

    void dispatch(const TouchSet& touches, Phase phase);
    Handler* find(const TouchDelegate* delegate) const;
    void insert(std::shared_ptr<Handler> handler);
    void compact();
    Touch* findTouch(int id) const;
    // The touches of the event that are down, each retained for the caller; moveThere updates
    // their locations first.
    TouchSet holdKnown(const std::vector<std::pair<int, Vec2>>& touches, bool moveThere);
    // Dispatches the last phase of the held touches, then forgets and releases them.
    void finish(const TouchSet& touches, Phase phase);
    void forget(Touch* touch);

    std::vector<std::shared_ptr<Handler>> handlers_;  // targeted first, then by priority
    std::vector<Touch*> active_;                      // retained
    uint64_t nextOrder_ = 0;
    int dispatching_ = 0;
    bool dispatchEvents_ = true;
};

}  // namespace engine
