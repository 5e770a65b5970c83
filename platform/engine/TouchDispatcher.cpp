/*
 * Tracks fingers and passes their events to registered delegates. Lists of ids and points come in
 * through the touches functions, are matched to Touch objects in active_ and go to dispatch, which
 * serves targeted handlers first, one touch at a time, and then standard handlers with the touches
 * nobody swallowed. Delegates may register, unregister or change priority inside a callback:
 * dispatch walks a snapshot, removal marks a handler, and the outermost dispatch sweeps out the
 * marked ones. active_ owns one reference to each touch until the touch is forgotten.
 */
#include "engine/TouchDispatcher.h"

#include <algorithm>

#include "base/Log.h"
#include "base/Ref.h"
#include "engine/Director.h"
#include "engine/Touch.h"

namespace engine {

// One registration. It is held by shared pointer, so a snapshot can still read a handler that has
// left handlers_.
struct TouchDispatcher::Handler {
    TouchDelegate* delegate = nullptr;
    // Lower values are served first.
    int priority = 0;
    bool targeted = false;
    bool swallows = false;
    // Once this is set, delegate is null, so it is tested before a delegate is called.
    bool removed = false;
    uint64_t order = 0;
    std::vector<Touch*> claimed;  // held alive by active_
};

namespace {

// Keeps a reference-counted delegate alive for the length of one call.
class CallGuard {
  public:
    // A delegate that is not a Ref gives null here, and the guard then does nothing.
    explicit CallGuard(TouchDelegate* delegate) : ref_(dynamic_cast<Ref*>(delegate)) {
        if (ref_ != nullptr) {
            ref_->retain();
        }
    }
    ~CallGuard() {
        if (ref_ != nullptr) {
            ref_->release();
        }
    }
    CallGuard(const CallGuard&) = delete;
    CallGuard& operator=(const CallGuard&) = delete;

  private:
    Ref* ref_;
};

}  // namespace

TouchDelegate::~TouchDelegate() {
    // Runs for unregistered delegates too, which is why removeDelegate returns quietly when it
    // finds nothing.
    Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
}

TouchDispatcher::TouchDispatcher() = default;

TouchDispatcher::~TouchDispatcher() {
    for (Touch* touch : active_) {
        touch->release();
    }
}

TouchDispatcher::Handler* TouchDispatcher::find(const TouchDelegate* delegate) const {
    for (const auto& handler : handlers_) {
        // Removed handlers are passed over, so a delegate that unregisters during a dispatch can
        // register again at once and gets a fresh handler.
        if (handler->delegate == delegate && !handler->removed) {
            return handler.get();
        }
    }
    return nullptr;
}

bool TouchDispatcher::isRegistered(const TouchDelegate* delegate) const {
    return find(delegate) != nullptr;
}

size_t TouchDispatcher::handlerCount() const {
    return static_cast<size_t>(
        std::count_if(handlers_.begin(), handlers_.end(),
                      [](const std::shared_ptr<Handler>& h) { return !h->removed; }));
}

// Keeps handlers_ sorted: targeted before standard, then by priority, then by order of insertion.
// With targeted priorities -1, 0, 0 in place, another targeted 0 lands after both zeros and before
// the first standard handler.
void TouchDispatcher::insert(std::shared_ptr<Handler> handler) {
    handler->order = nextOrder_++;
    auto before = [](const std::shared_ptr<Handler>& l, const std::shared_ptr<Handler>& r) {
        if (l->targeted != r->targeted) {
            return l->targeted;
        }
        if (l->priority != r->priority) {
            return l->priority < r->priority;
        }
        return l->order < r->order;
    };
    // Dispatches walk their own snapshot, so inserting in place is safe even then.
    auto at = std::upper_bound(handlers_.begin(), handlers_.end(), handler, before);
    handlers_.insert(at, std::move(handler));
}

void TouchDispatcher::addTargetedDelegate(TouchDelegate* delegate, int priority,
                                          bool swallowsTouches) {
    if (delegate == nullptr || isRegistered(delegate)) {
        log("TouchDispatcher::addTargetedDelegate: delegate null or already registered");
        return;
    }
    auto handler = std::make_shared<Handler>();
    handler->delegate = delegate;
    handler->priority = priority;
    handler->targeted = true;
    handler->swallows = swallowsTouches;
    insert(std::move(handler));
}

void TouchDispatcher::addStandardDelegate(TouchDelegate* delegate, int priority) {
    if (delegate == nullptr || isRegistered(delegate)) {
        log("TouchDispatcher::addStandardDelegate: delegate null or already registered");
        return;
    }
    auto handler = std::make_shared<Handler>();
    handler->delegate = delegate;
    handler->priority = priority;
    insert(std::move(handler));
}

void TouchDispatcher::removeDelegate(TouchDelegate* delegate) {
    Handler* handler = find(delegate);
    if (handler == nullptr) {
        return;
    }
    handler->removed = true;
    handler->delegate = nullptr;
    handler->claimed.clear();
    // During a dispatch the handler stays in the list, marked, until the outermost dispatch ends.
    if (dispatching_ == 0) {
        compact();
    }
}

void TouchDispatcher::removeAllDelegates() {
    for (auto& handler : handlers_) {
        handler->removed = true;
        handler->delegate = nullptr;
        handler->claimed.clear();
    }
    if (dispatching_ == 0) {
        compact();
    }
}

void TouchDispatcher::setPriority(int priority, TouchDelegate* delegate) {
    Handler* found = find(delegate);
    if (found == nullptr) {
        log("TouchDispatcher::setPriority: delegate not registered");
        return;
    }
    auto it = std::find_if(handlers_.begin(), handlers_.end(),
                           [found](const std::shared_ptr<Handler>& h) { return h.get() == found; });
    // This copy keeps the handler alive across the erase. It is the same object, so its claimed
    // touches survive the move, but insert gives it a new order: it goes behind others of equal
    // priority even when the priority is unchanged.
    std::shared_ptr<Handler> handler = *it;
    handlers_.erase(it);
    handler->priority = priority;
    insert(std::move(handler));
}

void TouchDispatcher::compact() {
    handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(),
                                   [](const std::shared_ptr<Handler>& h) { return h->removed; }),
                    handlers_.end());
}

