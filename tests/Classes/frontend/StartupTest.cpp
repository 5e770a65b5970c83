// The start as a phone runs it: the application's launch, the splash bringing the saves up and
// waiting for the level files, the intro, the title screen and the hub.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Classes/frontend/FrontendTest.h"
#include "achievements/GameAchivements.h"
#include "base/FileUtils.h"
#include "base/NotificationCenter.h"
#include "bridge/HostCall.h"
#include "bridge/LeanPlumVariable.h"
#include "data/FilesReadyCallback.h"
#include "data/Inventory.h"
#include "engine/GLView.h"
#include "engine/LabelTTF.h"
#include "engine/MenuItemImage.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "frontend/AppDelegate.h"
#include "frontend/DavuZeziBuy.h"
#include "frontend/HelloWorld.h"
#include "frontend/LoadScreen.h"
#include "frontend/StoryBoard.h"
#include "sam/AnimCache.h"
#include "sam/AnimNode.h"
#include "ui/AnimTransition.h"

namespace {

// Drives the app's first screens frame by frame and checks which screen stands, what was saved and
// what the host was told. A test launches the AppDelegate or runs a scene directly, moves time
// with step and advance, and reads the current screen as the last child of the running scene.
// SetUp leaves the configuration unread, so a splash waits until filesReady has put the level
// files in place and called back; tests that begin at the title call filesReady first. Much of the
// state is static (GameConfig, Inventory, LeanPlumVariable, PopupContainer::isActive), so a test
// sets what it depends on before building a screen.
class StartupTest : public zozi_test::FrontendTest {
  protected:
    void SetUp() override {
        FrontendTest::SetUp();
        // A phone's start: no configuration read yet, no level files until the host says so.
        GameConfig::reset();
        // The result is ignored on purpose: a file that was not there is as good as one deleted.
        std::remove((writable_ + "/GameConfig.json").c_str());
    }
    void TearDown() override {
        // The current view is static and would otherwise stay set for the next test.
        engine::GLView::setCurrent(nullptr);
        FrontendTest::TearDown();
    }
    // The host places the level files and calls back.
    void filesReady() {
        // Both files must be in the writable directory before the callback, which is the signal
        // that they can be read.
        for (const char* name : {"Stages.json", "GameConfig.json"}) {
            zozi_test::writeFile(writable_ + "/" + name,
                                 zozi_test::readFile(std::string(ZOZI_SOURCE_ASSETS) + "/" + name));
        }
        FilesReadyCallback();
    }
    // The default window is exactly the design size, so neither side is smaller than the design.
    // The view has to be current before launch, which takes the frame size from it.
    void launch(engine::Size window = engine::Size(320, 480)) {
        engine::GLView::setCurrent(engine::GLView::create(window));
        // A failed ASSERT here returns from this helper only; the calling test carries on, which
        // is why tests check the screen they get for null.
        ASSERT_TRUE(app_.launch());
        step(1);
    }
    // Gives null for no scene, an empty scene or a last child of another type, so the same call
    // can wait for a screen or rule one out.
    template <class T>
    T* running() {
        engine::Scene* scene = director()->getRunningScene();
        if (scene == nullptr || scene->getChildren().empty()) {
            return nullptr;
        }
        return dynamic_cast<T*>(scene->getChildren().back());
    }
    // Steps until the running scene's last child is a T (at most `seconds`).
    template <class T>
    T* stepUntil(float seconds) {
        // Counts 60 frames to the second, so 3.0f allows 180 steps. The check comes before the
        // step: a screen that already stands is returned without moving time.
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            if (T* screen = running<T>()) {
                return screen;
            }
            step(1);
        }
        // One more look, for a screen that came up in the very last step; null means the time ran
        // out.
        return running<T>();
    }
    // Gives the first argument of the latest call, or an empty string when the host has had no
    // such call.
    std::string attributes() {
        auto calls = host_.callsOf("leanplumSetUserAttributes");
        return calls.empty() ? "" : calls.back().args.at(0);
    }
    AppDelegate app_;
};

