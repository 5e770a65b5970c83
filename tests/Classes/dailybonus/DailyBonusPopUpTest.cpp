/*
 * Drives the daily bonus popup through the real hub screen, from its opening to its closing and
 * the saved reward. The fixture writes a five-day task list, sets the shared DailyBonusSystem to a
 * chosen day and kill count, and then enters the hub, which decides whether to show the task
 * popup, the reward popup or nothing. Tests then advance time, press buttons and read the popup's
 * state, labels and sprites. The order matters: the daily state must be set before the hub is
 * entered. Tests that loop over cases also reset the game, the director and the object pool
 * between them.
 */
#include "dailybonus/DailyBonusPopUp.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Classes/frontend/FrontendTest.h"
#include "bridge/LeanPlumVariable.h"
#include "bridge/Quorix.h"
#include "ccb/AnimationManager.h"
#include "dailybonus/DailyBonusSystem.h"
#include "data/Inventory.h"
#include "engine/LabelTTF.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "gameplay/Enemy.h"
#include "ui/AnimatedButtons.h"

namespace {

using zozi_test::LogCapture;
using zozi_test::readFile;
using zozi_test::writeFile;

// One day of the placed list, holding what the popup should show for it.
struct Day {
    // Kills that complete the day's task; progress equal to this makes the reward popup appear.
    int kills;
    const char* reward;
    int amount;
    // The name the popup prints after the amount, as in "2 PREMIUM COINS"; it is separate from the
    // reward key above.
    const char* info;
};
// The five days of the list the tests place.
const Day kDays[] = {{3, "COINS", 100, "COINS"},
                     {4, "BUFF_WALLHEALTH", 1, "WALL HEALTH BUFF"},
                     {5, "COINS", 250, "COINS"},
                     {6, "PREMIUM_COINS", 2, "PREMIUM COINS"},
                     {8, "WEAPON2", 1, "CRICKETGUN"}};

// Days are counted from 0 in code and from 1 in the picture names, so day 0 uses
// "DailyBonus/day1.png".
std::string frameOfDay(int d) {
    return "DailyBonus/day" + std::to_string(d + 1) + ".png";
}

// Fixture that prepares the daily state and finds the popup inside the hub.
class DailyBonusPopUpTest : public zozi_test::FrontendTest {
  protected:
    // The shared instance, so changes to it last beyond a single case and loadOn has to set it up
    // again.
    DailyBonusSystem* daily = DailyBonusSystem::sharedDailyBonusSystem();

