// The main road, played headless through the real JNI host as the desktop host plays it: the
// first start of the process with an empty writable directory, the files arriving from the Java
// side, the splash, the intro, the title screen, the hub and its map, stage 1 won by scripted
// aims (its tutorial on the way) with the result screen's coins credited and saved and its
// button home, a coin pack bought through the stand-in, the music switched off (its toast shown
// in the window), and the quit. Then a second start of the process finds the coins, the unlocked
// stage, the settings and the phone's lives, and plays the second script: stage 2 lost by a
// player who does not shoot (a life consumed), the life refilled on the stand-in's clock, and an
// endless run to its result, whose score picture is shared. Each start is a process of its own
// (this binary run again with the phase's filter), so nothing carries over but the files. A
// start on a full and on a read-only writable directory still comes to the hub.
//
// Each step checks what the player sees (the running screen, the coin and lives labels) and what
// is stored (the save files, the settings).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "JvmFixture.h"
#include "RoadDriver.h"
#include "base/Clock.h"
#include "base/FileUtils.h"
#include "base/UserDefault.h"
#include "bridge/LeanPlumVariable.h"
#include "dailybonus/DailyBonusPopUp.h"
#include "data/Analytics.h"
#include "data/Inventory.h"
#include "data/StagesSystem.h"
#include "desktop/DesktopHost.h"
#include "engine/AudioEngine.h"
#include "engine/LabelTTF.h"
#include "engine/MenuItem.h"
#include "engine/MenuItemImage.h"
#include "engine/MessageBox.h"
#include "frontend/BuyPage.h"
#include "frontend/DavuZeziBuy.h"
#include "frontend/HelloWorld.h"
#include "frontend/HomeScreen.h"
#include "frontend/LoadScreen.h"
#include "frontend/MapHandler.h"
#include "frontend/PopupContainer.h"
#include "frontend/StageIndicator.h"
#include "frontend/StoryBoard.h"
#include "gameplay/Cannon.h"
#include "gameplay/EndlessRewardScreen.h"
#include "gameplay/Enemy.h"
#include "gameplay/GameScene.h"
#include "gameplay/PauseScreen.h"
#include "gameplay/PowerUp.h"
#include "gameplay/PowerUpSelectionScreen.h"
#include "gameplay/ResultScreen.h"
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

    // What one start leaves for the next to check, beside the game's directory.
    void writeNumber(const char* key, unsigned value) const {
        zozi_test::writeFile(writable_ + ".road-" + key, std::to_string(value));
    }
    unsigned readNumber(const char* key) const {
        return static_cast<unsigned>(
            std::stoul("0" + zozi_test::readFile(writable_ + ".road-" + key)));
    }

    // The first label showing the text under the root, or null.
    static engine::LabelTTF* labelWith(engine::Node* root, const std::string& text) {
        if (root == nullptr) {
            return nullptr;
        }
        if (auto* label = dynamic_cast<engine::LabelTTF*>(root);
            label != nullptr && label->getString() == text) {
            return label;
        }
        for (engine::Node* child : root->getChildren()) {
            if (engine::LabelTTF* found = labelWith(child, text)) {
                return found;
            }
        }
        return nullptr;
    }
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

    // The stage the player sees, or null.
    static GameScene* stageOnScreen() {
        return GameScene::playLayerOf(engine::Director::getInstance()->getRunningScene());
    }

    // From the power-up selection to the end of the stage. The scripted player presses play,
    // then every half second touches the creature nearest the wall (or the sky when there is
    // none), using the first power-up there when it is ready and paid for; one who does not
    // shoot only goes on from the pauses. False when the stage did not end within `seconds`.
    bool playStage(bool shoot, int seconds) {
        GameScene* stage = nullptr;
        for (int n = 0; n < 300 && stage == nullptr; ++n) {
            stage = stageOnScreen();
            driver_->frames(1);
        }
        if (stage == nullptr) {
            ADD_FAILURE() << "no stage came";
            return false;
        }
        driver_->frames(60);
        auto* selection =
            dynamic_cast<PowerUpSelectionScreen*>(stage->getChildByTag(GameScene::kSelectionTag));
        if (selection == nullptr || selection->Playclicked == nullptr) {
            ADD_FAILURE() << "no power-up selection";
            return false;
        }
        driver_->tapNode(selection->Playclicked);
        driver_->frames(2);
        for (int half = 0; half < seconds * 2 && stage->state != GameScene::OVER; ++half) {
            if (!shoot) {
                goOn(stage);
                driver_->frames(30);
                continue;
            }
            engine::Vec2 at(170, 380);
            float lowest = 400;  // the buttons of the top bar are above
            for (engine::Node* child : stage->getChildren()) {
                auto* creature = dynamic_cast<Enemy*>(child);
                if (creature == nullptr || creature->m_isDead || !creature->isVisible()) {
                    continue;
                }
                const engine::Rect box = creature->boundingBox();
                if (box.getMidY() < lowest && box.getMidY() > 60) {
                    lowest = box.getMidY();
                    at = engine::Vec2(box.getMidX(), box.getMidY());
                }
            }
            if (std::fabs(at.x - 160) < 1) {
                at.x += 2;  // the centre line itself fires nothing
            }
            PowerUp* first = stage->getPowerUp(0);
            if (first != nullptr && first->isReady() && stage->p1MenuItem != nullptr &&
                stage->p1MenuItem->isVisible() &&
                stage->sugar >= static_cast<uint32_t>(first->getSugarCost()) && lowest < 300) {
                driver_->tapNode(stage->p1MenuItem);
            }
            driver_->touch(at, true);
            driver_->frames(1);
            driver_->touch(at, false);
            driver_->frames(29);
        }
        if (stage->state != GameScene::OVER) {
            ADD_FAILURE() << "the stage runs on: state " << stage->state << ", tutorial step "
                          << stage->tutorialStep << ", waves " << stage->wavesSpawned << ", wall "
                          << stage->m_pCannon->m_health;
        }
        return stage->state == GameScene::OVER;
    }

    // What a player who does not shoot does in a paused stage: a tutorial that waits for the
    // sugar button gets it; anything else (the quest panel of the first frame, a tip, the rest
    // of a tutorial) goes on with a touch, which a paused stage takes to go on, not to fire.
    void goOn(GameScene* stage) {
        if (stage->state != GameScene::PAUSED) {
            return;
        }
        const bool panel = stage->m_pPauseScreen != nullptr && stage->m_pPauseScreen->isVisible();
        if (!panel && stage->isTutorialHolding() && stage->SugarButton != nullptr &&
            stage->SugarButton->isVisible()) {
            driver_->tapNode(stage->SugarButton);
            return;
        }
        driver_->touch(engine::Vec2(160, 200), true);
        driver_->frames(1);
        driver_->touch(engine::Vec2(160, 200), false);
    }

    // The result screen as the player goes through it: the skip button while the coins count,
    // then its button home (the rewards' buttons on the way); true once the hub is back.
    bool resultToHub(GameScene* stage) {
        for (int n = 0; n < 120; ++n) {
            if (RoadDriver::screen<HomeScreen>() != nullptr) {
                return true;
            }
            ResultScreen* result = stageOnScreen() == stage ? stage->resultScreen : nullptr;
            if (result != nullptr && result->isVisible()) {
                for (engine::Node* button : {static_cast<engine::Node*>(result->skipButton),
                                             static_cast<engine::Node*>(result->actionButton)}) {
                    if (button != nullptr && button->isVisible() &&
                        button->getParent()->isVisible()) {
                        driver_->tapNode(button);
                        break;
                    }
                }
            }
            driver_->frames(30);
        }
        return RoadDriver::screen<HomeScreen>() != nullptr;
    }

    static void collect(engine::Node* root, std::vector<engine::MenuItem*>* out) {
        if (auto* item = dynamic_cast<engine::MenuItem*>(root)) {
            out->push_back(item);
        }
        for (engine::Node* child : root->getChildren()) {
            collect(child, out);
        }
    }

    std::string writable_;
    std::unique_ptr<RoadDriver> driver_;
};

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
    // Stage 1 won by scripted aims (the first stage's tutorial on the way), its coins
    // credited and saved on the result screen, and its button back to the hub.
    driver_->tapNode(first);
    ASSERT_TRUE(playStage(true, 150)) << "stage 1 did not end";
    GameScene* stage = stageOnScreen();
    ASSERT_NE(stage, nullptr);
    ASSERT_NE(stage->resultScreen, nullptr);
    EXPECT_TRUE(stage->resultScreen->won);
    const unsigned earned = Inventory::getItemCount(Inventory::COINS);
    EXPECT_GT(earned, 100u);
    EXPECT_EQ(savedCoins(), earned);
    EXPECT_EQ(engine::UserDefault::getInstance().getIntegerForKey("UnlockedStage", 0), 1);
    ASSERT_TRUE(resultToHub(stage)) << "the result screen did not lead home";
    driver_->frames(120);
    // The first stage's end turned the daily bonus on: the hub offers today's task.
    DailyBonusPopUp* task = onScreen<DailyBonusPopUp>();
    ASSERT_NE(task, nullptr) << "today's task";
    EXPECT_EQ(task->getPopupState(), DailyBonusPopUp::TASK_SHOWN);
    closePopups();
    hub = RoadDriver::screen<HomeScreen>();
    expectHubShows(hub, std::to_string(Inventory::getItemCount(Inventory::COINS)), 6);
    EXPECT_EQ(storedSettings().getIntegerForKey("UnlockedStage", 0), 1);
    const unsigned beforePurchase = Inventory::getItemCount(Inventory::COINS);

    // A coin pack from the coin shop, bought through the stand-in's store.
    driver_->tapNode(hub->coinsBuyButton);
    driver_->frames(60);
    BuyPage* shop = onScreen<BuyPage>();
    ASSERT_NE(shop, nullptr) << "the coin shop";
    EXPECT_EQ(shop->pack1->getTextLabel()->getString(), "₹80.00");
    driver_->tapNode(shop->pack1);
    driver_->frames(2);  // the store answers on the main thread
    EXPECT_EQ(driver_->callsOf("buyJni"), std::vector<std::string>{R"(buyJni("SKU_VNT_001"))"});
    const unsigned afterPurchase = beforePurchase + 8000;
    EXPECT_EQ(Inventory::getItemCount(Inventory::COINS), afterPurchase);
    EXPECT_EQ(savedCoins(), afterPurchase);
    closePopups();
    expectHubShows(RoadDriver::screen<HomeScreen>(), std::to_string(afterPurchase), 6);

    // The music switched off in the hub's settings menu.
    driver_->tapNode(hub->settingsButton);
    driver_->frames(60);
    driver_->tapNode(hub->musicButton);
    driver_->frames(30);
    EXPECT_FALSE(engine::UserDefault::getInstance().getBoolForKey("isVolumeOn", true));
    // The host's toast shows in the window over the game, and goes after about two seconds.
    const desktop::HostNotices& notices = desktop::DesktopHost::shared().notices();
    EXPECT_EQ(notices.toastShown(), "Music Off");
    driver_->frames(100);
    EXPECT_EQ(notices.toastShown(), "");
    driver_->tapNode(hub->settingsButton);
    driver_->frames(60);

    // The phone has 5 lives when this start ends; they are kept in its own file.
    driver_->setLives(5, 30);
    quitFromHub();
    EXPECT_EQ(savedCoins(), afterPurchase);
    writeNumber("coins", afterPurchase);
    engine::UserDefault& stored = storedSettings();
    EXPECT_TRUE(stored.getBoolForKey("isFirstRun", false));
    EXPECT_FALSE(stored.getBoolForKey("isVolumeOn", true)) << "the music switch was not kept";
}

