/*
 * Keeps the table of pictures that can be drawn by name, and looks entries up in it. An entry
 * joins a name and a description to a factory that builds the scene and a request that says how to
 * capture it. Filling the table only stores the factories; a scene is built when a factory is
 * called for a capture. The picture tool prints the table, walks through it or picks one entry by
 * name, and derives the default file name from that same name.
 */
#include "pictures/ScreenList.h"

#include "data/Inventory.h"
#include "pictures/EngineScenes.h"
#include "pictures/GameScreens.h"
#include "pictures/GameplayScenes.h"
#include "pictures/ProgressScenes.h"
#include "pictures/RunEndScenes.h"
#include "pictures/SocialScreens.h"
#include "pictures/StageScenes.h"

namespace pictures {
namespace {

// Raises the item to the level (the setting up of a shop picture).
std::function<void()> upgrade(Inventory::Items item, int level) {
    // Nothing is upgraded while the table is filled; the work waits until the returned function is
    // called. Item and level are captured by value because the parameters are gone by then. The
    // level is a number of upgrades from where the item stands, not a target: 4 calls upgradeItem
    // four times, and 0 does nothing.
    return [item, level] {
        for (int i = 0; i < level; ++i) {
            Inventory::upgradeItem(item);
        }
    };
}

}  // namespace

// The table is built on the first call and lives until the program ends, so references and
// pointers to its entries stay valid between calls. Its order is the order in which the tool lists
// and draws the screens.
const std::vector<Screen>& screens() {
    // Several entries share a factory and differ in the request: the intro's pages are one scene
    // after 60, 240 and 420 frames. A tap needs frames after it for its effect to show:
    // quests/collected taps at frame 110 and runs to 200, while quests/done stops at 110 without a
    // tap. The tap of daily/tomorrow comes from dailyButtonPoint(320, 480), which works out as x
    // 320 * 0.5 = 160 and y 480 * 0.5 - 160 = 80; another window size in that entry would need the
    // same size passed there.
    static const std::vector<Screen> list = {
        // The engine and the toolkit.
        {"engine/sprites", "sprites: colour, opacity, z order, sheet frames, flips, turns",
         spritesScene, Request()},
        {"engine/labels", "labels in the shipped fonts, a system font, a shadow label, a text box",
         labelsScene, Request()},
        {"engine/scrollview", "a scroll view clipping its content", scrollViewScene, Request()},
        {"engine/progress", "progress timers: a bar and radial sweeps", progressScene, Request()},
        {"engine/particles", "an additive particle fountain", particlesScene, Request().steps(45)},
        {"engine/primitives", "lines with their width, a circle, a rectangle, points",
         primitivesScene, Request()},
        {"engine/menu", "menu item images: normal, selected, disabled", menuScene, Request()},
        {"engine/render-texture", "a picture drawn into a render texture", renderTextureScene,
         Request()},
        {"engine/fade", "a fade between two scenes, a quarter of the way", fadeScene,
         Request().steps(15)},
        {"engine/stats", "1,200 sprites of one sheet with the frame statistics",
         [] { return sheetSpritesScene(1200); }, Request().size(640, 960).withStats()},
        {"toolkit/silhouette", "the white and black silhouette programs", silhouetteScene,
         Request()},
        {"toolkit/transition", "the animated transition holding a tip", animTransitionScene,
         Request().steps(50)},
        // The pieces of a stage.
        {"gameplay/creatures-walk", "every creature type walking",
         [] { return creaturesScene("walk"); }, Request().steps(20)},
        {"gameplay/creatures-attack", "every creature type attacking",
         [] { return creaturesScene("attack"); }, Request().steps(20)},
        {"gameplay/weapons", "Zozi with each weapon, the top row shooting", weaponsScene,
         Request().steps(10)},
        {"gameplay/wall-stages", "the wall intact, damaged and destroyed", wallStagesScene,
         Request().steps(400)},
        {"gameplay/powerups", "each power-up in play", powerUpsScene, Request().steps(12)},
        // The quest popup and the daily bonus popup on the hub.
        {"quests/running", "the quest popup: a timed task counting down, a buff as the reward",
         [] { return questPopupScene(QuestShown::RUNNING); }, Request().steps(40)},
        {"quests/running-640x960", "the quest popup under way on a bigger phone",
         [] { return questPopupScene(QuestShown::RUNNING); }, Request().size(640, 960).steps(40)},
        {"quests/done", "the quest popup offering the reward of a complete quest",
         [] { return questPopupScene(QuestShown::COMPLETE); }, Request().steps(110)},
        {"quests/collected", "the quest popup after the tap: the reward paid, the next quest",
         [] { return questPopupScene(QuestShown::COMPLETE); },
         Request().steps(200).tap(160, 240, 110)},
        {"quests/no-more", "the quest popup once the list is used up",
         [] { return questPopupScene(QuestShown::NO_MORE); }, Request().steps(40)},
        {"daily/first-day", "the daily task popup on the first day, its creature grown in",
         [] { return dailyPopupScene(0, false); }, Request().steps(110)},
        {"daily/last-day", "the daily task popup on the fifth day",
         [] { return dailyPopupScene(4, false); }, Request().steps(110)},
        {"daily/last-day-640x960", "the daily task popup on the fifth day on a bigger phone",
         [] { return dailyPopupScene(4, false); }, Request().size(640, 960).steps(110)},
        {"daily/reward", "the daily reward popup of the third day",
         [] { return dailyPopupScene(2, true); }, Request().steps(60)},
        {"daily/tomorrow", "the daily reward collected: tomorrow's reward announced",
         [] { return dailyPopupScene(2, true); },
         Request().steps(120).tap(dailyButtonPoint(320, 480).x, dailyButtonPoint(320, 480).y, 40)},

        // The front end.
        {"frontend/splash", "the splash with the maker's logo", splashScene, Request().steps(40)},
        {"frontend/intro-1", "the intro story, first page", introScene, Request().steps(60)},
        {"frontend/intro-2", "the intro story, second page", introScene, Request().steps(240)},
        {"frontend/intro-3", "the intro story, third page", introScene, Request().steps(420)},
        {"frontend/title", "the title screen", titleScene, Request().steps(30)},
        {"frontend/hub", "the home hub at the start of the map",
         [] { return hubScene(Progress()); }, Request().steps(30)},
        {"frontend/hub-inventory", "the hub with the inventory menu open",
         [] { return hubScene(Progress()); }, Request().steps(60).tap(34, 34, 30)},
        {"frontend/hub-settings-menu", "the hub with the settings menu open",
         [] { return hubScene(Progress()); }, Request().steps(60).tap(286, 34, 30)},
        {"frontend/hub-settings", "the hub with the settings panel",
         [] { return hubScene(Progress()); }, Request().steps(60).tap(294, 246, 30)},
        {"frontend/hub-buffs", "the hub with the buffs", [] { return hubScene(Progress()); },
         Request().steps(70).tap(26, 346, 30)},
        {"frontend/map-middle", "the map mid-way, five children freed",
         [] {
             // The values fill Progress by position, so setting the sixth means writing out the
             // five before it. The second is the number of freed children, 5 here as the
             // description says.
             return hubScene(Progress{36, 5, 100, 5, true, 31});
         },
         Request().steps(30)},
        {"frontend/map-child-freed", "the map as a won stage frees its child and its boss dies",
         [] {
             // The first two values are each one lower than in frontend/map-middle and the rest
             // are equal, so the scene starts just before that state. The request runs 128 frames
             // instead of 30 to give the freeing of the child and the boss's death time to play.
             return hubScene(Progress{35, 4, 100, 5, true, 31});
         },
         Request().steps(128)},
        {"frontend/map-last", "the map at its last area, nine children freed",
         [] {
             // Only the first two values are given; the remaining fields keep what Progress gives
             // them by default.
             return hubScene(Progress{70, 9});
         },
         Request().steps(30)},

        // The shop and its dialogs.
        {"shop/weapon", "the weapon tab: the first weapon, its next level affordable",
         [] {
             // The third value is the coins: 900 pays for the next level. The entry after this one
             // uses a plain Progress() to show the same tab with too few, so the pair depends on
             // the level's price lying between the two amounts.
             return shopScene(ShopTab::WEAPONS, Progress{0, 0, 900});
         },
         Request().steps(40)},
        {"shop/weapon-too-dear", "the weapon tab with too few coins for the next level",
         [] { return shopScene(ShopTab::WEAPONS, Progress()); }, Request().steps(40)},
        {"shop/weapon-dual", "the weapon tab whose next level the store also sells",
         [] {
             // The coins are the same as in shop/weapon; the single upgrade is what moves the tab
             // on to a level that the store sells as well. Four upgrades, in shop/weapon-last,
             // bring the weapon to its last level.
             return shopScene(ShopTab::WEAPONS, Progress{0, 0, 900},
                              upgrade(Inventory::WEAPON0, 1));
         },
         Request().steps(40)},
        {"shop/weapon-last", "the weapon tab at the weapon's last level",
         [] { return shopScene(ShopTab::WEAPONS, Progress(), upgrade(Inventory::WEAPON0, 4)); },
         Request().steps(40)},
        {"shop/weapon-locked", "a locked weapon's card: its store price buys it",
         [] { return weaponCardScene(1, Progress()); }, Request().steps(40)},
        {"shop/weapon-locked-unsold", "a locked weapon the store does not sell",
         [] { return weaponCardScene(3, Progress()); }, Request().steps(40)},
        {"shop/wall", "the wall tab, its next level affordable",
         [] {
             // Like the weapon tab, 900 coins make the wall's next level affordable, and the plain
             // Progress() of the next entry does not.
             return shopScene(ShopTab::WALL, Progress{0, 0, 900});
         },
         Request().steps(40)},
        {"shop/wall-too-dear", "the wall tab with too few coins",
         [] { return shopScene(ShopTab::WALL, Progress()); }, Request().steps(40)},
        {"shop/wall-dual", "the wall tab whose next level the store also sells",
         [] {
             // One upgrade of the wall beforehand, so the level on offer is the one after the
             // first. The count has to follow the level data: if the store sold a different level,
             // this number would have to change with it.
             return shopScene(ShopTab::WALL, Progress{0, 0, 900}, upgrade(Inventory::WALL, 1));
         },
         Request().steps(40)},
        {"shop/wall-last", "the wall tab at the wall's last level",
         [] { return shopScene(ShopTab::WALL, Progress(), upgrade(Inventory::WALL, 4)); },
         Request().steps(40)},
        {"shop/powerups", "the power-up tab: the first power-up, its next level affordable",
         [] {
             // No power-up is named, so the tab opens on its first one. The next two entries pass
             // 1 and 2 as the last argument to open on others, with nullptr before it to fill the
             // place of the setting-up function they do not need.
             return shopScene(ShopTab::POWER_UPS, Progress{0, 0, 900});
         },
         Request().steps(40)},
        {"shop/powerup-too-dear", "the power-up tab on a power-up whose next level is too dear",
         [] { return shopScene(ShopTab::POWER_UPS, Progress(), nullptr, 1); }, Request().steps(40)},
        {"shop/powerup-locked", "the power-up tab on a power-up the store sells",
         [] { return shopScene(ShopTab::POWER_UPS, Progress(), nullptr, 2); }, Request().steps(40)},
        {"shop/powerup-last", "the power-up tab at a power-up's last level",
         [] {
             // Three upgrades reach the last level here, where the weapon and the wall take four.
             // The upgraded item must also be the one the tab opens on, since no other is asked
             // for; otherwise the picture would show a power-up still at its old level.
             return shopScene(ShopTab::POWER_UPS, Progress(),
                              upgrade(Inventory::CHAPPAL_OF_DEATH, 3));
         },
         Request().steps(40)},
        {"shop/coins", "the coin shop with the store's prices",
         [] { return shopScene(ShopTab::COINS, Progress()); }, Request().steps(40)},
        {"shop/coins-no-prices", "the coin shop before the store's prices have arrived",
         [] {
             // The fifth value says whether the store's prices have arrived; the four before it
             // are written out only to reach it.
             return shopScene(ShopTab::COINS, Progress{0, 0, 100, 5, false});
         },
         Request().steps(40)},
        {"shop/lives", "the lives dialog",
         [] {
             // The fourth value is the number of lives, so the dialog is drawn with 3.
             return shopScene(ShopTab::LIVES, Progress{0, 0, 100, 3});
         },
         Request().steps(40)},
        {"shop/confirmation", "the two-button confirmation dialog (the hub's quit question)",
         confirmationScene, Request().steps(40)},
        // The social popups, opened on the hub.
        {"social/friends", "the help-friends picker with pictures, two friends ticked",
         friendPickerScene, Request().steps(30)},
        {"social/friends-640", "the help-friends picker on a 640 x 960 phone", friendPickerScene,
         Request().steps(30).size(640, 960)},
        {"social/invite-empty", "the invite picker before any friend has arrived",
         emptyInvitePickerScene, Request().steps(30)},
        {"social/gifts", "the Davu Zezi three Facebook friends sent", giftsReceivedScene,
         Request().steps(30)},
        {"social/gifts-640", "the received gifts on a 640 x 960 phone", giftsReceivedScene,
         Request().steps(30).size(640, 960)},
        {"social/gifts-tokko", "a Roze Ror from the messaging app", tokkoGiftScene,
         Request().steps(30)},
        {"social/facebook", "the Facebook popup", facebookPopUpScene, Request().steps(30)},
        {"social/facebook-480", "the Facebook popup on a 480 x 800 phone", facebookPopUpScene,
         Request().steps(30).size(480, 800)},
        {"social/tokko-connect", "the messaging app's connection dialog", tokkoConnectScene,
         Request().steps(30)},
        {"social/google", "the Google Play Games popup", googlePopUpScene, Request().steps(30)},
        {"social/login", "the hub's social login popup", shareScreenScene, Request().steps(30)},
        {"social/login-480", "the social login popup on a 480 x 800 phone", shareScreenScene,
         Request().steps(30).size(480, 800)},
        {"social/promo", "the title screen's promotion box with the phone's icon", promoBoxScene,
         Request().steps(30)},
        {"social/promo-640", "the promotion box on a 640 x 960 phone", promoBoxScene,
         Request().steps(30).size(640, 960)},
        {"social/google-640", "the Google Play Games popup on a 640 x 960 phone", googlePopUpScene,
         Request().steps(30).size(640, 960)},

        // A stage and the overlays around it.
        {"stage/start", "the third stage as it starts: weapon, wall, HUD, the first wave coming",
         stageStartScene, Request().steps(stage_frames::kStart)},
        {"stage/mid-wave",
         "a stage under way: creatures, the weapon firing, a placed and an automatic power-up",
         stageMidWaveScene, Request().steps(stage_frames::kMidWave)},
        {"stage/tutorial", "the first stage's tutorial showing where to tap", stageTutorialScene,
         Request().steps(stage_frames::kTutorial)},
        {"stage/speech-bubble", "the first blow on the wall: the tip in a speech bubble",
         stageSpeechBubbleScene, Request().steps(stage_frames::kSpeechBubble)},
        {"stage/victory", "the end banner of a won stage", stageVictoryScene,
         Request().steps(stage_frames::kVictory)},
        {"stage/defeat", "the end banner of a lost stage, the wall brought down", stageDefeatScene,
         Request().steps(stage_frames::kDefeat)},
        {"stage/power-up-selection", "the power-up selection over a stage before play",
         powerUpSelectionScene, Request().steps(stage_frames::kSelection)},
        {"stage/pause-quest", "the pause screen with a quest of three tasks", pauseWithQuestScene,
         Request().steps(stage_frames::kPause)},
        {"stage/boss-cut-scene", "the boss introduction before an area's last stage", bossCutScene,
         Request().steps(stage_frames::kBossCutScene)},
        {"stage/ending", "the ending picture after the last stage", endingScene,
         Request().steps(stage_frames::kEnding)},
        {"stage/result", "the result screen of a won stage once it is settled and counted up",
         resultScene, Request().steps(stage_frames::kResult)},
        // The ends of a run and the area carousel.
        {"stage/result-counting", "the result popup counting the wall health's coins",
         resultCountingScene, Request().steps(4)},
        {"stage/result-reward", "the result popup showing an area's reward", resultRewardScene,
         Request().steps(30)},
        {"stage/endless-result", "an endless run's result after its score picture was shared",
         endlessResultScene, Request().steps(40).tap(kShareButtonX, kShareButtonY, 5)},
        {"end/game-over", "the game-over screen", gameOverScene, Request()},
        {"end/stage-over", "the stage-over screen", stageOverScene, Request()},
        {"home/area-carousel", "the area carousel, the second area centred", areaCarouselScene,
         Request().steps(20)},
    };
    // The reference is const, so a caller that wants other settings copies the entry's request and
    // changes the copy, as the picture tool does for its options.
    return list;
}

// Compares whole names, case included: "quests/run" does not find "quests/running". If two entries
// had the same name, the first would be found and the second could be drawn only by walking the
// table.
const Screen* findScreen(const std::string& name) {
    for (const Screen& screen : screens()) {
        if (screen.name == name) {
            return &screen;
        }
    }
    // An unknown name is an ordinary result, so callers test for null before using the entry; the
    // picture tool answers it with its usage text.
    return nullptr;
}

// Turns a name into one flat file name, so that no subdirectories are needed:
// "quests/running-640x960" gives "quests-running-640x960.png". Because a slash and a dash come out
// alike, "stage/result-counting" and "stage-result/counting" would share a file, and a new entry's
// name must differ by more than that.
std::string pictureFileName(const std::string& screenName) {
    std::string file = screenName;
    for (char& c : file) {
        if (c == '/') {
            c = '-';
        }
    }
    // The ending is added to whatever is there, so a name that has one keeps it: "Menu.ccbi"
    // becomes "Menu.ccbi.png".
    return file + ".png";
}

}  // namespace pictures