TEST_F(StartupTest, TheLaunchSetsTheDesignResolutionOnlyForWindowsSmallerThanTheDesign) {
    struct Case {
        engine::Size window;
        bool design;
    };
    // 300 x 460 is smaller on both sides and gets the design resolution. 320 x 400 is lower but
    // just as wide and does not: a short height alone is not enough.
    const Case cases[] = {{{300, 460}, true}, {{320, 400}, false}, {{1080, 1920}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window.width);
        director()->reset();
        // A delegate of its own for each case, together with the director's reset, makes every
        // pass a start from nothing.
        AppDelegate app;
        engine::GLView::setCurrent(engine::GLView::create(c.window));
        ASSERT_TRUE(app.launch());
        EXPECT_EQ(director()->getFrameSize(), c.window);
        EXPECT_EQ(director()->hasDesignResolution(), c.design);
        // The frame stays 300 x 460 while the scenes are laid out in 320 x 480 points.
        if (c.design) {
            EXPECT_EQ(director()->getWinSize(), engine::Size(320, 480));
            EXPECT_EQ(director()->getResolutionPolicy(), engine::ResolutionPolicy::SHOW_ALL);
        }
        EXPECT_EQ(director()->getProjection(), engine::Projection::ORTHOGRAPHIC_2D);
        EXPECT_FALSE(director()->isDepthTestEnabled());
        EXPECT_FALSE(director()->isDisplayStats());
        EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), 1.0 / 60.0);
        step(1);
        EXPECT_NE(running<HelloWorld>(), nullptr);
    }
}

TEST_F(StartupTest, AFirstRunGrantsTheStartingItemsAndReachesTheHubThroughTheIntroAndTitle) {
    launch();
    HelloWorld* splash = running<HelloWorld>();
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(Inventory::getItemCount(Inventory::COINS), 100u);
    // Despite its name the key is true once the first run has been handled; a later run is
    // recognised by finding it true.
    EXPECT_TRUE(settings().getBoolForKey("isFirstRun", false));
    // The starting items are on disk already, before any level file has arrived.
    EXPECT_TRUE(engine::FileUtils::isFileExist(Inventory::filePath()));
    EXPECT_EQ(splash->getLogo()->currentSectionName(), "in");

    filesReady();  // before the logo has even waited once
    // Files that are ready early do not cut the logo short: "in" plays out and "wait" still has to
    // run one cycle.
    advance(1.0f);
    EXPECT_EQ(splash->getLogo()->currentSectionName(), "wait");
    EXPECT_EQ(running<HelloWorld>(), splash);
    advance(0.6f);  // "wait" has run one cycle
    EXPECT_EQ(splash->getLogo()->currentSectionName(), "out");
    StoryBoard* story = stepUntil<StoryBoard>(1.0f);
    ASSERT_NE(story, nullptr);
    EXPECT_EQ(attributes(), "{\"COINS\": 100, \"PREMIUM_COINS\": 5}");
    // SetUp reset the configuration, so the flag can only come from a read made during this start.
    EXPECT_TRUE(GameConfig::isConfigRead);
    EXPECT_EQ(audio()->musicPath(), StoryBoard::kMusic);

    story->skipClicked(nullptr);
    LoadScreen* title = stepUntil<LoadScreen>(10.0f);
    ASSERT_NE(title, nullptr);
    // The splash has gone by now, and its logo's animation must have left the cache with it.
    EXPECT_FALSE(sam::AnimCache::getInstance()->isLoaded(
        engine::FileUtils::fullPathForFilename(HelloWorld::kLogoFile)));
    title->PlayClicked(nullptr);
    step(1);
    HomeScreen* hub = running<HomeScreen>();
    ASSERT_NE(hub, nullptr);
    // The same 100 coins that the launch granted, carried through the splash, the intro and the
    // title.
    EXPECT_EQ(hub->CoinsText->getString(), "100");
    EXPECT_TRUE(engine::shownMessageBoxes().empty());
}

TEST_F(StartupTest, LevelFilesThatArriveLateHoldTheSplashUntilTheyAreReady) {
    launch();
    HelloWorld* splash = running<HelloWorld>();
    // Far beyond "in" and the first cycle of "wait", which take about 1.6 s, so only the level
    // files still hold the splash.
    advance(5.0f);
    EXPECT_EQ(splash->getLogo()->currentSectionName(), "wait");
    EXPECT_EQ(running<HelloWorld>(), splash);
    filesReady();
    // With a cycle of "wait" already behind it, the logo turns to "out" on the next frame.
    step(1);
    EXPECT_EQ(splash->getLogo()->currentSectionName(), "out");
    EXPECT_NE(stepUntil<StoryBoard>(1.0f), nullptr);
}

