/*
 * Builds one caged child from its configuration entry, picks its state from the saved settings and
 * later frees it. init loads and recolours the model, then chooses between freed, waiting to break
 * free and caged. The map asks for waiting children and calls playChildBreakFreeAnimation, which
 * saves the new state and reports back to the map. The model calls OnAnimSectionEnd as its
 * sections end, which leads a freed child from "unlocked" to "idle".
 */
#include "frontend/Children.h"

#include "base/FileUtils.h"
#include "base/Json.h"
#include "base/Log.h"
#include "base/UserDefault.h"
#include "data/GameConfig.h"
#include "engine/AudioEngine.h"
#include "frontend/MapHandler.h"
#include "sam/AnimNode.h"
#include "ui/UiUtils.h"

Children* Children::create(const std::string& type) {
    auto* child = new Children();
    if (!child->init(type)) {
        delete child;
        return nullptr;
    }
    child->autorelease();
    return child;
}

Children::~Children() {
    if (m_childAnim != nullptr) {
        // Another holder may keep the model alive past this object, so the listener is cleared
        // before the reference is given up; otherwise the model would call a destroyed child.
        m_childAnim->setListener(nullptr);
        m_childAnim->release();
    }
}

bool Children::init(const std::string& type) {
    if (!Node::init()) {
        return false;
    }
    m_childType = type;
    const rapidjson::Value* children = engine::json::member(GameConfig::config, "children");
    const rapidjson::Value* entry =
        children != nullptr ? engine::json::member(*children, type.c_str()) : nullptr;
    if (entry == nullptr || !entry->IsObject()) {
        return false;
    }
    m_effectSfx = engine::json::getString(*entry, "effect_sfx", "");
    std::string model = engine::json::getString(*entry, "model", "");
    if (model.empty()) {
        engine::log("Children: the entry \"%s\" names no model", type.c_str());
        return false;
    }
    m_childAnim = sam::AnimNode::create(engine::FileUtils::fullPathForFilename(model), 1, this);
    if (m_childAnim == nullptr) {
        return false;
    }
    // This reference is the one the destructor releases. It keeps the model valid for the whole
    // life of the child, whatever happens to the list of children.
    m_childAnim->retain();
    m_childAnim->setScale(static_cast<float>(engine::json::getDouble(*entry, "scale", 0.0)));
    double stage = engine::json::getDouble(*entry, "stage", -1.0);
    // The range is tested on the double, since converting a negative or too large value to
    // unsigned is undefined. A stage of 3.7 is cut to 3; a stage of -1 leaves hasStage_ false.
    if (engine::json::hasNumber(*entry, "stage") && stage >= 0 && stage < 1e6) {
        m_StageToUnlock = static_cast<unsigned>(stage);
        hasStage_ = true;
    } else {
        // Without a stage to win the child can never be freed: it stays caged.
        engine::log("Children: the entry \"%s\" has no usable \"stage\"; it stays caged",
                    type.c_str());
    }
    recolour(*entry);
    m_childAnim->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    setContentSize(m_childAnim->getContentSize());
    // The content size must be set by now, as it gives the middle: a model 80 wide is placed at x
    // 40.
    m_childAnim->setPosition(getContentSize().width * 0.5f, 20);
    addChild(m_childAnim);

    engine::UserDefault& settings = engine::UserDefault::getInstance();
    int unlocked = settings.getIntegerForKey("UnlockedStage", 0);
    engine::log("the value for unlockedStgae is  %d", unlocked);
    engine::log("the value for m_StageToUnlock is  %d", static_cast<int>(m_StageToUnlock));
    engine::log("the child type is  %s", m_childType.c_str());
    // The saved record is asked first, so a child freed on an earlier visit goes straight to
    // "idle" and does not break out again.
    if (settings.getBoolForKey(freedKey(), false)) {
        freed_ = true;
        m_childAnim->playSection("idle", true);
        engine::log("playing free animation");
    } else if (hasStage_ && unlocked >= 0 && static_cast<unsigned>(unlocked) > m_StageToUnlock) {
        waitingToBreakFree_ = true;
        m_childAnim->playSection("locked", true);
        engine::log("playing break free animation");
    } else {
        m_childAnim->playSection("locked", true);
        engine::log("playing break caged animation");
    }
    return true;
}

void Children::recolour(const rapidjson::Value& entry) {
    const rapidjson::Value* parts = engine::json::member(entry, "colorparts");
    if (parts == nullptr || !parts->IsArray()) {
        return;
    }
    const rapidjson::Value* colours = engine::json::member(entry, "partcol");
    // Parts and colours are paired by index. With three parts and two colours, parts 0 and 1 are
    // recoloured and part 2 is logged and keeps its look.
    for (rapidjson::SizeType k = 0; k < parts->Size(); ++k) {
        const rapidjson::Value& part = (*parts)[k];
        if (!part.IsString() || colours == nullptr || !colours->IsArray() || k >= colours->Size() ||
            !(*colours)[k].IsString()) {
            engine::log("Children: \"%s\": part %u has no colour in \"partcol\"",
                        m_childType.c_str(), static_cast<unsigned>(k));
            continue;
        }
        m_childAnim->recolorPart(part.GetString(),
                                 UiUtils::colorFromConfig((*colours)[k].GetString()));
    }
}

void Children::playChildBreakFreeAnimation() {
    // A second call must change nothing, or the child would be counted twice and another boss
    // would be asked to die.
    if (freed_) {
        return;
    }
    freed_ = true;
    waitingToBreakFree_ = false;
    m_childAnim->playSection("unlocked", true);
    engine::AudioEngine::getInstance()->playEffect(kBreakSound, false);
    engine::UserDefault& settings = engine::UserDefault::getInstance();
    settings.setBoolForKey(freedKey(), true);
    int saved = settings.getIntegerForKey(kSavedKey, 0);
    // The count stops at kMaxSaved: 9 becomes 10, and 10 is left as it is.
    if (saved + 1 <= kMaxSaved) {
        settings.setIntegerForKey(kSavedKey, saved + 1);
    }
    settings.flush();
    // The map is the parent's parent. The record is flushed by now, so a child outside a map still
    // counts as freed and just the boss is left out.
    engine::Node* holder = getParent();
    auto* map = holder != nullptr ? dynamic_cast<MapHandler*>(holder->getParent()) : nullptr;
    if (map == nullptr) {
        engine::log("Children: \"%s\" is not on a map; no boss to defeat", m_childType.c_str());
        return;
    }
    map->handleBossDeath();
}

void Children::OnAnimSectionEnd(int /*animId*/, const std::string& section) {
    if (section == "unlocked") {
        m_childAnim->playSection("idle", true);
    }
}