    // The list of kDays, day d's picture named by frames[d] when given.
    void placeList(const std::vector<std::string>& frames = {}) {
        std::string tasks;
        for (int d = 0; d < 5; ++d) {
            // A shorter frames list is allowed: with two names, days 0 and 1 use them and days 2
            // to 4 keep their usual pictures.
            const std::string img = d < static_cast<int>(frames.size()) ? frames[d] : frameOfDay(d);
            tasks +=
                "<dict><key>task</key><string>KILLED_MYSTERY_GLOBBO</string><key>quantity"
                "</key><integer>" +
                std::to_string(kDays[d].kills) + "</integer><key>img</key><string>" + img +
                "</string><key>info</key><string>" + kDays[d].info +
                "</string><key>rewardtype</key><string>" + kDays[d].reward +
                "</string><key>reward</key><integer>" + std::to_string(kDays[d].amount) +
                "</integer></dict>";
        }
        // Goes to the writable folder, and must be there before load() reads the list.
        writeFile(writable_ + "/DailyBonusList.plist",
                  "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><dict><key>tasks</key>"
                  "<array>" +
                      tasks + "</array></dict></array></plist>");
    }
    // The daily bonus loaded and on (stopped once before), on the present day with the kills.
    void loadOn(int present, uint32_t kills, const std::vector<std::string>& frames = {}) {
        placeList(frames);
        std::remove(DailyBonusSystem::saveFilePath().c_str());  // a state of an earlier case
        daily->load();
        // The three fields are set after load(), which would otherwise overwrite them. A stop
        // count of 0 would leave the daily bonus off.
        daily->stopCount = 1;
        daily->presentDay = static_cast<int16_t>(present);
        daily->progress = kills;
    }
    // Enters the hub, which offers today's popup.
    DailyBonusPopUp* enter() {
        hub_ = enterHub();
        return popup();
    }
    // Returns null when there is no hub, no active container, no content, or when the first child
    // is some other popup. Tests can therefore use a null result to mean that the hub offered
    // nothing.
    DailyBonusPopUp* popup() const {
        PopupContainer* host =
            hub_ != nullptr && PopupContainer::isActive ? hub_->getCurrentPopup() : nullptr;
        engine::Node* content = host != nullptr ? host->content() : nullptr;
        if (content == nullptr || content->getChildren().empty()) {
            return nullptr;
        }
        return dynamic_cast<DailyBonusPopUp*>(content->getChildren().front());
    }
    PopupContainer* host() const { return hub_->getCurrentPopup(); }
    static std::string buttonText(DailyBonusPopUp* p) {
        return p->closeButton->getTextLabel() != nullptr
                   ? p->closeButton->getTextLabel()->getString()
                   : "";
    }
    // Compares texture and rectangle, as the sprite is not asked for a frame name. A frame that is
    // not in the cache gives false and never counts as a match.
    static bool showsFrame(engine::Sprite* sprite, const std::string& frame) {
        engine::SpriteFrame* f =
            engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
        return f != nullptr && sprite->getTexture() == f->getTexture() &&
               sprite->getTextureRect() == f->getRect();
    }
    // Arguments of the latest logCounter call, or an empty list when there was none, so a missing
    // call fails the comparison instead of reading past the end.
    std::vector<std::string> lastRow() {
        const auto rows = host_.callsOf("logCounter");
        return rows.empty() ? std::vector<std::string>{} : rows.back().args;
    }

    HomeScreen* hub_ = nullptr;
};

}  // namespace

// Tries the first and the last day in both popups, so the tiles are checked with no past days and
// with four.
TEST_F(DailyBonusPopUpTest, TheTilesMarkThePastDaysAndTodayInTheTaskAndTheRewardPopup) {
    struct Case {
        int present;
        bool reward;
    };
    for (const Case& c : {Case{0, false}, Case{4, false}, Case{0, true}, Case{4, true}}) {
        SCOPED_TRACE("day " + std::to_string(c.present) + (c.reward ? " reward" : " task"));
        resetAll();
        GameConfig::initialize();
        // Each task needs at least 3 kills, so 1 leaves the day under way, while the day's full
        // number completes it.
        loadOn(c.present, c.reward ? static_cast<uint32_t>(kDays[c.present].kills) : 1u);
        DailyBonusPopUp* p = enter();
        ASSERT_NE(p, nullptr);
        for (int i = 0; i < DailyBonusPopUp::kDays; ++i) {
            const bool today = i == c.present;
            EXPECT_TRUE(showsFrame(p->dayReward[i], frameOfDay(i))) << i;
            // Past days are ticked in both popups, but today only once its reward is waiting. On
            // day 4 that gives four ticks in the task popup and five in the reward popup.
            EXPECT_EQ(p->dayTaskTick[i]->isVisible(), i < c.present || (today && c.reward)) << i;
            EXPECT_EQ(p->dayHighlight[i]->isVisible(), today) << i;
            EXPECT_FLOAT_EQ(p->dayNode[i]->getScale(), today ? 1.2f : 1.0f) << i;
            EXPECT_EQ(p->dayHeader[i]->getColor() == engine::Color3B(255, 255, 255), today) << i;
        }
        const Day& day = kDays[c.present];
        const std::string reward = std::to_string(day.amount) + " " + day.info;
        if (c.reward) {
            EXPECT_EQ(p->getPopupState(), DailyBonusPopUp::REWARD_WAITING);
            EXPECT_EQ(buttonText(p), "COLLECT");
            EXPECT_EQ(p->receivedRewardText->getString(), reward);
            EXPECT_EQ(p->receivedRewardShadow->getString(), reward);
            EXPECT_TRUE(showsFrame(p->rewardBG, frameOfDay(c.present)));
            // The flag drops once the popup has been offered, which keeps it from appearing again
            // in the same run.
            EXPECT_FALSE(daily->showRewardPopup);
        } else {
            EXPECT_EQ(p->getPopupState(), DailyBonusPopUp::TASK_SHOWN);
            EXPECT_EQ(buttonText(p), "OKAY");
            const std::string task = std::to_string(day.kills) + " MYSTERY GLOBBOS TODAY!";
            EXPECT_EQ(p->taskText->getString(), task);
            EXPECT_EQ(p->taskTextShadow->getString(), task);
            EXPECT_EQ(p->taskRewardText->getString(), reward);
            EXPECT_FALSE(daily->showTaskPopup);
        }
        // Only the task popup's highlight turns, once "TodaysTask" has ended.
        advance(1.0f);
        EXPECT_EQ(p->dayHighlight[c.present]->getRotation() != 0.0f, !c.reward);
        // Takes down the scene and then frees the pooled objects, so the next case builds its own
        // hub and popup.
        director()->reset();
        drainPool();
    }
}

