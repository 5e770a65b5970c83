#pragma once
// The marker of one stage on the map: a disc coloured by the player's progress, a lock on the
// stages not reached yet and the stage's number. Its tag is the stage index from 0; its look is
// computed each time it enters the running scene, together with that of the stage's button
// (the map's stage menu item with the same tag, which is what the player taps).

#include "engine/Node.h"

namespace engine {
class LabelTTF;
class Sprite;
}  // namespace engine

class StageIndicator : public engine::Node {
  public:
    static constexpr int kDiscTag = 1;
    static constexpr int kLockTag = 2;
    static constexpr int kLabelTag = 3;
    static constexpr const char* kGlowImage = "MapScreen/levelglow.png";

    enum class Look { LOCKED, CURRENT, DONE };

    static StageIndicator* create();
    bool init() override;
    void onEnter() override;

    // The look of a stage for the setting "UnlockedStage".
    static Look lookFor(int stage, int unlockedStage);

    engine::Sprite* indicatorSprite = nullptr;  // children, found on entering
    engine::Sprite* lockSprite = nullptr;
    engine::LabelTTF* stageLabel = nullptr;

  private:
    StageIndicator() = default;
    engine::Node* stageItem() const;
};
