#pragma once
// One finger on the screen, from touch-down to release, in GL points (the window's or the design
// resolution's coordinates, origin at the bottom left).

#include "base/Ref.h"
#include "engine/Geometry.h"

namespace engine {

class Touch : public Ref {
  public:
    Touch(int id, const Vec2& location);

    int getID() const { return id_; }
    // Where the finger is now.
    Vec2 getLocation() const { return location_; }
    // Where it was before the last move.
    Vec2 getPreviousLocation() const { return previous_; }
    // Where it went down.
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }

    // Moves the finger; the old location becomes the previous one.
    void setLocation(const Vec2& location);

  private:
    int id_;
    Vec2 location_;
    Vec2 previous_;
    Vec2 start_;
};

}  // namespace engine
