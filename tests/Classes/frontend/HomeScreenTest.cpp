/*
 * Runs the hub as the player meets it: each test sets up the inventory, settings and host answers,
 * enters a hub, and then taps or calls its handlers. Results are read from the hub's labels,
 * markers and buttons, and from the toasts, analytics rows and settings written along the way. The
 * hub reads much of its state on entry, so what a test wants shown is stored before enterHub.
 * Popups and the folding menus share the hub's buttons: opening one disables buttons and its close
 * gives them back, which the enabled count tracks. Both need time to open and close, so the clock
 * is advanced between steps.
 */
#include "frontend/HomeScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/frontend/FrontendTest.h"
#include "base/Clock.h"
#include "base/NotificationCenter.h"
#include "bridge/LeanPlumVariable.h"
#include "bridge/Quorix.h"
#include "data/Analytics.h"
#include "data/Inventory.h"
#include "engine/Application.h"
#include "engine/LabelTTF.h"
#include "engine/LayerColor.h"
#include "engine/MenuItemImage.h"
#include "frontend/DavuZeziBuy.h"
#include "frontend/MenuAnimator.h"
#include "ui/TextImageButton.h"

namespace {

using Strings = std::vector<std::string>;
using I = Inventory;

class HomeScreenTest : public zozi_test::FrontendTest {
  protected:
    // The buttons that are expected to be enabled while nothing is open, so enabledCount is 10 on
    // an idle hub and 0 under a popup opened straight from it.
    std::vector<engine::MenuItemImage*> tenButtons(HomeScreen* hub) {
        return {hub->settingsButton, hub->gplusButton,    hub->chaiBuyButton, hub->coinsBuyButton,
                hub->fbButton,       hub->tokkoButton,    hub->powerButton,   hub->gunButton,
                hub->wallButton,     hub->inventoryButton};
    }
    size_t enabledCount(HomeScreen* hub) {
        size_t n = 0;
        for (engine::MenuItemImage* button : tenButtons(hub)) {
            n += button->isEnabled() ? 1 : 0;
        }
        return n;
    }
    // Events of the analytics rows, in order.
    Strings rowEvents() {
        Strings out;
        for (const auto& call : host_.callsOf("logCounter")) {
            out.push_back(call.args.at(0));
        }
        return out;
    }
    // Gives the first row with this event name, or an empty list when none was sent. Reading a
    // column of an empty list with at() throws, so a missing row still fails the test.
    Strings rowOf(const std::string& event) {
        for (const auto& call : host_.callsOf("logCounter")) {
            if (call.args.at(0) == event) {
                return call.args;
            }
        }
        return {};
    }
    // Reads the marker on one menu entry; the entry and its marker must both exist, as neither
    // lookup is checked for null.
    bool marker(MenuAnimator* menu, int tag) {
        return menu->getChildByTag(tag)->getChildByTag(MenuAnimator::kMarkerTag)->isVisible();
    }
    std::string lastToast() {
        auto toasts = host_.callsOf("showToastMsg");
        return toasts.empty() ? "" : toasts.back().args.at(0);
    }
    PopupContainer* popupOf(HomeScreen* hub) { return hub->getCurrentPopup(); }
    // Lets the shown popup finish its sequence, closes it and lets it finish closing.
    void closePopup(HomeScreen* hub) {
        advance(0.35f);
        popupOf(hub)->hide(nullptr);
        advance(0.25f);
    }
};

TEST_F(HomeScreenTest, TheHubShowsCoinsLivesAndChildrenAndSendsTheRunRowsOncePerProcess) {
    Inventory::setItemCount(Inventory::COINS, 1234);
    Inventory::unlockItem(Inventory::WEAPON0);
    Inventory::unlockItem(Inventory::CHAPPAL_OF_DEATH);
    // The count is above 2147483647, the largest signed 32-bit value, so it would come out
    // negative in the user data if it were printed as signed.
    Inventory::setItemCount(Inventory::BUFF_POWERCOST, 3000000000u);
    settings().setStringForKey("qevid", "q-7");
    settings().setIntegerForKey("childrensaved", 3);
    host_.answerInt("getLifesCount", 3);
    host_.answerInt("getTimeInterval", 10);
    // Drops the calls recorded so far but not the prepared answers: the hub entered next still
    // shows 3 lives and a countdown of 10:00.
    host_.clear();
    HomeScreen* hub = enterHub();
    ASSERT_NE(hub, nullptr);
    step(1);
    EXPECT_TRUE(engine::shownMessageBoxes().empty());
    EXPECT_EQ(hub->CoinsText->getString(), "1234");
    EXPECT_EQ(hub->KidsText->getString(), "3/10");
    EXPECT_EQ(hub->ChaiText->getString(), "3");
    EXPECT_EQ(hub->Timer->getString(), "10:00");
    EXPECT_EQ(audio()->musicPath(), HomeScreen::kMapMusic);
    EXPECT_TRUE(audio()->musicLoops());

    // The whole list is compared, so an extra row, a missing one or a changed order fails.
    EXPECT_EQ(rowEvents(),
              (Strings{"session_weapon", "session_wall", "session_coins", "session_tea",
                       "session_powerups", "session_area", "user_login"}));
    EXPECT_EQ(rowOf("session_weapon"),
              (Strings{"session_weapon", "q-7", "Kitchenzooka", "0", "", "", "", "", "", ""}));
    EXPECT_EQ(rowOf("session_wall").at(2), "Wall level 1");
    EXPECT_EQ(rowOf("session_coins").at(2), "1234");
    EXPECT_EQ(rowOf("session_tea").at(2), "3");
    EXPECT_EQ(rowOf("session_powerups").at(2), "Chappal of Death");
    EXPECT_EQ(rowOf("user_login"),
              (Strings{"user_login", "q-7", "1.120000", "false", "false", "", "", "", "", ""}));
    ASSERT_EQ(host_.countOf("setUserDataBulk"), 1u);
    const std::string bulk = host_.callsOf("setUserDataBulk")[0].args.at(0);
    // Only the day is matched; the search text ends at the space before the time.
    EXPECT_NE(bulk.find("\"lastPlayed\": \"2026-03-10 "), std::string::npos) << bulk;
    EXPECT_NE(bulk.find("\"appVersion\":1.120"), std::string::npos);
    // The closing brace belongs to the search text, so this count has to be the last entry of its
    // object.
    EXPECT_NE(bulk.find("\"PowerCostBuffs\":3000000000}"), std::string::npos) << bulk;

    // The second hub of the same process finds sessionDataLogged already set and sends no rows.
    host_.clear();
    enterHub();
    EXPECT_TRUE(host_.callsOf("logCounter").empty());
}

TEST_F(HomeScreenTest, TheRunRowsNameNoWallOrPowerUpTheConfigurationDoesNotList) {
    struct Case {
        int wall;      // the stored wall level
        int powerUps;  // the entries of "powerups" kept, -1 for all
        int powerUp;   // the only power-up owned
        const char* wallName;
        const char* powerUpName;
        const char* log;  // nullptr when nothing is missing
    };
    // Stored levels count from 0 and names from 1, so level 4 is "Wall level 5" and level 5 is
    // past the list. Keeping three power-ups leaves entries 0 to 2, so entries 4 and 6 are
    // missing; keeping none loses even entry 0. A missing entry gives an empty name and a log
    // line.
    const Case cases[] = {
        {4, -1, I::POWERUP6, "Wall level 5", "Masala Tornado", nullptr},
        {5, -1, I::DOG, "", "Dentures", "\"walls\" has no entry 5"},
        {255, -1, I::DOG, "", "Dentures", "\"walls\" has no entry 255"},
        {0, 3, I::POWERUP6, "Wall level 1", "", "\"powerups\" has no entry 6"},
        {0, 3, I::SCREAM, "Wall level 1", "", "\"powerups\" has no entry 4"},
        {0, 0, I::CHAPPAL_OF_DEATH, "Wall level 1", "", "\"powerups\" has no entry 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.wall) + " " + std::to_string(c.powerUp));
        // An earlier case may have cut entries from the shared configuration, so it is loaded
        // afresh before this case cuts its own.
        GameConfig::reset();
        GameConfig::initialize();
        rapidjson::Value& powerUps = GameConfig::config["powerups"];
        // With -1 the first condition is false at once and the list stays whole; otherwise entries
        // leave from the back until the wanted number remains.
        while (c.powerUps >= 0 && powerUps.Size() > static_cast<rapidjson::SizeType>(c.powerUps)) {
            powerUps.PopBack();
        }
        // Written straight into the list so that a level past the configured walls, up to the
        // byte's 255, can be stored.
        Inventory::UpgradeList[I::WALL] = static_cast<uint8_t>(c.wall);
        // Locks every item from the first power-up to the last, which leaves the one unlocked next
        // as the only one owned.
        for (int item = I::CHAPPAL_OF_DEATH; item <= I::POWERUP6; ++item) {
            Inventory::UnlockList[item] = 0;
        }
        Inventory::unlockItem(static_cast<I::Items>(c.powerUp));
        // Without this the first case would be the only one to send rows.
        HomeScreen::sessionDataLogged = false;
        host_.clear();
        zozi_test::LogCapture logs;
        ASSERT_NE(enterHub(), nullptr);
        step(1);
        EXPECT_EQ(rowOf("session_wall"), (Strings{"session_wall", "", c.wallName,
                                                  std::to_string(c.wall), "", "", "", "", "", ""}));
        EXPECT_EQ(rowOf("session_powerups").at(2), c.powerUpName);
        EXPECT_EQ(rowOf("session_powerups").at(3), "0");
        if (c.log != nullptr) {
            EXPECT_TRUE(logs.contains(c.log));
        }
        // The last row still goes out when a name before it was missing.
        EXPECT_EQ(rowEvents().back(), "user_login");
    }
}

TEST_F(HomeScreenTest, TheMarkersAndTheCallToActionPointAtWhatThePlayerCanAfford) {
    // Shipped costs: the first weapon's next level 250, the wall's 400, the Chappal's 300.
    struct Case {
        uint32_t coins;
        bool chappal;     // a power-up owned
        const char* cta;  // "" for none
        bool weapon, wall, power;
    };
    // With 200 coins nothing is affordable, 260 covers the weapon's 250, and 450 covers the wall's
    // 400 too. The power-up's 300 counts only when it is owned, as the last two rows show. Several
    // markers can show together but just one call to action: the power-up goes before the wall,
    // and the wall before the weapon.
    const Case cases[] = {
        {200, true, "", false, false, false},
        {260, false, "zoziCTA", true, false, false},
        {450, false, "wallCTA", true, true, false},
        {450, true, "powerCTA", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        // Removes the coins and unlocks of the previous case; the first weapon is then owned and
        // equipped again, because the weapon's cost is for its next level.
        Inventory::reset();
        Inventory::unlockItem(Inventory::WEAPON0);
        Inventory::eqipWeapon(Inventory::WEAPON0);
        if (c.chappal) {
            Inventory::unlockItem(Inventory::CHAPPAL_OF_DEATH);
        }
        Inventory::setItemCount(Inventory::COINS, c.coins);
        HomeScreen* hub = enterHub();
        advance(0.2f);
        for (engine::Node* cta : {hub->zoziCTA, hub->wallCTA, hub->powerCTA}) {
            // Turns the node back into its name in the table, so that with "" none of the three is
            // expected to be picked.
            bool picked = std::string(c.cta) == (cta == hub->zoziCTA   ? "zoziCTA"
                                                 : cta == hub->wallCTA ? "wallCTA"
                                                                       : "powerCTA");
            EXPECT_FLOAT_EQ(cta->getScale(), picked ? 0.75f : 0.0f);
        }
        EXPECT_EQ(marker(hub->inventoryMenu, 2), c.weapon);
        EXPECT_EQ(marker(hub->inventoryMenu, 3), c.wall);
        EXPECT_EQ(marker(hub->inventoryMenu, 4), c.power);
        // The entry with tag 1 sums up the others: it is visible as soon as one of the three
        // markers is.
        EXPECT_EQ(hub->inventoryMenu->getChildByTag(1)->isVisible(), c.weapon || c.wall || c.power);
    }
}

TEST_F(HomeScreenTest, TheInventoryMenuOpensOverAShadeAndClosesOnceWithItsCallback) {
    HomeScreen* hub = enterHub();
    MenuAnimator* menu = hub->inventoryMenu;
    // Closed entries lie on top of the toggle, so its place is where the first entry has to start
    // and to return.
    engine::Vec2 folded = menu->getChildByTag(MenuAnimator::kToggleTag)->getPosition();
    EXPECT_EQ(menu->item(0)->getPosition(), folded);
    tapNode(hub->inventoryButton);
    EXPECT_TRUE(menu->isAnimating);
    // Were this call accepted, it would disturb the toggle under way and the menu might not end up
    // open.
    hub->inventoryClicked(nullptr);  // during the toggle: refused
    advance(0.35f);
    EXPECT_TRUE(menu->isOpen);
    EXPECT_EQ(menu->item(0)->getPosition(), engine::Vec2(34, 104));
    EXPECT_EQ(menu->shade()->getParent(), hub);
    EXPECT_EQ(menu->shade()->getOpacity(), 180);
    // An open inventory menu turns off the hub's other buttons, while its own entries and its
    // toggle stay usable.
    EXPECT_FALSE(hub->settingsButton->isEnabled());
    EXPECT_TRUE(hub->gunButton->isEnabled());
    EXPECT_TRUE(hub->inventoryButton->isEnabled());

    tap(engine::Vec2(160, 300));  // anywhere else on the hub closes it
    advance(0.35f);
    EXPECT_FALSE(menu->isOpen);
    EXPECT_EQ(menu->item(0)->getPosition(), folded);
    EXPECT_EQ(menu->shade()->getParent(), nullptr);
    EXPECT_EQ(enabledCount(hub), 10u);  // the close callback gave every button back
}

TEST_F(HomeScreenTest, TheSettingsSwitchesChangeTheirSettingsAndMarkers) {
    HomeScreen* hub = enterHub();
    MenuAnimator* menu = hub->settingsMenu;
    for (int tag : {2, 3, 4}) {
        EXPECT_FALSE(marker(menu, tag)) << tag;
    }
    // The button is a pointer to member, so a row names the field and the loop applies it to the
    // hub.
    struct Case {
        engine::MenuItemImage* HomeScreen::*button;
        int tag;
        const char* key;  // nullptr: the host's notifications
        const char* offToast;
        const char* onToast;
    };
    const Case cases[] = {
        {&HomeScreen::musicButton, 2, "isVolumeOn", "Music Off", "Music On"},
        {&HomeScreen::soundButton, 3, "isSoundOn", "Sound Off", "Sound On"},
        {&HomeScreen::notificationButton, 4, nullptr, "Notification Off", "Notification On"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        // Every setting starts on, so the first click of each pair turns it off and the second
        // turns it on again.
        hub->settingsSubMenuClicked(hub->*c.button);
        EXPECT_EQ(lastToast(), c.offToast);
        EXPECT_TRUE(marker(menu, c.tag));
        if (c.key != nullptr) {
            // The default is the opposite of the expected value, here and in the check for on, so
            // a key that was never stored fails.
            EXPECT_FALSE(settings().getBoolForKey(c.key, true));
        } else {
            EXPECT_EQ(host_.callsOf("setNotifications").back().args.at(0), "false");
            // The recording host answers what it was told and does not learn from
            // setNotifications. The test gives the new state itself, so that the second click
            // finds notifications off.
            host_.answerBool("getNotifications", false);
        }
        hub->settingsSubMenuClicked(hub->*c.button);
        EXPECT_EQ(lastToast(), c.onToast);
        EXPECT_FALSE(marker(menu, c.tag));
        if (c.key != nullptr) {
            EXPECT_TRUE(settings().getBoolForKey(c.key, false));
        }
    }
    // The loop left music and sound on, so one more click on each switches it off and must bring
    // its volume to 0.
    hub->settingsSubMenuClicked(hub->musicButton);
    EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), 0.0f);
    hub->settingsSubMenuClicked(hub->soundButton);
    EXPECT_FLOAT_EQ(audio()->getEffectsVolume(), 0.0f);

    // While the inventory menu is open the switches do nothing.
    hub->inventoryClicked(nullptr);
    advance(0.35f);
    size_t toasts = host_.countOf("showToastMsg");
    hub->settingsSubMenuClicked(hub->musicButton);
    EXPECT_EQ(host_.countOf("showToastMsg"), toasts);
    // Music was off before the refused click, so a click that got through would have stored true
    // here.
    EXPECT_FALSE(settings().getBoolForKey("isVolumeOn", true));
}

TEST_F(HomeScreenTest, TheBackKeyClosesWhatIsOpenThenAsksToQuitAndQuittingSavesEverything) {
    HomeScreen* hub = enterHub();
    hub->SettingsClicked(nullptr);
    advance(0.35f);
    pressBack();
    advance(0.35f);
    EXPECT_FALSE(hub->settingsMenu->isOpen);

    pressBack();  // nothing open: the quit dialog
    ASSERT_TRUE(PopupContainer::isActive);
    auto* dialog = dynamic_cast<DavuZeziBuy*>(popupOf(hub)->content()->getChildren().at(0));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Timer->getString(), "The Monsters will be up to no good in your absence!");
    advance(0.35f);
    pressBack();  // closes it
    advance(0.25f);
    EXPECT_FALSE(PopupContainer::isActive);
    EXPECT_EQ(enabledCount(hub), 10u);

    pressBack();
    advance(0.35f);
    // This is a second dialog; the pointer from the first question must not be used after that one
    // closed.
    dialog = dynamic_cast<DavuZeziBuy*>(popupOf(hub)->content()->getChildren().at(0));
    // Changed while the question is already open, so the values can only be found later if
    // quitting itself saves them.
    Inventory::setItemCount(Inventory::COINS, 77);
    Analytics::sharedAnalytics()->addValue(STAGES_COMPLETED, 2);
    tapNode(dialog->LeftButton);
    EXPECT_TRUE(director()->hasEnded());
    // Clears the inventory in memory, so the 77 coins read below have to come from what was saved.
    Inventory::reset();
    ASSERT_TRUE(Inventory::load());
    EXPECT_EQ(Inventory::getItemCount(Inventory::COINS), 77u);
    EXPECT_TRUE(engine::FileUtils::isFileExist(Analytics::filePath()));
}

// A speech bubble on the hub: it counts the touches the back key hands it.
class Bubble : public engine::Layer {
  public:
    // The new bubble is autoreleased, so the caller has to add it to a parent to keep it past the
    // pool's next drain.
    static Bubble* create() {
        auto* bubble = new Bubble();
        bubble->init();
        bubble->autorelease();
        return bubble;
    }
    bool ccTouchBegan(engine::Touch* touch) override {
        touches.push_back(touch);
        return true;
    }
    std::vector<engine::Touch*> touches;
};

TEST_F(HomeScreenTest, TheBackKeyGivesASpeechBubbleARealTouchFirst) {
    HomeScreen* hub = enterHub();
    Bubble* bubble = Bubble::create();
    hub->addChild(bubble, 200, 2014);
    pressBack();
    ASSERT_EQ(bubble->touches.size(), 1u);
    // The bubble may read the touch it is given, so a null one would not do.
    EXPECT_NE(bubble->touches[0], nullptr);
    EXPECT_FALSE(PopupContainer::isActive);  // no quit dialog behind it
}

TEST_F(HomeScreenTest, OnePopupAtATimeAndEachCloseGivesTheButtonsBack) {
    HomeScreen* hub = enterHub();
    tapNode(hub->chaiBuyButton);
    ASSERT_TRUE(PopupContainer::isActive);
    EXPECT_EQ(enabledCount(hub), 0u);
    PopupContainer* lives = popupOf(hub);
    // Taken after the popup opened, so only the refused calls are counted. Three calls are refused
    // but the count rises by two, so not every refusal plays a click.
    size_t clicks = soundCount("button");
    hub->showWeaponsTab(nullptr);  // refused, with its click
    hub->openMarketTab(nullptr);
    hub->buffsClicked(nullptr);
    EXPECT_EQ(popupOf(hub), lives);
    EXPECT_EQ(soundCount("button"), clicks + 2);
    closePopup(hub);
    EXPECT_EQ(enabledCount(hub), 10u);

    // A shop tab opened from the inventory menu: its close gives the tabs back at once and
    // closes the menu, whose own close gives back the rest.
    hub->inventoryClicked(nullptr);
    advance(0.35f);
    hub->showWallTab(nullptr);
    ASSERT_TRUE(PopupContainer::isActive);
    EXPECT_FALSE(hub->gunButton->isEnabled());
    closePopup(hub);
    EXPECT_TRUE(hub->gunButton->isEnabled());
    EXPECT_TRUE(hub->inventoryMenu->isAnimating);
    // The settings button does not return with the popup's close; it waits until the menu has
    // folded, which the next advance allows for.
    EXPECT_FALSE(hub->settingsButton->isEnabled());
    advance(0.35f);
    EXPECT_FALSE(hub->inventoryMenu->isOpen);
    EXPECT_EQ(enabledCount(hub), 10u);
}

TEST_F(HomeScreenTest, EnteringTheHubAsksForARatingAfterEveryTenthWinWithoutALoss) {
    // The daily social prompt could show on every entry: the rating prompt, offered first,
    // takes its place on the entries that ask for a rating.
    host_.answerBool("isLoggedInFB", true);
    host_.answerBool("isNetworkConnected", true);
    Quorix::inAppFbFriends.resize(1);  // a friend to send a gift to
    struct Case {
        uint16_t won;
        bool prompt;
    };
    // Ten and twenty wins ask for a rating; 9, 11 and 25 are not multiples of ten. Zero is one,
    // but must not ask.
    for (const Case& c : {Case{0, false}, Case{9, false}, Case{10, true}, Case{11, false},
                          Case{20, true}, Case{25, false}}) {
        SCOPED_TRACE(c.won);
        // Drops the earlier totals, so the value added next is the whole number of wins and not a
        // running sum.
        Analytics::shutdown();
        Analytics::sharedAnalytics()->addValue(STAGES_COMPLETED, c.won);
        PopupContainer::isActive = false;
        // No day of the year is -1, so the social prompt counts as not yet shown today. The value
        // staying at -1 shows that the rating prompt took its place.
        settings().setIntegerForKey("dayValueHomeScreenRandSocial", -1);
        HomeScreen* hub = enterHub();
        ASSERT_TRUE(PopupContainer::isActive);
        auto* dialog = dynamic_cast<DavuZeziBuy*>(popupOf(hub)->content()->getChildren().at(0));
        EXPECT_EQ(settings().getIntegerForKey("dayValueHomeScreenRandSocial", -1),
                  c.prompt ? -1 : LeanPlumVariable::getDayOfYear());
        if (!c.prompt) {
            EXPECT_EQ(dialog, nullptr);  // the gift picker
            closePopup(hub);
            continue;
        }
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->Timer->getString(), "Rate Us on Google Play?");
        EXPECT_EQ(dialog->Heading->getString(), "Rate Us");
        advance(0.35f);
        tapNode(dialog->RightButton);
        EXPECT_TRUE(settings().getBoolForKey("isRated", false));
        EXPECT_EQ(host_.callsOf("openURL").back().args.at(0), ZOZI_STORE_PAGE_URL);
        advance(0.25f);
        EXPECT_FALSE(PopupContainer::isActive);
        // Throws away the settings held in memory, so the next read shows what was really written
        // to storage.
        engine::UserDefault::purgeSharedUserDefault();
        EXPECT_TRUE(settings().getBoolForKey("isRated", false));  // flushed
        // Puts the setting back so that the case of 20 wins starts unrated, as the case of 10 did.
        settings().setBoolForKey("isRated", false);
    }
}

