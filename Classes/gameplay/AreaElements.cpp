/*
 * Builds an area card from its layout file, puts a creature's animation into its holder, and turns
 * a tap into the start of a stage. A caller reads the card, then calls initalizer to create the
 * drawing, and only after that addSilhouette, which works on the drawing of that moment. The
 * carousel hands each card a pointer to itself; clicked and OnAnimSectionEnd do nothing useful
 * without it. A tap passes from clicked through the tap section to OnAnimSectionEnd, which picks
 * the stage from the saved progress and replaces the scene. Scrolling stays off between those two
 * steps, so a launch that fails has to turn it on again.
 */
#include "gameplay/AreaElements.h"

#include "base/FileUtils.h"
#include "base/Json.h"
#include "base/Log.h"
#include "base/NotificationCenter.h"
#include "base/UserDefault.h"
#include "bridge/LeanPlumVariable.h"
#include "bridge/Quorix.h"
#include "ccb/CustomClassLoader.h"
#include "ccb/LayerLoader.h"
#include "data/GameConfig.h"
#include "data/StagesSystem.h"
#include "engine/ActionInterval.h"
#include "engine/Application.h"
#include "engine/LabelTTF.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"
#include "frontend/HomeScreen.h"
#include "frontend/SceneFile.h"
#include "gameplay/AreasScroller.h"
#include "gameplay/GameScene.h"
#include "sam/AnimNode.h"
#include "ui/AnimTransition.h"
#include "ui/SceneBinding.h"
#include "ui/SoundEffects.h"
#include "ui/UiUtils.h"

namespace {

using AreaElementsLoader = engine::ccb::CustomClassLoader<AreaElements, engine::ccb::LayerLoader>;

// The creature's entry; null (logged) when the configuration has no such type.
const rapidjson::Value* creatureEntry(const std::string& type) {
    const rapidjson::Value* globbos = engine::json::member(GameConfig::config, "globbos");
    const rapidjson::Value* entry =
        globbos != nullptr ? engine::json::member(*globbos, type.c_str()) : nullptr;
    // An entry that exists but is not an object counts as missing, so callers can read its members
    // without testing its type.
    return entry != nullptr && entry->IsObject() ? entry : nullptr;
}

}  // namespace

AreaElements* AreaElements::create() {
    auto* card = new AreaElements();
    if (!card->init()) {
        delete card;
        return nullptr;
    }
    card->autorelease();
    return card;
}

engine::ccb::NodeLoader* AreaElements::loader() {
    return AreaElementsLoader::loader();
}

AreaElements* AreaElements::readCard() {
    auto* card = SceneFile::readAs<AreaElements>(
        kFile, {{kClassName, AreaElementsLoader::loader()}}, SceneFile::NO_WIDGETS);
    if (card == nullptr) {
        engine::log("AreaElements::readCard: no card from %s", kFile);
        return nullptr;
    }
    card->setUserObject(nullptr);
    return card;
}

bool AreaElements::init() {
    if (!Layer::init()) {
        return false;
    }
    // The card is a layer that receives touches itself, so touch is on from the start.
    setTouchEnabled(true);
    return true;
}

// The animation holds this card as its listener and the notification centre holds it as an
// observer. Both ties are cut first, so that neither can call into a destroyed card if it lives
// longer. The bound members are released afterwards.
AreaElements::~AreaElements() {
    engine::NotificationCenter::getInstance().removeAllObservers(this);
    if (m_anim != nullptr) {
        m_anim->setListener(nullptr);
    }
    SceneBinding::releaseMember(area);
    SceneBinding::releaseMember(progress);
    SceneBinding::releaseMember(highlights);
    SceneBinding::releaseMember(lock);
    SceneBinding::releaseMember(scaleNode);
    SceneBinding::releaseMember(AreaNumber);
    SceneBinding::releaseMember(StageNumber);
}

