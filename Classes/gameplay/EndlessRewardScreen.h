#pragma once
// The endless run's result popup, "ResultScreen/EndlessResult.ccbi" (class "EndlessResult"):
// the run's kills and waves, the mode's bests, the lives won, the mode's icon, a button that
// shares a picture of the score and a button home. The play layer works out every number and
// writes the labels; the popup shows the mode's icon, posts the run's kills to the mode's
// leaderboard and sends four analytics rows. It sits on the play layer with tag 112 until the
// scene is replaced.
//
// The score picture is the running scene drawn into an off-screen target of the window's size
// and written as a PNG to LeanPlumVariable::scorePicturePath() (a directory the remote
// "ExternalPath" may choose, the fixed name "/score.png"); the host is asked to share
// "/score.png" only when the picture was written.

#include <cstdint>
#include <string>

#include "ccb/MemberBinding.h"
#include "ccb/MenuSelectorResolver.h"
#include "engine/Node.h"

namespace engine {
class LabelTTF;
namespace ccb {
class NodeLoader;
}
}  // namespace engine

class EndlessRewardScreen : public engine::Node,
                            public engine::ccb::MemberBinding,
                            public engine::ccb::MenuSelectorResolver {
  public:
    static constexpr const char* kAssertBoxFile = "jni/../../Classes/EndlessReward.cpp";
    static constexpr const char* kFile = "ResultScreen/EndlessResult.ccbi";
    static constexpr const char* kClassName = "EndlessResult";
    static constexpr int kTag = 112;
    static constexpr const char* kShutterSound = "Audio/Camera/ShutterClick.wav";
    // The mode icons, by mode number 1 to 3.
    static constexpr const char* kModeIcon = "EndlessModeIcons/Mode%d.png";

    // The popup read from kFile, its animation manager detached, tagged kTag and scaled by
    // ScaleFactorForUIMin; null (logged) when the file cannot be read. The caller adds it to
    // the play layer.
    static EndlessRewardScreen* getEndlessResultScreen();
    static EndlessRewardScreen* create();
    // The loader registered under kClassName.
    static engine::ccb::NodeLoader* loader();
    ~EndlessRewardScreen() override;
    bool init() override;

    bool onAssignMember(engine::Ref* target, const std::string& memberName,
                        engine::Node* node) override;
    engine::SEL_MenuHandler onResolveMenuSelector(engine::Ref* target,
                                                  const std::string& name) override;

    // The mode's icon in areaImage (replacing what it held), the mode code ("EE", "EM", "EH"
    // for 1 to 3; another mode keeps it) and, for modes 1 to 3, the run's kills (per-run
    // GLOBBO_KILLED) posted to that mode's leaderboard.
    void setModeIcon(int16_t mode);
    // The four rows "game_wallet", "game_powerups", "game_weapon" and "game_wall"; stageIndex
    // must be set first.
    void logCounters();
    // Writes the score picture and asks the host to share it; see the top of this file.
    void shareClicked(engine::Ref* sender);
    // Home through the transition with a tip.
    void homeClicked(engine::Ref* sender);

    // The leaderboard of a mode (1 to 3); "" for another.
    static const char* leaderboardOf(int16_t mode);
    // Draws the running scene into a target of the window's size and writes it as a PNG to
    // path, making the path's directory when it is missing; false (logged) when no picture
    // could be made or written.
    static bool writeScorePicture(const std::string& path);

    std::string m_modeCode;
    engine::LabelTTF* BestWavesCleared = nullptr;
    engine::LabelTTF* BestglobbosKilled = nullptr;
    engine::LabelTTF* wavesCleared = nullptr;
    engine::LabelTTF* globbosKilled = nullptr;
    engine::LabelTTF* rewardCount = nullptr;
    engine::Node* areaImage = nullptr;
    int32_t stageIndex = 0;

  private:
    EndlessRewardScreen() = default;
    bool leaving = false;
};
