/*
 * Reads the endless result popup from its scene file, binds its labels and buttons, reports the
 * run and serves the two buttons. Members and selectors are bound while the file is read, so the
 * labels can be written once getEndlessResultScreen() has returned. The presenter then fills the
 * labels, calls setModeIcon() and sets stageIndex before logCounters(), which reads all of these.
 * Sharing draws the running scene off screen and calls the host only after the file has been
 * written.
 */
#include "gameplay/EndlessRewardScreen.h"

#include <cstdio>

#include "base/FileUtils.h"
#include "base/Json.h"
#include "base/Log.h"
#include "bridge/LeanPlumVariable.h"
#include "bridge/Quorix.h"
#include "ccb/CustomClassLoader.h"
#include "ccb/NodeLoader.h"
#include "data/Analytics.h"
#include "data/GameConfig.h"
#include "data/Inventory.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/LayerColor.h"
#include "engine/RenderTexture.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "frontend/HomeScreen.h"
#include "frontend/SceneFile.h"
#include "gameplay/StageRows.h"
#include "ui/AnimTransition.h"
#include "ui/SceneBinding.h"

namespace {

using EndlessRewardScreenLoader =
    engine::ccb::CustomClassLoader<EndlessRewardScreen, engine::ccb::NodeLoader>;

// A label that was not bound reads as empty text, so its row can still be sent.
std::string textOf(const engine::LabelTTF* label) {
    return label != nullptr ? label->getString() : "";
}

}  // namespace

EndlessRewardScreen* EndlessRewardScreen::getEndlessResultScreen() {
    auto* screen = SceneFile::readAs<EndlessRewardScreen>(
        kFile, {{kClassName, EndlessRewardScreenLoader::loader()}},
        SceneFile::ANIMATED_BUTTON | SceneFile::TEXT_IMAGE_BUTTON);
    if (screen == nullptr) {
        engine::log("EndlessRewardScreen: no popup from %s", kFile);
        return nullptr;
    }
    // The animation manager hangs on the root as its user object; clearing that detaches it.
    screen->setUserObject(nullptr);
    screen->setTag(kTag);
    screen->setScale(GameConfig::ScaleFactorForUIMin);
    return screen;
}