TEST_F(RoadPhase, SecondStart) {
    ASSERT_TRUE(exists("inventory.dat")) << "the first start left no saves";
    const unsigned coins = readNumber("coins");
    ASSERT_GT(coins, 8100u);
    // The phone kept its 5 lives from the first start: the next one lost starts the clock.
    startProcess();
    EXPECT_EQ(LeanPlumVariable::getLifes(), 5);
    // A later run: the saves loaded, no second grant, the settings kept.
    EXPECT_EQ(Inventory::getItemCount(Inventory::COINS), coins);
    engine::UserDefault& settings = engine::UserDefault::getInstance();
    EXPECT_FALSE(settings.getBoolForKey("isVolumeOn", true));
    EXPECT_EQ(settings.getIntegerForKey("UnlockedStage", 0), 1);
    EXPECT_FLOAT_EQ(engine::AudioEngine::getInstance()->getBackgroundMusicVolume(), 0.0f);
    HomeScreen* hub = splashToHub();
    ASSERT_NE(hub, nullptr);
    expectHubShows(hub, std::to_string(coins), 5);
    driver_->frames(180);

    // The second script. Stage 2, lost by a player who does not shoot: a life goes.
    hub = RoadDriver::screen<HomeScreen>();
    ASSERT_NE(hub, nullptr);
    driver_->tapNode(hub->getMap()->indicatorFor(1));
    ASSERT_TRUE(playStage(false, 300)) << "the stage was not lost";
    GameScene* stage = stageOnScreen();
    ASSERT_NE(stage, nullptr);
    EXPECT_FALSE(stage->resultScreen->won);
    EXPECT_EQ(driver_->callsOf("consumeLife").size(), 1u);
    EXPECT_EQ(LeanPlumVariable::getLifes(), 4);
    ASSERT_TRUE(resultToHub(stage));
    driver_->frames(120);
    hub = RoadDriver::screen<HomeScreen>();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->ChaiText->getString(), "4");
    EXPECT_NE(hub->Timer->getString(), "FULL");

    // The phone's clock and the game's move on together; the life comes once, from whichever
    // runs out first: the hub's timer (which asks the phone for it) or the phone's own clock
    // (which tells the hub).
    engine::Clock::setFixedTime(engine::Clock::now());
    for (int half = 0; half < 62; ++half) {
        engine::Clock::advance(30);
        driver_->advanceClock(30);
        driver_->frames(2);
    }
    const std::vector<std::string> granted = driver_->callsOf("setLifes");
    EXPECT_TRUE(granted.empty() || granted == std::vector<std::string>{"setLifes(5)"})
        << granted.size() << " lives granted by the hub";
    EXPECT_EQ(hub->ChaiText->getString(), "5");
    EXPECT_EQ(hub->Timer->getString(), "FULL");
    engine::Clock::clearFixedTime();

    // An endless run: a sign shot (aiming at the easy one), then the wall left to fall; its
    // result, then home.
    engine::LabelTTF* endless = labelWith(hub, "ENDLESS");
    ASSERT_NE(endless, nullptr);
    driver_->tapNode(endless);
    stage = nullptr;
    for (int n = 0; n < 300 && stage == nullptr; ++n) {
        stage = stageOnScreen();
        driver_->frames(1);
    }
    ASSERT_NE(stage, nullptr);
    driver_->frames(60);
    auto* selection =
        dynamic_cast<PowerUpSelectionScreen*>(stage->getChildByTag(GameScene::kSelectionTag));
    ASSERT_NE(selection, nullptr);
    driver_->tapNode(selection->Playclicked);
    driver_->frames(30);
    goOn(stage);           // the quest panel
    driver_->frames(150);  // the signs come down
    for (int half = 0; half < 40 && stage->endlessMode < 0; ++half) {
        engine::Node* easy = stage->getChildByTag(16);
        if (easy == nullptr) {
            break;
        }
        const engine::Vec2 at = easy->getPosition();
        driver_->touch(at, true);
        driver_->frames(20);
        driver_->touch(at, false);
        driver_->frames(10);
    }
    EXPECT_GT(stage->endlessMode, 0) << "no mode was chosen";
    EndlessRewardScreen* result = nullptr;
    for (int n = 0; n < 600 && result == nullptr; ++n) {
        auto* shown =
            dynamic_cast<EndlessRewardScreen*>(stage->getChildByTag(EndlessRewardScreen::kTag));
        result = shown != nullptr && shown->isVisible() ? shown : nullptr;
        driver_->frames(30);
    }
    ASSERT_NE(result, nullptr) << "the endless run did not end";
    driver_->frames(120);
    ASSERT_NE(result->wavesCleared, nullptr);
    EXPECT_EQ(result->wavesCleared->getString(), std::to_string(stage->endlessWaves));
    std::vector<engine::MenuItem*> buttons;
    collect(result, &buttons);
    ASSERT_EQ(buttons.size(), 2u);
    // The share: the picture goes to the directory the stand-in's remote variables name, made
    // on the way, and the host is asked to share it.
    ASSERT_EQ(LeanPlumVariable::ExternalPath, path("shared"));
    driver_->tapNode(buttons.front());
    driver_->frames(30);
    EXPECT_TRUE(exists("shared/score.png"));
    EXPECT_EQ(driver_->callsOf("sharePhotoIntent").size(), 1u);
    driver_->tapNode(buttons.back());  // home
    ASSERT_NE(driver_->framesUntil<HomeScreen>(600), nullptr)
        << "the endless result did not lead home";
    driver_->frames(60);
    closePopups();
    quitFromHub();
    EXPECT_EQ(savedCoins(), Inventory::getItemCount(Inventory::COINS));
}

