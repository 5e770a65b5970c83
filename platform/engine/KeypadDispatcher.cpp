/*
 * Delivers back and menu key presses to a list of registered delegates. A removal during a
 * delivery only marks the entry, so the indices of running loops stay valid, and the outermost
 * delivery sweeps out the marked entries when it ends. A delegate unregisters itself on
 * destruction, so a destroyed one is not called.
 */
#include "engine/KeypadDispatcher.h"

#include <algorithm>

#include "base/Ref.h"
#include "engine/Director.h"

namespace engine {

KeypadDelegate::~KeypadDelegate() {
    Director::getInstance()->getKeypadDispatcher()->removeDelegate(this);
}

void KeypadDispatcher::addDelegate(KeypadDelegate* delegate) {
    if (delegate == nullptr || hasDelegate(delegate)) {
        return;
    }
    // A delegate removed and added again during a dispatch gets a new entry at the end, past the
    // count that the dispatch took, so that dispatch does not call it.
    entries_.push_back({delegate, false});
}

void KeypadDispatcher::removeDelegate(KeypadDelegate* delegate) {
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].delegate == delegate && !entries_[i].removed) {
            if (dispatching_ > 0) {
                entries_[i].removed = true;
            } else {
                entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
            }
            return;
        }
    }
}

bool KeypadDispatcher::hasDelegate(const KeypadDelegate* delegate) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [delegate](const Entry& e) { return e.delegate == delegate && !e.removed; });
}

size_t KeypadDispatcher::delegateCount() const {
    return static_cast<size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.removed; }));
}

void KeypadDispatcher::removeAllDelegates() {
    if (dispatching_ > 0) {
        for (Entry& e : entries_) {
            e.removed = true;
        }
        return;
    }
    entries_.clear();
}

void KeypadDispatcher::dispatchBackClicked() {
    dispatch(true);
}

void KeypadDispatcher::dispatchMenuClicked() {
    dispatch(false);
}

void KeypadDispatcher::dispatch(bool back) {
    if (!dispatchEvents_) {
        return;
    }
    ++dispatching_;
    size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        if (entries_[i].removed) {
            continue;
        }
        // Copied out of the entry because the callback may add delegates, which can reallocate
        // entries_.
        KeypadDelegate* delegate = entries_[i].delegate;
        Ref* ref = dynamic_cast<Ref*>(delegate);
        if (ref != nullptr) {
            ref->retain();
        }
        if (back) {
            delegate->keyBackClicked();
        } else {
            delegate->keyMenuClicked();
        }
        // This release may destroy the delegate, whose destructor calls removeDelegate.
        // dispatching_ is still above zero here, so the entry is marked and not erased under the
        // loop.
        if (ref != nullptr) {
            ref->release();
        }
    }
    --dispatching_;
    if (dispatching_ == 0) {
        compact();
    }
}

void KeypadDispatcher::compact() {
    entries_.erase(
        std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.removed; }),
        entries_.end());
}

}  // namespace engine
