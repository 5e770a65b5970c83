/*
 * Builds the title screen from its scene file, connects its buttons to handlers, and leads the
 * player to the hub, the logins, the popups or the web pages. getScene reads the node tree, in
 * which members and selectors are matched by name, and puts it in a LoadScene that also keeps the
 * animation manager. While the screen runs, it checks the Google login each frame and answers
 * notifications about Tokko, the login and the return to the foreground. Its popup openers test
 * PopupContainer::isActive and switch the menus off; PopupCloseCallback switches them on again.
 */
#include "frontend/LoadScreen.h"

#include "base/FileUtils.h"
#include "base/Log.h"
#include "base/NotificationCenter.h"
#include "base/PropertyList.h"
#include "base/Value.h"
#include "bridge/Quorix.h"
#include "ccb/AnimationManager.h"
#include "ccb/CustomClassLoader.h"
#include "ccb/LayerLoader.h"
#include "data/Inventory.h"
#include "engine/Application.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "frontend/HomeScreen.h"
#include "frontend/Links.h"
#include "frontend/PopupContainer.h"
#include "frontend/SceneFile.h"
#include "social/FacebookPopUp.h"
#include "ui/SceneBinding.h"
#include "ui/SoundEffects.h"
#include "ui/UiUtils.h"

namespace {

using LoadScreenLoader = engine::ccb::CustomClassLoader<LoadScreen, engine::ccb::LayerLoader>;

}  // namespace

// Static, so the state outlives a single title screen. tokkoClicked reads it to choose between the
// login and the dialog.
bool LoadScreen::TokkoConnected = false;

