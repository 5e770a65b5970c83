#pragma once
// Named notifications with observers, as the screens and the bridge use them.
//
// Delivery is synchronous on the caller's thread. A target observes a name at most once: adding
// the same (target, name) pair again keeps the first observer and ignores the new one, so a
// screen or card that registers from several places is still called once per post. To change
// the callback, remove the pair first. Observers added while a name is being posted
// are not called by that post; observers removed during a post are not called after their
// removal, even when the post has not reached them yet.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Ref;

class NotificationCenter {
  public:
    static NotificationCenter& getInstance();

    // Calls (target->*member)(object) for each post of the name. The target is not retained: it
    // must remove its observers before it dies (screens do so in their destructors).
    template <class T>
    void addObserver(T* target, void (T::*member)(Ref*), const std::string& name) {
        addObserverFunction(target, name,
                            [target, member](Ref* object) { (target->*member)(object); });
    }
    // The same with any function; the target only identifies the observer for removal (and for
    // the once-per-pair rule above).
    void addObserverFunction(const void* target, const std::string& name,
                             std::function<void(Ref*)> callback);

    // Removes the target's observers of the name.
    void removeObserver(const void* target, const std::string& name);
    // Removes every observer of the target; returns how many were removed.
    int removeAllObservers(const void* target);

    // Delivers the name to its observers in the order they were added.
    void postNotification(const std::string& name, Ref* object = nullptr);

    size_t observerCount(const std::string& name) const;

  private:
    struct Observer {
        const void* target = nullptr;
        std::string name;
        std::function<void(Ref*)> callback;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Observer>> observers_;
};

}  // namespace engine
