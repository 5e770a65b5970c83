#pragma once
// The back key: delivered to every registered delegate, in the order they registered.

#include <cstddef>
#include <vector>

namespace engine {

class KeypadDelegate {
  public:
    virtual ~KeypadDelegate();
    // The back key was pressed.
    virtual void keyBackClicked() {}
    // The menu key was pressed.
    virtual void keyMenuClicked() {}
};

class KeypadDispatcher {
  public:
    // Adding a registered delegate again has no effect.
    void addDelegate(KeypadDelegate* delegate);
    void removeDelegate(KeypadDelegate* delegate);
    bool hasDelegate(const KeypadDelegate* delegate) const;
    size_t delegateCount() const;
    void removeAllDelegates();

    // Delegates added during the dispatch are not called by it; delegates removed during it are
    // not called after their removal. Delegates that are reference counted are retained for the
    // length of their call. Nothing is delivered while dispatching is off.
    void dispatchBackClicked();
    void dispatchMenuClicked();

    // Keys on or off (a scene transition turns them off, as it does touches); the delegates
    // stay registered.
    void setDispatchEvents(bool dispatch) { dispatchEvents_ = dispatch; }
    bool isDispatchEvents() const { return dispatchEvents_; }

  private:
    struct Entry {
        KeypadDelegate* delegate;
        bool removed;
    };
    void dispatch(bool back);
    void compact();

    std::vector<Entry> entries_;
    int dispatching_ = 0;
    bool dispatchEvents_ = true;
};

}  // namespace engine
