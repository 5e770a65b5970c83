/*
 * Offers the three logins and reports the answers it observes, on screen and in the log. A click
 * only asks Quorix for a login; an observed answer comes later as a notification, and its callback
 * reads the text from Quorix, shows a blinking label and logs a summary. A Facebook answer also
 * sets off the two friend requests, whose answers come back the same way. Showing and hiding run
 * as animation sequences that share one completion callback, animFinished, where the popup becomes
 * invisible and the hub's menus are enabled again.
 */
#include "social/ShareScreen.h"

#include <rapidjson/document.h>

#include <vector>

#include "base/Json.h"
#include "base/Log.h"
#include "base/NotificationCenter.h"
#include "base/UserDefault.h"
#include "bridge/HostCallbacks.h"
#include "bridge/Quorix.h"
#include "ccb/AnimationManager.h"
#include "ccb/CustomClassLoader.h"
#include "ccb/NodeLoader.h"
#include "data/GameConfig.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/MenuItemImage.h"
#include "frontend/HomeScreen.h"
#include "frontend/SceneFile.h"
#include "ui/SceneBinding.h"

namespace {

using ShareScreenLoader = engine::ccb::CustomClassLoader<ShareScreen, engine::ccb::NodeLoader>;

// The destructor walks this list, so it has to name what init observes: a name left out would
// leave behind a callback that holds the destroyed popup.
const char* const kNotifications[] = {"USER_DATA_JSON", "FBUSERDATA_JSON", "FBALLFRIENDS_DATA_JSON",
                                      "FBINAPPFRIENDS_DATA_JSON"};

// The status an answer carries in its envelope, for the log.
std::string statusOf(const std::string& answer) {
    rapidjson::Document document;
    Quorix::fillGameData(document, answer.c_str());
    // Text that does not parse, or whose root is no object, gives "unreadable"; an object without
    // the field gives "none".
    if (document.HasParseError() || !document.IsObject()) {
        return "unreadable";
    }
    return engine::json::getString(document, "responseStatus", "none");
}

}  // namespace

ShareScreen* ShareScreen::getNode() {
    auto* popup = SceneFile::readAs<ShareScreen>(
        kFile, {{"ShareScreen", ShareScreenLoader::loader()}}, SceneFile::SHADOW_LABEL);
    if (popup == nullptr) {
        engine::log("ShareScreen::getNode: no social login popup");
        return nullptr;
    }
    // The pointer is not retained, so the popup's user object must stay set for as long as the
    // popup uses the manager.
    popup->animationManager = SceneBinding::attachedManager(popup);
    if (popup->animationManager != nullptr) {
        popup->animationManager->setAnimationCompletedCallback(popup, &ShareScreen::animFinished);
    }
    popup->setVisible(false);
    // Both steps need the finished tree: the buttons are bound and the children present only after
    // the file is read.
    popup->initialSetUp();
    popup->handleScale();
    return popup;
}

