/*
 * Loads the popup from its scene file, binds its two members and callbacks, and routes button
 * presses by tag. Opening a picker of the game's own takes two steps: the choice is registered
 * with SocialPopup first, and the host is then asked to hide. The messaging-app picker and the
 * page button leave the popup open.
 */
#include "social/FacebookPopUp.h"

#include "base/Log.h"
#include "bridge/Quorix.h"
#include "ccb/CustomClassLoader.h"
#include "ccb/LayerLoader.h"
#include "data/GameConfig.h"
#include "engine/LabelTTF.h"
#include "frontend/PopupContainer.h"
#include "frontend/SceneFile.h"
#include "social/SocialPopup.h"
#include "social/SocialSettings.h"
#include "ui/SceneBinding.h"

namespace {

using FacebookPopUpLoader = engine::ccb::CustomClassLoader<FacebookPopUp, engine::ccb::LayerLoader>;

}  // namespace

FacebookPopUp* FacebookPopUp::getNode() {
    // The loader is registered under the custom class name the file uses, so the reader builds a
    // FacebookPopUp for that node and binds its members during the read.
    auto* popup =
        SceneFile::readAs<FacebookPopUp>(kFile, {{"FacebookPopUp", FacebookPopUpLoader::loader()}},
                                         SceneFile::TEXT_IMAGE_BUTTON | SceneFile::SHADOW_LABEL);
    if (popup == nullptr) {
        engine::log("FacebookPopUp::getNode: no Facebook popup");
        return nullptr;
    }
    // The host animates the popup; the file's own sequences are not played.
    popup->setUserObject(nullptr);
    // Checked before handleScale, which works on scaleNode.
    ZOZI_REQUIRE_MEMBER(popup->scaleNode);
    ZOZI_REQUIRE_MEMBER(popup->heading);
    popup->handleScale();
    popup->setTag(kTag);
    return popup;
}

FacebookPopUp* FacebookPopUp::create() {
    auto* popup = new FacebookPopUp();
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

// Gives back the references that binding took on the two nodes.
FacebookPopUp::~FacebookPopUp() {
    SceneBinding::releaseMember(scaleNode);
    SceneBinding::releaseMember(heading);
}

bool FacebookPopUp::init() {
    SceneBinding::releaseMember(scaleNode);
    return engine::Layer::init();
}

bool FacebookPopUp::onAssignMember(engine::Ref* target, const std::string& memberName,
                                   engine::Node* node) {
    // Names meant for another target are refused, so the popup binds only what the file addresses
    // to it.
    if (target != this) {
        return false;
    }
    ZOZI_BIND_MEMBER("scaleNode", scaleNode);
    ZOZI_BIND_MEMBER("heading", heading);
    return false;
}

engine::SEL_MenuHandler FacebookPopUp::onResolveMenuSelector(engine::Ref* target,
                                                             const std::string& name) {
    if (target != this) {
        return nullptr;
    }
    ZOZI_BIND_SELECTOR("buttonClicked", FacebookPopUp::buttonClicked);
    ZOZI_BIND_SELECTOR("hide", FacebookPopUp::hide);
    return nullptr;
}

// Refuses every name, as the popup's callbacks are all menu selectors.
engine::ccb::SEL_ControlHandler FacebookPopUp::onResolveControlSelector(
    engine::Ref* /*target*/, const std::string& /*name*/) {
    return nullptr;
}

void FacebookPopUp::handleScale() {
    SocialPopup::scaleContent(scaleNode, getScale() * GameConfig::ScaleFactorForUIMin,
                              {kGiftTag, kInviteTag, kPageTag});
}

void FacebookPopUp::buttonClicked(engine::Ref* sender) {
    // Looked up before the tag is read, so outside a host even the page button does nothing.
    PopupContainer* host = SocialPopup::hostOf(this, "FacebookPopUp::buttonClicked");
    if (host == nullptr) {
        return;
    }
    auto* button = dynamic_cast<engine::Node*>(sender);
    // A sender that is null or not a node gets -1, which matches none of the button tags.
    int tag = button != nullptr ? button->getTag() : -1;
    if (tag == kPageTag) {
        Quorix::openFacebookPage(SocialSettings::kFacebookPageId);
        return;
    }
    if (tag != kGiftTag && tag != kInviteTag) {
        return;
    }
    if (isTokko()) {
        Quorix::getTokkoFriendsPickerDialog(kTokkoLimit, TOKKO_FILTER_IN_APP,
                                            tag == kGiftTag ? kTokkoGiftMode : kTokkoInviteMode);
        return;
    }
    SocialPopup::Next next =
        tag == kGiftTag ? SocialPopup::Next::GIFT_PICKER : SocialPopup::Next::INVITE_PICKER;
    // Must come before the hide, since the picker opens in answer to the close. If the request is
    // refused, the popup stays open.
    if (!SocialPopup::openAfterClose(host, next, "FacebookPopUp::buttonClicked")) {
        return;
    }
    // A host still showing or hiding ignores this; the picker then follows its next close.
    host->hide(nullptr);
}

void FacebookPopUp::hide(engine::Ref* /*sender*/) {
    SocialPopup::playCloseAndHide(this, "FacebookPopUp::hide");
}
