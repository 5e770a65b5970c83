/*
 * Puts a recording host, the saved settings, the inventory and the level data into a known
 * player's state, then builds a front-end screen over it and returns the scene. That state lives
 * in process-wide objects which an earlier picture may have changed, so the screen factories start
 * with preparePhone. The shop and weapon card factories run the caller's setUp between that and
 * the building of the hub, then look for the HomeScreen among the scene's children and open the
 * popup through it. Where no hub is found they return the scene as it stands.
 */
#include "pictures/GameScreens.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "base/FileUtils.h"
#include "base/Json.h"
#include "base/Log.h"
#include "base/UserDefault.h"
#include "bridge/HostCallbacks.h"
#include "bridge/Purchases.h"
#include "bridge/StoreProducts.h"
#include "data/Analytics.h"
#include "data/GameConfig.h"
#include "data/Inventory.h"
#include "data/PlayerData.h"
#include "data/StagesSystem.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "frontend/HelloWorld.h"
#include "frontend/HomeScreen.h"
#include "frontend/LoadScreen.h"
#include "frontend/MapHandler.h"
#include "frontend/PopupContainer.h"
#include "frontend/StageIndicator.h"
#include "frontend/StoryBoard.h"
#include "frontend/WeaponInfo.h"
#include "host/RecordingHostBridge.h"
#include "ui/Pagination.h"

