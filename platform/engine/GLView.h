#pragma once
// The platform's drawing surface as the engine sees it: the window (a phone's GL view) and its
// size in pixels. The platform makes one when its GL surface exists and keeps it as the current
// view; the game's launch callback hands that view to the director, which then takes its size
// as the window's.

#include "base/Ref.h"
#include "engine/Geometry.h"

namespace engine {

class GLView : public Ref {
  public:
    // A new autoreleased view of the size; a size of zero or less is logged and kept as zero.
    static GLView* create(const Size& frameSize);

    const Size& getFrameSize() const { return frameSize_; }

    // The view the platform made last (retained while current), or null before it made one.
    static GLView* getCurrent();
    static void setCurrent(GLView* view);

  private:
    GLView() = default;

    Size frameSize_;
};

}  // namespace engine