bool AreaElements::onAssignMember(engine::Ref* target, const std::string& memberName,
                                  engine::Node* node) {
    // Only names meant for this card are bound; false tells the reader that the member was not
    // taken here.
    if (target != this) {
        return false;
    }
    ZOZI_BIND_MEMBER("area", area);
    ZOZI_BIND_MEMBER("progress", progress);
    ZOZI_BIND_MEMBER("highlights", highlights);
    ZOZI_BIND_MEMBER("lock", lock);
    ZOZI_BIND_MEMBER("scaleNode", scaleNode);
    ZOZI_BIND_MEMBER("AreaNumber", AreaNumber);
    ZOZI_BIND_MEMBER("StageNumber", StageNumber);
    return false;
}

engine::SEL_MenuHandler AreaElements::onResolveMenuSelector(engine::Ref* /*target*/,
                                                            const std::string& /*name*/) {
    return nullptr;
}

void AreaElements::initalizer(const std::string& type, const std::string& idleSection,
                              const std::string& tapSection) {
    engine::log("+AreaElements::initializer(%s, %s, %s)", type.c_str(), idleSection.c_str(),
                tapSection.c_str());
    const rapidjson::Value* entry = creatureEntry(type);
    if (entry == nullptr) {
        engine::log("AreaElements::initializer: no creature %s; drawing %s", type.c_str(),
                    kFallbackType);
        entry = creatureEntry(kFallbackType);
    }
    // Without a holder the method leaves before touching any field, so an earlier drawing and its
    // section names stay as they were.
    if (scaleNode == nullptr) {
        engine::log("AreaElements::initializer: the card has no holder; nothing drawn");
        return;
    }
    m_idleSection = idleSection;
    m_tapSection = tapSection;
    // When the fallback creature is missing too, entry is still null here. The model then stays
    // empty, no animation is created, and the method returns below before entry is dereferenced
    // for its scale and colours.
    m_model = entry != nullptr ? engine::json::getString(*entry, "model", "") : "";
    // The old drawing loses its listener before it leaves the holder, so it cannot report a
    // section end to a card that has moved on. The pointer is cleared because the holder's child
    // may be gone after the removal.
    if (m_anim != nullptr) {
        m_anim->setListener(nullptr);
        m_anim->removeFromParent();
        m_anim = nullptr;
    }
    // The card passes itself as the listener, which is how the end of the tap section reaches
    // OnAnimSectionEnd.
    m_anim = m_model.empty()
                 ? nullptr
                 : sam::AnimNode::create(engine::FileUtils::fullPathForFilename(m_model),
                                         kAnimationId, this);
    if (m_anim == nullptr) {
        engine::log("AreaElements::initializer: no drawing for %s", type.c_str());
        return;
    }
    m_anim->playSection(m_idleSection, true);
    m_anim->setPosition(engine::Vec2(0, 0));
    m_anim->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_anim->ignoreAnchorPointForPosition(false);
    scaleNode->addChild(m_anim);
    // An entry without "scale" gives 0, which leaves the drawing invisible until setSpriteScale
    // sets its scale to 0.25.
    m_anim->setScale(static_cast<float>(engine::json::getDouble(*entry, "scale", 0)));
    engine::log("+Handling ColorParts");
    const rapidjson::Value* parts = engine::json::member(*entry, "colorparts");
    const rapidjson::Value* colours = engine::json::member(*entry, "partcol");
    // Parts and colours are paired by their place in the two arrays. With three parts and two
    // colours, the first two parts are recoloured and the third keeps its own colour; an element
    // that is not a string skips just its own pair.
    if (parts != nullptr && parts->IsArray()) {
        for (rapidjson::SizeType i = 0; i < parts->Size(); ++i) {
            const bool named = (*parts)[i].IsString();
            const bool coloured = colours != nullptr && colours->IsArray() && i < colours->Size() &&
                                  (*colours)[i].IsString();
            if (named && coloured) {
                m_anim->recolorPart((*parts)[i].GetString(),
                                    UiUtils::colorFromConfig((*colours)[i].GetString()));
            }
        }
    }
    engine::log("-Handling ColorParts");
    engine::log("-AreaElements::initializer()");
}

