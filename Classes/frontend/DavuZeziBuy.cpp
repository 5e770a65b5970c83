/*
 * Runs the lives dialog and supplies the class for the confirmation dialog, whose texts and
 * actions come from the screen that opens it. The scene reader fills the members and resolves the
 * button handlers by name. Buying and closing both end in hideClicked, while asking friends passes
 * its follow-up to the host as a close callback. The dialog looks upwards for its surroundings:
 * the host is its parent's parent, and the hub is the host's parent.
 */
#include "frontend/DavuZeziBuy.h"

#include "base/Log.h"
#include "bridge/Purchases.h"
#include "bridge/Quorix.h"
#include "ccb/CustomClassLoader.h"
#include "ccb/NodeLoader.h"
#include "data/GameConfig.h"
#include "engine/LabelTTF.h"
#include "frontend/HomeScreen.h"
#include "frontend/PopupContainer.h"
#include "frontend/SceneFile.h"
#include "frontend/ShopCard.h"
#include "ui/SceneBinding.h"
#include "ui/SoundEffects.h"
#include "ui/TextImageButton.h"
#include "ui/UiUtils.h"

namespace {

using DavuZeziBuyLoader = engine::ccb::CustomClassLoader<DavuZeziBuy, engine::ccb::NodeLoader>;

}  // namespace

DavuZeziBuy* DavuZeziBuy::getDavuZeziBuy(const std::string& path) {
    auto* dialog =
        SceneFile::readAs<DavuZeziBuy>(path, {{"DavuZeziBuy", DavuZeziBuyLoader::loader()}},
                                       SceneFile::TEXT_IMAGE_BUTTON | SceneFile::SHADOW_LABEL);
    if (dialog == nullptr) {
        engine::log("DavuZeziBuy::getDavuZeziBuy: no dialog from %s", path.c_str());
        return nullptr;
    }
    // The factor multiplies the scale set in the file instead of replacing it: a root at 0.5 with
    // a factor of 1.2 ends at 0.6.
    dialog->setScale(dialog->getScale() * GameConfig::ScaleFactorForUIMin);
    return dialog;
}

DavuZeziBuy* DavuZeziBuy::create() {
    auto* dialog = new DavuZeziBuy();
    if (!dialog->init()) {
        delete dialog;
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

DavuZeziBuy::~DavuZeziBuy() {
    // buyClicked gives Purchases a pointer to this dialog, so its end is reported before anything
    // is released.
    Purchases::screenClosed(this);
    SceneBinding::releaseMember(Heading);
    SceneBinding::releaseMember(Timer);
    SceneBinding::releaseMember(LeftButton);
    SceneBinding::releaseMember(RightButton);
    SceneBinding::releaseMember(closeButton);
    SceneBinding::releaseMember(rechargein);
}

bool DavuZeziBuy::onAssignMember(engine::Ref* target, const std::string& memberName,
                                 engine::Node* node) {
    if (target != this) {
        return false;
    }
    ZOZI_BIND_MEMBER("Heading", Heading);
    ZOZI_BIND_MEMBER("Timer", Timer);
    ZOZI_BIND_MEMBER("LeftButton", LeftButton);
    ZOZI_BIND_MEMBER("RightButton", RightButton);
    ZOZI_BIND_MEMBER("closeButton", closeButton);
    ZOZI_BIND_MEMBER("rechargein", rechargein);
    return false;
}

engine::SEL_MenuHandler DavuZeziBuy::onResolveMenuSelector(engine::Ref* target,
                                                           const std::string& name) {
    if (target != this) {
        return nullptr;
    }
    ZOZI_BIND_SELECTOR("hide", DavuZeziBuy::hideClicked);
    ZOZI_BIND_SELECTOR("buyClicked", DavuZeziBuy::buyClicked);
    ZOZI_BIND_SELECTOR("askClicked", DavuZeziBuy::askClicked);
    return nullptr;
}

// Null covers a dialog without a parent as well as one placed directly on a screen, so callers
// must test the result.
PopupContainer* DavuZeziBuy::host() const {
    engine::Node* holder = getParent();
    return holder != nullptr ? dynamic_cast<PopupContainer*>(holder->getParent()) : nullptr;
}

void DavuZeziBuy::hideClicked(engine::Ref* /*sender*/) {
    SoundEffects::playSound("close");
    // The update stops before the host is looked up, so it ends even for a dialog that is in no
    // host.
    unscheduleUpdate();
    PopupContainer* popupHost = host();
    if (popupHost == nullptr) {
        engine::log("DavuZeziBuy::hideClicked: the dialog is not in a popup host");
        return;
    }
    popupHost->hide(nullptr);
}

void DavuZeziBuy::buyClicked(engine::Ref* sender) {
    // A tap while the host still shows (its hide is then dropped) starts no second purchase;
    // it asks the host to hide once more.
    Purchases::buyFor(this, kLivesProduct);
    hideClicked(sender);
}

// Three conditions are checked in turn: connection, login, host. Each early return leaves the
// dialog open, and after a login the player has to tap again, since nothing here resumes the
// request.
void DavuZeziBuy::askClicked(engine::Ref* /*sender*/) {
    if (!UiUtils::checkAndDisplayToastMsgForNetConnection()) {
        return;
    }
    if (!Quorix::isLoggedInFB()) {
        Quorix::doFacebookLogin();
        return;
    }
    PopupContainer* popupHost = host();
    if (popupHost == nullptr) {
        engine::log("DavuZeziBuy::askClicked: the dialog is not in a popup host");
        return;
    }
    // The ask-friends picker opens once the host has closed (its target stays the opener, which
    // must then be the hub).
    if (dynamic_cast<HomeScreen*>(popupHost->closeCallbackTarget) != nullptr) {
        // The callback is a HomeScreen method cast to a general type, so it may only be set when
        // the target really is a HomeScreen; on another class the call would be undefined. It is
        // set before hide, so it is in place when the host closes.
        popupHost->closeCallback = static_cast<engine::SEL_CallFunc>(&HomeScreen::chaiCupClosed);
    } else {
        engine::log("DavuZeziBuy::askClicked: not opened by the hub; no friend picker");
    }
    popupHost->hide(nullptr);
}

void DavuZeziBuy::update(float /*dt*/) {
    // The button comes before the search for the hub, so its price is kept up to date even where
    // no hub is found.
    if (RightButton != nullptr) {
        std::string price = ShopCard::storePrice(kLivesProduct);
        const std::string text = price.empty() ? ShopCard::kBuyText : price;
        // The text is fitted again just when it differs, which spares the work on most frames. A
        // price that arrives while the dialog is open replaces kBuyText on the next frame.
        if (RightButton->getTextLabel() == nullptr ||
            RightButton->getTextLabel()->getString() != text) {
            ShopCard::setFittedText(RightButton, text, TextImageButton::kTextScale);
        }
    }
    PopupContainer* popupHost = host();
    auto* hub = popupHost != nullptr ? dynamic_cast<HomeScreen*>(popupHost->getParent()) : nullptr;
    if (hub == nullptr || Timer == nullptr || rechargein == nullptr) {
        return;
    }
    // The hub's text "0:0" stands for no refill pending and hides both labels. With any other
    // text, a hub holding 2 lives makes Timer read "2".
    if (hub->getTimerString() != "0:0") {
        Timer->setString(std::to_string(hub->getCachedLives()));
    } else {
        Timer->setVisible(false);
        rechargein->setVisible(false);
    }
}
