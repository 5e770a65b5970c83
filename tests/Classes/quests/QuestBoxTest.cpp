/*
 * Drives the quest popup against quest lists written for each test and checks its rows, reward
 * card, collecting and closing. A list goes from placeQuests() to the writable directory,
 * QuestSystem::load() reads it, and the popup shows what the shared quest object then holds, so
 * the order is place, load, alter progress, open. Most tests open the popup through the hub; two
 * build it directly to control its configuration or its layout file. Time moves only when a test
 * advances it, so the checks on animations sit at chosen moments between one sequence and the
 * next.
 */
#include "quests/QuestBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/frontend/FrontendTest.h"
#include "base/Clock.h"
#include "bridge/Quorix.h"
#include "ccb/AnimationManager.h"
#include "data/Inventory.h"
#include "engine/LabelTTF.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "quests/QuestSystem.h"

namespace {

using zozi_test::LogCapture;
using zozi_test::readFile;
using zozi_test::writeFile;

// One task as a plist dict. The limit is in minutes, with 0 for an untimed task, and %d and %s
// stay in the info text for the popup to fill. Strings are inserted unescaped, so an ampersand or
// angle bracket in an argument would break the XML.
std::string task(const std::string& counter, int quantity, int minutes, const std::string& info,
                 const std::string& rewardType = "COINS", int reward = 40) {
    return "<dict><key>task</key><string>" + counter + "</string><key>quantity</key><integer>" +
           std::to_string(quantity) + "</integer><key>timeLimit</key><integer>" +
           std::to_string(minutes) + "</integer><key>info</key><string>" + info +
           "</string><key>rewardtype</key><string>" + rewardType +
           "</string><key>reward</key><integer>" + std::to_string(reward) + "</integer></dict>";
}

// Takes the tasks as already built dicts joined with +, which makes their order in the string the
// order of the popup's rows.
std::string quest(const std::string& title, const std::string& tasks) {
    return "<dict><key>title</key><string>" + title + "</string><key>tasks</key><array>" + tasks +
           "</array></dict>";
}

class QuestBoxTest : public zozi_test::FrontendTest {
  protected:
    // The shared instance, so whatever a test changes through this pointer is what the popup
    // reads. Tests that loop over cases reset it themselves.
    QuestSystem* quests = QuestSystem::sharedQuestSystem();

    // Only writes the file; the quests in memory stay as they were until load() is called.
    void placeQuests(const std::string& list) {
        writeFile(writable_ + "/QuestList.plist",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><array>" +
                      list + "</array></plist>");
    }
    // Two quests: a timed kill task and a won-stages task paying two weapon-damage buffs, then a
    // sugar task paying premium coins.
    void placeTwoQuests() {
        placeQuests(
            quest("Against the Clock",
                  task("GLOBBO_KILLED", 40, 5, "Squash %d Globbos in %s") +
                      task("STAGES_COMPLETED", 2, 0, "Win %d more stages", "BUFF_WEAPONDMG", 2)) +
            quest("Sweet Tooth",
                  task("SUGAR_COLLECTED", 50, 0, "Collect %d sugar", "PREMIUM_COINS", 3)));
    }
    // Sets progress straight to the quantities, 40 and 2 for the first of the two quests, without
    // going through the counters. It needs load() first, because taskCount and tasks come from the
    // loaded quest.
    void completeQuest() {
        for (int i = 0; i < quests->taskCount; ++i) {
            quests->progress[i] = quests->tasks[i].quantity;
        }
    }

