#pragma once
// The scene-file loader of the weapon, registered under kClassName: a sprite's properties on a
// node made by Cannon::create.

#include "ccb/SpriteLoader.h"

class CannonLoader : public engine::ccb::SpriteLoader {
  public:
    // The custom class name the stage's scene file gives the weapon.
    static constexpr const char* kClassName = "Cannon";

    // A new autoreleased loader.
    static CannonLoader* loader();

    engine::Node* createNode(engine::Node* parent, engine::ccb::SceneReader* reader) override;

  private:
    CannonLoader() = default;
};
