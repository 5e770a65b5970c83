/*
 * Builds the hub scene and runs its labels, markers, pop-out menus and login popup. getScene reads
 * the scene file, whose loaders bind members and button handlers by name, then calls intialSetUp,
 * which needs those members and adds the stage map. From then on update refreshes the labels every
 * frame, while clicks switch the hub's controls off with enableMenus and open one menu or panel.
 * Coins and settings are read from Inventory, UserDefault and Quorix when they are needed, so the
 * widgets hold only a picture of them. Bound members can be null when the file lacks them, hence
 * the null checks.
 */
#include "frontend/HomeScreen.h"

#include <cinttypes>
#include <cstdio>
#include <ctime>

#include "base/Clock.h"
#include "base/FileUtils.h"
#include "base/Json.h"
#include "base/Log.h"
#include "base/NotificationCenter.h"
#include "base/UserDefault.h"
#include "bridge/HostCallbacks.h"
#include "bridge/LeanPlumVariable.h"
#include "bridge/Quorix.h"
#include "ccb/AnimationManager.h"
#include "ccb/CustomClassLoader.h"
#include "ccb/LayerLoader.h"
#include "ccb/NodeLoader.h"
#include "data/GameConfig.h"
#include "data/Inventory.h"
#include "data/StagesSystem.h"
#include "engine/ActionInterval.h"
#include "engine/Application.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "frontend/BuffScreen.h"
#include "frontend/Children.h"
#include "frontend/MapHandler.h"
#include "frontend/MenuAnimator.h"
#include "frontend/PopupContainer.h"
#include "frontend/SceneFile.h"
#include "frontend/SettingScreen.h"
#include "quests/QuestSystem.h"
#include "sam/AnimCache.h"
#include "social/ShareScreen.h"
#include "ui/SceneBinding.h"
#include "ui/SoundEffects.h"
#include "ui/SoundHandler.h"
#include "ui/UiUtils.h"

namespace {

using HomeScreenLoader = engine::ccb::CustomClassLoader<HomeScreen, engine::ccb::LayerLoader>;
using MenuAnimatorLoader = engine::ccb::CustomClassLoader<MenuAnimator, engine::ccb::NodeLoader>;

// The same version in two forms: this text goes into the user_login row, the number below into the
// JSON of sendSessionRows, where %.3f prints it as 1.120. Change both together.
constexpr const char* kAppVersion = "1.120000";
constexpr double kAppVersionNumber = 1.12;

// The name of an entry of a configuration list, or "" when the list or the entry is missing.
std::string nameAt(const char* list, int index) {
    // A missing list, a value that is not an array and an index outside 0 to Size() - 1 all end in
    // the logged "" result. The sign is tested before the cast, because SizeType is unsigned.
    const rapidjson::Value* entries = engine::json::member(GameConfig::config, list);
    if (entries == nullptr || !entries->IsArray() || index < 0 ||
        static_cast<rapidjson::SizeType>(index) >= entries->Size()) {
        engine::log("HomeScreen: \"%s\" has no entry %d", list, index);
        return "";
    }
    return engine::json::getString((*entries)[static_cast<rapidjson::SizeType>(index)], "name", "");
}

// Pads a row to the ten columns logCounter takes: event, player, up to two values, then six empty
// strings. A row with three values, such as user_login, has to call logCounter itself.
void row(const std::string& event, const std::string& player, const std::string& a = "",
         const std::string& b = "") {
    Quorix::logCounter(event, player, a, b, "", "", "", "", "", "");
}

// A cost of 0 is refused as well as one above the coins: with 500 coins, costs 1 to 500 pass,
// while 0 and 501 do not.
bool affordable(uint32_t cost, uint32_t coins) {
    // kNoUpgrade (no level left) is never affordable.
    return cost >= 1 && cost <= coins;
}

// Walks the Items values from CHAPPAL_OF_DEATH to POWERUP6 inclusive and stops at the first hit,
// so the power-ups must stay consecutive in that enum.
bool anyPowerUpAffordable(uint32_t coins) {
    for (int item = Inventory::CHAPPAL_OF_DEATH; item <= Inventory::POWERUP6; ++item) {
        if (affordable(Inventory::getUpgradeCost(static_cast<Inventory::Items>(item)), coins)) {
            return true;
        }
    }
    return false;
}

// Markers sit two levels down: the holder's child with the given tag, then that item's child
// tagged kMarkerTag. A missing holder, item or marker makes the call do nothing, so callers need
// not check that the menu was bound.
void setMarkerVisible(engine::Node* holder, int tag, bool visible) {
    engine::Node* item = holder != nullptr ? holder->getChildByTag(tag) : nullptr;
    engine::Node* marker =
        item != nullptr ? item->getChildByTag(MenuAnimator::kMarkerTag) : nullptr;
    if (marker != nullptr) {
        marker->setVisible(visible);
    }
}

// Follows the same path as setMarkerVisible. A missing marker counts as hidden, which
// settingsSubMenuClicked reads as "the switch is on".
bool markerVisible(engine::Node* holder, int tag) {
    engine::Node* item = holder != nullptr ? holder->getChildByTag(tag) : nullptr;
    engine::Node* marker =
        item != nullptr ? item->getChildByTag(MenuAnimator::kMarkerTag) : nullptr;
    return marker != nullptr && marker->isVisible();
}

}  // namespace

