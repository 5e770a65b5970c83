// The main road, played headless through the real JNI host as the desktop host plays it: the
// first start of the process with an empty writable directory, the files arriving from the Java
// side, the splash, the intro, the title screen, the hub and its map, a coin pack bought through
// the stand-in, and the quit; then a second start of the process that finds the coins and the
// settings. Each start is a process of its own (this binary run again with the phase's filter),
// so nothing carries over but the files.
//
// Each step checks what the player sees (the running screen, the coin and lives labels) and what
// is stored (the save files, the settings).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "JvmFixture.h"
#include "RoadDriver.h"
#include "base/FileUtils.h"
#include "base/UserDefault.h"
#include "bridge/LeanPlumVariable.h"
#include "data/Analytics.h"
#include "data/Inventory.h"
#include "data/StagesSystem.h"
#include "engine/AudioEngine.h"
#include "engine/LabelTTF.h"
#include "engine/MenuItemImage.h"
#include "engine/MessageBox.h"
#include "frontend/BuyPage.h"
#include "frontend/DavuZeziBuy.h"
#include "frontend/HelloWorld.h"
#include "frontend/HomeScreen.h"
#include "frontend/LoadScreen.h"
#include "frontend/MapHandler.h"
#include "frontend/PopupContainer.h"
#include "frontend/StageEntry.h"
#include "frontend/StageIndicator.h"
#include "frontend/StoryBoard.h"
#include "support/TestEnvironment.h"
#include "ui/TextImageButton.h"

