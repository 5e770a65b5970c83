/*
 * Hosts one popup in an animated frame and controls how it opens and closes. A screen loads a
 * host, fills it through addPopup or one of the tab methods, and shows it; the "show" and "hide"
 * sequences then report back through the animation manager's completed callback. While either
 * plays, busy holds off new requests, and hidePending remembers a close asked for during opening.
 * Closing ends in hideAndRemove, which tells the close target and takes the host off its parent.
 */
#include "frontend/PopupContainer.h"

#include "base/Log.h"
#include "ccb/AnimationManager.h"
#include "ccb/CustomClassLoader.h"
#include "ccb/LayerLoader.h"
#include "data/GameConfig.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/MenuItemImage.h"
#include "frontend/BuyPage.h"
#include "frontend/DavuZeziBuy.h"
#include "frontend/PowerUpInfo.h"
#include "frontend/SceneFile.h"
#include "frontend/WallInfo.h"
#include "frontend/WeaponInfo.h"
#include "ui/Pagination.h"
#include "ui/SceneBinding.h"
#include "ui/SoundEffects.h"

namespace {

using PopupContainerLoader =
    engine::ccb::CustomClassLoader<PopupContainer, engine::ccb::LayerLoader>;

// Holds a reference for the length of a scope, so a host removed from its only owner inside a
// callback lives until the callback's caller is done with it.
class KeepAlive {
  public:
    explicit KeepAlive(engine::Ref* object) : object_(object) {
        if (object_ != nullptr) {
            object_->retain();
        }
    }
    ~KeepAlive() {
        if (object_ != nullptr) {
            object_->release();
        }
    }
    // A copy would release the object a second time without having retained it.
    KeepAlive(const KeepAlive&) = delete;
    KeepAlive& operator=(const KeepAlive&) = delete;

  private:
    engine::Ref* object_;
};

}  // namespace

// Shared by all hosts: show sets it, and hideAndRemove, the destructor of a host still shown and
// MenuAnimator::onEnter clear it.
bool PopupContainer::isActive = false;

PopupContainer* PopupContainer::create() {
    auto* host = new PopupContainer();
    if (!host->init()) {
        delete host;
        return nullptr;
    }
    host->autorelease();
    return host;
}

PopupContainer::~PopupContainer() {
    engine::log("+PopupContainer::~PopupContainer()");
    // Only a host that is still shown resets the shared flag; one that was never shown, or has
    // already closed, must not clear it for another popup on screen.
    if (marksActive) {
        // Gone with its screen while shown: no popup is on screen any more.
        isActive = false;
    }
    // The opening screen also holds the manager, which can therefore outlive the host and would
    // call back into a destroyed object.
    if (animationManager != nullptr) {
        animationManager->clearAnimationCompletedCallback();
    }
    SceneBinding::releaseMember(animationManager);
    SceneBinding::releaseMember(closeButton);
    SceneBinding::releaseMember(tabHeading);
    engine::log("-PopupContainer::~PopupContainer()");
}

bool PopupContainer::init() {
    return engine::Layer::init();
}

PopupContainer* PopupContainer::load(engine::ccb::AnimationManager*& screenManager) {
    auto* host = SceneFile::readAs<PopupContainer>(
        kFile, {{"WeaponScroller", PopupContainerLoader::loader()}}, SceneFile::ANIMATED_BUTTON);
    if (host == nullptr) {
        engine::log("PopupContainer::load: no popup host");
        return nullptr;
    }
    host->setZOrder(kZOrder);
    engine::ccb::AnimationManager* manager = SceneBinding::attachedManager(host);
    // The previous host, if it is still closing, keeps its manager through its own reference.
    engine::assignRetained(screenManager, manager);
    host->setUserObject(nullptr);
    host->setAnimationManager(manager);
    return host;
}

bool PopupContainer::onAssignMember(engine::Ref* target, const std::string& memberName,
                                    engine::Node* node) {
    if (target != this) {
        return false;
    }
    ZOZI_BIND_MEMBER("closeButton", closeButton);
    ZOZI_BIND_MEMBER("tabHeading", tabHeading);
    return false;
}

engine::SEL_MenuHandler PopupContainer::onResolveMenuSelector(engine::Ref* target,
                                                              const std::string& name) {
    if (target != this) {
        return nullptr;
    }
    ZOZI_BIND_SELECTOR("hide", PopupContainer::hide);
    return nullptr;
}

void PopupContainer::setAnimationManager(engine::ccb::AnimationManager* manager) {
    engine::assignRetained(animationManager, manager);
}

engine::Node* PopupContainer::content() const {
    return getChildByTag(kContentTag);
}

void PopupContainer::addPopup(engine::Node* popup, int zOrder) {
    engine::Node* holder = content();
    // A failure is only logged. The tab methods still go on to show the host, which then appears
    // empty.
    if (holder == nullptr || popup == nullptr) {
        engine::log("PopupContainer::addPopup: %s",
                    holder == nullptr ? "the host has no content node" : "no popup");
        return;
    }
    holder->addChild(popup, zOrder);
}

void PopupContainer::show() {
    // While a sequence plays, a second call starts nothing and only scales the backdrop again.
    // Without a manager busy stays false, so the popup can be closed right away.
    if (!busy) {
        SoundEffects::playSound("swipe");
        isActive = true;
        marksActive = true;
        if (animationManager != nullptr) {
            busy = true;
            animationManager->setAnimationCompletedCallback(this, &PopupContainer::toggleDataView);
            animationManager->runAnimationsForSequenceNamed("show");
        } else {
            engine::log("PopupContainer::show: no animation manager; shown at once");
        }
    }
    if (engine::Node* backdrop = getChildByTag(kBackdropTag)) {
        backdrop->setScale(4.0f * GameConfig::ScaleFactorForUI);
    }
}