TEST_F(StartupTest, ASplashWithoutItsLogoLeavesOnceTheLevelFilesAreReady) {
    engine::FileUtils::setAssetPath(assets_);  // an install without the logo
    {
        zozi_test::LogCapture logs;
        runScene(HelloWorld::scene());
        EXPECT_TRUE(logs.contains("HelloWorld: no logo"));
    }
    // The full assets return before the files are ready, because the intro that follows needs its
    // own scene file.
    engine::FileUtils::setAssetPath(ZOZI_SOURCE_ASSETS);
    engine::Scene* splash = director()->getRunningScene();
    advance(3.0f);
    EXPECT_EQ(director()->getRunningScene(), splash);
    filesReady();
    // Two frames are enough here: without a logo there is no "out" section to sit through.
    step(2);
    EXPECT_NE(director()->getRunningScene(), splash);
    EXPECT_NE(running<StoryBoard>(), nullptr);
}

// A scene file that cannot be read never leaves a screen without anything to press: the game
// goes on to the next screen, or the screen stays working.
TEST_F(StartupTest, WithoutTheIntroStoryTheSplashGoesOnToTheTitleScreen) {
    useAssetsLacking(StoryBoard::kFile);
    zozi_test::LogCapture log;
    runScene(HelloWorld::scene());
    filesReady();
    EXPECT_NE(stepUntil<LoadScreen>(5.0f), nullptr);
    EXPECT_TRUE(log.contains("HelloWorld: no intro story; the title screen follows"));
}

TEST_F(StartupTest, WithoutTheHubThePlayButtonOfTheTitleStaysWorking) {
    filesReady();
    // The title is built while all assets are present, so only the press on play meets the missing
    // hub.
    runScene(LoadScreen::getScene());
    LoadScreen* title = running<LoadScreen>();
    ASSERT_NE(title, nullptr);
    useAssetsLacking(HomeScreen::kFile);
    {
        zozi_test::LogCapture log;
        title->PlayClicked(nullptr);
        step(1);
        // The same pointer as before: the title stayed, and was not replaced by a new one.
        EXPECT_EQ(running<LoadScreen>(), title);
        EXPECT_TRUE(title->m_playButton->isEnabled());
        EXPECT_TRUE(log.contains("LoadScreen::PlayClicked: no hub; the title screen stays"));
    }
    engine::FileUtils::setAssetPath(ZOZI_SOURCE_ASSETS);  // the file is back: play goes on
    title->PlayClicked(nullptr);
    step(1);
    EXPECT_NE(running<HomeScreen>(), nullptr);
}

TEST_F(StartupTest, ALaterRunLoadsTheSavesAndTellsTheirBalancesEvenWhenZero) {
    Inventory::unlockItem(Inventory::WEAPON2);
    ASSERT_TRUE(Inventory::save());
    settings().setBoolForKey("isFirstRun", true);
    // The flush must come before the purge below, or the flag would be lost and the launch would
    // count as a first run.
    settings().flush();
    // Drops what is held in memory, and the purge does the same for the settings, so everything
    // checked after the launch was read from disk.
    resetAll();
    engine::UserDefault::purgeSharedUserDefault();
    launch();
    EXPECT_EQ(host_.countOf("doGooglePlusLogin"), 0u);
    EXPECT_TRUE(Inventory::isItemUnlocked(Inventory::WEAPON2));
    EXPECT_FALSE(Inventory::isItemUnlocked(Inventory::WEAPON0));
    filesReady();
    ASSERT_NE(stepUntil<StoryBoard>(3.0f), nullptr);
    // Zero balances are sent as numbers, not left out. They also show that a later run does not
    // grant the starting 100 and 5 again.
    EXPECT_EQ(attributes(), "{\"COINS\": 0, \"PREMIUM_COINS\": 0}");
}