EndlessRewardScreen* EndlessRewardScreen::create() {
    auto* screen = new EndlessRewardScreen();
    if (!screen->init()) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

engine::ccb::NodeLoader* EndlessRewardScreen::loader() {
    return EndlessRewardScreenLoader::loader();
}

bool EndlessRewardScreen::init() {
    return Node::init();
}

// The list mirrors the bindings in onAssignMember(), so a member bound there needs a line here as
// well.
EndlessRewardScreen::~EndlessRewardScreen() {
    SceneBinding::releaseMember(BestWavesCleared);
    SceneBinding::releaseMember(BestglobbosKilled);
    SceneBinding::releaseMember(wavesCleared);
    SceneBinding::releaseMember(globbosKilled);
    SceneBinding::releaseMember(rewardCount);
    SceneBinding::releaseMember(areaImage);
}

bool EndlessRewardScreen::onAssignMember(engine::Ref* target, const std::string& memberName,
                                         engine::Node* node) {
    // False reports a target or a name that is not this popup's.
    if (target != this) {
        return false;
    }
    ZOZI_BIND_MEMBER("BestglobbosKilled", BestglobbosKilled);
    ZOZI_BIND_MEMBER("BestWavesCleared", BestWavesCleared);
    ZOZI_BIND_MEMBER("globbosKilled", globbosKilled);
    ZOZI_BIND_MEMBER("wavesCleared", wavesCleared);
    ZOZI_BIND_MEMBER("rewardCount", rewardCount);
    ZOZI_BIND_MEMBER("areaImage", areaImage);
    return false;
}

engine::SEL_MenuHandler EndlessRewardScreen::onResolveMenuSelector(engine::Ref* target,
                                                                   const std::string& name) {
    if (target != this) {
        return nullptr;
    }
    ZOZI_BIND_SELECTOR("share", EndlessRewardScreen::shareClicked);
    // The names are those written in the scene file; its "NextClicked" button is the one that goes
    // home.
    ZOZI_BIND_SELECTOR("NextClicked", EndlessRewardScreen::homeClicked);
    return nullptr;
}

const char* EndlessRewardScreen::leaderboardOf(int16_t mode) {
    switch (mode) {
        case 1:
            return ZOZI_LEADERBOARD_ENDLESS_EASY;
        case 2:
            return ZOZI_LEADERBOARD_ENDLESS_MEDIUM;
        case 3:
            return ZOZI_LEADERBOARD_ENDLESS_HARD;
        default:
            return "";
    }
}

void EndlessRewardScreen::setModeIcon(int16_t mode) {
    if (areaImage != nullptr) {
        areaImage->removeAllChildren();
        char icon[64];
        // Mode 2 gives "EndlessModeIcons/Mode2.png". A mode without a picture leaves the holder
        // empty.
        std::snprintf(icon, sizeof icon, kModeIcon, static_cast<int>(mode));
        if (engine::Sprite* picture = engine::Sprite::create(icon)) {
            areaImage->addChild(picture);
        }
    } else {
        engine::log("EndlessRewardScreen::setModeIcon: no holder for the icon");
    }
    static const char* const kCodes[] = {"EE", "EM", "EH"};
    // The icon is tried for any mode, but the code and the score only for 1 to 3. The test keeps
    // the index mode - 1 inside the three codes, so mode 3 reads "EH".
    if (mode >= 1 && mode <= 3) {
        m_modeCode = kCodes[mode - 1];
        // The score comes from the per-run counter and not from the label, so this has to run
        // before the play layer resets its counters.
        Quorix::updateLeaderboardScore(
            leaderboardOf(mode),
            std::to_string(Analytics::sharedAnalytics()->getValue(GLOBBO_KILLED)));
    }
}

void EndlessRewardScreen::logCounters() {
    const std::string& player = Quorix::qevid;
    const std::string stageText = "Stage " + std::to_string(stageIndex);
    const StageRows::Slot one = StageRows::powerUpSlot(1, POWERUP_SLOT1_USED);
    const StageRows::Slot two = StageRows::powerUpSlot(2, POWERUP_SLOT2_USED);
    const Inventory::Items weapon = Inventory::getEquippedWeapon();
    const int wall = Inventory::getUpgrade(Inventory::WALL);
    // The columns are told apart by position, so an unused one still gets "" or "0" to keep the
    // stage and the mode code in their places.
    Quorix::logCounter("game_wallet", player,
                       std::to_string(Inventory::getItemCount(Inventory::COINS)), "0",
                       std::to_string(Inventory::getItemCount(Inventory::PREMIUM_COINS)), "0",
                       std::to_string(LeanPlumVariable::getLifes()), stageText, m_modeCode, "");
    // Two slots make six values, but only five places come before the stage, so the uses of the
    // second slot take the last column.
    Quorix::logCounter("game_powerups", player, one.name, one.level, one.uses, two.name, two.level,
                       stageText, m_modeCode, two.uses);
    Quorix::logCounter("game_weapon", player, Inventory::Item2Str(weapon),
                       std::to_string(Inventory::getUpgrade(weapon)), "", "", "", stageText,
                       m_modeCode, "");
    // The waves are read back from the label's text, so the label has to be written before this
    // call.
    Quorix::logCounter("game_wall", player, StageRows::wallName(wall), std::to_string(wall), "", "",
                       textOf(wavesCleared), stageText, m_modeCode, "");
}

bool EndlessRewardScreen::writeScorePicture(const std::string& path) {
    // The directory may not be there yet (a fresh phone's shared pictures directory).
    const std::string directory = path.substr(0, path.rfind('/'));
    std::string why;
    // A path such as "/score.png" has an empty directory part, and then there is nothing to make.
    if (!directory.empty() && !engine::FileUtils::createDirectories(directory, &why)) {
        engine::log("EndlessRewardScreen: no directory %s for the score picture (%s)",
                    directory.c_str(), why.c_str());
        return false;
    }
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* running = director->getRunningScene();
    if (running == nullptr) {
        engine::log("EndlessRewardScreen: no running scene to take a picture of");
        return false;
    }
    const engine::Size win = director->getWinSize();
    engine::RenderTexture* target =
        engine::RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height));
    if (target == nullptr) {
        engine::log("EndlessRewardScreen: no off-screen target for the score picture");
        return false;
    }
    target->begin();
    // The tree is drawn once more between begin() and end(), so the picture shows the scene as it
    // is now, popup included, without waiting for the next frame.
    target->drawTree(running);
    target->end();
    return target->saveToFile(path, engine::RenderTexture::ImageFormat::PNG);
}

void EndlessRewardScreen::shareClicked(engine::Ref* /*sender*/) {
    // The shutter sounds only while the configuration has an "sfx" member; its value is not looked
    // at here.
    if (engine::json::member(GameConfig::config, "sfx") != nullptr) {
        engine::AudioEngine::getInstance()->playEffect(kShutterSound, false);
    }
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (running != nullptr) {
        engine::LayerColor* flash = engine::LayerColor::create(engine::Color4B(255, 255, 255, 255));
        if (flash != nullptr) {
            // The white layer starts transparent, fades in and out over 0.2 seconds each and then
            // removes itself. It also stays out of the picture: that is drawn later in this same
            // call, before the fade has advanced.
            flash->setOpacity(0);
            running->addChild(flash);
            flash->runAction(engine::Sequence::create(
                engine::FadeIn::create(0.2f), engine::FadeOut::create(0.2f),
                engine::CallFuncN::create([](engine::Node* node) { node->removeFromParent(); })));
        }
    }
    // The host is pointed at the picture only when there is one to share.
    if (!writeScorePicture(LeanPlumVariable::scorePicturePath())) {
        engine::log("EndlessRewardScreen: the score picture was not saved; nothing shared");
        return;
    }
    Quorix::sharePhotoIntent(LeanPlumVariable::kScorePictureName, ZOZI_SCORE_SHARE_TEXT);
    Quorix::logCounter("social_image_share", Quorix::qevid, "EndlessResults", "", "", "", "", "",
                       "", "");
}

void EndlessRewardScreen::homeClicked(engine::Ref* /*sender*/) {
    // The flag is not cleared again: once the way home has begun, further taps and the back key
    // through EndlessResultEntry::leave() do nothing.
    if (leaving) {
        return;
    }
    leaving = true;
    AnimTransition::replaceScene(HomeScreen::getScene(), true);
}