namespace pictures {
namespace {

// The phone of the pictures: lives with a refill under way, no network, nobody logged in.
host::RecordingHostBridge& phone() {
    // Made at the first call and never deleted, because host::setCurrent is handed its address and
    // the pointer has to stay good from one picture to the next.
    static host::RecordingHostBridge* bridge = new host::RecordingHostBridge();
    return *bridge;
}

// The level files the Java side places in the writable directory.
void placeLevelFiles() {
    for (const char* name : {"GameConfig.json", "Stages.json"}) {
        std::string target = engine::FileUtils::getWritablePath() + "/" + name;
        std::string text;
        // A file already in the writable directory is kept, so the shipped copy is read and
        // written only when the target is missing. A failed read writes nothing.
        if (!engine::FileUtils::isFileExist(target) &&
            engine::FileUtils::readFile(engine::FileUtils::fullPathForFilename(name), &text)) {
            engine::FileUtils::writeFileAtomically(target, text);
        }
    }
}

// The store's price list as the phone sends it.
std::string priceList() {
    std::string json = "{";
    int n = 0;
    for (const std::string& id : StoreProducts::priceListIds()) {
        ++n;
        // The first three ids cost 80, 400 and 800; from the fourth on the price is 10 + 5 * n, so
        // the fourth costs 30 and the fifth 35. Different amounts let a reader tell the items
        // apart in a picture.
        int rupees = n <= 3 ? (n == 1 ? 80 : n == 2 ? 400 : 800) : 10 + 5 * n;
        json += (n > 1 ? ",\"" : "\"") + id + "\":\"\u20b9" + std::to_string(rupees) + ".00\"";
    }
    return json + "}";
}

// Looks only at the scene's direct children and gives the first HomeScreen. A null scene or one
// without a hub gives null, which callers have to check.
HomeScreen* hubOf(engine::Scene* scene) {
    if (scene == nullptr) {
        return nullptr;
    }
    for (engine::Node* child : scene->getChildren()) {
        if (auto* hub = dynamic_cast<HomeScreen*>(child)) {
            return hub;
        }
    }
    return nullptr;
}

}  // namespace

// The order matters: the bridge is answering and current before game code runs, the level files
// are in place before the configuration is read, and the settings follow bringUp so that they have
// the last word.
bool preparePhone(const Progress& progress) {
    host::RecordingHostBridge& bridge = phone();
    bridge.clear();
    bridge.answerInt("getLifesCount", progress.lives);
    bridge.answerInt("getTimeInterval", 18);
    bridge.answerBool("getNotifications", true);
    bridge.answerBool("isNetworkConnected", false);
    host::setCurrent(&bridge);

    placeLevelFiles();
    if (!GameConfig::config.IsObject()) {
        // The runner's first look found no configuration yet; read the one just placed.
        GameConfig::reset();
        GameConfig::initialize();
    }
    if (StagesSystem::m_Stages.empty()) {
        StagesSystem::getStagesVector();
    }
    HostCallbacks::clearStores();
    if (progress.pricesKnown) {
        Purchases::passMoneyValuesForSkus(priceList());
    }
    // A player who has the starting items, as after a first run.
    Analytics::shutdown();
    // The counts in memory are reset and the saved file is removed before bringUp, so coins and
    // items of an earlier picture do not carry over into this one.
    Inventory::reset();
    PlayerData::reset();
    std::remove(Inventory::filePath().c_str());
    engine::UserDefault& settings = engine::UserDefault::getInstance();
    settings.setBoolForKey("isFirstRun", false);
    PlayerData::bringUp();
    // Adds to what bringUp left instead of replacing it: with 50 coins there and progress.coins at
    // 100, the player has 150.
    Inventory::setItemCount(Inventory::COINS,
                            Inventory::getItemCount(Inventory::COINS) + progress.coins);
    settings.setIntegerForKey("UnlockedStage", progress.unlockedStage);
    settings.setIntegerForKey("childrensaved", progress.childrenSaved);
    // The children freed so far, in the order of their stages.
    std::vector<std::pair<int, std::string>> children;
    if (const rapidjson::Value* list = engine::json::member(GameConfig::config, "children")) {
        for (auto it = list->MemberBegin(); list->IsObject() && it != list->MemberEnd(); ++it) {
            children.emplace_back(engine::json::getInt(it->value, "stage", 0),
                                  it->name.GetString());
        }
    }
    // Pairs sort by stage first and by name within a stage, so the order is the same on each run.
    // With children at stages 12, 3 and 7 and childrenSaved at 2, those of stages 3 and 7 are
    // marked freed and the one of 12 is not.
    std::sort(children.begin(), children.end());
    for (size_t i = 0; i < children.size(); ++i) {
        // False is written as well as true, which clears the flags a picture with more freed
        // children left in the settings.
        settings.setBoolForKey(("child" + children[i].second).c_str(),
                               static_cast<int>(i) < progress.childrenSaved);
    }
    // The rating and social prompts stay away from the pictures.
    settings.setBoolForKey("isRated", true);
    PopupContainer::isActive = false;
    GameConfig::isScrollOnTop = false;
    HomeScreen::sessionDataLogged = true;
    // By now the rest of the state is set, so a caller may go on to build its screen after a false
    // result, as the factories below do.
    if (!GameConfig::config.IsObject()) {
        engine::log("pictures: no configuration; the screen shows what it can");
        return false;
    }
    return true;
}

engine::Scene* sceneWith(engine::Node* node) {
    if (node == nullptr) {
        return nullptr;
    }
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(node);
    return scene;
}

engine::Scene* splashScene() {
    preparePhone();
    return HelloWorld::scene();
}

engine::Scene* introScene() {
    preparePhone();
    // The layer is made after preparePhone, and a null layer passes through sceneWith as a null
    // scene.
    return sceneWith(StoryBoard::getLayer());
}

engine::Scene* titleScene() {
    preparePhone();
    return LoadScreen::getScene();
}

engine::Scene* hubScene(const Progress& progress) {
    preparePhone(progress);
    HomeScene* scene = HomeScreen::getScene();
    HomeScreen* hub = hubOf(scene);
    MapHandler* map = hub != nullptr ? hub->getMap() : nullptr;
    // A negative showStage, or a stage without an indicator, leaves the map where the hub put it.
    if (progress.showStage >= 0 && map != nullptr && map->indicatorFor(progress.showStage)) {
        // As a player scrolls the map to look at it.
        float y = map->indicatorFor(progress.showStage)->getPositionY();
        float window = engine::Director::getInstance()->getWinSize().height;
        // Moves the content so that height y lands at half the window: in a window 480 high, an
        // indicator at y 1000 needs an offset of 240 - 1000 = -760.
        hub->getMapScrollView()->setContentOffset(engine::Vec2(0, window * 0.5f - y));
    }
    return scene;
}

engine::Scene* shopScene(ShopTab tab, const Progress& progress, const std::function<void()>& setUp,
                         int page) {
    preparePhone(progress);
    // Has to run after preparePhone, which resets the inventory, and before the hub is built, so
    // that the screen is made from the changed items.
    if (setUp) {
        setUp();
    }
    HomeScene* scene = HomeScreen::getScene();
    HomeScreen* hub = hubOf(scene);
    if (hub == nullptr) {
        return scene;
    }
    switch (tab) {
        case ShopTab::WEAPONS:
            hub->showWeaponsTab(nullptr);
            break;
        case ShopTab::WALL:
            hub->showWallTab(nullptr);
            break;
        case ShopTab::POWER_UPS:
            hub->showPowerUpTab(nullptr);
            break;
        case ShopTab::COINS:
            hub->openMarketTab(nullptr);
            break;
        case ShopTab::LIVES:
            hub->openChaiBuy(nullptr);
            break;
    }
    PopupContainer* host = hub->getCurrentPopup();
    engine::Node* content = host != nullptr ? host->content() : nullptr;
    // Only the popup content's first child is tried as a scroller. A tab whose content starts with
    // something else ignores the page, and page 0 keeps the scroller's own starting position.
    if (page > 0 && content != nullptr && !content->getChildren().empty()) {
        if (auto* pages = dynamic_cast<Pagination*>(content->getChildren()[0])) {
            pages->moveToIndex(page);
        }
    }
    return scene;
}

engine::Scene* weaponCardScene(int place, const Progress& progress,
                               const std::function<void()>& setUp) {
    preparePhone(progress);
    if (setUp) {
        setUp();
    }
    HomeScene* scene = HomeScreen::getScene();
    HomeScreen* hub = hubOf(scene);
    if (hub == nullptr) {
        return scene;
    }
    std::vector<WeaponInfo*> cards = WeaponInfo::getWeaponsInfoList();
    PopupContainer* host = hub->loadPopup();
    // A place outside the card list, negative ones included, gives the hub without a card.
    if (host == nullptr || place < 0 || place >= static_cast<int>(cards.size())) {
        return scene;
    }
    host->setPosition(hub->getContentSize().width * 0.5f, hub->getContentSize().height * 0.5f);
    // With the anchor point honoured and set to the middle, the card's position means its centre
    // and not its lower left corner.
    cards[place]->ignoreAnchorPointForPosition(false);
    cards[place]->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    host->addPopup(cards[place]);
    hub->addChild(host, host->getZOrder());
    host->show();
    return scene;
}

engine::Scene* confirmationScene() {
    preparePhone();
    HomeScene* scene = HomeScreen::getScene();
    if (HomeScreen* hub = hubOf(scene)) {
        hub->keyBackClicked();  // nothing open: the quit dialog
    }
    return scene;
}

}  // namespace pictures