    // The hub with the quest popup opened from its button.
    QuestBox* openOnHub() {
        // Kept in the fixture because box() and hosts() look the popup up from the hub. Each call
        // enters a new hub, which lets a looping test open the popup repeatedly.
        hub_ = enterHub();
        if (hub_ == nullptr) {
            return nullptr;
        }
        hub_->questModeClicked(nullptr);
        return box();
    }
    // Walks from the hub to its current popup host, the host's content node and that node's first
    // child. The result is null if a step is absent or if the popup open is of another type.
    QuestBox* box() const {
        PopupContainer* host = hub_ != nullptr ? hub_->getCurrentPopup() : nullptr;
        engine::Node* content = host != nullptr ? host->content() : nullptr;
        if (content == nullptr || content->getChildren().empty()) {
            return nullptr;
        }
        return dynamic_cast<QuestBox*>(content->getChildren().front());
    }
    // Counts hosts directly under the hub: 1 while a popup is open, 0 once it has left. Unlike
    // box() it doesn't check hub_, so the hub must have been opened.
    size_t hosts() const {
        size_t n = 0;
        for (engine::Node* child : hub_->getChildren()) {
            n += dynamic_cast<PopupContainer*>(child) != nullptr ? 1 : 0;
        }
        return n;
    }
    // An empty result means either that there is no animation manager or that no sequence is
    // playing at the moment.
    static std::string running(QuestBox* box) {
        return box->animationManager != nullptr ? box->animationManager->getRunningSequenceName()
                                                : "";
    }
    // The first item of the first menu directly under the popup. Null if there is no menu or the
    // item is not an image item.
    static engine::MenuItemImage* closeItem(QuestBox* box) {
        for (engine::Node* child : box->getChildren()) {
            if (auto* menu = dynamic_cast<engine::Menu*>(child)) {
                return dynamic_cast<engine::MenuItemImage*>(menu->getChildren().front());
            }
        }
        return nullptr;
    }
    // Goes through the texture cache so that the result can be compared by pointer with the
    // texture a sprite holds.
    static engine::Texture2D* textureOf(const std::string& file) {
        return engine::TextureCache::getInstance()->addImage(file);
    }

    HomeScreen* hub_ = nullptr;
};

}  // namespace

// One popup stays open while its first row is rewritten and refilled for each case, so a node
// shown by one case must be hidden again by the next.
TEST_F(QuestBoxTest, RowsShowTheirPercentTimerOrTickAndTheTaskTextWithItsValues) {
    placeQuests(quest("Rows", task("GLOBBO_KILLED", 10, 0, "x")));
    quests->load();
    QuestBox* popup = openOnHub();
    ASSERT_NE(popup, nullptr);
    struct Case {
        const char* info;
        uint32_t quantity;
        int minutes;
        uint32_t progress;
        int secondsAgo;
        const char* percent;  // "" when hidden
        const char* timer;    // "" when hidden
        bool tick;
        std::string title;
    };
    // A row shows what is left: 4 of 10 gives 40% and "6 more". Its clock is the limit less the
    // time gone, so 5 minutes started 61 seconds ago leave 300 - 61 = 239 seconds, or 03:59. A
    // finished row goes back to the full quantity, since 12 of 10 would leave less than nothing,
    // and a quantity of 0 is finished from the start.
    const Case cases[] = {
        {"Squash %d more", 10, 0, 4, 0, "40%", "", false, "Squash 6 more"},
        {"Kill %d in %s", 10, 5, 0, 0, "0%", "05:00", false, "Kill 10 in 05:00"},
        {"Kill %d in %s", 10, 5, 2, 61, "20%", "03:59", false, "Kill 8 in 03:59"},
        {"Kill %d in %s", 10, 5, 2, 120, "20%", "03:00", false, "Kill 8 in 03:00"},
        // Run out, not yet noticed by a counter change: the clock stops at zero.
        {"Kill %d in %s", 10, 5, 2, 400, "20%", "00:00", false, "Kill 8 in 00:00"},
        // Complete: the full quantity, and the time limit in minutes as the time text.
        {"Kill %d in %s", 10, 5, 12, 30, "", "", true, "Kill 10 in 5"},
        {"Done from the start", 0, 0, 0, 0, "", "", true, "Done from the start"},
        // The text is never a format: conversions out of place stay as written, widths are
        // capped.
        {"%s%n%99999d", 3, 0, 0, 0, "0%", "", false, "%s%n" + std::string(63, ' ') + "3"},
    };
    for (const Case& c : cases) {
        // A reference, not a copy: the edits below must reach the task the popup reads.
        Task& t = quests->tasks[0];
        t.info = c.info;
        t.quantity = c.quantity;
        t.timeLimit = c.minutes;
        quests->progress[0] = c.progress;
        quests->startTime[0] = static_cast<int32_t>(engine::Clock::now() - c.secondsAgo);
        popup->setTaskInfo(0);
        EXPECT_TRUE(popup->TaskNode[0]->isVisible());
        // Visibility follows from whether the expected text is empty. The text itself is compared
        // only when shown, as a hidden label may still hold an earlier case's text.
        EXPECT_EQ(popup->ProgressText[0]->isVisible(), c.percent[0] != '\0') << c.info;
        if (c.percent[0] != '\0') {
            EXPECT_EQ(popup->ProgressText[0]->getString(), c.percent) << c.info;
        }
        EXPECT_EQ(popup->TimerNode[0]->isVisible(), c.timer[0] != '\0') << c.info;
        if (c.timer[0] != '\0') {
            EXPECT_EQ(popup->TimerText[0]->getString(), c.timer) << c.info;
        }
        EXPECT_EQ(popup->TickTask[0]->isVisible(), c.tick) << c.info;
        EXPECT_EQ(popup->TaskTitle[0]->getString(), c.title) << c.info;
    }
    // A quest of one task: rows 2 and 3 are hidden.
    EXPECT_FALSE(popup->TaskNode[1]->isVisible());
    EXPECT_FALSE(popup->TaskNode[2]->isVisible());
}

