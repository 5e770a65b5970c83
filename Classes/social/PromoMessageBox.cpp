/*
 * Shows the remotely worded promotion box and closes it either alone or together with its host.
 * The box is read from its scene file, which fills the members through onAssignMember; setText
 * then puts in the texts and registers for touches, so a loaded box stays passive until that call.
 * A touch outside the panel starts the "hide" sequence, whose end removes the box from its parent,
 * while the button runs the action and closes the whole host. The takingTouches flag ties these
 * paths together, since whichever way the box goes, the touch registration has to be given back.
 */
#include "social/PromoMessageBox.h"

#include "base/FileUtils.h"
#include "base/Log.h"
#include "bridge/LeanPlumVariable.h"
#include "bridge/Quorix.h"
#include "ccb/AnimationManager.h"
#include "ccb/CustomClassLoader.h"
#include "ccb/NodeLoader.h"
#include "data/GameConfig.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "engine/Touch.h"
#include "frontend/PopupContainer.h"
#include "frontend/SceneFile.h"
#include "social/SocialPopup.h"
#include "ui/AnimatedButtons.h"
#include "ui/SceneBinding.h"

namespace {

using PromoMessageBoxLoader =
    engine::ccb::CustomClassLoader<PromoMessageBox, engine::ccb::NodeLoader>;

// A directory and a file name with exactly one separator between them.
std::string joinPath(const std::string& directory, const std::string& name) {
    // The empty test comes first because back() on an empty string is undefined. "files/" and
    // "files" both give "files/PromoIcon.png".
    if (!directory.empty() && directory.back() == '/') {
        return directory + name;
    }
    return directory + "/" + name;
}

}  // namespace

PromoMessageBox* PromoMessageBox::create() {
    auto* box = new PromoMessageBox();
    box->init();
    box->autorelease();
    return box;
}

PromoMessageBox* PromoMessageBox::loadFromCCBI() {
    auto* box = SceneFile::readAs<PromoMessageBox>(
        kFile, {{"PromoMessageBox", PromoMessageBoxLoader::loader()}}, SceneFile::ANIMATED_BUTTON);
    if (box == nullptr) {
        engine::log("PromoMessageBox::loadFromCCBI: no promotion box");
        return nullptr;
    }
    // The manager is retained here before the user object is cleared, because clearing it may drop
    // the reference that kept the manager alive.
    box->setAnimationManager(SceneBinding::attachedManager(box));
    box->setUserObject(nullptr);
    ZOZI_REQUIRE_MEMBER(box->promoTitle);
    ZOZI_REQUIRE_MEMBER(box->promoInfo);
    ZOZI_REQUIRE_MEMBER(box->ctaButton);
    ZOZI_REQUIRE_MEMBER(box->promoIcon);
    ZOZI_REQUIRE_MEMBER(box->promoPopup);
    engine::Size window = engine::Director::getInstance()->getWinSize();
    box->setPosition(window.width * 0.5f, window.height * 0.5f);
    box->setTag(kTag);
    box->updateIcon();
    return box;
}

PromoMessageBox::~PromoMessageBox() {
    stopTakingTouches();
    if (animationManager != nullptr) {
        animationManager->clearAnimationCompletedCallback();
    }
    SceneBinding::releaseMember(animationManager);
    SceneBinding::releaseMember(promoTitle);
    SceneBinding::releaseMember(promoInfo);
    SceneBinding::releaseMember(ctaButton);
    SceneBinding::releaseMember(promoIcon);
    SceneBinding::releaseMember(promoPopup);
}

bool PromoMessageBox::onAssignMember(engine::Ref* target, const std::string& memberName,
                                     engine::Node* node) {
    if (target != this) {
        return false;
    }
    ZOZI_BIND_MEMBER("promoTitle", promoTitle);
    ZOZI_BIND_MEMBER("promoInfo", promoInfo);
    ZOZI_BIND_MEMBER("ctaButton", ctaButton);
    ZOZI_BIND_MEMBER("promoIcon", promoIcon);
    ZOZI_BIND_MEMBER("promoPopup", promoPopup);
    return false;
}

engine::SEL_MenuHandler PromoMessageBox::onResolveMenuSelector(engine::Ref* target,
                                                               const std::string& name) {
    if (target != this) {
        return nullptr;
    }
    ZOZI_BIND_SELECTOR("ctaClicked", PromoMessageBox::ctaClicked);
    return nullptr;
}

engine::ccb::SEL_ControlHandler PromoMessageBox::onResolveControlSelector(
    engine::Ref* /*target*/, const std::string& /*name*/) {
    return nullptr;
}

void PromoMessageBox::setAnimationManager(engine::ccb::AnimationManager* manager) {
    engine::assignRetained(animationManager, manager);
}