TEST_F(StartupTest, TheSplashReadsTheSoundSwitchesAndTheDeviceModel) {
    // Only the music's switch is off. The effects keep full volume, which shows that the two are
    // read separately.
    settings().setBoolForKey("isVolumeOn", false);
    host_.answerString(HostCall::deviceModelMethod(), std::string("GT-I9100"));
    // Cleared first so that a true value can only come from this launch, and cleared again at the
    // end because the flag is static.
    LeanPlumVariable::m_isS2 = false;
    launch();
    EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(audio()->getEffectsVolume(), 1.0f);
    EXPECT_TRUE(LeanPlumVariable::m_isS2);
    LeanPlumVariable::m_isS2 = false;
}

TEST_F(StartupTest, TheBackgroundPausesTheGameAndTheStoryBringsItsMusicBack) {
    launch();
    filesReady();
    // The story has to stand before the app goes to the background, since it is its music that is
    // paused and resumed.
    ASSERT_NE(stepUntil<StoryBoard>(3.0f), nullptr);
    app_.enterBackground();
    EXPECT_TRUE(director()->isPaused());
    EXPECT_EQ(audio()->musicState(), engine::RecordingAudioEngine::State::Paused);
    app_.enterForeground();
    EXPECT_FALSE(director()->isPaused());
    EXPECT_EQ(audio()->musicState(), engine::RecordingAudioEngine::State::Playing);
}

// Settings set since the last flush (the hub's sound switches) outlive the process when the
// player quits or the phone ends the app in the background.
TEST_F(StartupTest, QuittingAndTheBackgroundWriteTheSettings) {
    launch();
    // "isSoundOn" is false in the first pass and true in the second, so the quit cannot pass on
    // what the background pass wrote.
    for (bool quit : {false, true}) {
        SCOPED_TRACE(quit ? "quit" : "background");
        settings().setBoolForKey("isVolumeOn", false);
        settings().setBoolForKey("isSoundOn", quit);
        if (quit) {
            HelloWorld::quitGame();
        } else {
            app_.enterBackground();
            app_.enterForeground();
        }
        // Drops the settings in memory, so the reads below come from the file. Their defaults are
        // the opposite of what is expected: a key that was never written fails.
        engine::UserDefault::purgeSharedUserDefault();
        EXPECT_FALSE(settings().getBoolForKey("isVolumeOn", true));
        EXPECT_EQ(settings().getBoolForKey("isSoundOn", !quit), quit);
    }
}

// The quit saves the counters, then the inventory, then the settings: the order in which saves
// that cannot finish report their files.
TEST_F(StartupTest, QuittingSavesTheCountersBeforeTheInventory) {
    launch();
    // With every rename failing, each save logs the file it could not finish, and the order of
    // those lines is the order of the saves.
    engine::FileUtils::setWriteFaultForTesting(engine::FileUtils::WriteFault::Rename);
    std::vector<std::string> saved;
    {
        zozi_test::LogCapture log;
        HelloWorld::quitGame();
        for (const std::string& line : log.lines()) {
            const size_t at = line.find("rename to ");
            if (at != std::string::npos) {
                // Takes the file name between the last slash and " failed": "rename to
                // /a/b/inventory.dat failed" gives "inventory.dat".
                const size_t name = line.rfind('/', line.find(" failed", at));
                saved.push_back(line.substr(name + 1, line.find(" failed", at) - name - 1));
            }
        }
    }
    // The fault is global and must be lifted before the test ends, or later saves would fail too.
    engine::FileUtils::setWriteFaultForTesting(engine::FileUtils::WriteFault::None);
    // Then the settings: their last good copy first, so that a file is there at every instant.
    const std::vector<std::string> order = {"analytics.dat", "inventory.dat",
                                            "UserDefault.json.bak", "UserDefault.json"};
    EXPECT_EQ(saved, order);
}

