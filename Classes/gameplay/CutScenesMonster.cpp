/*
 * Plays the boss introduction at the last stage of an area. getLater loads the hidden scene and
 * takes over its animation manager; playInAnimation then fills in the boss picture and name and
 * starts "in". Its completion leads through animFinished and a short delay to runOutAnimation, and
 * the end of "out" closes the scene. The ways out, skipped or played, set m_cutSceneDone and
 * m_mainTrack and drop the manager.
 */
#include "gameplay/CutScenesMonster.h"

#include "base/Log.h"
#include "ccb/AnimationManager.h"
#include "ccb/CustomClassLoader.h"
#include "ccb/LayerLoader.h"
#include "data/GameConfig.h"
#include "data/StagesSystem.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/AudioEngine.h"
#include "engine/LabelTTF.h"
#include "engine/Sprite.h"
#include "frontend/SceneFile.h"
#include "ui/SceneBinding.h"

namespace {

using CutScenesMonsterLoader =
    engine::ccb::CustomClassLoader<CutScenesMonster, engine::ccb::LayerLoader>;

}  // namespace

CutScenesMonster* CutScenesMonster::getLater() {
    auto* cut = SceneFile::readAs<CutScenesMonster>(
        kFile, {{"CutScenesMonster", CutScenesMonsterLoader::loader()}}, SceneFile::NO_WIDGETS);
    if (cut == nullptr) {
        engine::log("CutScenesMonster::getLater: no cut scene from %s", kFile);
        return nullptr;
    }
    if (engine::ccb::AnimationManager* manager = SceneBinding::attachedManager(cut)) {
        // The member takes its own hold on the manager before the user object is cleared; the
        // other order could free the manager in between.
        cut->setAnimationManager(manager);
        cut->setUserObject(nullptr);
    }
    cut->setVisible(false);
    cut->handleScale();
    return cut;
}

CutScenesMonster* CutScenesMonster::create() {
    auto* cut = new CutScenesMonster();
    if (!cut->init()) {
        delete cut;
        return nullptr;
    }
    cut->autorelease();
    return cut;
}

bool CutScenesMonster::init() {
    return Layer::init();
}

CutScenesMonster::~CutScenesMonster() {
    // The manager goes first, because its completion callback points at this node.
    dropAnimationManager();
    SceneBinding::releaseMember(zozi);
    SceneBinding::releaseMember(monster);
    SceneBinding::releaseMember(bossName);
}

bool CutScenesMonster::onAssignMember(engine::Ref* target, const std::string& memberName,
                                      engine::Node* node) {
    if (target != this) {
        return false;
    }
    ZOZI_BIND_MEMBER("zozi", zozi);
    ZOZI_BIND_MEMBER("monster", monster);
    ZOZI_BIND_MEMBER("bossName", bossName);
    return false;
}

engine::SEL_MenuHandler CutScenesMonster::onResolveMenuSelector(engine::Ref* /*target*/,
                                                                const std::string& /*name*/) {
    return nullptr;
}

void CutScenesMonster::setAnimationManager(engine::ccb::AnimationManager* manager) {
    // The old manager loses its callback before the new one is set, so a late completion from it
    // cannot reach animFinished. Null just drops the old one.
    dropAnimationManager();
    if (manager == nullptr) {
        return;
    }
    engine::assignRetained(m_animManager, manager);
    m_animManager->setAnimationCompletedCallback(this, &CutScenesMonster::animFinished);
}

void CutScenesMonster::dropAnimationManager() {
    if (m_animManager == nullptr) {
        return;
    }
    m_animManager->clearAnimationCompletedCallback();
    // The root is cleared when it is still this node, so a manager that lives on elsewhere keeps
    // no pointer to it.
    if (m_animManager->getRootNode() == this) {
        m_animManager->setRootNode(nullptr);
    }
    SceneBinding::releaseMember(m_animManager);
}

// The factor multiplies the present scale, so a second call compounds: at 0.5, a scale of 1
// becomes 0.5 and then 0.25. getLater has already called it once. Children whose tag is 0 or less
// keep their size.
void CutScenesMonster::handleScale() {
    for (engine::Node* child : getChildren()) {
        if (child->getTag() > 0) {
            child->setScaleX(child->getScaleX() * GameConfig::ScaleFactorForUIMin);
            child->setScaleY(child->getScaleY() * GameConfig::ScaleFactorForUIMin);
        }
    }
}

// Takes the part between the first slash and the next dot: "Bosses/Troll.png" gives "Troll", and
// "a/b/c.png" gives "b/c". The dot is searched from after the slash, so one in the folder name
// does no harm. Without a slash the name starts at 0; without a dot it runs to the end.
std::string CutScenesMonster::bossNameFromPath(const std::string& path) {
    const size_t slash = path.find('/');
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = path.find('.', start);
    return path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
}

void CutScenesMonster::playInAnimation() {
    m_playPending = false;
    Areas* area = StagesSystem::getAreaForStage(m_stage);
    // With an area ending at stage 10, stage 9 finishes here at once and stage 10 goes on to the
    // animation.
    if (area == nullptr || area->end != m_stage) {
        finish();
        return;
    }
    // Without "in" no completion would arrive to set the done flags, so the scene is finished
    // here.
    if (m_animManager == nullptr || !m_animManager->hasSequence("in")) {
        engine::log(
            "CutScenesMonster::playInAnimation: %s has no sequence \"in\"; the boss stage "
            "starts at once",
            kFile);
        finish();
        return;
    }
    if (monster != nullptr && !area->monsterPng.empty()) {
        // If the picture cannot be loaded, the sprite keeps the one from the scene file. The
        // rectangle is copied with the texture so that it fits the new picture's size.
        if (engine::Sprite* picture = engine::Sprite::create(area->monsterPng)) {
            monster->setTexture(picture->getTexture());
            monster->setTextureRect(picture->getTextureRect());
        }
    }
    if (bossName != nullptr) {
        bossName->setString(bossNameFromPath(area->monsterPng));
    }
    setVisible(true);
    m_animManager->runAnimationsForSequenceNamed("in");
}

void CutScenesMonster::finish() {
    setVisible(false);
    m_cutSceneDone = true;
    m_mainTrack = true;
    dropAnimationManager();
}

void CutScenesMonster::animFinished() {
    if (m_animManager == nullptr) {
        return;
    }
    // The name decides the next step; the end of a sequence other than "in" or "out" is just
    // logged.
    const std::string ended = m_animManager->getLastCompletedSequenceName();
    engine::log("%s", ended.c_str());
    if (ended == "in") {
        runAction(engine::Sequence::create(
            engine::DelayTime::create(0.2f),
            engine::CallFunc::create(this, &CutScenesMonster::runOutAnimation)));
    } else if (ended == "out") {
        m_cutSceneDone = true;
        m_mainTrack = true;
        // The manager may go now: the completion call holds it until it returns.
        dropAnimationManager();
    }
}

void CutScenesMonster::runOutAnimation() {
    engine::AudioEngine::getInstance()->playBackgroundMusic(kMusic, false);
    // If "out" cannot start, no completion will follow, so the flags are set here as animFinished
    // would have done. The music has been started by then either way.
    if (m_animManager == nullptr || !m_animManager->runAnimationsForSequenceNamed("out")) {
        m_cutSceneDone = true;
        m_mainTrack = true;
        dropAnimationManager();
    }
}