ShareScreen* ShareScreen::create() {
    auto* popup = new ShareScreen();
    if (!popup->init()) {
        // The popup is not in the autorelease pool yet, so after a failed init it is deleted
        // directly.
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

ShareScreen::~ShareScreen() {
    if (animationManager != nullptr) {
        // This body runs before the Node base is torn down, so the manager is still there to be
        // told to drop its callback.
        animationManager->clearAnimationCompletedCallback();
    }
    SceneBinding::releaseMember(m_facebook);
    SceneBinding::releaseMember(m_google);
    SceneBinding::releaseMember(m_tokko);
    for (const char* name : kNotifications) {
        engine::NotificationCenter::getInstance().removeObserver(this, name);
    }
}

bool ShareScreen::init() {
    if (!engine::Node::init()) {
        return false;
    }
    busy = false;
    // Its layout and its status labels lie in the middle of the window.
    setContentSize(engine::Director::getInstance()->getWinSize());
    engine::NotificationCenter& centre = engine::NotificationCenter::getInstance();
    // The notification's argument is ignored, as the callbacks take the answer from Quorix. Each
    // lambda holds a bare this, which is why the destructor has to remove the observers.
    centre.addObserverFunction(this, "USER_DATA_JSON", [this](engine::Ref*) { loginCallBack(); });
    centre.addObserverFunction(this, "FBUSERDATA_JSON",
                               [this](engine::Ref*) { loginFbCallBack(); });
    centre.addObserverFunction(this, "FBALLFRIENDS_DATA_JSON",
                               [this](engine::Ref*) { allFbFriendsCallBack(); });
    centre.addObserverFunction(this, "FBINAPPFRIENDS_DATA_JSON",
                               [this](engine::Ref*) { fbInappFriendsCallBack(); });
    return true;
}

bool ShareScreen::onAssignMember(engine::Ref* target, const std::string& memberName,
                                 engine::Node* node) {
    if (target != this) {
        return false;
    }
    ZOZI_BIND_MEMBER("m_google", m_google);
    ZOZI_BIND_MEMBER("m_facebook", m_facebook);
    ZOZI_BIND_MEMBER("m_tokko", m_tokko);
    return false;
}

engine::SEL_MenuHandler ShareScreen::onResolveMenuSelector(engine::Ref* target,
                                                           const std::string& name) {
    if (target != this) {
        return nullptr;
    }
    ZOZI_BIND_SELECTOR("googleClicked", ShareScreen::googleClicked);
    ZOZI_BIND_SELECTOR("facebookClicked", ShareScreen::facebookClicked);
    ZOZI_BIND_SELECTOR("tokkoClicked", ShareScreen::tokkoClicked);
    return nullptr;
}

engine::ccb::SEL_ControlHandler ShareScreen::onResolveControlSelector(engine::Ref* /*target*/,
                                                                      const std::string& /*name*/) {
    return nullptr;
}

void ShareScreen::googleClicked(engine::Ref* /*sender*/) {
    Quorix::doGooglePlusLogin();
}

void ShareScreen::facebookClicked(engine::Ref* /*sender*/) {
    Quorix::doFacebookLogin();
}

void ShareScreen::tokkoClicked(engine::Ref* /*sender*/) {
    Quorix::doQevLogin();
}

void ShareScreen::initialSetUp() {
    engine::UserDefault& settings = engine::UserDefault::getInstance();
    const std::pair<const char*, engine::MenuItemImage*> logins[] = {
        {"isFbLoggedin", m_facebook}, {"isGpLoggedin", m_google}, {"isTokkoLoggedin", m_tokko}};
    for (const auto& [key, button] : logins) {
        // A missing setting counts as logged out. Buttons are only hidden here, not shown again.
        if (settings.getBoolForKey(key, false) && button != nullptr) {
            button->setVisible(false);
        }
    }
}

void ShareScreen::handleScale() {
    for (engine::Node* child : getChildren()) {
        // Multiplying keeps the file's own proportions: a child at 0.8 by 1.0 with factor 1.5 ends
        // at 1.2 by 1.5. A second call would scale it again, so getNode calls this once.
        child->setScaleX(child->getScaleX() * GameConfig::ScaleFactorForUI);
        child->setScaleY(child->getScaleY() * GameConfig::ScaleFactorForUI);
    }
}

void ShareScreen::appear() {
    setVisible(true);
    if (animationManager == nullptr) {
        engine::log("ShareScreen::appear: no animation manager");
        return;
    }
    animationManager->runAnimationsForSequenceNamed("appear");
    // isBusy stays true from here until animFinished runs.
    busy = true;
}

void ShareScreen::dissapper() {
    if (animationManager == nullptr) {
        // Without its sequences the popup would never hide, and the hub would stay disabled.
        engine::log("ShareScreen::dissapper: no animation manager; hidden at once");
        setVisible(false);
        // The cast gives null for no parent or one that is not the hub, and then there are no
        // menus to enable.
        if (auto* hub = dynamic_cast<HomeScreen*>(getParent())) {
            hub->enableMenus(true);
        }
        return;
    }
    // This only starts the sequence; the popup stays visible until animFinished sees that "hide"
    // has ended.
    animationManager->runAnimationsForSequenceNamed("hide");
    busy = true;
}

void ShareScreen::animFinished() {
    busy = false;
    const std::string ended =
        animationManager != nullptr ? animationManager->getLastCompletedSequenceName() : "";
    engine::log("%s", ended.c_str());
    // The callback serves both sequences. The end of "appear", or an empty name without a manager,
    // only clears busy.
    if (ended != "hide") {
        return;
    }
    setVisible(false);
    if (auto* hub = dynamic_cast<HomeScreen*>(getParent())) {
        hub->enableMenus(true);
    }
}

void ShareScreen::showStatus(const std::string& text) {
    engine::LabelTTF* label = engine::LabelTTF::create(text, kLabelFont, kLabelFontSize);
    if (label == nullptr) {
        engine::log("ShareScreen: no status label for \"%s\"", text.c_str());
        return;
    }
    engine::Size window = engine::Director::getInstance()->getWinSize();
    label->setPosition(window.width * 0.5f, window.height * 0.5f);
    addChild(label, kLabelZOrder);
    // Ten blinks in 2.0 seconds are 0.2 seconds each, after which the label removes itself.
    // Answers that come closer together than those two seconds lay their labels over each other.
    label->runAction(engine::Sequence::create(engine::Blink::create(2.0f, 10),
                                              engine::RemoveSelf::create(true)));
}

void ShareScreen::logAnswer(const char* what, const std::string& answer) {
    // The size is in bytes, not characters: an answer of "{}" to the request for all friends logs
    // as "all friends: status none, 2 bytes".
    Quorix::Log(kLogTag, std::string(what) + ": status " + statusOf(answer) + ", " +
                             std::to_string(answer.size()) + " bytes");
}

void ShareScreen::loginCallBack() {
    showStatus("QevDone Done");
    logAnswer("player login", Quorix::qevUserJson);
}

void ShareScreen::loginFbCallBack() {
    logAnswer("Facebook login", Quorix::fbUserJson);
    showStatus("Facebook Done");
    // A failed or cancelled login leaves the player logged out, as the bridge has it.
    if (!HostCallbacks::isFailedFacebookLogin(Quorix::fbUserJson)) {
        engine::UserDefault::getInstance().setBoolForKey("isFbLoggedin", true);
    }
    // The answers arrive later through the observers set in init, which run allFbFriendsCallBack
    // and fbInappFriendsCallBack.
    Quorix::getAllFbFriends();
    Quorix::getInAppFbFriends();
}

void ShareScreen::allFbFriendsCallBack() {
    showStatus("AllFriends Done");
    logAnswer("all friends", Quorix::allFbFriendsJson);
}

void ShareScreen::fbInappFriendsCallBack() {
    showStatus("InAppFrineds Done");
    logAnswer("friends who play", Quorix::inAppFbFriendsJson);
}

void ShareScreen::loginGoogleCallBack() {
    showStatus("Google Done");
    logAnswer("Google sign-in", Quorix::gpUserJson);
}

engine::MenuItem* ShareScreen::closeButton() const {
    // The menu tagged kMenuTag, wherever the file puts it inside the content node.
    std::vector<const engine::Node*> pending = {getChildByTag(kContentTag)};
    // A depth-first walk with its own stack, taking the last child first. A missing content node
    // puts a null on the stack, which is skipped, and the result is null.
    while (!pending.empty()) {
        const engine::Node* node = pending.back();
        pending.pop_back();
        if (node == nullptr) {
            continue;
        }
        if (node->getTag() == kMenuTag) {
            // The first menu with the tag ends the search, even when it has no close item; the
            // cast then gives null.
            return dynamic_cast<engine::MenuItem*>(node->getChildByTag(kCloseTag));
        }
        for (const engine::Node* child : node->getChildren()) {
            pending.push_back(child);
        }
    }
    return nullptr;
}