// Counting 3 Globbos leaves 40 - 3 = 37 to squash. The clock is moved first and one frame run
// after it, because the frame is what refills the row. The two advances add up to 301 seconds,
// just past the limit of 300.
TEST_F(QuestBoxTest, TimedRowsCountDownEveryFrameAndRestartWhenTheirTimeRunsOut) {
    placeTwoQuests();
    quests->load();
    QuestBox* popup = openOnHub();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->QuestTitle->getString(), "Against the Clock");
    EXPECT_EQ(popup->TimerText[0]->getString(), "05:00");
    Analytics::sharedAnalytics()->addValue(GLOBBO_KILLED, 3);  // the period begins
    engine::Clock::advance(61);
    step(1);
    EXPECT_EQ(popup->TimerText[0]->getString(), "03:59");
    EXPECT_EQ(popup->TaskTitle[0]->getString(), "Squash 37 Globbos in 03:59");
    // Past five minutes the frame's count of 0 restarts the period: the row is full again.
    engine::Clock::advance(240);
    step(1);
    EXPECT_EQ(quests->progress[0], 0u);
    EXPECT_EQ(popup->TimerText[0]->getString(), "05:00");
    EXPECT_EQ(popup->ProgressText[0]->getString(), "0%");
    // The untimed row is left as it was filled.
    EXPECT_EQ(popup->TaskTitle[1]->getString(), "Win 2 more stages");
}

