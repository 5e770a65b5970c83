/*
 * Shows who sent the player gifts and lets the player answer. The type set before doinitalSetUp
 * picks one of two paths: a messaging app gift is only shown and acknowledged, while Facebook
 * gifts are counted, consumed by request id and then answered by sender id. Both paths work on
 * shared Quorix data, so the sender list has to survive from the setup until a button handler
 * empties it.
 */
#include "social/GiftsReceivedPopUp.h"

#include <vector>

#include "base/Log.h"
#include "bridge/Quorix.h"
#include "ccb/CustomClassLoader.h"
#include "ccb/LayerLoader.h"
#include "data/GameConfig.h"
#include "engine/LabelTTF.h"
#include "frontend/PopupContainer.h"
#include "frontend/SceneFile.h"
#include "social/FriendRequests.h"
#include "social/SocialPopup.h"
#include "ui/SceneBinding.h"
#include "ui/TextImageButton.h"

namespace {

using GiftsReceivedPopUpLoader =
    engine::ccb::CustomClassLoader<GiftsReceivedPopUp, engine::ccb::LayerLoader>;

}  // namespace

GiftsReceivedPopUp* GiftsReceivedPopUp::getGiftsLayer() {
    // The loader registered under the custom class name makes the root of the file a
    // GiftsReceivedPopUp; the flags name the extra widget kinds to be read.
    auto* popup = SceneFile::readAs<GiftsReceivedPopUp>(
        kFile, {{"GiftsReceivedPopUp", GiftsReceivedPopUpLoader::loader()}},
        SceneFile::ANIMATED_BUTTON | SceneFile::TEXT_IMAGE_BUTTON | SceneFile::SHADOW_LABEL);
    if (popup == nullptr) {
        engine::log("GiftsReceivedPopUp::getGiftsLayer: no received gifts popup");
        return nullptr;
    }
    // The host animates the popup; the file's own sequences are not played.
    popup->setUserObject(nullptr);
    // The members are filled through onAssignMember during the read, so they can be checked only
    // now.
    ZOZI_REQUIRE_MEMBER(popup->Heading);
    ZOZI_REQUIRE_MEMBER(popup->PeopleList);
    ZOZI_REQUIRE_MEMBER(popup->LeftButton);
    popup->setScale(GameConfig::ScaleFactorForUIMin);
    return popup;
}

GiftsReceivedPopUp* GiftsReceivedPopUp::create() {
    auto* popup = new GiftsReceivedPopUp();
    if (!popup->init()) {
        // A plain delete is right here because the object has not yet been handed to the
        // autorelease pool.
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

// Gives back the references that the bound members hold.
GiftsReceivedPopUp::~GiftsReceivedPopUp() {
    SceneBinding::releaseMember(Heading);
    SceneBinding::releaseMember(PeopleList);
    SceneBinding::releaseMember(LeftButton);
}

bool GiftsReceivedPopUp::init() {
    SceneBinding::releaseMember(LeftButton);
    return engine::Layer::init();
}

bool GiftsReceivedPopUp::onAssignMember(engine::Ref* target, const std::string& memberName,
                                        engine::Node* node) {
    // Names meant for another target are declined, so only this popup's own members are bound.
    if (target != this) {
        return false;
    }
    ZOZI_BIND_MEMBER("Heading", Heading);
    ZOZI_BIND_MEMBER("PeopleList", PeopleList);
    ZOZI_BIND_MEMBER("LeftButton", LeftButton);
    return false;
}

engine::SEL_MenuHandler GiftsReceivedPopUp::onResolveMenuSelector(engine::Ref* target,
                                                                  const std::string& name) {
    if (target != this) {
        return nullptr;
    }
    ZOZI_BIND_SELECTOR("sendBackClicked", GiftsReceivedPopUp::sendBack);
    ZOZI_BIND_SELECTOR("hide", GiftsReceivedPopUp::closeButtonClicked);
    return nullptr;
}

engine::ccb::SEL_ControlHandler GiftsReceivedPopUp::onResolveControlSelector(
    engine::Ref* /*target*/, const std::string& /*name*/) {
    return nullptr;
}

void GiftsReceivedPopUp::doinitalSetUp() {
    // A type that was never set is an empty text and therefore takes the Facebook path.
    if (isTokko()) {
        if (PeopleList != nullptr) {
            PeopleList->setString(Quorix::tokkoGiftName + " has sent you a Roze Ror!");
        }
        if (LeftButton != nullptr) {
            // Only this path relabels the button; for Facebook gifts it keeps the text from the
            // file.
            LeftButton->setText("OK");
        }
        return;
    }
    const size_t count = Quorix::m_fbGiftUser.size();
    Quorix::logCounter("social_gift_received", Quorix::qevid, std::to_string(count), "", "", "", "",
                       "", "", "");
    if (PeopleList != nullptr) {
        PeopleList->setString(buttomText(static_cast<int>(count)));
    }
    // Only the request ids are copied out, which leaves m_fbGiftUser intact for buttomText and
    // sendBack.
    std::vector<std::string> requests;
    for (const giftReceivedUser& gift : Quorix::m_fbGiftUser) {
        requests.push_back(gift.requestId);
    }
    if (!requests.empty()) {
        Quorix::clearFbData(requests);
    }
}

// The name comes from the first list entry and the number from the argument, so the caller has to
// keep the two in step. With Ann first, a count of 1 gives " Ann has sent you a Roze Ror" and a
// count of 3 gives " Ann and 2 others have sent you Davu Zezi".
std::string GiftsReceivedPopUp::buttomText(int count) const {
    if (count < 0) {
        return " ";
    }
    std::string text;
    if (!Quorix::m_fbGiftUser.empty()) {
        text += " " + Quorix::m_fbGiftUser.front().senderName;
    }
    if (count > 1) {
        text += " and " + std::to_string(count - 1) + " others have sent you Davu Zezi";
    } else {
        text += " has sent you a Roze Ror";
    }
    return text;
}

void GiftsReceivedPopUp::sendBack(engine::Ref* /*sender*/) {
    if (isTokko()) {
        // Has to be cleared here, because closeButtonClicked empties only the Facebook list.
        Quorix::tokkoGiftName.clear();
        closeButtonClicked(nullptr);
        return;
    }
    if (Quorix::m_fbGiftUser.empty()) {
        return;
    }
    // One entry per gift, so a friend who sent two gifts appears twice and the logged number
    // counts gifts, not people.
    std::vector<std::string> senders;
    for (const giftReceivedUser& gift : Quorix::m_fbGiftUser) {
        senders.push_back(gift.senderId);
    }
    if (Quorix::sendFbRequest(senders, FriendRequests::giftText())) {
        Quorix::logCounter("social_send_back", Quorix::qevid, std::to_string(senders.size()), "",
                           "", "", "", "", "", "");
    } else {
        engine::log(
            "GiftsReceivedPopUp::sendBack: the host cannot send requests; nobody was "
            "sent one");
    }
    // Runs whether or not the send went through, so the same gifts cannot be answered a second
    // time.
    Quorix::m_fbGiftUser.clear();
    closeButtonClicked(nullptr);
}

void GiftsReceivedPopUp::closeButtonClicked(engine::Ref* /*sender*/) {
    // Emptied before the host is looked up, so the gifts are forgotten even when no host is found.
    Quorix::m_fbGiftUser.clear();
    if (PopupContainer* host = SocialPopup::hostOf(this, "GiftsReceivedPopUp")) {
        host->hide(nullptr);
    }
}
