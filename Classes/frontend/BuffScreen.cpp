/*
 * Runs the popup that shows the seven buffs as cards, with owned counts and descriptions. The
 * scene reader binds the numbered members and button selectors, getLayer attaches the animation
 * manager and scales, and setDataForCards fills the cards from the inventory and the
 * configuration. A tap enlarges one card over a dimming layer and the next tap shrinks it again;
 * enlargedCard holds that state. Closing plays the "hide" sequence, and its completion tells the
 * hosting popup container to go.
 */
#include "frontend/BuffScreen.h"

#include "base/Json.h"
#include "base/Log.h"
#include "ccb/AnimationManager.h"
#include "ccb/CustomClassLoader.h"
#include "ccb/LayerLoader.h"
#include "data/GameConfig.h"
#include "data/Inventory.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/LayerColor.h"
#include "frontend/PopupContainer.h"
#include "frontend/SceneFile.h"
#include "ui/SceneBinding.h"
#include "ui/UiUtils.h"

namespace {

using BuffScreenLoader = engine::ccb::CustomClassLoader<BuffScreen, engine::ccb::LayerLoader>;

// Binds "<prefix>1" to "<prefix>7" into slots[0] to slots[6]; the box of member k names the
// line firstLine + k - 1.
template <class T>
bool bindNumbered(const std::string& memberName, const char* prefix, T* (&slots)[7],
                  engine::Node* node, int firstLine) {
    for (int k = 0; k < 7; ++k) {
        if (memberName == prefix + std::to_string(k + 1)) {
            return SceneBinding::bindMember(slots[k], node, BuffScreen::kAssertBoxFile,
                                            "onAssignMember", firstLine + k);
        }
    }
    return false;
}

}  // namespace

BuffScreen* BuffScreen::getLayer() {
    // The loader is registered under the class name the scene file uses, so the root node is built
    // as a BuffScreen; a null result is passed on to the caller.
    auto* buffs = SceneFile::readAs<BuffScreen>(kFile, {{"BuffScreen", BuffScreenLoader::loader()}},
                                                SceneFile::ANIMATED_BUTTON);
    if (buffs == nullptr) {
        engine::log("BuffScreen::getLayer: no buffs popup");
        return nullptr;
    }
    buffs->setAnimManager(SceneBinding::attachedManager(buffs));
    UiUtils::handleScale(buffs, GameConfig::ScaleFactorForUIMin);
    // This child is scaled by the larger UI factor, apart from the rest of the popup; a scene
    // without the tag is accepted.
    if (engine::Node* big = buffs->getChildByTag(kMaxScaledTag)) {
        big->setScale(GameConfig::ScaleFactorForUIMax);
    }
    return buffs;
}

BuffScreen* BuffScreen::create() {
    auto* buffs = new BuffScreen();
    if (!buffs->init()) {
        delete buffs;
        return nullptr;
    }
    buffs->autorelease();
    return buffs;
}

bool BuffScreen::init() {
    return Layer::init();
}

BuffScreen::~BuffScreen() {
    // The manager calls back into this object, so the callback must go before the object does.
    if (animationManager != nullptr) {
        animationManager->clearAnimationCompletedCallback();
    }
    for (int k = 0; k < kCardCount; ++k) {
        SceneBinding::releaseMember(description[k]);
        SceneBinding::releaseMember(count[k]);
        SceneBinding::releaseMember(Unknown[k]);
        SceneBinding::releaseMember(Icon[k]);
    }
}

bool BuffScreen::onAssignMember(engine::Ref* target, const std::string& memberName,
                                engine::Node* node) {
    if (target != this) {
        return false;
    }
    // The prefixes differ, so at most one call matches, and the chain stops as soon as one reports
    // the member bound.
    return bindNumbered(memberName, "description", description, node, 210) ||
           bindNumbered(memberName, "count", count, node, 217) ||
           bindNumbered(memberName, "Unknown", Unknown, node, 224) ||
           bindNumbered(memberName, "Icon", Icon, node, 231);
}