Touch* TouchDispatcher::findTouch(int id) const {
    for (Touch* touch : active_) {
        if (touch->getID() == id) {
            return touch;
        }
    }
    return nullptr;
}

// Drops the claims before the reference, so no handler in the list keeps a pointer to a freed
// touch. A touch that is no longer in active_ is not released a second time, which matters when a
// callback cancels touches that are already being finished.
void TouchDispatcher::forget(Touch* touch) {
    for (auto& handler : handlers_) {
        auto& claimed = handler->claimed;
        claimed.erase(std::remove(claimed.begin(), claimed.end(), touch), claimed.end());
    }
    auto it = std::find(active_.begin(), active_.end(), touch);
    if (it != active_.end()) {
        active_.erase(it);
        touch->release();
    }
}

void TouchDispatcher::dispatch(const TouchSet& touches, Phase phase) {
    if (touches.empty()) {
        return;
    }
    // A depth rather than a flag, because a callback can start another dispatch; the inner one
    // must not compact the list.
    ++dispatching_;
    std::vector<std::shared_ptr<Handler>> snapshot = handlers_;
    // Swallowed touches leave this copy, while the loop below walks the untouched original, so
    // erasing does not disturb it.
    TouchSet remaining = touches;
    for (const auto& handler : snapshot) {
        // Targeted handlers sort first, so the first standard one ends this pass.
        if (!handler->targeted) {
            break;
        }
        for (Touch* touch : touches) {
            // Tested again for each touch, since the callback for the previous one may have
            // removed this handler.
            if (handler->removed) {
                break;
            }
            if (std::find(remaining.begin(), remaining.end(), touch) == remaining.end()) {
                continue;
            }
            bool claimed = false;
            {
                TouchDelegate* delegate = handler->delegate;
                CallGuard guard(delegate);
                if (phase == Phase::Began) {
                    claimed = delegate->ccTouchBegan(touch);
                    // A delegate that removed itself while accepting the touch records no claim
                    // and hears no more of it.
                    if (claimed && !handler->removed) {
                        handler->claimed.push_back(touch);
                    }
                } else {
                    auto& list = handler->claimed;
                    auto it = std::find(list.begin(), list.end(), touch);
                    if (it != list.end()) {
                        claimed = true;
                        if (phase != Phase::Moved) {
                            // Erased before the callback: a delegate that unregisters there clears
                            // this list, which would leave the iterator invalid.
                            list.erase(it);
                        }
                        if (phase == Phase::Moved) {
                            delegate->ccTouchMoved(touch);
                        } else if (phase == Phase::Ended) {
                            delegate->ccTouchEnded(touch);
                        } else {
                            delegate->ccTouchCancelled(touch);
                        }
                    }
                }
            }
            // A handler that claimed the touch and then removed itself still swallows it.
            if (claimed && handler->swallows) {
                remaining.erase(std::find(remaining.begin(), remaining.end(), touch));
            }
        }
    }
    // Standard delegates share one call for the whole set. If touches 1 and 2 begin together and a
    // targeted handler swallows 1, they receive just 2.
    if (!remaining.empty()) {
        for (const auto& handler : snapshot) {
            if (handler->targeted || handler->removed) {
                continue;
            }
            TouchDelegate* delegate = handler->delegate;
            CallGuard guard(delegate);
            switch (phase) {
                case Phase::Began:
                    delegate->ccTouchesBegan(remaining);
                    break;
                case Phase::Moved:
                    delegate->ccTouchesMoved(remaining);
                    break;
                case Phase::Ended:
                    delegate->ccTouchesEnded(remaining);
                    break;
                case Phase::Cancelled:
                    delegate->ccTouchesCancelled(remaining);
                    break;
            }
        }
    }
    --dispatching_;
    if (dispatching_ == 0) {
        compact();
    }
}

