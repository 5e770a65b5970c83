/*
 * Keeps one list of observers in the order they were added and calls those whose name matches a
 * post. The list holds shared pointers, so a post in progress can walk its own copy of them while
 * handlers change the list. The removed flag links the two: removal sets it before erasing, and
 * the post tests it before each call.
 */
#include "base/NotificationCenter.h"

#include <algorithm>

namespace engine {

NotificationCenter& NotificationCenter::getInstance() {
    static NotificationCenter center;
    return center;
}

void NotificationCenter::addObserverFunction(const void* target, const std::string& name,
                                             std::function<void(Ref*)> callback) {
    for (const auto& o : observers_) {
        if (o->target == target && o->name == name) {
            return;
        }
    }
    auto observer = std::make_shared<Observer>();
    observer->target = target;
    observer->name = name;
    observer->callback = std::move(callback);
    observers_.push_back(std::move(observer));
}

void NotificationCenter::removeObserver(const void* target, const std::string& name) {
    auto matches = [&](const std::shared_ptr<Observer>& o) {
        return o->target == target && o->name == name;
    };
    // Erasing drops only the list's pointer, while a snapshot in postNotification may still hold
    // the observer, so the flag is set first.
    for (auto& o : observers_) {
        if (matches(o)) {
            o->removed = true;
        }
    }
    observers_.erase(std::remove_if(observers_.begin(), observers_.end(), matches),
                     observers_.end());
}

int NotificationCenter::removeAllObservers(const void* target) {
    int count = 0;
    for (auto& o : observers_) {
        if (o->target == target) {
            o->removed = true;
            ++count;
        }
    }
    observers_.erase(
        std::remove_if(observers_.begin(), observers_.end(),
                       [&](const std::shared_ptr<Observer>& o) { return o->target == target; }),
        observers_.end());
    return count;
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    // Deliver over a snapshot: the handlers may add and remove observers (a screen that builds
    // another screen, or that closes itself) without disturbing this walk.
    std::vector<std::shared_ptr<Observer>> snapshot;
    for (const auto& o : observers_) {
        if (o->name == name) {
            snapshot.push_back(o);
        }
    }
    // If A and B are in the snapshot and A's handler removes B, B is still reached here but its
    // flag skips it. The snapshot also keeps a callback alive while it runs, even when its handler
    // removes its own observer.
    for (const auto& o : snapshot) {
        if (!o->removed) {
            o->callback(object);
        }
    }
}

size_t NotificationCenter::observerCount(const std::string& name) const {
    return static_cast<size_t>(
        std::count_if(observers_.begin(), observers_.end(),
                      [&](const std::shared_ptr<Observer>& o) { return o->name == name; }));
}

}  // namespace engine