// These flags are static because getScene makes a new hub on each call, and they have to outlast
// any single hub.
bool HomeScreen::TokkoConnected = false;
bool HomeScreen::isPromoShown = false;
bool HomeScreen::sessionDataLogged = false;

// --- HomeScene ----------------------------------------------------------------------------------

HomeScene* HomeScene::create() {
    // Two-step construction: an object whose init fails is deleted at once, otherwise it is
    // autoreleased. The caller must therefore hand the scene to an owner before the pool drains.
    auto* scene = new HomeScene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

HomeScene::~HomeScene() {
    // The manager is reference counted and may live on after this scene, so its completion
    // callback and root node are cleared before the reference is given up; otherwise it could
    // still point at nodes that are gone.
    if (animationManager_ != nullptr) {
        animationManager_->clearAnimationCompletedCallback();
        animationManager_->setRootNode(nullptr);
        animationManager_->release();
    }
}

// Takes the reference that the destructor releases, which keeps the animations of the file's nodes
// working for as long as the scene lives.
void HomeScene::keepAnimationManager(engine::ccb::AnimationManager* manager) {
    engine::assignRetained(animationManager_, manager);
}

// --- building -----------------------------------------------------------------------------------

HomeScene* HomeScreen::getScene() {
    HomeScene* scene = HomeScene::create();
    engine::Node* root = SceneFile::read(kFile,
                                         {{"HomeScreen", HomeScreenLoader::loader()},
                                          {"SettingScreen", SettingScreen::loader()},
                                          {"MenuAnimator", MenuAnimatorLoader::loader()}},
                                         SceneFile::SHADOW_LABEL | SceneFile::ANIMATED_BUTTON);
    // Either failure gives null, so a caller must check the result before showing the scene.
    // Nothing has been sent or flagged by then, and a later call can still send the session rows.
    if (scene == nullptr || root == nullptr) {
        engine::log("HomeScreen::getScene: no hub");
        return nullptr;
    }
    engine::ccb::AnimationManager* manager = SceneBinding::attachedManager(root);
    UiUtils::handleScale(root, GameConfig::ScaleFactorForUIMin);
    // The set-up runs here and not in init, because the members are bound only during the read:
    // init runs before that, and the labels, menus and buttons would still be null there.
    if (auto* hub = dynamic_cast<HomeScreen*>(root)) {
        hub->intialSetUp();
    }
    scene->keepAnimationManager(manager);
    scene->addChild(root);
    // Cleared only after keepAnimationManager, when the scene already has its own reference to the
    // manager.
    root->setUserObject(nullptr);
    // The flag is set after the first successful build, so later hubs of the same process skip the
    // rows.
    if (!sessionDataLogged) {
        sendSessionRows();
        sessionDataLogged = true;
    }
    return scene;
}

// Sends one counter row per fact about the player, then a JSON summary of the same session. The
// rows go out even with an empty player id; the summary needs an id and is skipped without one.
void HomeScreen::sendSessionRows() {
    const std::string player = engine::UserDefault::getInstance().getStringForKey("qevid", "");
    // One row per weapon the player owns, with its upgrade level.
    const Inventory::Items weapons[] = {Inventory::WEAPON0, Inventory::WEAPON1, Inventory::WEAPON2,
                                        Inventory::WEAPON3, Inventory::WEAPON4, Inventory::WEAPON5};
    for (Inventory::Items weapon : weapons) {
        if (Inventory::isItemUnlocked(weapon)) {
            row("session_weapon", player, nameAt("weapons", Inventory::configIndex(weapon)),
                std::to_string(Inventory::getUpgrade(weapon)));
        }
    }
    // The wall's upgrade level doubles as its index in the "walls" list: at level 2 the row
    // carries the name of entry 2 and the value "2". A level beyond the list gives an empty name.
    int wall = Inventory::getUpgrade(Inventory::WALL);
    row("session_wall", player, nameAt("walls", wall), std::to_string(wall));
    row("session_coins", player, std::to_string(Inventory::getItemCount(Inventory::COINS)));
    row("session_tea", player, std::to_string(LeanPlumVariable::getLifes()));
    for (int item = Inventory::CHAPPAL_OF_DEATH; item <= Inventory::POWERUP6; ++item) {
        auto powerUp = static_cast<Inventory::Items>(item);
        if (Inventory::isItemUnlocked(powerUp)) {
            // The list index is the distance from the first power-up, so the "powerups" list must
            // keep the order of the enum: CHAPPAL_OF_DEATH is entry 0, the next item entry 1.
            row("session_powerups", player, nameAt("powerups", item - Inventory::CHAPPAL_OF_DEATH),
                std::to_string(Inventory::getUpgrade(powerUp)));
        }
    }
    int unlocked = engine::UserDefault::getInstance().getIntegerForKey("UnlockedStage", 0);
    row("session_area", player,
        std::to_string(StagesSystem::getAreaCountForStage(static_cast<int16_t>(unlocked))),
        std::to_string(unlocked));
    bool google = Quorix::isLoggedInGoogle();
    bool facebook = Quorix::isLoggedInFB();
    Quorix::logCounter("user_login", player, kAppVersion, google ? "true" : "false",
                       facebook ? "true" : "false", "", "", "", "", "");
    if (player.empty()) {
        return;
    }
    // localtime_r fills a local struct, not the shared buffer of localtime. The text has the
    // player's local time and no zone, always 19 characters for a four-digit year, well within the
    // 32 bytes.
    std::time_t now = engine::Clock::now();
    std::tm local{};
    localtime_r(&now, &local);
    char played[32];
    std::strftime(played, sizeof played, "%Y-%m-%d %H:%M:%S", &local);
    // The counts are unsigned 32-bit: printed as such, whatever the width of long.
    uint32_t buffs[7];
    for (int i = 0; i < 7; ++i) {
        // Relies on seven consecutive enum values starting at BUFF_WALLHEALTH, in the order of the
        // JSON keys below. Reordering the enum would file counts under the wrong key without any
        // error.
        buffs[i] =
            Inventory::getItemCount(static_cast<Inventory::Items>(Inventory::BUFF_WALLHEALTH + i));
    }
    char bulk[512];
    // Even with ten digits in each of the seven counts the text stays below 300 characters, so 512
    // leaves room. snprintf would cut a longer text, leaving broken JSON, so check the size when
    // adding keys.
    std::snprintf(bulk, sizeof bulk,
                  "{\"lastPlayed\": \"%s\", \"appVersion\":%.3f, \"GPLoggedIn\": %d, "
                  "\"FBLoggedIn\": %d ,\"WallHealthBuffs\":%" PRIu32
                  ",\"WeaponRloadBuffs\":%" PRIu32 ",\"WeaponDmgBuffs\":%" PRIu32
                  ", \"WeaponBSBuffs\":%" PRIu32 " ,\"PowerDmgBuffs\":%" PRIu32
                  ",\"GlobboDmgBuffs\":%" PRIu32 ",\"PowerCostBuffs\":%" PRIu32 "}",
                  played, kAppVersionNumber, google ? 1 : 0, facebook ? 1 : 0, buffs[0], buffs[1],
                  buffs[2], buffs[3], buffs[4], buffs[5], buffs[6]);
    Quorix::setUserDataBulk(bulk);
}

HomeScreen* HomeScreen::create() {
    auto* hub = new HomeScreen();
    if (!hub->init()) {
        delete hub;
        return nullptr;
    }
    hub->autorelease();
    return hub;
}

// Does only what needs no bound member: the two clouds, the observers and the keypad. Whatever
// touches the file's nodes belongs in intialSetUp.
bool HomeScreen::init() {
    if (!PopupScreen::init()) {
        return false;
    }
    engine::Size window = engine::Director::getInstance()->getWinSize();
    for (int i = 0; i < 2; ++i) {
        engine::Sprite* cloud = engine::Sprite::create("MapScreen/clouds.png");
        if (cloud == nullptr) {
            continue;
        }
        cloud->setScale(cloud->getScale() * GameConfig::ScaleFactorForUIMin);
        cloud->setColor(engine::Color3B(255, 255, 255));
        cloud->setOpacity(255);
        // The clouds stand half their width in from each side: with a window 1000 wide and a cloud
        // 400 wide, their x is 200 and 800. The left one is flipped so that the pair mirrors each
        // other. If the picture cannot be loaded, the pointers stay null.
        float half = cloud->getContentSize().width * 0.5f;
        if (i == 0) {
            cloud->setPosition(half, 0);
            cloud->setFlipX(true);
            mapCloud0 = cloud;
        } else {
            cloud->setPosition(window.width - half, 0);
            mapCloud1 = cloud;
        }
        addChild(cloud);
    }
    engine::NotificationCenter& centre = engine::NotificationCenter::getInstance();
    // The observers are registered with a bare this, so each one must be gone before the hub is;
    // the destructor removes them all in one call.
    centre.addObserver(this, &HomeScreen::tokkoAppConnected, "TOKKOAPP_CONNECTED");
    centre.addObserver(this, &HomeScreen::LifeUpdated, "LIFE_UPDATED");
    centre.addObserver(this, &HomeScreen::listenBackToForeground, engine::APP_FOREGROUND);
    setKeypadEnabled(true);
    return true;
}

HomeScreen::~HomeScreen() {
    engine::log("+HomeScreen::~HomeScreen()");
    // Comes first, so that no notification can reach a hub that is partly torn down.
    engine::NotificationCenter::getInstance().removeAllObservers(this);
    if (mapScrollView != nullptr) {
        // The scroll view is also a child and is destroyed later, by the base class. Without this
        // it would keep a delegate pointer to a hub that no longer exists.
        mapScrollView->setDelegate(nullptr);
    }
    // The loops go over the addresses of the members, so releaseMember works on the member itself
    // and not on a copy of the pointer.
    for (engine::Node** member : {&ChainNode, &CoinNode, &wallCTA, &powerCTA, &zoziCTA}) {
        SceneBinding::releaseMember(*member);
    }
    for (engine::LabelTTF** member : {&ChaiText, &CoinsText, &KidsText, &Timer}) {
        SceneBinding::releaseMember(*member);
    }
    for (engine::MenuItemImage** member :
         {&settingsButton, &gplusButton, &chaiBuyButton, &coinsBuyButton, &offersButton, &fbButton,
          &tokkoButton, &powerButton, &gunButton, &wallButton, &inventoryButton, &musicButton,
          &soundButton, &notificationButton}) {
        SceneBinding::releaseMember(*member);
    }
    SceneBinding::releaseMember(inventoryMenu);
    SceneBinding::releaseMember(settingsMenu);
    SceneBinding::releaseMember(mapScrollView);
    SceneBinding::releaseMember(stagesMenu);
    engine::TextureCache::getInstance()->removeUnusedTextures();
    engine::log("-HomeScreen::~HomeScreen()");
}

// Matches the names written in the scene file to the members. Each member bound here is also
// released in the destructor, so a new binding needs an entry in both places.
bool HomeScreen::onAssignMember(engine::Ref* target, const std::string& memberName,
                                engine::Node* node) {
    if (target != this) {
        return false;
    }
    ZOZI_BIND_MEMBER("ChainNode", ChainNode);
    ZOZI_BIND_MEMBER("CoinNode", CoinNode);
    ZOZI_BIND_MEMBER("ChaiText", ChaiText);
    ZOZI_BIND_MEMBER("CoinsText", CoinsText);
    ZOZI_BIND_MEMBER("KidsText", KidsText);
    ZOZI_BIND_MEMBER("Timer", Timer);
    ZOZI_BIND_MEMBER("settingsButton", settingsButton);
    ZOZI_BIND_MEMBER("gplusButton", gplusButton);
    ZOZI_BIND_MEMBER("chaiBuyButton", chaiBuyButton);
    ZOZI_BIND_MEMBER("coinsBuyButton", coinsBuyButton);
    ZOZI_BIND_MEMBER("offersButton", offersButton);
    ZOZI_BIND_MEMBER("fbButton", fbButton);
    ZOZI_BIND_MEMBER("tokkoButton", tokkoButton);
    ZOZI_BIND_MEMBER("powerButton", powerButton);
    ZOZI_BIND_MEMBER("gunButton", gunButton);
    ZOZI_BIND_MEMBER("wallButton", wallButton);
    ZOZI_BIND_MEMBER("wallCTA", wallCTA);
    ZOZI_BIND_MEMBER("powerCTA", powerCTA);
    ZOZI_BIND_MEMBER("zoziCTA", zoziCTA);
    ZOZI_BIND_MEMBER("inventoryButton", inventoryButton);
    ZOZI_BIND_MEMBER("inventoryMenu", inventoryMenu);
    ZOZI_BIND_MEMBER("settingsMenu", settingsMenu);
    ZOZI_BIND_MEMBER("musicButton", musicButton);
    ZOZI_BIND_MEMBER("soundButton", soundButton);
    ZOZI_BIND_MEMBER("notificationButton", notificationButton);
    return false;
}

// The strings must match the scene file letter for letter, including spellings such as
// "playCLicked", and some differ from the method they reach: "sendGiftsClicked" runs
// friendsClicked, and "gplusClicked" goes to the base class. Another target or an unknown name
// gives null.
engine::SEL_MenuHandler HomeScreen::onResolveMenuSelector(engine::Ref* target,
                                                          const std::string& name) {
    if (target != this) {
        return nullptr;
    }
    ZOZI_BIND_SELECTOR("playCLicked", HomeScreen::PlayClicked);
    ZOZI_BIND_SELECTOR("settingsClicked", HomeScreen::SettingsClicked);
    ZOZI_BIND_SELECTOR("inventoryClicked", HomeScreen::inventoryClicked);
    ZOZI_BIND_SELECTOR("settingsSubMenuClicked", HomeScreen::settingsSubMenuClicked);
    ZOZI_BIND_SELECTOR("offersClicked", HomeScreen::offersClicked);
    ZOZI_BIND_SELECTOR("hideCta", HomeScreen::hideCta);
    ZOZI_BIND_SELECTOR("gplusClicked", PopupScreen::GplusClicked);
    ZOZI_BIND_SELECTOR("openMarketTab", HomeScreen::openMarketTab);
    ZOZI_BIND_SELECTOR("openChaiBuy", HomeScreen::openChaiBuy);
    ZOZI_BIND_SELECTOR("buffsClicked", HomeScreen::buffsClicked);
    ZOZI_BIND_SELECTOR("sendGiftsClicked", HomeScreen::friendsClicked);
    ZOZI_BIND_SELECTOR("fbClicked", HomeScreen::facebookClicked);
    ZOZI_BIND_SELECTOR("tokkoClicked", HomeScreen::tokkoClicked);
    ZOZI_BIND_SELECTOR("showPowerUpsTab", HomeScreen::showPowerUpTab);
    ZOZI_BIND_SELECTOR("showWallsTab", HomeScreen::showWallTab);
    ZOZI_BIND_SELECTOR("showWeaponsTab", HomeScreen::showWeaponsTab);
    ZOZI_BIND_SELECTOR("endlessModeClicked", HomeScreen::endlessModeClicked);
    ZOZI_BIND_SELECTOR("questModeClicked", HomeScreen::questModeClicked);
    ZOZI_BIND_SELECTOR("settingsPanelClicked", HomeScreen::settingsPanelClicked);
    ZOZI_BIND_SELECTOR("loginClicked", HomeScreen::loginClicked);
    return nullptr;
}

// Expects the bound members to be in place and runs once per hub, from getScene. Missing widgets
// are skipped, so a reduced scene file still gives a hub.
void HomeScreen::intialSetUp() {
    engine::log("+HomeScreen::initialSetUp()");
    engine::UserDefault& settings = engine::UserDefault::getInstance();
    if (settings.getBoolForKey("isFbLoggedin", false)) {
        Quorix::getFbRequestData();
    }
    setCoinCount(std::to_string(Inventory::getItemCount(Inventory::COINS)));
    livesTimer_.refresh();
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    audio->stopBackgroundMusic(false);
    audio->playBackgroundMusic(kMapMusic, true);
    for (engine::MenuItemImage* button :
         {settingsButton, gplusButton, fbButton, tokkoButton, coinsBuyButton, chaiBuyButton,
          powerButton, gunButton, wallButton, inventoryButton, musicButton, soundButton,
          notificationButton}) {
        UiUtils::setSelectedAndDisabledImgs(button);
    }
    if (engine::Node* topBar = getChildByTag(kTopBarTag)) {
        // The stacking order is set here: the map at -1, the top bar at 11, the pop-out menus and
        // a grown call-to-action marker at 12, and the login popup at kShareScreenZOrder, which is
        // 20.
        topBar->setZOrder(11);
    }
    for (MenuAnimator* menu : {inventoryMenu, settingsMenu}) {
        if (menu != nullptr) {
            menu->setZOrder(12);
        }
    }
    setUpSettingsScreen();
    if (SettingScreen* panel = getSettingPanel()) {
        panel->adoptAnimationManager();
    }
    // Drops the equipped weapon's animation from the cache while the hub is up; index 3, for
    // example, unloads "ZoziAnimations/ig_zozi_w3.sam". A negative index names no file and is
    // skipped.
    int weapon = Inventory::configIndex(Inventory::getEquippedWeapon());
    if (weapon >= 0) {
        char path[64];
        std::snprintf(path, sizeof path, "ZoziAnimations/ig_zozi_w%d.sam", weapon);
        sam::AnimCache::getInstance()->unload(engine::FileUtils::fullPathForFilename(path));
    }
    handleGPIcon();
    buildMap();
    // Scheduled last, so the first update finds the labels, the menus and the map already set up.
    scheduleUpdate();
    engine::log("-HomeScreen::initialSetUp()");
}

// Without a map the hub still works: mapScrollView and stagesMenu stay null, and getMap,
// enableMenus and the destructor allow for that.
void HomeScreen::buildMap() {
    MapHandler* map = MapHandler::loadFromCCB();
    if (map == nullptr) {
        engine::log("HomeScreen: no stage map");
        return;
    }
    engine::Size window = engine::Director::getInstance()->getWinSize();
    engine::ScrollView* view = engine::ScrollView::create(window, map);
    view->setBounceable(true);
    view->setClippingToBounds(true);
    view->setDirection(engine::ScrollView::Direction::VERTICAL);
    view->ignoreAnchorPointForPosition(true);
    // The bounding box includes the map's own scale, which its content size would leave out, so
    // the scroll range fits the map as drawn.
    view->setContentSize(map->boundingBox().size);
    addChild(view, -1);
    engine::assignRetained(mapScrollView, view);
    map->handleOffset();
    view->setDelegate(this);
    // The menu belongs to the map, but enableMenus needs it directly, so the hub takes a reference
    // of its own and releases it in the destructor.
    engine::assignRetained(stagesMenu, map->stagesMenu);
}

MapHandler* HomeScreen::getMap() const {
    return mapScrollView != nullptr ? dynamic_cast<MapHandler*>(mapScrollView->getContainer())
                                    : nullptr;
}

SettingScreen* HomeScreen::getSettingPanel() const {
    // Looks for the panel by type among the direct children only and returns the first, so it must
    // not be moved under another node.
    for (engine::Node* child : getChildren()) {
        if (auto* panel = dynamic_cast<SettingScreen*>(child)) {
            return panel;
        }
    }
    return nullptr;
}

// --- labels and markers -------------------------------------------------------------------------

void HomeScreen::setCoinCount(const std::string& value) {
    if (CoinsText != nullptr) {
        CoinsText->setString(value);
    }
}

void HomeScreen::setChaiCupCount(const std::string& value) {
    if (ChaiText != nullptr) {
        ChaiText->setString(value);
    }
}

std::string HomeScreen::getTimerString() const {
    return Timer != nullptr ? Timer->getString() : livesTimer_.timerText();
}

void HomeScreen::updateInventory() {
    setCoinCount(std::to_string(Inventory::getItemCount(Inventory::COINS)));
    addMarkersToInventoryTab();
}

void HomeScreen::updateKidsText() {
    if (KidsText == nullptr) {
        return;
    }
    // This runs every frame, so the label is touched only when its text changes. A stored count of
    // 7 reads "7/10".
    int saved = engine::UserDefault::getInstance().getIntegerForKey(Children::kSavedKey, 0);
    std::string kids = std::to_string(saved) + "/10";
    if (KidsText->getString() != kids) {
        KidsText->setString(kids);
    }
}

void HomeScreen::addMarkersToInventoryTab() {
    if (inventoryMenu == nullptr) {
        return;
    }
    const uint32_t coins = Inventory::getItemCount(Inventory::COINS);
    bool weapon = affordable(Inventory::getUpgradeCost(Inventory::getEquippedWeapon()), coins);
    bool wall = Inventory::getUpgradeCost(Inventory::WALL) <= coins;
    bool powerUp = anyPowerUpAffordable(coins);
    // Item tags in the inventory menu: 2 is the weapon, 3 the wall, 4 the power-ups. The menu also
    // has a marker of its own as a direct child, shown when at least one of the three is.
    setMarkerVisible(inventoryMenu, 2, weapon);
    setMarkerVisible(inventoryMenu, 3, wall);
    setMarkerVisible(inventoryMenu, 4, powerUp);
    if (engine::Node* marker = inventoryMenu->getChildByTag(MenuAnimator::kMarkerTag)) {
        marker->setVisible(weapon || wall || powerUp);
    }
}

// Later checks override earlier ones. With 500 coins, a weapon upgrade at 200 and a wall at 300,
// the wall replaces the weapon; a wall at 150 would not. An affordable power-up then wins over
// both, whatever it costs.
void HomeScreen::showCTA() {
    const uint32_t coins = Inventory::getItemCount(Inventory::COINS);
    engine::Node* pick = nullptr;
    uint32_t weaponCost = Inventory::getUpgradeCost(Inventory::getEquippedWeapon());
    if (affordable(weaponCost, coins)) {
        pick = zoziCTA;
    } else {
        // An unaffordable weapon must not outbid the wall, so its cost is zeroed before the
        // comparison: an affordable wall at 300 then wins against 0.
        weaponCost = 0;
    }
    uint32_t wallCost = Inventory::getUpgradeCost(Inventory::WALL);
    if (wallCost <= coins && static_cast<int32_t>(weaponCost) < static_cast<int32_t>(wallCost)) {
        pick = wallCTA;
    }
    if (anyPowerUpAffordable(coins)) {
        pick = powerCTA;
    }
    if (pick != nullptr) {
        pick->setZOrder(12);
        pick->runAction(engine::ScaleTo::create(0.1f, 0.75f * GameConfig::ScaleFactorForUIMin));
    }
    addMarkersToInventoryTab();
}

// Shrinks all three markers to nothing without asking which one showCTA picked. They stay children
// of the hub, so showCTA can grow one again.
void HomeScreen::hideCta(engine::Ref* /*sender*/) {
    for (engine::Node* marker : {zoziCTA, wallCTA, powerCTA}) {
        if (marker != nullptr) {
            marker->runAction(engine::ScaleTo::create(0.1f, 0.0f));
        }
    }
}

void HomeScreen::handleGPIcon() {
    if (gplusButton == nullptr) {
        return;
    }
    Quorix::isLoggedInGoogle();  // asked, as the host expects; the icon is the same either way
    auto* normal = dynamic_cast<engine::Sprite*>(gplusButton->getNormalImage());
    engine::Sprite* icon = engine::Sprite::create("Icon.png");
    if (normal != nullptr && icon != nullptr) {
        normal->setTextureRect(icon->getTextureRect());
    }
    UiUtils::setSelectedAndDisabledImgs(gplusButton);
}

void HomeScreen::setUpSettingsScreen() {
    engine::UserDefault& settings = engine::UserDefault::getInstance();
    // A marker in this menu means "off", hence the negations. settingsSubMenuClicked later reads
    // the music and sound state back from these markers, so they must be set before the first
    // click.
    setMarkerVisible(settingsMenu, 2, !settings.getBoolForKey("isVolumeOn", true));
    setMarkerVisible(settingsMenu, 3, !settings.getBoolForKey("isSoundOn", true));
    setMarkerVisible(settingsMenu, 4, !Quorix::getNotifications());
}

// --- buttons ------------------------------------------------------------------------------------

void HomeScreen::enableMenus(bool enable) {
    // The music, sound and notification buttons are left out of this list, so they keep working
    // while the settings menu is open and the rest of the hub is disabled.
    for (engine::MenuItemImage* button :
         {settingsButton, gplusButton, chaiBuyButton, coinsBuyButton, fbButton, tokkoButton,
          powerButton, gunButton, wallButton, inventoryButton}) {
        if (button != nullptr) {
            button->setEnabled(enable);
        }
    }
    if (mapScrollView != nullptr) {
        mapScrollView->setTouchEnabled(enable);
    }
    if (stagesMenu != nullptr) {
        stagesMenu->setEnabled(enable);
    }
    for (engine::Node* child : getChildren()) {
        auto* side = dynamic_cast<engine::Menu*>(child);
        // Several menus can share kSideMenuTag, so the children are all walked; getChildByTag
        // would find only the first.
        if (side != nullptr && child->getTag() == kSideMenuTag) {
            side->setEnabled(enable);
        }
    }
}

void HomeScreen::enableInventoryMenus() {
    MenuAnimator* open = nullptr;
    // The inventory menu is looked at first, and at most one menu is toggled. One that is still
    // moving is left alone, since a toggle would cut into its animation.
    if (inventoryMenu != nullptr && inventoryMenu->isOpen) {
        open = inventoryMenu;
    } else if (settingsMenu != nullptr && settingsMenu->isOpen) {
        open = settingsMenu;
    }
    if (open != nullptr && !open->isAnimating) {
        open->toggle();
    }
    for (engine::MenuItemImage* button : {inventoryButton, gunButton, wallButton, powerButton}) {
        if (button != nullptr) {
            button->setEnabled(true);
        }
    }
}

void HomeScreen::inventoryClicked(engine::Ref* /*sender*/) {
    hideCta();
    SoundEffects::playSound("button");
    if (inventoryMenu == nullptr || inventoryMenu->isAnimating) {
        return;
    }
    // Opening disables the whole hub, then gives back the three tab buttons and the inventory
    // button, which also closes the menu. The close callback is set before toggle and stays set,
    // so the click that closes the menu only has to toggle.
    if (!inventoryMenu->isOpen) {
        enableMenus(false);
        for (engine::MenuItemImage* button :
             {gunButton, wallButton, powerButton, inventoryButton}) {
            if (button != nullptr) {
                button->setEnabled(true);
            }
        }
        inventoryMenu->callbackTarget = this;
        inventoryMenu->closeCallback =
            static_cast<engine::SEL_CallFunc>(&HomeScreen::PopupCloseCallback);
    }
    inventoryMenu->toggle();
}

void HomeScreen::SettingsClicked(engine::Ref* /*sender*/) {
    SoundEffects::playSound("button");
    if (settingsMenu == nullptr || settingsMenu->isAnimating) {
        return;
    }
    // Works like inventoryClicked, but only the settings button comes back, as the way to close
    // the menu again.
    if (!settingsMenu->isOpen) {
        enableMenus(false);
        if (settingsButton != nullptr) {
            settingsButton->setEnabled(true);
        }
        settingsMenu->callbackTarget = this;
        settingsMenu->closeCallback =
            static_cast<engine::SEL_CallFunc>(&HomeScreen::PopupCloseCallback);
    }
    settingsMenu->toggle();
}

// A touch that reaches the hub closes the open pop-out menu. Nothing happens while a popup is
// active, and a menu in motion is not toggled a second time.
void HomeScreen::ccTouchesBegan(const engine::TouchSet& /*touches*/) {
    if (PopupContainer::isActive) {
        return;
    }
    if (inventoryMenu != nullptr && inventoryMenu->isOpen) {
        if (!inventoryMenu->isAnimating) {
            inventoryMenu->toggle();
        }
    } else if (settingsMenu != nullptr && settingsMenu->isOpen && !settingsMenu->isAnimating) {
        settingsMenu->toggle();
    }
}

void HomeScreen::offersClicked(engine::Ref* /*sender*/) {
    Quorix::openCouponsPage();
}

void HomeScreen::settingsSubMenuClicked(engine::Ref* sender) {
    // The switches do nothing while a popup is active or the inventory menu is open or moving.
    if (PopupContainer::isActive ||
        (inventoryMenu != nullptr && (inventoryMenu->isOpen || inventoryMenu->isAnimating))) {
        return;
    }
    SoundEffects::playSound("button");
    auto* item = dynamic_cast<engine::Node*>(sender);
    // Tags 2 and 3 are music and sound; any other tag, or a sender that is not a node, falls
    // through to the notification switch.
    int tag = item != nullptr ? item->getTag() : 4;
    engine::UserDefault& settings = engine::UserDefault::getInstance();
    bool markerShown = false;
    if (tag == 2 || tag == 3) {
        bool music = tag == 2;
        // The marker itself holds the state. With the music off its marker is visible, so turnOn
        // is true: "isVolumeOn" becomes true, the music is unmuted and the marker is hidden.
        bool turnOn = markerVisible(settingsMenu, tag);
        settings.setBoolForKey(music ? "isVolumeOn" : "isSoundOn", turnOn);
        if (music) {
            SoundHandler::MuteBgMusic(!turnOn);
        } else {
            SoundHandler::MuteEffects(!turnOn);
        }
        markerShown = !turnOn;
        showToastMsg(music ? (turnOn ? "Music On" : "Music Off")
                           : (turnOn ? "Sound On" : "Sound Off"));
    } else {
        tag = 4;
        // Unlike the other two, this state is asked from Quorix and not read from the marker. If
        // notifications were on, they go off and the marker appears.
        bool on = Quorix::getNotifications();
        Quorix::setNotifications(!on);
        markerShown = on;
        showToastMsg(on ? "Notification Off" : "Notification On");
    }
    setMarkerVisible(settingsMenu, tag, markerShown);
}

void HomeScreen::PlayClicked(engine::Ref* sender) {
    if (LeanPlumVariable::getLifes() < 1) {
        showToastMsg("No Lifes !!");
        return;
    }
    if (auto* button = dynamic_cast<engine::Node*>(sender)) {
        button->setVisible(false);
    }
}

ShareScreen* HomeScreen::getShareScreen() const {
    return dynamic_cast<ShareScreen*>(getChildByTag(kShareScreenTag));
}

void HomeScreen::loginClicked(engine::Ref* /*sender*/) {
    SettingScreen* panel = getSettingPanel();
    ShareScreen* logins = getShareScreen();
    // Only one thing may cover the hub at a time: a popup, the settings panel or this login popup.
    if (PopupContainer::isActive || (panel != nullptr && panel->isVisible()) ||
        (logins != nullptr && logins->isVisible())) {
        return;
    }
    SoundEffects::playSound("button");
    if (logins == nullptr) {
        logins = ShareScreen::getNode();
        // Returns before enableMenus(false), so a popup that could not be made leaves the hub's
        // buttons usable.
        if (logins == nullptr) {
            return;
        }
        if (engine::MenuItem* close = logins->closeButton()) {
            close->setTarget(this, menu_selector(HomeScreen::closeShareScreen));
        }
        addChild(logins, kShareScreenZOrder, kShareScreenTag);
    } else {
        // The logins made since it was last shown leave its buttons.
        logins->initialSetUp();
    }
    enableMenus(false);
    logins->appear();
}

void HomeScreen::closeShareScreen(engine::Ref* /*sender*/) {
    ShareScreen* logins = getShareScreen();
    // A hidden popup, or one that is busy, ignores the request. The node is not removed here,
    // which is why loginClicked can find it again by its tag.
    if (logins != nullptr && logins->isVisible() && !logins->isBusy()) {
        SoundEffects::playSound("close");
        logins->dissapper();
    }
}

void HomeScreen::settingsPanelClicked(engine::Ref* /*sender*/) {
    SettingScreen* panel = getSettingPanel();
    // The panel comes with the scene file and is only shown here, never created. The checks come
    // before enableMenus(false), so a refused click cannot leave the hub disabled.
    if (panel == nullptr || PopupContainer::isActive || panel->isVisible()) {
        return;
    }
    SoundEffects::playSound("button");
    enableMenus(false);
    panel->appear();
}

// --- the lives timer and the frame
// ----------------------------------------------------------------

void HomeScreen::update(float /*dt*/) {
    updateKidsText();
    // The notification handler only raises a flag, and the dialog is opened from here, in the
    // frame loop, outside the posting of the notification. Clearing the flag makes several
    // notifications within one frame open a single dialog.
    if (tokkoConnectPending) {
        showTokkoConnectDialog();
        tokkoConnectPending = false;
        TokkoConnected = true;
    }
    // The lives and countdown labels are rewritten only on frames where the timer's update returns
    // true.
    if (livesTimer_.update(engine::Clock::now())) {
        setChaiCupCount(std::to_string(livesTimer_.lives()));
        if (Timer != nullptr) {
            Timer->setString(livesTimer_.timerText());
        }
    }
}

// The app may have been away for long, so the coins, markers and lives are read again and the map
// music is started anew.
void HomeScreen::listenBackToForeground(engine::Ref* /*object*/) {
    handleGPIcon();
    updateInventory();
    livesTimer_.refresh();
    engine::AudioEngine::getInstance()->playBackgroundMusic(kMapMusic, true);
}

void HomeScreen::onEnterTransitionDidFinish() {
    PopupScreen::onEnterTransitionDidFinish();
    // Touches are enabled and the call-to-action marker grows only once the transition is over, so
    // its short animation is not lost behind it.
    setTouchEnabled(true);
    showCTA();
    int unlocked = engine::UserDefault::getInstance().getIntegerForKey("UnlockedStage", 0);
    // The quest data are logged and saved only for a player whose unlocked stage gives an area
    // count of 4 or more.
    if (StagesSystem::getAreaCountForStage(static_cast<int16_t>(unlocked)) >= 4) {
        QuestSystem* quests = QuestSystem::sharedQuestSystem();
        quests->logData();
        quests->save();
    }
}

void HomeScreen::onExit() {
    // Frame updates and the hub's own actions end before the base class leaves the stage.
    unscheduleUpdate();
    stopAllActions();
    PopupScreen::onExit();
}