engine::SEL_MenuHandler BuffScreen::onResolveMenuSelector(engine::Ref* target,
                                                          const std::string& name) {
    if (target != this) {
        return nullptr;
    }
    ZOZI_BIND_SELECTOR("NextClicked", BuffScreen::closeClicked);
    ZOZI_BIND_SELECTOR("elementClicked", BuffScreen::elementClicked);
    return nullptr;
}

void BuffScreen::setAnimManager(engine::ccb::AnimationManager* manager) {
    animationManager = manager;
    if (manager != nullptr) {
        manager->setAnimationCompletedCallback(this, &BuffScreen::animFinished);
    }
}

void BuffScreen::setDataForCards() {
    const rapidjson::Value* buffs = engine::json::member(GameConfig::config, "buffs");
    for (int i = 0; i < kCardCount; ++i) {
        // Relies on the seven buffs being consecutive in the Items enum, starting at
        // BUFF_WALLHEALTH and in card order; reordering the enum would mix up the cards.
        auto item = static_cast<Inventory::Items>(Inventory::BUFF_WALLHEALTH + i);
        uint32_t owned = Inventory::getItemCount(item);
        // Only an owned buff gets its text from the configuration; the card of one not owned keeps
        // the text it has. A missing entry for an owned buff blanks the description.
        if (owned != 0) {
            const rapidjson::Value* entry =
                buffs != nullptr ? engine::json::member(*buffs, Inventory::Item2Str(item).c_str())
                                 : nullptr;
            setDescriptionText(
                i, entry != nullptr ? engine::json::getString(*entry, "info", "") : std::string());
        }
        // Capped before the conversion, since a count above 2147483647 could turn negative and
        // make the card look not owned.
        setCountText(i, owned > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int>(owned));
    }
}

void BuffScreen::setCountText(int index, int owned) {
    if (index < 0 || index >= kCardCount) {
        return;
    }
    bool has = owned >= 1;
    if (Unknown[index] != nullptr) {
        Unknown[index]->setVisible(!has);
    }
    if (Icon[index] != nullptr) {
        Icon[index]->setVisible(has);
    }
    if (count[index] == nullptr) {
        return;
    }
    if (!has && count[index]->getParent() != nullptr) {
        count[index]->getParent()->setVisible(false);
    }
    count[index]->setString(std::to_string(owned));
}

void BuffScreen::setDescriptionText(int index, const std::string& text) {
    if (index >= 0 && index < kCardCount && description[index] != nullptr) {
        description[index]->setString(text);
    }
}

PopupContainer* BuffScreen::host() const {
    // The container is the grandparent: this layer sits in a holder node inside it. The result is
    // null when the popup is shown any other way, so callers must check.
    engine::Node* holder = getParent();
    return holder != nullptr ? dynamic_cast<PopupContainer*>(holder->getParent()) : nullptr;
}

