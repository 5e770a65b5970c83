#pragma once
// The splash, the first scene: the maker's logo plays while the player's saved state comes up
// (the saves, the achievements, the silhouette shaders, the sound volumes, the days of play, a
// device flag); once the level data are ready and the logo has looped its "wait" section at
// least once, the logo plays out and the intro story follows. It also owns the way the game
// quits.
//
// A logo that cannot be played does not hold the game: the splash then leaves as soon as the
// level data are ready.

#include <string>

#include "engine/Layer.h"
#include "sam/AnimListener.h"

namespace engine {
class Scene;
}
namespace sam {
class AnimNode;
}

class HelloWorld : public engine::Layer, public sam::AnimListener {
  public:
    static constexpr const char* kLogoFile = "ZoziAnimations/Kzv_Animation/Kzv_Animation.sam";
    static constexpr int kLogoAnimId = 90;

    // A new scene holding a new splash.
    static engine::Scene* scene();
    static HelloWorld* create();
    ~HelloWorld() override;
    bool init() override;

    // Leaves for the intro once the level data are ready and the logo has waited.
    void update(float dt) override;
    void OnAnimSectionEnd(int animId, const std::string& section) override;
    void OnTimeEvent(int, const std::string&, int) override {}

    // Quits the game (the sender is ignored).
    void menuCloseCallback(engine::Ref* sender);
    // What quitting does, from anywhere: the click, the counters saved, then the inventory, the
    // settings written, and the engine ends.
    static void quitGame();

    sam::AnimNode* getLogo() const { return m_logoAnim; }
    bool hasLogoWaited() const { return m_logoWaited; }

  private:
    HelloWorld() = default;
    void leave();

    sam::AnimNode* m_logoAnim = nullptr;  // a child, also retained here
    bool m_logoWaited = false;
    bool leaving_ = false;
};
