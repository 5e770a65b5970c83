// The random-input soak: the whole game from its launch, fed a seeded stream of taps (mostly on
// the buttons the player sees, some anywhere), drags, back keys, trips to the background and
// back, and the Java side's answers (logins, friend lists, gifts, purchases, lives) at random
// frames, for as many frames as asked. A quit starts the game again, as the next start of the
// process would, on the same files.
//
// It passes when nothing crashes or leaks (the sanitized build checks both), no "Assert error"
// is logged, every save file reads back whole, and no counter or balance has gone negative or
// wrapped. Settings: ZOZI_SOAK_SEED (default 1) and ZOZI_SOAK_FRAMES (default 3000). The seed
// is printed first, so a run that dies can be repeated.
#include <cxxabi.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <random>
#include <string>
#include <typeinfo>
#include <vector>

#include "SoakPhone.h"
#include "base/Clock.h"
#include "base/FileUtils.h"
#include "base/Json.h"
#include "base/Log.h"
#include "base/Ref.h"
#include "base/UserDefault.h"
#include "bridge/HostCallbacks.h"
#include "bridge/LeanPlumVariable.h"
#include "dailybonus/DailyBonusSystem.h"
#include "data/Analytics.h"
#include "data/Inventory.h"
#include "data/PlayerData.h"
#include "engine/Application.h"
#include "engine/GLView.h"
#include "engine/KeypadDispatcher.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/MessageBox.h"
#include "engine/RecordingAudioEngine.h"
#include "engine/Scene.h"
#include "engine/TouchDispatcher.h"
#include "frontend/AppDelegate.h"
#include "frontend/HomeScreen.h"
#include "frontend/LoadScreen.h"
#include "frontend/PopupContainer.h"
#include "quests/QuestSystem.h"
#include "social/GiftCache.h"
#include "support/EngineFixture.h"
#include "support/GameDataReset.h"

// Present in the sanitized build: a hook that runs when the sanitizer ends the process.
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace {

using zozi_soak::SoakPhone;

// What a crash prints: the seed, the frame and the last log lines, so the run can be repeated.
struct CrashReport {
    unsigned seed = 0;
    long frame = 0;
    long frames = 0;
    const std::deque<std::string>* recent = nullptr;
};
CrashReport gCrash;

void printCrashReport() {
    std::fprintf(stderr,
                 "soak: the process ends with seed %u at frame %ld of %ld "
                 "(ZOZI_SOAK_SEED=%u ZOZI_SOAK_FRAMES=%ld); the last log lines:\n",
                 gCrash.seed, gCrash.frame, gCrash.frames, gCrash.seed, gCrash.frames);
    if (gCrash.recent != nullptr) {
        for (const std::string& line : *gCrash.recent) {
            std::fprintf(stderr, "  %s\n", line.c_str());
        }
    }
}

extern "C" void onFatalSignal(int signal) {
    printCrashReport();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

std::string className(const std::type_info& type) {
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && name != nullptr ? name : type.name();
    std::free(name);
    return out;
}

long setting(const char* name, long fallback) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') {
        return fallback;
    }
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    return end != nullptr && *end == '\0' && value >= 0 ? value : fallback;
}