void PromoMessageBox::setText(const char* title, const char* info, const char* buttonText) {
    // Only null keeps the file's text; an empty string is written and blanks the label.
    if (title != nullptr && promoTitle != nullptr) {
        promoTitle->setString(title);
    }
    if (info != nullptr && promoInfo != nullptr) {
        promoInfo->setString(info);
    }
    if (buttonText != nullptr && ctaButton != nullptr) {
        ctaButton->setText(buttonText);
    }
    // The flag keeps a second call from registering the box twice. The last argument makes a
    // claimed touch stop at this box, so the handlers after it do not see it.
    if (!takingTouches) {
        engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(
            this, kTouchPriority, true);
        takingTouches = true;
    }
}

void PromoMessageBox::stopTakingTouches() {
    // hide, onExit and the destructor can all come here for the same box; the flag lets only the
    // first one unregister it.
    if (takingTouches) {
        engine::Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
        takingTouches = false;
    }
}

void PromoMessageBox::onExit() {
    // Gone with its host or its screen: the screen's touches are the screen's again.
    stopTakingTouches();
    engine::Node::onExit();
}

void PromoMessageBox::updateIcon() {
    const std::string path = joinPath(engine::FileUtils::getWritablePath(), kIconFile);
    if (!engine::FileUtils::isFileExist(path)) {
        return;
    }
    if (promoIcon == nullptr) {
        engine::log("PromoMessageBox::updateIcon: no icon to show %s in", kIconFile);
        return;
    }
    // A file the phone replaced since an earlier promotion is read again.
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    // addImage answers a known path from the cache, so the old texture has to be dropped first or
    // the replaced file would not be seen.
    cache->removeTextureForKey(path);
    engine::Texture2D* texture = cache->addImage(path);
    if (texture == nullptr) {
        return;
    }
    // Setting the texture does not fit the sprite's rectangle to it, so the rectangle is set to
    // the new picture's full size: a 128 by 96 file gives (0, 0, 128, 96).
    promoIcon->setTexture(texture);
    promoIcon->setTextureRect(
        engine::Rect(0, 0, texture->getContentSize().width, texture->getContentSize().height));
}

bool PromoMessageBox::ccTouchBegan(engine::Touch* touch) {
    if (touch == nullptr) {
        return false;
    }
    engine::Vec2 at = touch->getLocation();
    engine::log("Got Message %f, %f", at.x, at.y);
    // Without a bound panel the size is zero, the area shrinks to the window's middle point and
    // nearly any touch closes the box.
    engine::Size panel = promoPopup != nullptr ? promoPopup->getContentSize() : engine::Size();
    float w = panel.width * GameConfig::ScaleFactorForUIMin;
    float h = panel.height * GameConfig::ScaleFactorForUIMin;
    engine::Size window = engine::Director::getInstance()->getWinSize();
    // A 600 by 400 panel at factor 0.5 in a 960 by 640 window gives an area from (330, 220) to
    // (630, 420): a touch at (400, 300) returns false and goes on to later handlers, one at (700,
    // 300) closes the box.
    engine::Rect area(window.width / 2 - w / 2, window.height / 2 - h / 2, w, h);
    if (area.containsPoint(at)) {
        return false;
    }
    hide();
    return true;
}

void PromoMessageBox::hide() {
    // Unregistering first keeps a second touch from restarting the sequence while the box shrinks.
    stopTakingTouches();
    if (animationManager == nullptr) {
        engine::log("PromoMessageBox::hide: no animation manager; the box goes at once");
        hideAndRemove();
        return;
    }
    animationManager->setAnimationCompletedCallback(this, &PromoMessageBox::hideAndRemove);
    animationManager->runAnimationsForSequenceNamed("hide");
}

void PromoMessageBox::hideAndRemove() {
    if (animationManager != nullptr) {
        animationManager->clearAnimationCompletedCallback();
    }
    SceneBinding::releaseMember(animationManager);
    // Leaving may drop the last reference; the box lives until the frame is over.
    retain();
    autorelease();
    removeFromParentAndCleanup(true);
}

void PromoMessageBox::ctaClicked(engine::Ref* /*sender*/) {
    // Only the host the box really sits in is asked to close.
    PopupContainer* host = SocialPopup::hostOf(this, "PromoMessageBox::ctaClicked");
    // Two null pointers would compare equal, so container is tested by itself before host is used
    // below.
    if (container == nullptr || host != container) {
        engine::log("PromoMessageBox::ctaClicked: the box is not in its popup host");
        return;
    }
    cta.call();
    host->hide(nullptr);
}

void PromoMessageBox::openLink(const std::string& action) {
    // The address follows the five characters of "link:"; a shorter text names none.
    if (action.size() <= 5) {
        engine::log("PromoMessageBox::openLink: the action names no address");
        return;
    }
    std::string address = action.substr(5);
    if (!LeanPlumVariable::isWebLink(address)) {
        engine::log("PromoMessageBox::openLink: not an http or https link; nothing opened");
        return;
    }
    Quorix::openURL(address);
}