TEST_F(StartupTest, TheStoryAsksForFriendsScalesItsPicturesAndLeavesOnce) {
    settings().setBoolForKey("isFbLoggedin", true);
    // Both the login flag and the scale are set before getLayer, which asks for the friends and
    // sizes the pictures while it builds the layer.
    GameConfig::ScaleFactorForUI = 2.0f;
    StoryBoard* story = StoryBoard::getLayer();
    ASSERT_NE(story, nullptr);
    EXPECT_EQ(host_.countOf("getAllFbFriends"), 1u);
    EXPECT_EQ(host_.countOf("getInAppFbFriends"), 1u);
    EXPECT_FLOAT_EQ(story->getChildByTag(0)->getScale(), 1.0f);
    // The 2 from the file times the UI scale of 2 gives 4, while the picture with tag 0 stays at
    // 1.
    EXPECT_FLOAT_EQ(story->getChildByTag(3)->getScale(), 4.0f);  // 2 in the file
    GameConfig::ScaleFactorForUI = 1.0f;
    show(story);
    story->skipClicked(nullptr);
    // Read before any frame runs, while the transition is still waiting to become the running
    // scene.
    engine::Scene* transition = director()->getNextScene();
    EXPECT_NE(dynamic_cast<AnimTransition*>(transition), nullptr);
    story->skipClicked(nullptr);
    EXPECT_TRUE(story->hasLeft());
    // The title screen comes once; the sequence's end (the story is gone by then) starts nothing.
    LoadScreen* title = stepUntil<LoadScreen>(10.0f);
    ASSERT_NE(title, nullptr);
    advance(9.5f);
    EXPECT_EQ(running<LoadScreen>(), title);
}

TEST_F(StartupTest, TheTitleReportsUnlockedAchievementsOnSignInAndFollowsTheSignIn) {
    filesReady();
    LoadScene* scene = LoadScreen::getScene();
    ASSERT_NE(scene, nullptr);
    runScene(scene);
    LoadScreen* title = running<LoadScreen>();
    EXPECT_TRUE(engine::shownMessageBoxes().empty());
    Inventory::addUnlockedAchivement(1);
    Inventory::addUnlockedAchivement(999);  // not in the list: skipped
    // The host has to answer "signed in" before the notification is posted, because the unlocks
    // are reported while it is handled.
    host_.answerBool("isLoggedInGoogle", true);
    engine::NotificationCenter::getInstance().postNotification("GPUSERDATA_JSON");
    auto unlocks = host_.callsOf("unlockAchievement");
    ASSERT_EQ(unlocks.size(), 1u);
    EXPECT_EQ(unlocks[0].args.at(0), "CgkIu8bK3YkCEAIQ11");
    step(1);
    auto* normal = dynamic_cast<engine::Sprite*>(title->gplusButton->getNormalImage());
    ASSERT_NE(normal, nullptr);
    // Comparing the texture rectangles tells which frame of the sheet the button shows.
    EXPECT_EQ(normal->getTextureRect(), engine::SpriteFrameCache::getInstance()
                                            ->getSpriteFrameByName("Connect_Play.png")
                                            ->getRect());

    host_.answerInt("getLifesCount", 0);  // the hub's own play button has the lives check
    title->PlayClicked(nullptr);
    step(1);
    EXPECT_NE(running<HomeScreen>(), nullptr);
}

TEST_F(StartupTest, TheTitleAsksForThePromotionBoxOnlyWhenItIsReadyForTheMainScreen) {
    filesReady();
    struct Case {
        const char* location;
        bool ready;
        bool asked;
    };
    // The promotion needs both: "main" among the locations and a ready promotion. Each of the last
    // two cases lacks one of them.
    const Case cases[] = {{"main,hub", true, true}, {"hub", true, false}, {"main", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.location);
        LeanPlumVariable::promoLocation = c.location;
        LeanPlumVariable::isPromoReady = c.ready;
        // Static, and left true by the first case, so without this the next case would see a popup
        // that is not its own.
        PopupContainer::isActive = false;
        runScene(LoadScreen::getScene());
        LoadScreen* title = running<LoadScreen>();
        EXPECT_EQ(title->hasShownPromo(), c.asked);
        EXPECT_EQ(PopupContainer::isActive, c.asked);
    }
    LeanPlumVariable::promoLocation = "none";
    LeanPlumVariable::isPromoReady = true;
}

TEST_F(StartupTest, TheTitlesBackKeyAsksToQuit) {
    filesReady();
    runScene(LoadScreen::getScene());
    LoadScreen* title = running<LoadScreen>();
    pressBack();
    ASSERT_TRUE(PopupContainer::isActive);
    auto* dialog =
        dynamic_cast<DavuZeziBuy*>(title->getCurrentPopup()->content()->getChildren().at(0));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Timer->getString(), "The monsters will be up to no good in your absence!");
    advance(0.35f);
    // The second press answers the dialog by closing it, and 0.25 s later no popup is active.
    pressBack();
    advance(0.25f);
    EXPECT_FALSE(PopupContainer::isActive);
}

}  // namespace
