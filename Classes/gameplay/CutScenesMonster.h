#pragma once
// The boss introduction at the start of every stage that ends its area: the heroine faces the
// area's boss, whose picture and name come from the level data ("MonsterPng"), played as the
// sequences "in" and then "out" of "CutScene.ccbi" with its own music. The play layer holds the
// stage until it is done, then starts the in-game music. On any other stage it hides itself and
// is done at once.
//
// Its course: built hidden with the play layer -> told the stage -> the first frame of play
// starts it (playInAnimation) -> done at once, or "in", 0.2 s, the music and "out", done. It
// never plays twice in one play layer. A file without its animation manager, or without the
// sequence "in", is done at once, so a boss stage never waits for a sequence that cannot end.

#include <string>

#include "ccb/MemberBinding.h"
#include "ccb/MenuSelectorResolver.h"
#include "engine/Layer.h"

namespace engine {
class LabelTTF;
class Sprite;
namespace ccb {
class AnimationManager;
}
}  // namespace engine

class CutScenesMonster : public engine::Layer,
                         public engine::ccb::MemberBinding,
                         public engine::ccb::MenuSelectorResolver {
  public:
    static constexpr const char* kAssertBoxFile = "jni/../../Classes/CutSceneMonsters.cpp";
    static constexpr const char* kFile = "CutScene.ccbi";
    static constexpr const char* kMusic = "Audio/CutScene.wav";

    // Reads the cut scene (its manager kept), hidden and scaled; null (logged) when the file
    // cannot be read or its root is of another class.
    static CutScenesMonster* getLater();
    static CutScenesMonster* create();
    ~CutScenesMonster() override;
    bool init() override;

    bool onAssignMember(engine::Ref* target, const std::string& memberName,
                        engine::Node* node) override;
    engine::SEL_MenuHandler onResolveMenuSelector(engine::Ref* target,
                                                  const std::string& name) override;

    void setCurrentStage(int16_t stage) { m_stage = stage; }
    // The introduction has not been started yet.
    bool playCutScene() const { return m_playPending; }
    // Starts the introduction on a boss stage, or reports done at once.
    void playInAnimation();
    bool isCutSceneDone() const { return m_cutSceneDone; }
    // The play layer should start the in-game music now.
    bool switchToMainTrack() const { return m_mainTrack; }
    void setMusicToggle(bool toggle) { m_mainTrack = toggle; }

    // Keeps the manager (one reference) with animFinished as its completion callback.
    void setAnimationManager(engine::ccb::AnimationManager* manager);
    void animFinished();
    // The cut scene's music and the sequence "out".
    void runOutAnimation();
    // Children with a tag above 0 are scaled by ScaleFactorForUIMin.
    void handleScale();

    // The boss's name in its picture's path: the text after the first "/" (from the start when
    // there is none) up to the first "." after it (to the end when there is none).
    static std::string bossNameFromPath(const std::string& path);

    engine::ccb::AnimationManager* getAnimationManager() const { return m_animManager; }

    engine::Sprite* zozi = nullptr;
    engine::Sprite* monster = nullptr;
    engine::LabelTTF* bossName = nullptr;

  private:
    CutScenesMonster() = default;
    // Done: nothing left to wait for.
    void finish();
    void dropAnimationManager();

    engine::ccb::AnimationManager* m_animManager = nullptr;  // retained
    bool m_cutSceneDone = false;
    bool m_playPending = true;
    int16_t m_stage = 0;
    bool m_mainTrack = false;
};
