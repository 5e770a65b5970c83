#pragma once
// The ending picture: a scene that shows "EndStory.png" in the middle of the window for five
// seconds and then goes to the home hub through the transition with a tip. The result screen
// runs it instead of going home once the last stage has been won. It ignores touches and the
// back key.

#include "engine/Node.h"

namespace engine {
class Scene;
class Sprite;
}  // namespace engine

class EndStory : public engine::Node {
  public:
    static constexpr const char* kPicture = "EndStory.png";
    static constexpr double kSeconds = 5.0;

    // A new scene holding the ending picture, its clock running; the caller replaces the
    // running scene with it directly.
    static engine::Scene* getEndStory();
    static EndStory* create();
    bool init() override;

    // The picture at scale 0.5 and the clock (a missing picture is logged; the clock still
    // runs, so the game still goes home).
    void initialize();
    // Home on the first frame after five seconds have passed.
    void update(float dt) override;

    engine::Sprite* m_picture = nullptr;  // a child
    double m_elapsed = 0;

  private:
    EndStory() = default;
};
