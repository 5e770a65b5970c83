/*
 * Builds a creature node from the configuration: the type selects an entry under "globbos", its
 * "model" string names the file, and the animation made from it becomes both a child and a
 * retained member. create hands out a boss only when all these steps succeed, so playWalk and
 * playDie use the animation without a null check.
 */
#include "frontend/MapBoss.h"

#include "base/FileUtils.h"
#include "base/Json.h"
#include "base/Log.h"
#include "data/GameConfig.h"
#include "sam/AnimNode.h"

MapBoss* MapBoss::create(const std::string& type) {
    auto* boss = new MapBoss();
    if (!boss->initWithType(type)) {
        delete boss;
        return nullptr;
    }
    boss->autorelease();
    return boss;
}

MapBoss::~MapBoss() {
    // The animation was given this boss as its listener, so the link is cut before the reference
    // goes; an animation still held elsewhere could otherwise call a destroyed boss.
    if (animation_ != nullptr) {
        animation_->setListener(nullptr);
        animation_->release();
    }
}

bool MapBoss::initWithType(const std::string& type) {
    if (!Node::init()) {
        return false;
    }
    type_ = type;
    const rapidjson::Value* globbos = engine::json::member(GameConfig::config, "globbos");
    const rapidjson::Value* entry =
        globbos != nullptr ? engine::json::member(*globbos, type.c_str()) : nullptr;
    if (entry == nullptr || !engine::json::hasString(*entry, "model")) {
        engine::log("MapBoss: no model for the creature type \"%s\"", type.c_str());
        return false;
    }
    std::string model = engine::json::getString(*entry, "model", "");
    animation_ = sam::AnimNode::create(engine::FileUtils::fullPathForFilename(model), 1, this);
    if (animation_ == nullptr) {
        engine::log("MapBoss: the model %s of \"%s\" cannot be played", model.c_str(),
                    type.c_str());
        return false;
    }
    animation_->retain();
    setContentSize(animation_->getContentSize());
    setAnchorPoint(engine::Vec2(0.5f, 0.0f));
    animation_->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
    animation_->setPosition(getContentSize().width * 0.5f, 0);
    addChild(animation_);
    return true;
}

void MapBoss::playWalk() {
    // A walk that is already playing is left alone, so repeated calls do not restart its loop.
    if (animation_->hasSection("walk") && animation_->currentSectionName() != "walk") {
        animation_->playSection("walk", true);
    }
}

void MapBoss::playDie() {
    if (animation_->hasSection("die")) {
        animation_->playSection("die", false);
    }
}