class SoakTest : public zozi_test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        seed_ = static_cast<unsigned>(setting("ZOZI_SOAK_SEED", 1));
        frames_ = setting("ZOZI_SOAK_FRAMES", 3000);
        std::printf("soak: seed %u, %ld frames (ZOZI_SOAK_SEED=%u ZOZI_SOAK_FRAMES=%ld)\n", seed_,
                    frames_, seed_, frames_);
        std::fflush(stdout);
        random_.seed(seed_);
        gCrash = CrashReport{seed_, 0, frames_, &recent_};
        if (__sanitizer_set_death_callback != nullptr) {
            __sanitizer_set_death_callback(printCrashReport);
        }
        for (int signal : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE}) {
            std::signal(signal, onFatalSignal);
        }
        phone_ = std::make_unique<SoakPhone>(&random_);
        host::setCurrent(phone_.get());
        engine::FileUtils::setAssetPath(ZOZI_SOURCE_ASSETS);
        engine::setLogSink([this](const std::string& line) {
            if (line.find("Assert error") != std::string::npos) {
                asserts_.push_back(line);
            }
            recent_.push_back(line);
            if (recent_.size() > 40) {
                recent_.pop_front();
            }
        });
    }
    void TearDown() override {
        if (HasFailure()) {
            std::printf("soak: FAILED with seed %u at frame %ld of %ld; the last log lines:\n",
                        seed_, frame_, frames_);
            for (const std::string& line : recent_) {
                std::printf("  %s\n", line.c_str());
            }
        }
        for (int signal : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE}) {
            std::signal(signal, SIG_DFL);
        }
        gCrash.recent = nullptr;
        engine::setLogSink(nullptr);
        director()->reset();
        drainPool();
        resetProcess();
        host::setCurrent(&host_);
        EngineTest::TearDown();
    }

    // Every static of the game back to a process's start, as a new start of the process has it.
    static void resetProcess() {
        zozi_test::resetGameData();
        HostCallbacks::clearStores();
        GiftCache::reset();
        PopupContainer::isActive = false;
        HomeScreen::TokkoConnected = false;
        HomeScreen::isPromoShown = false;
        HomeScreen::sessionDataLogged = false;
        LoadScreen::TokkoConnected = false;
        engine::UserDefault::purgeSharedUserDefault();
        engine::RecordingAudioEngine::current()->reset();
    }

    // A start of the process: the launch on a 320 x 480 window, then the phone's start.
    void startProcess() {
        app_ = std::make_unique<AppDelegate>();
        engine::GLView::setCurrent(engine::GLView::create(engine::Size(320, 480)));
        ASSERT_TRUE(app_->launch());
        phone_->startPhone(engine::FileUtils::getWritablePath(), ZOZI_SOURCE_ASSETS);
        starts_ += 1;
    }

    int roll(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    float between(float a, float b) { return std::uniform_real_distribution<float>(a, b)(random_); }

    // The menu items the player can see and press on the running screen.
    static void pressable(engine::Node* node, std::vector<engine::MenuItem*>* out) {
        if (node == nullptr || !node->isVisible()) {
            return;
        }
        if (auto* item = dynamic_cast<engine::MenuItem*>(node);
            item != nullptr && item->isEnabled()) {
            const engine::Size& size = item->getContentSize();
            engine::Vec2 at =
                item->convertToWorldSpace(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
            if (at.x >= 0 && at.y >= 0 && at.x <= 320 && at.y <= 480) {
                out->push_back(item);
            }
        }
        for (engine::Node* child : node->getChildren()) {
            pressable(child, out);
        }
    }

    static PopupContainer* findPopup(engine::Node* node) {
        if (auto* popup = dynamic_cast<PopupContainer*>(node)) {
            return popup;
        }
        for (engine::Node* child : node->getChildren()) {
            if (PopupContainer* popup = findPopup(child)) {
                return popup;
            }
        }
        return nullptr;
    }

    engine::Vec2 somewhere() { return engine::Vec2(between(0, 320), between(0, 480)); }

    // One input of the stream, or none.
    void input() {
        engine::TouchDispatcher* touches = director()->getTouchDispatcher();
        if (dragging_) {
            dragAt_ = engine::Vec2(dragAt_.x + between(-30, 30), dragAt_.y + between(-30, 30));
            if (--dragLeft_ > 0) {
                touches->touchesMoved({{0, dragAt_}});
            } else {
                touches->touchesEnded({{0, dragAt_}});
                dragging_ = false;
            }
            return;
        }
        const int what = roll(100);
        if (what < 14) {
            // A button the player sees, most of the time; anywhere else now and then.
            std::vector<engine::MenuItem*> items;
            pressable(director()->getRunningScene(), &items);
            engine::Vec2 at = somewhere();
            if (!items.empty() && roll(4) != 0) {
                engine::MenuItem* item =
                    items[static_cast<size_t>(roll(static_cast<int>(items.size())))];
                const engine::Size& size = item->getContentSize();
                at = item->convertToWorldSpace(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
            }
            touches->touchesBegan({{0, at}});
            touches->touchesEnded({{0, at}});
        } else if (what < 16) {
            dragging_ = true;
            dragLeft_ = 2 + roll(20);
            dragAt_ = somewhere();
            touches->touchesBegan({{0, dragAt_}});
        } else if (what < 17) {
            director()->getKeypadDispatcher()->dispatchBackClicked();
        } else if (what < 18 && roll(3) == 0) {
            // Out to the background and back after a while, the phone's clock moving on.
            touches->cancelAllTouches();
            app_->enterBackground();
            const int away = roll(2) == 0 ? 5 : 60 * (1 + roll(40));
            engine::Clock::advance(away);
            phone_->advanceClock(away);
            app_->enterForeground();
        } else if (what < 21) {
            phone_->queueSomething();
        }
    }

    // No balance or counter has gone negative or wrapped.
    void checkBalances() {
        for (int slot = 0; slot < Inventory::kCountSlots; ++slot) {
            ASSERT_LT(Inventory::ItemCounts[slot], 0x80000000u) << "inventory count " << slot;
        }
        Analytics* counters = Analytics::sharedAnalytics();
        for (int c = 0; c < kCounterSlots; ++c) {
            ASSERT_LT(counters->m_AccumValues[c], 0x80000000u) << "counter " << c;
            ASSERT_LT(counters->m_Values[c], 0x8000u) << "run counter " << c;
        }
        QuestSystem* quests = QuestSystem::sharedQuestSystem();
        for (int t = 0; t < quests->taskCount && quests->progress != nullptr; ++t) {
            ASSERT_LT(quests->progress[t], 0x80000000u) << "quest task " << t;
        }
        ASSERT_GE(LeanPlumVariable::lifes, 0);
        ASSERT_LT(LeanPlumVariable::lifes, 1000);
        ASSERT_GE(phone_->lives(), 0);
    }

    // Every save file reads back whole: the inventory and the counters as the saves wrote them,
    // the quest and daily files of their layouts, the settings and the gift cache as JSON.
    void checkSaves() {
        const std::string dir = engine::FileUtils::getWritablePath();
        std::string bytes;
        if (engine::FileUtils::readFile(Inventory::filePath(), &bytes)) {
            const std::string now = Inventory::toBytes();
            EXPECT_TRUE(Inventory::fromBytes(bytes)) << "inventory.dat does not read back";
            EXPECT_TRUE(Inventory::fromBytes(now));
        } else {
            ADD_FAILURE() << "no inventory.dat";
        }
        if (engine::FileUtils::readFile(Analytics::filePath(), &bytes)) {
            EXPECT_EQ(bytes.size(), Analytics::sharedAnalytics()->toBytes().size())
                << "analytics.dat is not whole";
        }
        if (engine::FileUtils::readFile(QuestSystem::saveFilePath(), &bytes)) {
            EXPECT_EQ(bytes.size(), QuestSystem::sharedQuestSystem()->toBytes().size())
                << "quest.dat is not whole";
        }
        if (engine::FileUtils::readFile(DailyBonusSystem::saveFilePath(), &bytes)) {
            EXPECT_TRUE(DailyBonusSystem::isStateFile(bytes)) << "something.dat is not whole";
        }
        for (const std::string& json :
             {engine::UserDefault::filePath(), dir + GiftCache::kFileName}) {
            if (engine::FileUtils::readFile(json, &bytes)) {
                rapidjson::Document doc;
                doc.Parse(bytes.c_str());
                EXPECT_FALSE(doc.HasParseError()) << json << " does not parse";
            }
        }
        EXPECT_FALSE(
            engine::FileUtils::isFileExist(engine::UserDefault::filePath() + ".unreadable"));
    }

    unsigned seed_ = 1;
    long frames_ = 0;
    long frame_ = 0;
    int starts_ = 0;
    std::mt19937 random_;
    std::unique_ptr<SoakPhone> phone_;
    std::unique_ptr<AppDelegate> app_;
    std::vector<std::string> asserts_;
    std::deque<std::string> recent_;
    std::map<std::string, long> screens_;  // the screens reached, by class, with their frames
    bool dragging_ = false;
    int dragLeft_ = 0;
    engine::Vec2 dragAt_;
};

TEST_F(SoakTest, ARandomStreamOfInputAndAnswersBreaksNothing) {
    startProcess();
    for (frame_ = 0; frame_ < frames_; ++frame_) {
        gCrash.frame = frame_;
        input();
        phone_->deliverDue();
        director()->mainLoop(kFrame);
        if (frame_ % 60 == 0) {
            engine::Clock::advance(1);
            phone_->advanceClock(1);
        }
        if (director()->hasEnded()) {
            // The player quit: the files as the quit left them, read by the next start.
            checkSaves();
            director()->reset();
            drainPool();
            resetProcess();
            startProcess();
            continue;
        }
        if (engine::Scene* scene = director()->getRunningScene();
            scene != nullptr && !scene->getChildren().empty()) {
            engine::Node* top = scene->getChildren().back();
            const engine::Node& shown = *top;
            screens_[className(typeid(shown))] += 1;
            // The popup over it, by the class of its content.
            PopupContainer* popup = PopupContainer::isActive ? findPopup(scene) : nullptr;
            engine::Node* holder = popup != nullptr ? popup->content() : nullptr;
            if (holder != nullptr && !holder->getChildren().empty()) {
                const engine::Node& inside = *holder->getChildren().back();
                screens_["popup " + className(typeid(inside))] += 1;
            }
        }
        checkBalances();
        ASSERT_TRUE(asserts_.empty()) << asserts_.front();
        if (HasFatalFailure()) {
            return;
        }
    }
    // The end of the run: a quit's saves, then a look at every file.
    Analytics::sharedAnalytics()->save();
    Inventory::save();
    checkSaves();
    std::printf("soak: %ld frames, %d starts, %zu answers delivered; screens:", frames_, starts_,
                phone_->delivered());
    for (const auto& [name, count] : screens_) {
        std::printf(" %s (%ld)", name.c_str(), count);
    }
    std::printf("\n");
    std::fflush(stdout);
    EXPECT_GE(screens_.size(), 4u) << "the stream reached too few screens";
}

}  // namespace
