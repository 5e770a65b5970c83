#pragma once
// A full-window layer that takes every touch except those that go down inside one of its
// children (the holes): the dimming overlay of UiUtils::disableEverythingExcept.
//
// It registers with the touch dispatcher as soon as it is created, as a targeted handler at the
// most negative priority (served before every other handler) that swallows what it takes. The
// registration ends when it leaves the scene (it comes back when it enters one again) and when
// it is destroyed, so a removed overlay takes no more touches.

#include "engine/Layer.h"

class TouchSwallower : public engine::Layer {
  public:
    static constexpr int kPriority = -2147483647 - 1;

    // A new autoreleased swallower, registered; null when the layer cannot initialise.
    static TouchSwallower* create();
    ~TouchSwallower() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Lets the touch through when its location, in the swallower's own space, lies in a
    // child's bounding box; takes it otherwise.
    bool ccTouchBegan(engine::Touch* touch) override;

    bool isTakingTouches() const;

  private:
    TouchSwallower() = default;
    void startTaking();
    void stopTaking();
};