void TouchDispatcher::touchesBegan(const std::vector<std::pair<int, Vec2>>& touches) {
    TouchSet began;
    TouchSet moved;
    for (const auto& [id, location] : touches) {
        Touch* touch = findTouch(id);
        if (touch != nullptr) {
            // An id that is already tracked counts as a move of the same touch, not as a second
            // one.
            touch->setLocation(location);
            moved.push_back(touch);
            continue;
        }
        // While dispatchEvents_ is false a new finger is not tracked, so its later moves and its
        // end match nothing and are dropped. Fingers tracked before that go on as usual.
        if (!dispatchEvents_) {
            continue;
        }
        touch = new Touch(id, location);
        // The reference from new now belongs to active_; forget or the dispatcher's destructor
        // releases it.
        active_.push_back(touch);
        began.push_back(touch);
    }
    // The event's touches stay alive through the dispatch even if a handler resets the
    // dispatcher.
    for (Touch* touch : began) {
        touch->retain();
    }
    dispatch(moved, Phase::Moved);
    dispatch(began, Phase::Began);
    for (Touch* touch : began) {
        touch->release();
    }
}

// Looks up the tracked touches, skips unknown ids and retains what it returns: the caller owes one
// release for each element. Positions are updated here for the whole list, so the first callback
// already sees where the other fingers have moved.
TouchSet TouchDispatcher::holdKnown(const std::vector<std::pair<int, Vec2>>& touches,
                                    bool moveThere) {
    TouchSet known;
    for (const auto& [id, location] : touches) {
        Touch* touch = findTouch(id);
        if (touch != nullptr) {
            if (moveThere) {
                touch->setLocation(location);
            }
            touch->retain();
            known.push_back(touch);
        }
    }
    return known;
}

void TouchDispatcher::touchesMoved(const std::vector<std::pair<int, Vec2>>& touches) {
    TouchSet moved = holdKnown(touches, true);
    dispatch(moved, Phase::Moved);
    for (Touch* touch : moved) {
        touch->release();
    }
}

void TouchDispatcher::touchesEnded(const std::vector<std::pair<int, Vec2>>& touches) {
    finish(holdKnown(touches, true), Phase::Ended);
}

void TouchDispatcher::touchesCancelled(const std::vector<std::pair<int, Vec2>>& touches) {
    // A cancel keeps the last known location: platforms report none that means anything.
    finish(holdKnown(touches, false), Phase::Cancelled);
}

void TouchDispatcher::finish(const TouchSet& touches, Phase phase) {
    // Delegates hear of the end while the touch is still tracked. Then forget drops the claims and
    // the reference of active_, and the last release pays back the one from holdKnown.
    dispatch(touches, phase);
    for (Touch* touch : touches) {
        forget(touch);
        touch->release();
    }
}

void TouchDispatcher::cancelAllTouches() {
    // The ids are copied out first because finishing the touches removes them from active_. The
    // locations just fill the pairs, as a cancel does not use them.
    std::vector<std::pair<int, Vec2>> all;
    for (Touch* touch : active_) {
        all.emplace_back(touch->getID(), touch->getLocation());
    }
    touchesCancelled(all);
}

}  // namespace engine
