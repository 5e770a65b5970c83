#pragma once
// A full-window node that can take touches and the back key.
//
// Touch: while enabled and running, the layer is registered with the touch dispatcher through
// registerWithTouchDispatcher(): by default as a standard (multi-touch) handler, or, in
// one-by-one mode, as a targeted handler with the layer's priority that swallows the touches it
// claims. Layers that need another registration override registerWithTouchDispatcher(). The
// registration ends when the layer leaves the running scene, touch is disabled, or it is
// destroyed. The back key: while enabled and running, keyBackClicked() is called on each press.

#include "engine/KeypadDispatcher.h"
#include "engine/Node.h"
#include "engine/TouchDispatcher.h"

namespace engine {

enum class TouchMode {
    ALL_AT_ONCE,  // standard handler
    ONE_BY_ONE,   // targeted handler
};

class Layer : public Node, public TouchDelegate, public KeypadDelegate {
  public:
    // A new autoreleased layer the size of the window, or null when init fails.
    static Layer* create();

    bool init() override;

    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    // Takes effect at the next registration (re-registers when registered now).
    void setTouchMode(TouchMode mode);
    TouchMode getTouchMode() const { return touchMode_; }
    void setTouchPriority(int priority);
    int getTouchPriority() const { return touchPriority_; }
    // Registers the layer with the dispatcher; see the class comment.
    virtual void registerWithTouchDispatcher();

    virtual void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return keypadEnabled_; }

    void onEnter() override;
    void onExit() override;

  protected:
    void reregister();

    bool touchEnabled_ = false;
    TouchMode touchMode_ = TouchMode::ALL_AT_ONCE;
    int touchPriority_ = 0;
    bool keypadEnabled_ = false;
};

}  // namespace engine