// Builds the popup without a hub and fills it by hand for each reward. "Upgrade for" belongs to
// the reward line of an owned weapon only; the card's own texts leave it out.
TEST_F(QuestBoxTest, TheRewardCardShowsTheBuffOrWeaponAndWithoutWhatTheConfigurationLacks) {
    struct Case {
        const char* reward;
        bool unlocked;  // the weapon is owned already
        std::string line;
        std::string info;
        std::string picture;  // "" for none
    };
    const Case cases[] = {
        {"BUFF_WALLHEALTH", false, "Reward: Wall health +5% per buff", "Wall health +5% per buff",
         "Buffs/buff_wallhealth.png"},
        {"WEAPON1", false, "Reward: Gramagun: the kitchen's answer to Globbos.",
         "Gramagun: the kitchen's answer to Globbos.", QuestBox::kWeaponPicture},
        {"WEAPON3", true, "Reward: Upgrade for Gizmothunder: the kitchen's answer to Globbos.",
         "Gizmothunder: the kitchen's answer to Globbos.", QuestBox::kWeaponPicture},
        // The configuration below has no such buff and only four weapons.
        {"BUFF_POWERCOST", false, "", "", ""},
        {"WEAPON5", false, "", "", QuestBox::kWeaponPicture},
    };
    rapidjson::Document config;
    config.Parse(readFile(std::string(ZOZI_SOURCE_ASSETS) + "/GameConfig.json").c_str());
    config["buffs"].RemoveMember("BUFF_POWERCOST");
    // Keeps the first four weapons, so WEAPON5 points one past the end. It still gets the common
    // weapon picture but no text, while the removed buff gets neither.
    config["weapons"].Erase(config["weapons"].Begin() + 4, config["weapons"].End());
    GameConfig::reset();
    GameConfig::initializeWith(config, "edited");
    for (const Case& c : cases) {
        placeQuests(quest("Q", task("GLOBBO_KILLED", 5, 0, "x", c.reward, 1)));
        // Clears the previous case's quest before the new list is loaded, and the inventory below
        // is cleared for the same reason: WEAPON3 must not stay unlocked.
        quests->reset();
        quests->load();
        Inventory::reset();
        if (c.unlocked) {
            Inventory::unlockItem(Inventory::WEAPON3);
        }
        // Created anew in each round and before the popup, so it catches the messages of this
        // case's filling and none from the case before.
        LogCapture log;
        QuestBox* popup = QuestBox::getQuestBox();
        ASSERT_NE(popup, nullptr);
        popup->updateQuestData();
        EXPECT_EQ(popup->RewardInfo->getString(), c.line) << c.reward;
        EXPECT_EQ(popup->RewardCardInfo1->getString(), c.info) << c.reward;
        EXPECT_EQ(popup->RewardCardInfo2->getString(), c.info) << c.reward;
        EXPECT_EQ(popup->rewardIcon->isVisible(), !c.picture.empty()) << c.reward;
        if (c.picture.empty()) {
            EXPECT_TRUE(popup->RewardHolder->getChildren().empty()) << c.reward;
            EXPECT_TRUE(log.contains("no picture for the reward")) << c.reward;
            // Without a picture the holder is empty, so there is no sprite for the checks below to
            // look at.
            continue;
        }
        EXPECT_EQ(popup->rewardIcon->getTexture(), textureOf(c.picture)) << c.reward;
        ASSERT_EQ(popup->RewardHolder->getChildren().size(), 1u);
        auto* big = dynamic_cast<engine::Sprite*>(popup->RewardHolder->getChildren().front());
        ASSERT_NE(big, nullptr);
        EXPECT_EQ(big->getTexture(), textureOf(c.picture));
        EXPECT_FLOAT_EQ(big->getScale(), 1.5f);
        // Checks both directions: the message must appear for WEAPON5, whose text is empty, and
        // must not appear for rewards that were found.
        EXPECT_EQ(c.info.empty(), log.contains("has no entry for the reward")) << c.reward;
    }
}