// Returns null when init fails, and the half-made scene is deleted directly because it has not
// been autoreleased yet. On success the caller gets an autoreleased scene and must not delete it.
LoadScene* LoadScene::create() {
    auto* scene = new LoadScene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

// The callback and the root are cleared before the release, because another holder could keep the
// manager alive with links to a screen that is going away.
LoadScene::~LoadScene() {
    if (animationManager_ != nullptr) {
        animationManager_->clearAnimationCompletedCallback();
        animationManager_->setRootNode(nullptr);
        animationManager_->release();
    }
}

void LoadScene::keepAnimationManager(engine::ccb::AnimationManager* manager) {
    // The reference taken here is the one that the destructor releases.
    engine::assignRetained(animationManager_, manager);
}

LoadScene* LoadScreen::getScene() {
    LoadScene* scene = LoadScene::create();
    engine::Node* root = SceneFile::read(kFile, {{"LoadScreen", LoadScreenLoader::loader()}},
                                         SceneFile::TEXT_IMAGE_BUTTON);
    // Either half may be missing, and the caller then gets null. PlayClicked treats a null hub in
    // the same way and stays where it is.
    if (scene == nullptr || root == nullptr) {
        engine::log("LoadScreen::getScene: no title screen");
        return nullptr;
    }
    engine::ccb::AnimationManager* manager = SceneBinding::attachedManager(root);
    UiUtils::handleScale(root);
    // Runs after the read because intialSetUp works on the buttons bound during it. A root of
    // another class is still shown, but without this setup.
    if (auto* title = dynamic_cast<LoadScreen*>(root)) {
        title->intialSetUp();
    }
    scene->keepAnimationManager(manager);
    scene->addChild(root);
    // Must come after keepAnimationManager: the scene holds its own reference by then, so the
    // manager survives when the root lets go of its user object.
    root->setUserObject(nullptr);
    return scene;
}

LoadScreen* LoadScreen::create() {
    auto* title = new LoadScreen();
    if (!title->init()) {
        delete title;
        return nullptr;
    }
    title->autorelease();
    return title;
}

bool LoadScreen::init() {
    if (!PopupScreen::init()) {
        return false;
    }
    // These registrations last as long as the object, not just while it is on stage; the
    // destructor takes them back.
    engine::NotificationCenter& centre = engine::NotificationCenter::getInstance();
    centre.addObserver(this, &LoadScreen::tokkoAppConnected, "TOKKOAPP_CONNECTED");
    centre.addObserver(this, &LoadScreen::onGpLogin, "GPUSERDATA_JSON");
    centre.addObserver(this, &LoadScreen::listenBackToForeground, engine::APP_FOREGROUND);
    centre.addObserver(this, &LoadScreen::wannaDownloadTokko, "SHOW_TOKKO_PLAY");
    setKeypadEnabled(true);
    return true;
}

LoadScreen::~LoadScreen() {
    engine::log("+LoadScreen::~LoadScreen()");
    unscheduleUpdate();
    // Without this the notification centre could still call a screen that no longer exists.
    engine::NotificationCenter::getInstance().removeAllObservers(this);
    // The list holds the addresses of the members, so releaseMember is given the field itself and
    // not a copy of the pointer.
    for (engine::MenuItemImage** member : {&m_playButton, &gplusButton, &fbButton, &tokkoButton,
                                           &termsButton, &privacyButton, &moreGameButton}) {
        SceneBinding::releaseMember(*member);
    }
    engine::TextureCache::getInstance()->removeUnusedTextures();
    engine::log("-LoadScreen::~LoadScreen()");
}

bool LoadScreen::onAssignMember(engine::Ref* target, const std::string& memberName,
                                engine::Node* node) {
    // Only names meant for this object are matched; for another target, or a name not listed
    // below, the answer is false.
    if (target != this) {
        return false;
    }
    ZOZI_BIND_MEMBER("m_playButton", m_playButton);
    ZOZI_BIND_MEMBER("gplusButton", gplusButton);
    ZOZI_BIND_MEMBER("fbButton", fbButton);
    ZOZI_BIND_MEMBER("tokkoButton", tokkoButton);
    ZOZI_BIND_MEMBER("termsButton", termsButton);
    ZOZI_BIND_MEMBER("privacyButton", privacyButton);
    ZOZI_BIND_MEMBER("moreGameButton", moreGameButton);
    return false;
}

engine::SEL_MenuHandler LoadScreen::onResolveMenuSelector(engine::Ref* target,
                                                          const std::string& name) {
    if (target != this) {
        return nullptr;
    }
    ZOZI_BIND_SELECTOR("playClicked", LoadScreen::PlayClicked);
    // The name in the scene file differs from the method: sendGiftsClicked runs friendsClicked.
    // The strings must match the scene file, so renaming a method changes only the second
    // argument.
    ZOZI_BIND_SELECTOR("sendGiftsClicked", LoadScreen::friendsClicked);
    ZOZI_BIND_SELECTOR("fbClicked", LoadScreen::facebookClicked);
    ZOZI_BIND_SELECTOR("tokkoClicked", LoadScreen::tokkoClicked);
    ZOZI_BIND_SELECTOR("gplusClicked", PopupScreen::GplusClicked);
    ZOZI_BIND_SELECTOR("privacyClicked", LoadScreen::privacyClicked);
    ZOZI_BIND_SELECTOR("termsClicked", LoadScreen::termsClicked);
    ZOZI_BIND_SELECTOR("moreGamesClicked", LoadScreen::moreGameClicked);
    return nullptr;
}

void LoadScreen::intialSetUp() {
    engine::log("+HomeScreen::initialSetUp()");
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    audio->stopBackgroundMusic(false);
    audio->playBackgroundMusic(HomeScreen::kMapMusic, true);
    // The play button is not in this list, so it gets no derived selected and disabled images
    // here.
    for (engine::MenuItemImage* button :
         {gplusButton, fbButton, tokkoButton, termsButton, privacyButton, moreGameButton}) {
        UiUtils::setSelectedAndDisabledImgs(button);
    }
    handleGPIcon();
    engine::log("-HomeScreen::initialSetUp()");
}

// Shows the picture that fits the current Google login. It is called from update every frame, as
// well as after a popup closes and on the return to the foreground, so it has to be cheap when
// nothing has changed.
void LoadScreen::handleGPIcon() {
    if (gplusButton == nullptr) {
        return;
    }
    const char* name = Quorix::isLoggedInGoogle() ? "Connect_Play.png" : "Connect_Google.png";
    auto* normal = dynamic_cast<engine::Sprite*>(gplusButton->getNormalImage());
    engine::SpriteFrame* frame =
        engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (normal == nullptr || frame == nullptr) {
        return;
    }
    // Without this exit the selected and disabled images would be made again on every frame.
    if (normal->getTextureRect() == frame->getRect()) {
        return;  // the same picture: the button's images stay
    }
    // Only the rectangle changes, not the texture, so both pictures must lie in the sheet that the
    // button already uses. The other two images are then derived again to follow the new normal
    // one.
    normal->setTextureRect(frame->getRect());
    UiUtils::setSelectedAndDisabledImgs(gplusButton);
}

// Works on two levels: the Google and Facebook buttons one by one, then the whole menu that holds
// the play button. If the play button is missing or its parent is not a Menu, only the first two
// change.
void LoadScreen::enableMenus(bool enable) {
    for (engine::MenuItemImage* button : {gplusButton, fbButton}) {
        if (button != nullptr) {
            button->setEnabled(enable);
        }
    }
    // The title's other buttons lie under the popups as well (the play button under their
    // middle): their menu takes no touch while a popup is open.
    if (auto* menu = m_playButton != nullptr
                         ? dynamic_cast<engine::Menu*>(m_playButton->getParent())
                         : nullptr) {
        menu->setEnabled(enable);
    }
}

void LoadScreen::PopupCloseCallback() {
    handleGPIcon();
    enableMenus(true);
}

void LoadScreen::onEnter() {
    PopupScreen::onEnter();
    showPromoBox();
    // From here on update runs each frame, so a login or logout shows on the icon without any
    // notification.
    scheduleUpdate();
}

void LoadScreen::onEnterTransitionDidFinish() {
    PopupScreen::onEnterTransitionDidFinish();
    // Turned on here and not in onEnter, so that the screen does not ask for touches while the
    // transition is still running.
    setTouchEnabled(true);
}

void LoadScreen::onExit() {
    stopAllActions();
    PopupScreen::onExit();
}

void LoadScreen::update(float /*dt*/) {
    handleGPIcon();
}

// The login may have changed while the game was in the background, so the icon is checked at once,
// and the music is started again.
void LoadScreen::listenBackToForeground(engine::Ref* /*object*/) {
    handleGPIcon();
    engine::AudioEngine::getInstance()->playBackgroundMusic(HomeScreen::kMapMusic, true);
}

void LoadScreen::PlayClicked(engine::Ref* /*sender*/) {
    SoundEffects::playSound("button");
    // The hub is built before any button is switched off, so a failure leaves nothing to undo.
    HomeScene* hub = HomeScreen::getScene();
    if (hub == nullptr) {
        // The buttons stay on, so the title screen is not left dead.
        engine::log("LoadScreen::PlayClicked: no hub; the title screen stays");
        return;
    }
    // Both steps keep a second tap from building another hub before the scene changes.
    if (m_playButton != nullptr) {
        m_playButton->setEnabled(false);
    }
    enableMenus(false);
    engine::Director::getInstance()->replaceScene(hub);
}

void LoadScreen::facebookClicked(engine::Ref* /*sender*/) {
    SoundEffects::playSound("button");
    // Past this test there is a connection, so neither the login nor the friend requests below
    // start offline.
    if (PopupContainer::isActive || !UiUtils::checkAndDisplayToastMsgForNetConnection()) {
        return;
    }
    if (!Quorix::isLoggedInFB()) {
        Quorix::doFacebookLogin();
        return;
    }
    // Both friend lists are requested before the popup is made, and only for a logged-in player.
    Quorix::getAllFbFriends();
    Quorix::getInAppFbFriends();
    FacebookPopUp* popup = FacebookPopUp::getNode();
    PopupContainer* host = popup != nullptr ? loadPopup() : nullptr;
    if (host == nullptr) {
        return;
    }
    popup->setType("FB");
    addOffset(host, popup);
    enableMenus(false);
    present(host);
}

void LoadScreen::showTokkoConnectDialog() {
    engine::log("+HomeScreen::showTokkoConnectDialog()");
    // With a popup open, getNode and loadPopup are both skipped, and the method goes straight to
    // its closing log line.
    FacebookPopUp* popup = PopupContainer::isActive ? nullptr : FacebookPopUp::getNode();
    PopupContainer* host = popup != nullptr ? loadPopup() : nullptr;
    if (host != nullptr) {
        popup->setType(FacebookPopUp::kTokkoType);
        addOffset(host, popup);
        enableMenus(false);
        present(host);
    }
    engine::log("-HomeScreen::showTokkoConnectDialog()");
}

void LoadScreen::tokkoClicked(engine::Ref* /*sender*/) {
    SoundEffects::playSound("button");
    if (!TokkoConnected) {
        Quorix::doTokkoLogin();
    } else {
        showTokkoConnectDialog();
    }
}

void LoadScreen::friendsClicked(engine::Ref* /*sender*/) {
    SoundEffects::playSound("button");
    sendGiftsCallBack();
}

void LoadScreen::privacyClicked(engine::Ref* /*sender*/) {
    Quorix::openURL(Links::kPrivacyPolicy);
}

void LoadScreen::termsClicked(engine::Ref* /*sender*/) {
    Quorix::openURL(Links::kTermsOfService);
}

void LoadScreen::moreGameClicked(engine::Ref* /*sender*/) {
    Quorix::openMoreGamesPage();
}

void LoadScreen::showRateUs() {
    showRateUsPrompt(4, "RATE US", "Rate Us on Google Play?", "LATER", "YES", true);
}

// The speech bubble comes first, then an open popup, and only then the quit dialog. An active
// popup without a currentPopup uses up the press.
void LoadScreen::keyBackClicked() {
    engine::log("+HomeScreen::keyBackClicked()");
    if (passBackToSpeechBubble()) {
        // the bubble has it
    } else if (PopupContainer::isActive) {
        if (currentPopup != nullptr) {
            currentPopup->hide(nullptr);
        }
    } else {
        showQuitDialog("The monsters will be up to no good in your absence!");
    }
    engine::log("-HomeScreen::keyBackClicked()");
}

void LoadScreen::wannaDownloadTokko(engine::Ref* /*object*/) {
    // A request that arrives while a popup is open is dropped, not kept for later.
    if (PopupContainer::isActive) {
        return;
    }
    // LATER has no target or handler, so it does nothing beyond the prompt itself; YES leads to
    // the store page.
    openConfirmation("Connect to Tokko", "Install tokko to connect with your friends!", "LATER",
                     nullptr, nullptr, "YES", this, menu_selector(LoadScreen::takeMeToTokkoPage));
}

void LoadScreen::takeMeToTokkoPage(engine::Ref* /*sender*/) {
    Quorix::openURL(Links::kTokkoStorePage);
}

// Reports the achievements unlocked so far to Google after a login, so those earned while logged
// out are sent too. The whole list is sent on each such notification, with the game's ids
// translated to Google's through the plist.
void LoadScreen::onGpLogin(engine::Ref* /*object*/) {
    engine::ValueVector list = engine::PropertyList::arrayFromFile(
        engine::FileUtils::fullPathForFilename("Achievements.plist"));
    // The cap keeps the index below kMaxAchievements even if the stored count is larger. A count
    // of 3 visits indexes 0 to 2, and a count of 0 sends nothing.
    uint16_t unlocked = std::min<uint16_t>(Inventory::numAchievementsUnlocked,
                                           static_cast<uint16_t>(Inventory::kMaxAchievements));
    for (uint16_t i = 0; i < unlocked; ++i) {
        for (const engine::Value& entry : list) {
            // An entry without a usable id reads as -1, so it does not match an ordinary id. The
            // search does not stop at a match: if two entries share an id, both are reported.
            if (entry.isMap() && entry["id"].asInt(-1) == Inventory::UnlockedAchievementIDs[i]) {
                Quorix::unlockAchievement(entry["googleID"].asString());
            }
        }
    }
}