void BuffScreen::elementClicked(engine::Ref* sender) {
    if (enlargedCard != nullptr) {
        // Taps during the zoom are ignored in both directions. The card stays in enlargedCard
        // until the shrink ends, so a tap in that time can't start a second action or enlarge
        // another card.
        if (enlargedCard->getNumberOfRunningActions() > 0) {
            return;
        }
        // Scaling by 0.5 undoes the earlier scaling by 2, so a card at 0.8 goes to 1.6 and back to
        // 0.8. The clean-up runs only after both the move and the scaling are over.
        enlargedCard->runAction(engine::Sequence::create(
            engine::Spawn::create(engine::MoveTo::create(kZoomDuration, cardHomePosition),
                                  engine::ScaleBy::create(kZoomDuration, 0.5f)),
            engine::CallFunc::create(this, &BuffScreen::jazzAnimationDone)));
        return;
    }
    auto* button = dynamic_cast<engine::Node*>(sender);
    // A button's tag divided by 10 gives its card's tag: 30 to 39 lead to card 3. Tags below 10
    // would give 0 and are refused below.
    engine::Node* card = button != nullptr ? getChildByTag(button->getTag() / 10) : nullptr;
    engine::Node* spot = getChildByTag(kEnlargeSpotTag);
    if (card == nullptr || spot == nullptr || button->getTag() < 10) {
        engine::log("BuffScreen::elementClicked: no card for the button's tag %d",
                    button != nullptr ? button->getTag() : -1);
        return;
    }
    // Saved before the jump, as the shrink needs the place the card came from.
    cardHomePosition = card->getPosition();
    // Puts the card at 12, above the dimming layer added at 11; jazzAnimationDone returns it to
    // 10.
    reorderChild(card, 12);
    // The jump lasts no time, so the card is at the enlarge spot before the elastic growth begins.
    card->runAction(engine::Sequence::create(
        engine::JumpTo::create(0, spot->getPosition(), 0, 1),
        engine::EaseElasticOut::create(engine::ScaleBy::create(kZoomDuration, 2.0f))));
    enlargedCard = card;

    engine::Size window = engine::Director::getInstance()->getWinSize();
    tapLabel = engine::LabelTTF::create("TAP TO CONTINUE", "OtherAssets/GROBOLD.ttf", 30);
    tapLabel->setScale(GameConfig::ScaleFactorForUIMin * 0.5f);
    tapLabel->setPosition(window.width * 0.5f, window.height * 0.2f);
    // Starts fully transparent and fades to an opacity of 220, in the same time as the card's
    // zoom.
    dimLayer = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0), window.width, window.height);
    addChild(dimLayer, 11);
    dimLayer->addChild(tapLabel);
    dimLayer->runAction(engine::FadeTo::create(kZoomDuration, 220));
    if (PopupContainer* popupHost = host()) {
        // While a card is enlarged, the container's hide delegate is KeyBackHandler, which shrinks
        // the card; jazzAnimationDone clears it.
        popupHost->setHideDelegate(this, &BuffScreen::KeyBackHandler);
    }
}

void BuffScreen::jazzAnimationDone() {
    if (enlargedCard != nullptr) {
        reorderChild(enlargedCard, 10);
        enlargedCard = nullptr;
    }
    if (dimLayer != nullptr) {
        // The label is a child of this layer and goes with it, so its pointer is only reset below.
        dimLayer->removeFromParentAndCleanup(true);
        dimLayer = nullptr;
    }
    tapLabel = nullptr;
    if (PopupContainer* popupHost = host()) {
        popupHost->clearHideDelegate();
    }
}

void BuffScreen::KeyBackHandler() {
    // Without this check, a null sender would reach the enlarging branch of elementClicked and be
    // logged as a button without a card.
    if (enlargedCard != nullptr) {
        elementClicked(nullptr);
    }
}

void BuffScreen::closeClicked(engine::Ref* /*sender*/) {
    // With no manager there is no "hide" sequence to wait for, so the container is told at once;
    // otherwise animFinished does it.
    if (animationManager == nullptr) {
        if (PopupContainer* popupHost = host()) {
            popupHost->hide(nullptr);
        }
        return;
    }
    animationManager->runAnimationsForSequenceNamed("hide");
}

void BuffScreen::animFinished() {
    // The callback fires for other sequences too; only the end of "hide" may close the popup.
    if (animationManager->getLastCompletedSequenceName() != "hide") {
        return;
    }
    if (PopupContainer* popupHost = host()) {
        popupHost->hide(nullptr);
    }
    animationManager->clearAnimationCompletedCallback();
    // Drops the node's own hold on the manager; the pointer is then cleared so that the destructor
    // doesn't use it.
    setUserObject(nullptr);
    animationManager = nullptr;
}