// Follows one collect from start to end: the card comes forward, blinks, is taken away by the tap,
// and the next quest's card is shown in the same host.
TEST_F(QuestBoxTest, ATapTakesTheRewardPaysAndSavesItAndTheNextQuestShowsItsOwnCard) {
    placeTwoQuests();
    quests->load();
    completeQuest();
    // Set before the collect so that the id can be recognised in the logged QUEST_FINISHED row
    // further down.
    Quorix::qevid = "q-9";
    QuestBox* popup = openOnHub();
    ASSERT_NE(popup, nullptr);
    // The file's card (the coin reward's) gave way to the buff's.
    EXPECT_EQ(popup->RewardInfo->getString(), "Reward: Weapon damage +5% per buff");
    advance(0.45f);
    EXPECT_TRUE(popup->isTakingTouches());
    advance(0.2f);
    EXPECT_EQ(running(popup), "showReward");
    advance(0.6f);
    EXPECT_EQ(running(popup), "blink");

    // The tap lands on the close button: the popup takes it first and keeps open.
    tapNode(closeItem(popup));
    EXPECT_FALSE(popup->isTakingTouches());
    EXPECT_EQ(running(popup), "hideReward");
    // Enough time for the card to leave, the reward to be paid and the next quest to be filled in,
    // yet short of the new card's "show", which is checked after a further 0.2 s.
    advance(0.3f + 0.1f + 0.4f);
    EXPECT_EQ(Inventory::getItemCount(Inventory::BUFF_WEAPONDMG), 2u);
    EXPECT_EQ(quests->questNumber, 1);
    EXPECT_EQ(popup->QuestTitle->getString(), "Sweet Tooth");
    EXPECT_EQ(popup->RewardInfo->getString(), "Reward: Coins");
    EXPECT_EQ(popup->rewardIcon->getTexture(), textureOf("DialogBoxes/Quest/Coins.png"));
    const auto rows = host_.callsOf("logCounter");
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.back().args,
              (std::vector<std::string>{"gameplay", "q-9", "QUEST_FINISHED", "Against the Clock",
                                        "", "", "", "", "", ""}));
    advance(0.2f);
    EXPECT_EQ(running(popup), "show");
    advance(0.5f);
    EXPECT_FALSE(popup->isTakingTouches());  // the next quest is under way
    EXPECT_EQ(hosts(), 1u);

    // Both saves were written: the reward and the quest come back together.
    Inventory::reset();
    // With inventory and quests both emptied in memory, the values checked next can come only from
    // the saved files.
    quests->reset();
    ASSERT_TRUE(Inventory::load());
    quests->load();
    EXPECT_EQ(Inventory::getItemCount(Inventory::BUFF_WEAPONDMG), 2u);
    EXPECT_EQ(quests->title, "Sweet Tooth");
    EXPECT_EQ(readFile(writable_ + "/quest.dat").size(), 2u + 8u);
}

// The tap falls in the gap where touches are already taken but no sequence runs. The reward must
// be paid once, and the waiting "showReward" must not be left playing over the next quest.
TEST_F(QuestBoxTest, ATapBeforeTheCardComesForwardStillTakesItAndPays) {
    placeTwoQuests();
    quests->load();
    completeQuest();
    QuestBox* popup = openOnHub();
    ASSERT_NE(popup, nullptr);
    advance(0.47f);  // "show" has ended; "showReward" waits its 0.1 s
    ASSERT_TRUE(popup->isTakingTouches());
    ASSERT_EQ(running(popup), "");
    tap(engine::Vec2(160, 240));
    advance(2.0f);
    EXPECT_EQ(Inventory::getItemCount(Inventory::BUFF_WEAPONDMG), 2u);
    EXPECT_EQ(popup->QuestTitle->getString(), "Sweet Tooth");
    EXPECT_FALSE(popup->isTakingTouches());
    EXPECT_EQ(running(popup), "");
}

TEST_F(QuestBoxTest, EveryCloseEndsWithThePopupGoneAndNoHandlerLeft) {
    struct Case {
        const char* what;
        float before;  // seconds from opening to the close
        bool backKey;  // else the popup's close button
        bool paid;
    };
    // The third case closes 0.2 s after the tap, while the card is still leaving, and nothing is
    // paid. The fourth waits 1.5 s after it, when the reward has been paid and the next quest is
    // current.
    const Case cases[] = {
        {"close while the host shows", 0.1f, false, false},
        {"back key while the reward is offered", 1.2f, true, false},
        {"close while the card goes", 1.6f + 0.1f, false, false},
        {"back key after the collect", 3.0f, true, true},
    };
    for (const Case& c : cases) {
        Inventory::reset();
        quests->reset();
        placeTwoQuests();
        quests->load();
        completeQuest();
        QuestBox* popup = openOnHub();
        ASSERT_NE(popup, nullptr);
        // Closing removes the popup along with its host, so this reference keeps it alive for the
        // checks after the close. The release at the end of the round balances it.
        popup->retain();
        // Times above 1.5 s are split: run to 1.5, tap to collect, then run the rest. For 3.0 that
        // is 1.5 before the tap and 1.5 after it.
        advance(c.before > 1.5f ? 1.5f : c.before);
        if (c.before > 1.5f) {
            tap(engine::Vec2(160, 240));  // takes the card away
            advance(c.before - 1.5f);
        }
        if (c.backKey) {
            pressBack();
        } else {
            // Calls the handler directly, because while a reward is offered a tap on the button
            // would be taken as the collect.
            popup->closeButtonClicked(nullptr);
        }
        advance(1.0f);
        EXPECT_TRUE(popup->isClosing) << c.what;
        EXPECT_FALSE(popup->isRunning()) << c.what;  // gone with its host
        EXPECT_FALSE(popup->isTakingTouches()) << c.what;
        EXPECT_FALSE(PopupContainer::isActive) << c.what;
        EXPECT_EQ(hosts(), 0u) << c.what;
        EXPECT_TRUE(hub_->gunButton->isEnabled()) << c.what;
        EXPECT_EQ(Inventory::getItemCount(Inventory::BUFF_WEAPONDMG), c.paid ? 2u : 0u) << c.what;
        // Unpaid, the quest stays complete and the next opening offers its reward again.
        EXPECT_EQ(quests->isCurrentQuestDone(), !c.paid) << c.what;
        popup->release();
    }
}