// Follows a reward from the press to the save file, once by button with coins and once by back key
// with a weapon.
TEST_F(DailyBonusPopUpTest, CollectingPaysSavesItWithTheDailyStateAndAnnouncesTomorrow) {
    struct Case {
        int present;
        bool backKey;  // else the button
        Inventory::Items item;
        // Stays 0 for the weapon, which is unlocked and not counted as coins.
        uint32_t paid;
        int tomorrow;  // the day whose reward is announced
    };
    // On day 4 there is no later day in the list, so the announcement repeats that day's reward:
    // tomorrow is 4 there, but 1 after day 0.
    for (const Case& c :
         {Case{0, false, Inventory::COINS, 100, 1}, Case{4, true, Inventory::WEAPON2, 0, 4}}) {
        SCOPED_TRACE("day " + std::to_string(c.present));
        resetAll();
        GameConfig::initialize();
        Quorix::qevid = "q-3";
        loadOn(c.present, static_cast<uint32_t>(kDays[c.present].kills));
        DailyBonusPopUp* p = enter();
        ASSERT_NE(p, nullptr);
        advance(0.5f);
        if (c.backKey) {
            pressBack();
        } else {
            tapNode(p->closeButton);
            advance(0.3f);  // the button's release animation, then its action
        }
        EXPECT_EQ(p->getPopupState(), DailyBonusPopUp::TOMORROW_PLAYING);
        EXPECT_EQ(buttonText(p), "OK");
        // Cleared as soon as the reward is paid, while the animation still plays, so nothing is
        // left to collect a second time.
        EXPECT_FALSE(daily->giftPending);
        if (c.item == Inventory::COINS) {
            EXPECT_EQ(Inventory::getItemCount(Inventory::COINS), c.paid);
            EXPECT_EQ(hub_->CoinsText->getString(), std::to_string(c.paid));
        } else {
            EXPECT_TRUE(Inventory::isItemUnlocked(c.item));
        }
        // The logged day is the zero-based number, "Day0" or "Day4", unlike the picture names.
        EXPECT_EQ(lastRow(), (std::vector<std::string>{"gameplay", "q-3", "DAILYTASK_FINISHED",
                                                       "Day" + std::to_string(c.present), "", "",
                                                       "", "", "", ""}));
        const Day& next = kDays[c.tomorrow];
        EXPECT_EQ(p->tomorrowReward->getString(),
                  "EARN " + std::to_string(next.amount) + " " + next.info);
        EXPECT_EQ(p->tomorrowRewardShadow->getString(), p->tomorrowReward->getString());
        // While "Tomorrow" plays, a press does nothing; after it, a press closes.
        p->buttonClicked(nullptr);
        pressBack();
        EXPECT_TRUE(PopupContainer::isActive);
        // Long enough for "Tomorrow" to end, after which the popup accepts a closing press.
        advance(0.7f);
        EXPECT_EQ(p->getPopupState(), DailyBonusPopUp::TOMORROW_SHOWN);
        p->buttonClicked(nullptr);
        EXPECT_EQ(host()->hideDelegateTarget, nullptr);
        advance(0.3f);
        EXPECT_FALSE(PopupContainer::isActive);

        // The reward and the collected gift were saved together.
        const bool coins = c.item == Inventory::COINS;
        // Empties both objects in memory first, so that what is read below can only come from the
        // saved files.
        Inventory::reset();
        daily->reset();
        ASSERT_TRUE(Inventory::load());
        daily->load();
        EXPECT_FALSE(daily->giftPending);
        EXPECT_EQ(coins ? Inventory::getItemCount(Inventory::COINS) : 0u, c.paid);
        EXPECT_EQ(Inventory::isItemUnlocked(c.item), !coins);
        director()->reset();
        drainPool();
    }
}