// A start on a writable directory where nothing can be written: the phone's files and the
// game's saves fail and say so, and the player still comes to the hub.
TEST_F(RoadPhase, StartOnAHostileDirectory) {
    zozi_test::LogCapture logs;
    startProcess();
    EXPECT_TRUE(logs.contains("Level data: 75 stages in 10 areas"));
    HomeScreen* hub = splashToHub();
    ASSERT_NE(hub, nullptr);
    expectHubShows(hub, "100", 6);
    EXPECT_FALSE(exists("inventory.dat"));
}

// The two starts, each its own process on one writable directory.
TEST(MainRoad, AFirstStartAndASecondStartOfTheProcess) {
    const std::string writable = zozi_test::makeTempDir("road") + "/zozi";
    ASSERT_EQ(zozi_road::runPhase("RoadPhase.FirstStart", writable), 0) << "the first start";
    ASSERT_EQ(zozi_road::runPhase("RoadPhase.SecondStart", writable), 0) << "the second start";
}

TEST(MainRoad, TheStartReachesTheHubOnAFullAndOnAReadOnlyDirectory) {
    for (const char* mode : {"full", "readonly"}) {
        const std::string writable = zozi_test::makeTempDir("road-hostile");
        const std::string make =
            std::string("bash " ZOZI_HOSTILE_WRITABLE " ") + mode + " " + writable;
        const int made = std::system(make.c_str());
        if (!WIFEXITED(made) || WEXITSTATUS(made) == 77) {
            std::printf("no %s directory can be made here\n", mode);
            continue;
        }
        ASSERT_EQ(WEXITSTATUS(made), 0) << make;
        const int phase = zozi_road::runPhase("RoadPhase.StartOnAHostileDirectory", writable);
        std::system(("bash " ZOZI_HOSTILE_WRITABLE " release " + writable).c_str());
        EXPECT_EQ(phase, 0) << "the start on a " << mode << " directory";
    }
}

}  // namespace