TEST_F(QuestBoxTest, WithoutAQuestTheComingSoonTextShowsAndNothingIsOffered) {
    placeQuests(quest("Only", task("GLOBBO_KILLED", 1, 0, "x")));
    // The length is given because the second byte is zero and a plain C string would end before
    // it. The list has a single quest, so quest number 1 is already past its end.
    writeFile(writable_ + "/quest.dat", std::string("\x01\x00", 2));  // the list is used up
    quests->load();
    ASSERT_EQ(quests->title, "No More Quests!");
    QuestBox* popup = openOnHub();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->ComingSoon->isVisible());
    EXPECT_FALSE(popup->QuestTitle->isVisible());
    EXPECT_FALSE(popup->RewardHolder->getParent()->isVisible());
    for (int r = 0; r < QuestBox::kRows; ++r) {
        EXPECT_FALSE(popup->TaskNode[r]->isVisible());
    }
    // Runs well past the moment, about 0.45 s after opening, at which a completed quest would
    // start taking touches.
    advance(1.0f);
    EXPECT_FALSE(popup->isTakingTouches());
    EXPECT_EQ(popup->sequenceToPlay, "");
}

// The layout has a root node and a short "show" but no labels, rows or reward sequences. Filling,
// paying and moving to the next quest must therefore work without those nodes and without waiting
// for a sequence the file lacks.
TEST_F(QuestBoxTest, AFileWithoutTheMembersAndMostSequencesStillPaysAndCloses) {
    const std::string assets = zozi_test::makeTempDir("bare-quest-box");
    writeFile(assets + "/DialogBoxes/QuestBox.ccbi",
              R"({"version": 1, "sequences": [{"name": "show", "duration": 0.1}],
                  "autoPlay": "show", "root": {"class": "Node", "customClass": "QuestBox"}})");
    engine::FileUtils::setAssetPath(assets);
    placeTwoQuests();
    quests->load();
    completeQuest();
    QuestBox* popup = QuestBox::getQuestBox();
    ASSERT_NE(popup, nullptr);
    // A host without a file of its own: shown and closed at once.
    PopupContainer* host = PopupContainer::create();
    host->retain();  // to look at it once it has left
    engine::Node* place = engine::Node::create();
    // The tag marks this node as the host's content place, and the popup goes under it before the
    // host is shown.
    place->setTag(PopupContainer::kContentTag);
    host->addChild(place);
    place->addChild(popup);
    show(host);
    host->show();
    popup->updateQuestData();
    advance(0.3f);
    ASSERT_TRUE(popup->isTakingTouches());
    tap(engine::Vec2(10, 10));
    advance(0.5f);
    EXPECT_EQ(Inventory::getItemCount(Inventory::BUFF_WEAPONDMG), 2u);
    EXPECT_EQ(quests->title, "Sweet Tooth");
    // No time is advanced after this call: with no closing sequence to wait for, the host must
    // have left its parent by the time it returns.
    popup->KeyBackHandler();
    EXPECT_EQ(host->getParent(), nullptr);
    EXPECT_FALSE(PopupContainer::isActive);
    host->release();
}