void PopupContainer::toggleDataView() {
    // busy must be cleared before the remembered close runs, because hide ignores requests while
    // it is set.
    busy = false;
    if (animationManager != nullptr) {
        animationManager->clearAnimationCompletedCallback();
    }
    if (hidePending) {
        hidePending = false;
        hide(nullptr);
    }
}

void PopupContainer::hideWhenShown() {
    // Busy but not hiding means that "show" is still playing; calling hide then would lose the
    // request. A close that is already running needs no second one.
    if (busy && !hiding) {
        engine::log("PopupContainer: closing once \"show\" has ended");
        hidePending = true;
        return;
    }
    hide(nullptr);
}

void PopupContainer::hide(engine::Ref* /*sender*/) {
    // A delegate replaces the whole closing: it runs even while the host is busy, and the host
    // itself plays no sequence and stays where it is. The target is kept alive because its own
    // callback may remove it.
    if (hideDelegateTarget != nullptr && hideDelegate != nullptr) {
        KeepAlive keep(hideDelegateTarget);
        (hideDelegateTarget->*hideDelegate)();
        return;
    }
    if (busy) {
        return;
    }
    SoundEffects::playSound("close");
    if (animationManager == nullptr) {
        // The opening screen has disabled its buttons; ignoring the request would leave the
        // player with no way back.
        engine::log("PopupContainer::hide: no animation manager; closing at once");
        hideAndRemove();
        return;
    }
    busy = true;
    hiding = true;
    animationManager->setAnimationCompletedCallback(this, &PopupContainer::hideAndRemove);
    animationManager->runAnimationsForSequenceNamed("hide");
    if (pagination != nullptr) {
        // The other pages are hidden so that only the highlighted one is seen during the closing
        // sequence. The pointer is borrowed from the content node and is dropped here, before the
        // host goes.
        pagination->hideNodesExceptTheHighlighted();
        pagination = nullptr;
    }
}

void PopupContainer::hideAndRemove() {
    // This runs from inside the manager's callback, and both the close callback and the removal
    // below can drop the last reference to the host. Both objects are held until the final flags
    // are written.
    KeepAlive keepHost(this);
    KeepAlive keepManager(animationManager);
    if (animationManager != nullptr) {
        animationManager->clearAnimationCompletedCallback();
    }
    // The flag is cleared before the close callback, so that a callback which opens another popup
    // leaves the flag set for it.
    isActive = false;
    marksActive = false;
    // A host already off its parent does not report again, so one closing calls the target at most
    // once. During the callback the host is still in the scene.
    if (getParent() != nullptr) {
        if (closeCallbackTarget != nullptr && closeCallback != nullptr) {
            KeepAlive keepTarget(closeCallbackTarget);
            (closeCallbackTarget->*closeCallback)();
        }
        removeFromParentAndCleanup(true);
    }
    busy = false;
    hiding = false;
}

void PopupContainer::centreOnWindow() {
    engine::Size window = engine::Director::getInstance()->getWinSize();
    setPosition(window.width * 0.5f, window.height * 0.5f);
}

void PopupContainer::setHeading(const char* text) {
    if (tabHeading == nullptr) {
        engine::log("PopupContainer: no heading for \"%s\"", text);
        return;
    }
    tabHeading->setString(text);
}

void PopupContainer::showWalls() {
    if (WallInfo* card = WallInfo::getWallInfo()) {
        // With its anchor honoured and set to the middle, the card is centred on the content
        // node's origin instead of having its corner there.
        card->ignoreAnchorPointForPosition(false);
        card->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        card->setPosition(0, 0);
        addPopup(card);
    }
    setHeading("WALL UPGRADE");
    centreOnWindow();
    show();
}

void PopupContainer::showWeapons() {
    // The tab shows the first weapon's card; the others are dropped.
    std::vector<WeaponInfo*> cards = WeaponInfo::getWeaponsInfoList();
    if (cards.empty()) {
        engine::log("PopupContainer::showWeapons: no weapon card; the tab shows the empty host");
    } else {
        cards[0]->ignoreAnchorPointForPosition(false);
        cards[0]->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        addPopup(cards[0]);
    }
    centreOnWindow();
    show();
}

void PopupContainer::showPowerUps() {
    std::vector<PowerUpInfo*> cards = PowerUpInfo::getWeaponsInfoList();
    // A vector of PowerUpInfo pointers does not convert to one of Node pointers, so the cards are
    // copied into a new vector. The scroller is remembered for hide, while the content node owns
    // it.
    std::vector<engine::Node*> pages(cards.begin(), cards.end());
    if (Pagination* scroller = Pagination::create(pages)) {
        scroller->setPosition(0, 0);
        addPopup(scroller);
        pagination = scroller;
    }
    centreOnWindow();
    show();
}

void PopupContainer::showDavuZezi() {
    if (DavuZeziBuy* dialog = DavuZeziBuy::getDavuZeziBuy(DavuZeziBuy::kLivesFile)) {
        dialog->setUserObject(nullptr);
        dialog->setPosition(0, 0);
        addPopup(dialog);
        // The dialog gets its update calls only once it is in the host. If it could not be made,
        // the empty host is shown all the same.
        dialog->scheduleUpdate();
    }
    centreOnWindow();
    show();
}

void PopupContainer::showMarket() {
    // Without a shop page the host still opens under its heading, and the player can close it as
    // usual.
    if (BuyPage* shop = BuyPage::getPage()) {
        shop->setPosition(0, 0);
        addPopup(shop);
    }
    setHeading("BUY STUFF");
    centreOnWindow();
    show();
}