namespace {

using zozi_road::RoadDriver;

// The first node of kind T under the root, depth first.
template <class T>
T* findNode(engine::Node* root) {
    if (root == nullptr) {
        return nullptr;
    }
    if (T* found = dynamic_cast<T*>(root)) {
        return found;
    }
    for (engine::Node* child : root->getChildren()) {
        if (T* found = findNode<T>(child)) {
            return found;
        }
    }
    return nullptr;
}

template <class T>
T* onScreen() {
    return findNode<T>(engine::Director::getInstance()->getRunningScene());
}

// One start of the process: the library and the phone started on the road's directory, the
// headless surface made. Frames after that are the activity's.
class RoadPhase : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* dir = std::getenv(zozi_road::kRoadDirVariable);
        if (dir == nullptr) {
            GTEST_SKIP() << "a start of the main road; MainRoad runs it as its own process";
        }
        writable_ = dir;
        // Headless, as on a machine without a display.
        for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
            unsetenv(variable);
        }
        zozi_jni_test::env();
        zozi_jni_test::takeJvmOutput();
        driver_ = std::make_unique<RoadDriver>();
    }
    void TearDown() override {
        if (driver_ == nullptr) {
            return;
        }
        EXPECT_TRUE(engine::shownMessageBoxes().empty())
            << "a message box: " << engine::shownMessageBoxes().front().second << ": "
            << engine::shownMessageBoxes().front().first;
        std::vector<std::string> warnings =
            zozi_jni_test::warningsIn(zozi_jni_test::takeJvmOutput());
        EXPECT_TRUE(warnings.empty()) << "JNI warning: " << warnings.front();
    }

    // The start as the desktop host makes it, up to the first frame.
    void startProcess() {
        driver_->startLibrary(writable_, ZOZI_SOURCE_ASSETS);
        driver_->startPhone(writable_, ZOZI_SOURCE_ASSETS);
        ASSERT_EQ(driver_->createSurface(), 0);  // headless
        driver_->frames(1);
    }

    // From the splash to the hub as the player goes: the splash runs by itself, the intro is
    // skipped with its button, the title screen's play button is tapped; a promotion shown on
    // the way is closed with the back key.
    HomeScreen* splashToHub() {
        EXPECT_NE(RoadDriver::screen<HelloWorld>(), nullptr) << "the splash comes first";
        StoryBoard* story = driver_->framesUntil<StoryBoard>(600);
        EXPECT_NE(story, nullptr) << "the intro follows the splash";
        if (story == nullptr) {
            return nullptr;
        }
        driver_->frames(30);
        engine::MenuItemImage* skip = findNode<engine::MenuItemImage>(story);
        EXPECT_NE(skip, nullptr) << "the intro's skip button";
        driver_->tapNode(skip);
        LoadScreen* title = driver_->framesUntil<LoadScreen>(600);
        EXPECT_NE(title, nullptr) << "the title screen follows the intro";
        if (title == nullptr) {
            return nullptr;
        }
        driver_->frames(60);
        closePopups();
        driver_->tapNode(title->m_playButton);
        HomeScreen* hub = driver_->framesUntil<HomeScreen>(600);
        EXPECT_NE(hub, nullptr) << "the hub follows the title screen";
        driver_->frames(90);  // the hub's entering transition and its first prompts
        closePopups();
        return RoadDriver::screen<HomeScreen>();
    }

    // Whatever popup is up (a promotion, a daily prompt) goes with the back key.
    void closePopups() {
        for (int tries = 0; tries < 5 && PopupContainer::isActive; ++tries) {
            driver_->backKey();
            driver_->frames(60);
        }
        EXPECT_FALSE(PopupContainer::isActive) << "a popup stays up";
    }

    // What the hub's bar shows.
    static void expectHubShows(HomeScreen* hub, const std::string& coins, int lives) {
        ASSERT_NE(hub, nullptr);
        EXPECT_EQ(hub->CoinsText->getString(), coins);
        EXPECT_EQ(hub->ChaiText->getString(), std::to_string(lives));
        EXPECT_EQ(hub->Timer->getString(), lives >= 5 ? "FULL" : hub->Timer->getString());
    }

    std::string path(const char* name) const { return writable_ + "/" + name; }
    bool exists(const char* name) const { return engine::FileUtils::isFileExist(path(name)); }

    // The inventory file as a fresh start reads it.
    static unsigned savedCoins() {
        const std::string now = Inventory::toBytes();
        EXPECT_TRUE(Inventory::loadFromFile(Inventory::filePath().c_str()));
        unsigned coins = Inventory::getItemCount(Inventory::COINS);
        EXPECT_TRUE(Inventory::fromBytes(now));
        return coins;
    }

    // The settings file as a fresh start reads it.
    static engine::UserDefault& storedSettings() {
        engine::UserDefault::purgeSharedUserDefault();
        return engine::UserDefault::getInstance();
    }

    // Quits from the hub as the player does: the back key, then the quit dialog's button.
    void quitFromHub() {
        driver_->backKey();
        driver_->frames(60);
        DavuZeziBuy* dialog = onScreen<DavuZeziBuy>();
        ASSERT_NE(dialog, nullptr) << "the quit dialog";
        ASSERT_NE(dialog->LeftButton, nullptr);
        driver_->tapNode(dialog->LeftButton);
        driver_->frames(2);
        driver_->pause();
        driver_->destroySurface();
    }

    std::string writable_;
    std::unique_ptr<RoadDriver> driver_;
};

// Hooks for the stage, where the road plays one. They run once the play layer is part of the
// library (the map's stages then build a stage scene); until then the map's tap is checked to
// change nothing.
bool stagesArePlayable() {
    return StageEntry::hasBuilder();
}