void AreaElements::handleScale() {
    setAnchorPoint(engine::Vec2(0, 0));
    ignoreAnchorPointForPosition(true);
    setScale(GameConfig::ScaleFactorForUI);
    // Read this before setSpriteScale is called, since that animates the same holder and the value
    // kept here would no longer be the layout's. It is 0 for a card without a holder.
    m_initialScale = scaleNode != nullptr ? scaleNode->getScale() : 0;
}

void AreaElements::setSpriteScale(float s) {
    if (scaleNode != nullptr) {
        scaleNode->runAction(engine::ScaleTo::create(0.1f, s));
    }
    // This replaces the scale that initalizer took from the configuration. From then on the size
    // on screen follows the holder's scale alone, so creatures with different "scale" values are
    // treated alike.
    if (m_anim != nullptr) {
        m_anim->setScale(0.25f);
    }
}

void AreaElements::addSilhouette() {
    engine::NotificationCenter::getInstance().addObserver(
        this, &AreaElements::listenBackToForeground, engine::APP_FOREGROUND);
    // The effect applies to the current drawing only. A later initalizer call makes a new drawing
    // without it, until this method is called again or the app returns to the foreground.
    UiUtils::makeAsSilhoutte(m_anim, engine::Color3B(255, 255, 255));
}

void AreaElements::listenBackToForeground(engine::Ref* /*object*/) {
    UiUtils::makeAsSilhoutte(m_anim, engine::Color3B(255, 255, 255));
}

void AreaElements::setLock(bool shown) {
    if (lock != nullptr) {
        lock->setVisible(shown);
    }
}

void AreaElements::setProgressBar(float percent) {
    if (progress == nullptr || scaleNode == nullptr) {
        engine::log("AreaElements::setProgressBar: the card has no progress picture");
        return;
    }
    // One overlay at a time: a later call replaces the earlier one.
    if (m_progressTimer != nullptr) {
        m_progressTimer->removeFromParent();
        m_progressTimer = nullptr;
    }
    progress->setColor(engine::Color3B(255, 255, 255));
    // Zero only removes the old overlay and leaves the picture white; the picture's visibility is
    // not changed.
    if (percent == 0) {
        return;
    }
    progress->setVisible(true);
    // The overlay gets a sprite of its own, cut from the same texture area, because the picture
    // itself stays in the card as the uncoloured background.
    engine::Sprite* base =
        engine::Sprite::createWithTexture(progress->getTexture(), progress->getTextureRect());
    engine::ProgressTimer* timer = base != nullptr ? engine::ProgressTimer::create(base) : nullptr;
    if (timer == nullptr) {
        engine::log("AreaElements::setProgressBar: no overlay");
        return;
    }
    timer->setColor(engine::Color3B(0, 255, 0));
    timer->setType(engine::ProgressTimer::Type::RADIAL);
    timer->setPercentage(percent);
    // Anchor, position and scale are copied so that the overlay covers the picture exactly. This
    // holds as long as the picture also lives in scaleNode's coordinates.
    timer->setAnchorPoint(progress->getAnchorPoint());
    timer->setPosition(progress->getPosition());
    timer->setScaleX(progress->getScaleX());
    timer->setScaleY(progress->getScaleY());
    const int areaZ = area != nullptr ? area->getZOrder() : 0;
    // From back to front the order is picture, overlay, area. With the area at 0, the overlay gets
    // -5 and the picture -15, so the green ring covers the white one and the area covers both.
    timer->setZOrder(areaZ - 5);
    progress->setZOrder(timer->getZOrder() - 10);
    scaleNode->addChild(timer, timer->getZOrder());
    m_progressTimer = timer;
}

// --- the carousel's tap and launch --------------------------------------------------------------