// Shows the creature preview in its normal form, then repeats with broken data to prove that the
// popup still opens and closes.
TEST_F(DailyBonusPopUpTest, TheDaysCreatureGrowsInAndWhatCannotBeShownIsLeftOut) {
    loadOn(1, 0);
    daily->mysteryGlobbo = "MysteryZub";
    DailyBonusPopUp* p = enter();
    ASSERT_NE(p, nullptr);
    Enemy* creature = p->getGlobboPreview();
    ASSERT_NE(creature, nullptr);
    EXPECT_EQ(creature->getParent(), p->taskNode);
    // Starts at scale 0 and must have reached its full scale of 2 after 1.6 seconds.
    EXPECT_FLOAT_EQ(creature->getScale(), 0.0f);
    advance(1.6f);
    EXPECT_FLOAT_EQ(creature->getScale(), 2.0f);
    director()->reset();
    drainPool();

    // A creature whose drawing is missing, and a day whose picture is not a loaded frame.
    resetAll();
    rapidjson::Document config;
    config.Parse(readFile(std::string(ZOZI_SOURCE_ASSETS) + "/GameConfig.json").c_str());
    // Changes only the parsed copy handed to initializeWith; the asset file stays as it is.
    config["globbos"]["MysteryZub"]["model"].SetString("Globbos/Missing.sam");
    GameConfig::initializeWith(config, "edited");
    loadOn(1, 0, {frameOfDay(0), "DailyBonus/NoSuchDay.png"});
    daily->mysteryGlobbo = "MysteryZub";
    LogCapture log;
    p = enter();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getGlobboPreview(), nullptr);
    EXPECT_TRUE(log.contains("the day's creature \"MysteryZub\" cannot be shown"));
    EXPECT_TRUE(showsFrame(p->dayReward[1], "DailyBonus/Unknown.png"));
    EXPECT_TRUE(log.contains("no sprite frame \"DailyBonus/NoSuchDay.png\""));
    EXPECT_EQ(p->taskText->getString(), "4 MYSTERY GLOBBOS TODAY!");
    p->buttonClicked(nullptr);
    advance(0.6f);
    EXPECT_FALSE(PopupContainer::isActive);
}

// The popup normally waits for the animation's end before it can be closed, so a lost callback
// could trap the player. A timeout has to end that wait.
TEST_F(DailyBonusPopUpTest, ATomorrowThatNeverEndsStillLetsThePopupClose) {
    loadOn(0, 3);
    DailyBonusPopUp* p = enter();
    ASSERT_NE(p, nullptr);
    advance(0.5f);
    p->buttonClicked(nullptr);
    ASSERT_EQ(p->getPopupState(), DailyBonusPopUp::TOMORROW_PLAYING);
    // Nothing reports the end of "Tomorrow".
    static_cast<engine::ccb::AnimationManager*>(p->getUserObject())
        ->clearAnimationCompletedCallback();
    // Checks both sides of the limit: half a second before it the popup still waits, and 0.6
    // seconds later, 0.1 past it, the popup can be closed.
    advance(DailyBonusPopUp::kTomorrowTimeout - 0.5f);
    EXPECT_EQ(p->getPopupState(), DailyBonusPopUp::TOMORROW_PLAYING);
    advance(0.6f);
    EXPECT_EQ(p->getPopupState(), DailyBonusPopUp::TOMORROW_SHOWN);
    pressBack();
    advance(0.3f);
    EXPECT_FALSE(PopupContainer::isActive);
}