TEST_F(RoadPhase, FirstStart) {
    // An empty writable directory.
    ASSERT_TRUE(engine::FileUtils::createDirectories(writable_));
    ASSERT_FALSE(exists("inventory.dat"));
    zozi_test::LogCapture logs;

    startProcess();
    EXPECT_TRUE(logs.contains("Zozi native library started: writable " + writable_));
    EXPECT_NE(RoadDriver::screen<HelloWorld>(), nullptr);
    // The first run's grant, saved before anything else.
    EXPECT_EQ(Inventory::getItemCount(Inventory::COINS), 100u);
    EXPECT_TRUE(exists("inventory.dat"));
    EXPECT_TRUE(exists("analytics.dat"));
    EXPECT_TRUE(exists("UserDefault.json"));
    // The files from the Java side, and the level data read from them.
    for (const char* name : {"Stages.json", "GameConfig.json", "LeanplumVairables.json",
                             "QuestList.plist", "DailyBonusList.plist"}) {
        EXPECT_TRUE(exists(name)) << name;
    }
    EXPECT_TRUE(logs.contains("Level data: 75 stages in 10 areas"));
    EXPECT_EQ(StagesSystem::m_Stages.size(), 75u);

    HomeScreen* hub = splashToHub();
    ASSERT_NE(hub, nullptr);
    expectHubShows(hub, "100", 6);
    EXPECT_TRUE(driver_->saveFrame(path("hub.png")));

    // The map: once it has scrolled from the whole map down to the player's place, the first
    // stage is there to tap.
    driver_->frames(180);
    MapHandler* map = hub->getMap();
    ASSERT_NE(map, nullptr);
    StageIndicator* first = map->indicatorFor(0);
    ASSERT_NE(first, nullptr);
    if (stagesArePlayable()) {
        // The play layer's stage is played here: stage 1 won by scripted aims, the result
        // screen's coins credited and saved, and its home button back to the hub.
        ADD_FAILURE() << "the road does not play a stage yet";
    } else {
        driver_->tapNode(first);
        driver_->frames(60);
        EXPECT_TRUE(logs.contains("StageEntry: stage 0 cannot be built"));
        EXPECT_EQ(RoadDriver::screen<HomeScreen>(), hub);
    }

    // A coin pack from the coin shop, bought through the stand-in's store.
    driver_->tapNode(hub->coinsBuyButton);
    driver_->frames(60);
    BuyPage* shop = onScreen<BuyPage>();
    ASSERT_NE(shop, nullptr) << "the coin shop";
    EXPECT_EQ(shop->pack1->getTextLabel()->getString(), "₹80.00");
    driver_->tapNode(shop->pack1);
    driver_->frames(2);  // the store answers on the main thread
    EXPECT_EQ(driver_->callsOf("buyJni"), std::vector<std::string>{R"(buyJni("SKU_VNT_001"))"});
    EXPECT_EQ(Inventory::getItemCount(Inventory::COINS), 8100u);
    EXPECT_EQ(savedCoins(), 8100u);
    closePopups();
    expectHubShows(RoadDriver::screen<HomeScreen>(), "8100", 6);

    // The music switched off in the hub's settings menu.
    driver_->tapNode(hub->settingsButton);
    driver_->frames(60);
    driver_->tapNode(hub->musicButton);
    driver_->frames(30);
    EXPECT_FALSE(engine::UserDefault::getInstance().getBoolForKey("isVolumeOn", true));
    driver_->tapNode(hub->settingsButton);
    driver_->frames(60);

    quitFromHub();
    EXPECT_EQ(savedCoins(), 8100u);
    engine::UserDefault& stored = storedSettings();
    EXPECT_TRUE(stored.getBoolForKey("isFirstRun", false));
    EXPECT_FALSE(stored.getBoolForKey("isVolumeOn", true)) << "the music switch was not kept";
}

TEST_F(RoadPhase, SecondStart) {
    ASSERT_TRUE(exists("inventory.dat")) << "the first start left no saves";
    zozi_test::LogCapture logs;
    startProcess();
    // A later run: the saves loaded, no second grant.
    EXPECT_EQ(Inventory::getItemCount(Inventory::COINS), 8100u);
    EXPECT_FALSE(engine::UserDefault::getInstance().getBoolForKey("isVolumeOn", true));
    EXPECT_FLOAT_EQ(engine::AudioEngine::getInstance()->getBackgroundMusicVolume(), 0.0f);
    HomeScreen* hub = splashToHub();
    ASSERT_NE(hub, nullptr);
    expectHubShows(hub, "8100", 6);
    quitFromHub();
    EXPECT_EQ(savedCoins(), 8100u);
}

// The two starts, each its own process on one writable directory.
TEST(MainRoad, AFirstStartAndASecondStartOfTheProcess) {
    const std::string writable = zozi_test::makeTempDir("road") + "/zozi";
    ASSERT_EQ(zozi_road::runPhase("RoadPhase.FirstStart", writable), 0) << "the first start";
    ASSERT_EQ(zozi_road::runPhase("RoadPhase.SecondStart", writable), 0) << "the second start";
}

}  // namespace