void AreaElements::clicked() {
    if (m_scroller == nullptr) {
        engine::log("AreaElements::clicked: the card is in no carousel");
        return;
    }
    if (m_scroller->isDragging()) {
        return;
    }
    // Lives are tested before the lock and the position, so without lives a tap on any card gets
    // this answer, even on a locked or off-centre one.
    if (LeanPlumVariable::getLifes() < 1) {
        showToastMsg("No Lives.");
        auto* hub = dynamic_cast<HomeScreen*>(m_scroller->getParent());
        if (hub == nullptr) {
            return;
        }
        engine::UserDefault& settings = engine::UserDefault::getInstance();
        const int today = LeanPlumVariable::getDayOfYear();
        // The day is saved before the picker opens, so a second tap on the same day goes to the
        // lives dialog. If day 45 is stored and today is 45, openChaiBuy runs; on day 46 the
        // picker comes first again, given a Facebook login. The default -1 stands for never asked.
        if (settings.getIntegerForKey("dayOfYearForAsk", -1) != today && Quorix::isLoggedInFB()) {
            settings.setIntegerForKey("dayOfYearForAsk", today);
            hub->showAskFriendsPopUp();
        } else {
            hub->openChaiBuy(this);
        }
        return;
    }
    // The card's id is compared with an index in the strip, so ids have to follow the order of the
    // cards.
    if (!m_isUnlocked || m_id != m_scroller->getStageClicked()) {
        return;
    }
    SoundEffects::playSound("button");
    // The argument means enabled, despite the method's name: false stops scrolling, so the strip
    // cannot move while the tap section plays.
    m_scroller->setScrollOff(false);
    if (m_anim == nullptr || !m_anim->playSection(m_tapSection, false)) {
        // Nothing to play: the launch follows at once.
        OnAnimSectionEnd(kAnimationId, m_tapSection);
    }
}

void AreaElements::OnAnimSectionEnd(int animId, const std::string& section) {
    // Ends of other sections, such as the idle one, and of other animations are ignored; only the
    // tap section launches a stage.
    if (animId != kAnimationId || section != m_tapSection || m_scroller == nullptr) {
        return;
    }
    stopAllActions();
    unscheduleUpdate();
    engine::UserDefault& settings = engine::UserDefault::getInstance();
    const int stages = static_cast<int>(StagesSystem::m_Stages.size());
    const int areas = static_cast<int>(StagesSystem::m_Areas.size());
    const int unlocked = settings.getIntegerForKey("UnlockedStage", 0);
    int stage = settings.getIntegerForKey("currentStage", 0);
    const int area = m_scroller->getStageClicked();
    // Suppose stage 25 is the highest unlocked and lies in area 1, and stage 7 in area 0 was
    // played last. A tap on area 1 gives 25, and a tap on area 0 keeps 7. Had 25 been played last,
    // a tap on area 0 would fall to that area's first stage.
    if (area == StagesSystem::getAreaCountForStage(static_cast<int16_t>(unlocked))) {
        stage = unlocked;
    }
    if (area >= areas) {
        stage = 0;
    } else if (area != StagesSystem::getAreaCountForStage(static_cast<int16_t>(stage))) {
        stage = StagesSystem::getStartStageForArea(static_cast<int16_t>(area));
    }
    // The unlocked stage can lie past the last one. With 60 stages and 60 unlocked, the stage last
    // played is taken instead; if that is 60 as well, the area's first stage is used and saved as
    // the current one.
    if (stage >= stages) {
        stage = settings.getIntegerForKey("currentStage", 0);
        if (stage >= stages && area >= 0 && area < areas) {
            stage = StagesSystem::m_Areas[static_cast<size_t>(area)].start;
            settings.setIntegerForKey("currentStage", stage);
        }
    }
    engine::Scene* scene = nullptr;
    GameScene* layer = nullptr;
    // The scene is built only for a stage that exists and is unlocked, so a refused launch creates
    // nothing. The layer stays null in that case and leads to the recovery below.
    if (stage >= 0 && stage < stages && stage <= unlocked) {
        scene = GameScene::getScene();
        layer = GameScene::playLayerOf(scene);
    }
    if (layer == nullptr) {
        // Nothing starts: the carousel scrolls again and the card idles, rather than stalling.
        engine::log("AreaElements: no stage to start in area %d (stage %d, unlocked %d)", area,
                    stage, unlocked);
        m_scroller->setScrollOff(true);
        if (m_anim != nullptr) {
            m_anim->playSection(m_idleSection, true);
        }
        return;
    }
    AnimTransition::replaceScene(scene, false);
    layer->setCurentStage(stage, false);
    if (m_anim != nullptr) {
        m_anim->pause();
    }
}
