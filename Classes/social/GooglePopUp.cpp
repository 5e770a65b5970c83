/*
 * Offers achievements, leaderboards and sign-out for Google Play Games in a popup read from a
 * scene file. The buttons share one handler, which first checks the sign-in and then picks the
 * action by the tag of the tapped node. Closing goes through SocialPopup, as does the scaling of
 * the content.
 */
#include "social/GooglePopUp.h"

#include "base/Log.h"
#include "bridge/Quorix.h"
#include "ccb/CustomClassLoader.h"
#include "ccb/NodeLoader.h"
#include "data/GameConfig.h"
#include "frontend/SceneFile.h"
#include "social/SocialPopup.h"
#include "ui/SceneBinding.h"

namespace {

// A plain-node loader: the root takes only the properties every node has.
using GooglePopUpLoader = engine::ccb::CustomClassLoader<GooglePopUp, engine::ccb::NodeLoader>;

}  // namespace

GooglePopUp* GooglePopUp::getNode() {
    auto* popup =
        SceneFile::readAs<GooglePopUp>(kFile, {{"GooglePopUp", GooglePopUpLoader::loader()}},
                                       SceneFile::TEXT_IMAGE_BUTTON | SceneFile::SHADOW_LABEL);
    if (popup == nullptr) {
        engine::log("GooglePopUp::getNode: no Google Play Games popup");
        return nullptr;
    }
    // The host animates the popup; the file's own sequences are not played.
    popup->setUserObject(nullptr);
    ZOZI_REQUIRE_MEMBER(popup->scaleNode);
    // Needs scaleNode, which is bound while the file is read, so it cannot move into init.
    popup->handleScale();
    popup->setTag(kTag);
    return popup;
}

GooglePopUp* GooglePopUp::create() {
    auto* popup = new GooglePopUp();
    if (!popup->init()) {
        // Not autoreleased yet at this point, so the failed object is deleted directly.
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

GooglePopUp::~GooglePopUp() {
    SceneBinding::releaseMember(scaleNode);
}

bool GooglePopUp::init() {
    SceneBinding::releaseMember(scaleNode);
    return engine::Layer::init();
}

bool GooglePopUp::onAssignMember(engine::Ref* target, const std::string& memberName,
                                 engine::Node* node) {
    if (target != this) {
        return false;
    }
    ZOZI_BIND_MEMBER("scaleNode", scaleNode);
    return false;
}

engine::SEL_MenuHandler GooglePopUp::onResolveMenuSelector(engine::Ref* target,
                                                           const std::string& name) {
    if (target != this) {
        return nullptr;
    }
    ZOZI_BIND_SELECTOR("buttonClicked", GooglePopUp::buttonClicked);
    // Both selector names lead to the same handler; the sender's tag, not the name, tells the
    // buttons apart.
    ZOZI_BIND_SELECTOR("actionClicked", GooglePopUp::buttonClicked);
    ZOZI_BIND_SELECTOR("hide", GooglePopUp::hide);
    return nullptr;
}

engine::ccb::SEL_ControlHandler GooglePopUp::onResolveControlSelector(engine::Ref* /*target*/,
                                                                      const std::string& /*name*/) {
    return nullptr;
}

void GooglePopUp::handleScale() {
    // Multiplies the popup's own scale by the interface factor: 1.0 with a factor of 0.8 passes
    // 0.8. The root's scale is not changed here, unlike in the received gifts popup.
    SocialPopup::scaleContent(scaleNode, getScale() * GameConfig::ScaleFactorForUIMin,
                              {kAchievementsTag, kLeaderboardsTag});
}

void GooglePopUp::buttonClicked(engine::Ref* sender) {
    // The sign-in belongs to the Java side and can end while the popup is open.
    if (!Quorix::isLoggedInGoogle()) {
        // Only the login is started. The tapped action is not remembered, and the popup stays open
        // for another tap.
        Quorix::doGooglePlusLogin();
        return;
    }
    auto* button = dynamic_cast<engine::Node*>(sender);
    // The cast gives null for a missing sender or one that is not a node, and -1 then stands in
    // for the tag.
    int tag = button != nullptr ? button->getTag() : -1;
    if (tag == kAchievementsTag) {
        Quorix::displayAchievements();
    } else if (tag == kLeaderboardsTag) {
        Quorix::displayAllLeaderboards();
    } else {
        // Every tag other than the two above ends here, so a new button bound to this handler
        // needs its own branch first or it will sign the player out.
        Quorix::doGooglePlusSignOut();
        // Only sign-out closes the popup; the other two actions leave it open.
        hide(nullptr);
    }
}

void GooglePopUp::hide(engine::Ref* /*sender*/) {
    SocialPopup::playCloseAndHide(this, "GooglePopUp::hide");
}