// A press while the container is still opening must be remembered, not dropped: the popup stays up
// at first and closes by itself once the opening is over, without a second press.
TEST_F(DailyBonusPopUpTest, ACloseWhileTheHostStillShowsClosesOnceItIsShown) {
    loadOn(2, 0);
    DailyBonusPopUp* p = enter();
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(host()->isBusy());
    p->buttonClicked(nullptr);
    EXPECT_TRUE(PopupContainer::isActive);
    advance(0.6f);
    EXPECT_FALSE(PopupContainer::isActive);
    // The hub's buttons must work again after the popup has gone.
    EXPECT_TRUE(hub_->gunButton->isEnabled());
}

TEST_F(DailyBonusPopUpTest, TheHubOffersEachPopupOncePerRunAndOnlyWithATaskToShow) {
    struct Case {
        const char* what;
        bool list;
        bool on;
        bool complete;
        bool pending;
        int popups;  // on the first entry: 0 none, 1 the task, 2 the reward
    };
    // The task popup needs the bonus to be on, a list and an uncollected gift. A completed day
    // shows its reward even when the bonus is off, so that an earned gift is not lost.
    const Case cases[] = {
        {"off: no task popup", true, false, false, true, 0},
        {"off, complete: the reward all the same", true, false, true, true, 2},
        {"on, no task list", false, true, false, true, 0},
        {"on, collected already", true, true, true, false, 0},
        {"on, under way", true, true, false, true, 1},
        {"on, complete", true, true, true, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetAll();
        GameConfig::initialize();
        if (c.list) {
            // Day 0 needs 3 kills, so 3 completes it and 1 leaves it under way.
            loadOn(0, c.complete ? 3 : 1);
        }
        // Set after loadOn, which turns the bonus on by itself.
        daily->stopCount = c.on ? 1 : 0;
        daily->giftPending = c.pending;
        DailyBonusPopUp* p = enter();
        EXPECT_EQ(p != nullptr, c.popups != 0);
        if (p != nullptr) {
            EXPECT_EQ(p->getPopupState(), c.popups == 1 ? DailyBonusPopUp::TASK_SHOWN
                                                        : DailyBonusPopUp::REWARD_WAITING);
        }
        director()->reset();
        drainPool();
        // The first popup was torn down with its scene and never closed, so the flag is cleared by
        // hand. popup() reads it too, so a null result below means that the second entry opened
        // nothing.
        PopupContainer::isActive = false;
        EXPECT_EQ(enter(), nullptr) << "a second entry in the same run";
        director()->reset();
        drainPool();
    }
}

TEST_F(DailyBonusPopUpTest, EnteringTheHubOnTheNextDayMovesTheCycleOn) {
    loadOn(1, 4);  // day 2 done
    // Makes the stored day yesterday, so entering the hub counts as a new day.
    daily->dayOfYear = static_cast<uint32_t>(LeanPlumVariable::getDayOfYear() - 1);
    DailyBonusPopUp* p = enter();
    ASSERT_NE(p, nullptr);
    // The completed day 1 gives way to day 2, the kills drop from 4 to 0, and the new task asks
    // for the 5 kills of kDays[2].
    EXPECT_EQ(daily->getPresentDay(), 2);
    EXPECT_EQ(daily->progress, 0u);
    EXPECT_EQ(p->getPopupState(), DailyBonusPopUp::TASK_SHOWN);
    EXPECT_EQ(p->taskText->getString(), "5 MYSTERY GLOBBOS TODAY!");
}