TEST_F(HomeScreenTest, TheDailySocialPromptStoresItsDayOnlyWhenAPickerShowed) {
    host_.answerBool("isLoggedInFB", true);
    host_.answerBool("isNetworkConnected", true);
    enterHub();
    // Nobody to invite or help: nothing showed, and the prompt is tried again.
    EXPECT_FALSE(PopupContainer::isActive);
    // The day is left unset when no picker could be shown, so the next entry can try again on the
    // same day.
    EXPECT_EQ(settings().getIntegerForKey("dayValueHomeScreenRandSocial", -1), -1);

    Quorix::inAppFbFriends.resize(1);
    Quorix::inviteFbFriends.resize(1);
    HomeScreen* hub = enterHub();
    EXPECT_TRUE(PopupContainer::isActive);
    EXPECT_NE(popupOf(hub), nullptr);
    EXPECT_EQ(settings().getIntegerForKey("dayValueHomeScreenRandSocial", -1),
              LeanPlumVariable::getDayOfYear());
    engine::UserDefault::purgeSharedUserDefault();  // flushed
    EXPECT_EQ(settings().getIntegerForKey("dayValueHomeScreenRandSocial", -1),
              LeanPlumVariable::getDayOfYear());
}

TEST_F(HomeScreenTest, LivesUpdatesAndTheForegroundReadTheHostAgainWithoutGranting) {
    host_.answerInt("getLifesCount", 2);
    // One minute to the next life is chosen so that the 90 seconds advanced below run past the end
    // of the first countdown.
    host_.answerInt("getTimeInterval", 1);
    HomeScreen* hub = enterHub();
    step(1);
    EXPECT_EQ(hub->ChaiText->getString(), "2");
    host_.answerInt("getLifesCount", 7);
    // The new answer alone changes nothing on the label; this notification tells the hub to ask
    // the host again.
    engine::NotificationCenter::getInstance().postNotification("LIFE_UPDATED");
    engine::Clock::advance(90);  // the old countdown would have ended
    step(1);
    EXPECT_EQ(hub->ChaiText->getString(), "7");
    EXPECT_EQ(hub->Timer->getString(), "FULL");
    // The countdown of the old state has passed, yet the hub must not write lives to the host by
    // itself.
    EXPECT_EQ(host_.countOf("setLifes"), 0u);

    // The music is stopped first, so that it can only be playing afterwards if coming to the
    // foreground started it.
    audio()->stopBackgroundMusic(false);
    engine::NotificationCenter::getInstance().postNotification(engine::APP_FOREGROUND);
    EXPECT_EQ(audio()->musicPath(), HomeScreen::kMapMusic);
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
}

TEST_F(HomeScreenTest, PlayNeedsALifeAndTheEndlessButtonStartsTheEndlessMode) {
    HomeScreen* hub = enterHub();
    // The handler gets a button made by the test, since it acts on its sender: with no lives the
    // button stays visible and a toast explains, with lives it is hidden.
    engine::MenuItemImage* play = engine::MenuItemImage::create();
    hub->addChild(play);
    host_.answerInt("getLifesCount", 0);
    hub->PlayClicked(play);
    EXPECT_EQ(lastToast(), "No Lifes !!");
    EXPECT_TRUE(play->isVisible());
    host_.answerInt("getLifesCount", 4);
    hub->PlayClicked(play);
    EXPECT_FALSE(play->isVisible());

    hub->endlessModeClicked(nullptr);
    // The endless mode is requested as stage 0 with the endless flag set, read from the scene
    // waiting for the next frame.
    EXPECT_EQ(stageRequests(), (std::vector<StageRequest>{{0, true}}));
}

}  // namespace
