#pragma once
// The boss of an area walking on the stage map: the area's boss creature drawn from the model
// that the configuration's "globbos" entry of its type names, walking ("walk") until the area's
// caged child is freed, then dying ("die").
//
// It stands in for the play layer's creature (Enemy::create with playWalk and playDie) on the
// map; the map uses only these three operations and m_attackEventsOn, so the creature class can
// take its place once it is part of the build.

#include <string>

#include "engine/Node.h"
#include "sam/AnimListener.h"

namespace sam {
class AnimNode;
}

class MapBoss : public engine::Node, public sam::AnimListener {
  public:
    // A new autoreleased boss of the creature type; null, logged, when the configuration has no
    // such type or its model cannot be played.
    static MapBoss* create(const std::string& type);
    ~MapBoss() override;

    // Loops the walk; a model without it stands still.
    void playWalk();
    // Plays the death once and stays on its last frame.
    void playDie();

    // Whether the creature's attack events act; on the map they never do.
    bool m_attackEventsOn = true;

    const std::string& getType() const { return type_; }
    sam::AnimNode* getAnimation() const { return animation_; }

  private:
    MapBoss() = default;
    bool initWithType(const std::string& type);

    std::string type_;
    sam::AnimNode* animation_ = nullptr;  // a child, also retained here
};
