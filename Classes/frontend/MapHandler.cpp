/*
 * Turns the map read from its layout file into the playable stage map. loadFromCCB reads and
 * scales it; the map must then be placed in a scroll view before handleOffset runs, because
 * scrolling looks the view up as the map's parent and does nothing without one. Saved progress
 * drives the rest: "UnlockedStage" picks the stage to show and limits which taps start one, while
 * the count of freed children decides which bosses are visible and which one dies. Stages are
 * numbered from 0 and serve as positions among the children of the indicator container and of the
 * menu.
 */
#include "frontend/MapHandler.h"

#include <algorithm>
#include <vector>

#include "base/Log.h"
#include "base/UserDefault.h"
#include "bridge/LeanPlumVariable.h"
#include "ccb/CustomClassLoader.h"
#include "ccb/LayerLoader.h"
#include "ccb/NodeLoader.h"
#include "data/GameConfig.h"
#include "data/StagesSystem.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Menu.h"
#include "engine/ScrollView.h"
#include "engine/TextureCache.h"
#include "frontend/Children.h"
#include "frontend/HomeScreen.h"
#include "frontend/SceneFile.h"
#include "frontend/StageEntry.h"
#include "frontend/StageIndicator.h"
#include "gameplay/Enemy.h"
#include "ui/SceneBinding.h"
#include "ui/SoundEffects.h"
#include "ui/UiUtils.h"

namespace {

using MapHandlerLoader = engine::ccb::CustomClassLoader<MapHandler, engine::ccb::LayerLoader>;
using StageIndicatorLoader =
    engine::ccb::CustomClassLoader<StageIndicator, engine::ccb::NodeLoader>;

int unlockedStage() {
    return engine::UserDefault::getInstance().getIntegerForKey("UnlockedStage", 0);
}

int childrenSaved() {
    return engine::UserDefault::getInstance().getIntegerForKey(Children::kSavedKey, 0);
}

}  // namespace

MapHandler* MapHandler::loadFromCCB() {
    auto* map = SceneFile::readAs<MapHandler>(kFile,
                                              {{"MapHandler", MapHandlerLoader::loader()},
                                               {"StageIndicator", StageIndicatorLoader::loader()}},
                                              SceneFile::SHADOW_LABEL);
    if (map == nullptr) {
        engine::log("MapHandler::loadFromCCB: no map");
        return nullptr;
    }
    map->setUserObject(nullptr);  // the map plays no sequences
    UiUtils::handleScale(map, GameConfig::ScaleFactorForUIMax);
    // The container and the stage menu go back to scale 1 first, so that handleScale starts from
    // there and not from a scale the file gave them. They are fitted with ScaleFactorForUIMin, the
    // map itself with ScaleFactorForUIMax.
    if (map->IndicatorContainer != nullptr) {
        map->IndicatorContainer->setScale(1.0f);
        UiUtils::handleScale(map->IndicatorContainer, GameConfig::ScaleFactorForUIMin);
    }
    if (map->stagesMenu != nullptr) {
        map->stagesMenu->setScale(1.0f);
        UiUtils::handleScale(map->stagesMenu, GameConfig::ScaleFactorForUIMin);
    }
    return map;
}

MapHandler* MapHandler::create() {
    auto* map = new MapHandler();
    if (!map->init()) {
        delete map;
        return nullptr;
    }
    map->autorelease();
    return map;
}

bool MapHandler::init() {
    return Layer::init();
}

MapHandler::~MapHandler() {
    engine::log("+MapHandler::~MapHandler");
    SceneBinding::releaseMember(stagesMenu);
    SceneBinding::releaseMember(IndicatorContainer);
    // Only the markers are released; mapBosses holds borrowed pointers to nodes that the map owns
    // as its children.
    for (engine::Node*& marker : bossMarkers) {
        SceneBinding::releaseMember(marker);
    }
    engine::TextureCache::getInstance()->removeUnusedTextures();
    engine::log("-MapHandler::~MapHandler");
}

bool MapHandler::onAssignMember(engine::Ref* target, const std::string& memberName,
                                engine::Node* node) {
    if (target != this) {
        return false;
    }
    ZOZI_BIND_MEMBER("stagesMenu", stagesMenu);
    ZOZI_BIND_MEMBER("IndicatorContainer", IndicatorContainer);
    for (int i = 0; i < kAreaCount; ++i) {
        // Names count from 1 and the array from 0: "Boss1" goes to index 0 and "Boss10" to index
        // 9. The whole name is compared, so "Boss10" is not taken for "Boss1".
        if (memberName == "Boss" + std::to_string(i + 1)) {
            return SceneBinding::bindMember(bossMarkers[i], node, ZOZI_ASSERT_BOX_FILE, __func__,
                                            __LINE__);
        }
    }
    return false;
}

engine::SEL_MenuHandler MapHandler::onResolveMenuSelector(engine::Ref* target,
                                                          const std::string& name) {
    if (target != this) {
        return nullptr;
    }
    ZOZI_BIND_SELECTOR("stageClicked", MapHandler::stageClicked);
    return nullptr;
}

engine::ScrollView* MapHandler::scrollView() const {
    // Looked up on each call, so the result is null until the map has been given a scroll view as
    // its parent.
    return dynamic_cast<engine::ScrollView*>(getParent());
}

StageIndicator* MapHandler::indicatorFor(int stage) const {
    if (IndicatorContainer == nullptr) {
        return nullptr;
    }
    // The indicators come first, in stage order; the caged children after them are no stages.
    const std::vector<engine::Node*>& children = IndicatorContainer->getChildren();
    if (stage < 0 || static_cast<size_t>(stage) >= children.size()) {
        return nullptr;
    }
    return dynamic_cast<StageIndicator*>(children[static_cast<size_t>(stage)]);
}

Enemy* MapHandler::bossOfArea(int area) const {
    return area >= 0 && area < kAreaCount ? mapBosses[area] : nullptr;
}

void MapHandler::handleOffset() {
    handleChildren();
    getBossOnMap();
    if (GameConfig::isScrollOnTop) {
        // The intro shows the top of the map for 1.5 seconds, then slides to the current stage in
        // one more second. The extra direct call below puts the map at the top at once, without
        // waiting for the sequence to take its first step. Clearing the flag lets later calls jump
        // straight to the current stage.
        runAction(engine::Sequence::create(
            engine::CallFunc::create(this, &MapHandler::showTheWholeMap),
            engine::DelayTime::create(1.5f),
            engine::CallFunc::create(this, &MapHandler::showTheCurrentLocation)));
        showTheWholeMap();
        GameConfig::isScrollOnTop = false;
    } else if (engine::ScrollView* view = scrollView()) {
        view->setContentOffset(engine::Vec2(0, getContentOffeset()), false);
    }
}

bool MapHandler::bossTypeOfArea(int area, std::string* type) {
    const std::vector<Areas>& areas = StagesSystem::m_Areas;
    if (area < 0 || static_cast<size_t>(area) >= areas.size()) {
        return false;
    }
    // The area's end is used directly as a stage index, so it is the last stage that belongs to
    // the area and not one past it. The level data is checked from the outside in, stage, waves,
    // then probabilities, before the first type is read; on false the caller's string stays
    // untouched.
    int last = areas[static_cast<size_t>(area)].end;
    const std::vector<Stage>& stages = StagesSystem::m_Stages;
    if (last < 0 || static_cast<size_t>(last) >= stages.size() ||
        stages[static_cast<size_t>(last)].waves.empty() ||
        stages[static_cast<size_t>(last)].waves.back().probabilities.empty()) {
        engine::log("MapHandler: area %d has no boss in its last stage %d", area, last);
        return false;
    }
    *type = stages[static_cast<size_t>(last)].waves.back().probabilities.front().jtype;
    return true;
}

void MapHandler::getBossOnMap() {
    const int saved = childrenSaved();
    const float walk = 150.0f * GameConfig::ScaleFactorForUIMin;
    // Short level data is only reported: the loop still places bosses for the areas it does have.
    // Any area skipped below keeps a null entry in mapBosses, which bossOfArea passes on and
    // handleBossDeath checks for.
    if (StagesSystem::m_Areas.size() < static_cast<size_t>(kAreaCount)) {
        engine::log("MapHandler: the level data has %zu of the %d areas; the others have no boss",
                    StagesSystem::m_Areas.size(), kAreaCount);
    }
    for (int i = 0; i < kAreaCount; ++i) {
        std::string type;
        if (!bossTypeOfArea(i, &type)) {
            continue;
        }
        if (bossMarkers[i] == nullptr) {
            engine::log("MapHandler: no place for the boss of area %d", i);
            continue;
        }
        Enemy* boss = Enemy::create(type);
        if (boss == nullptr) {
            continue;
        }
        boss->setScale(GameConfig::ScaleFactorForUIMin * 0.5f);
        boss->setPosition(bossMarkers[i]->getPosition());
        boss->m_attackEventsOn = false;
        engine::MoveBy* there = engine::MoveBy::create(2.0f, engine::Vec2(walk, 0));
        // Each lap takes four seconds: two to the right by 150 units times the UI factor, two back
        // by the reversed move. Since the moves are relative and cancel out, the boss does not
        // drift from its marker.
        boss->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::CallFunc::create(boss, &Enemy::playWalk), there,
            engine::CallFunc::create(boss, &Enemy::playWalk), there->reverse())));
        addChild(boss);
        mapBosses[i] = boss;
        // With 3 children saved, the bosses of areas 0, 1 and 2 are hidden and those from area 3
        // on are seen. The hidden ones are still created, so that handleBossDeath can bring one
        // back for its death.
        boss->setVisible(i >= saved);
    }
}

void MapHandler::handleBossDeath() {
    const int saved = childrenSaved();
    if (saved < 1) {
        return;
    }
    // The count already includes the child just freed: with 3 saved, the boss at index 2 dies.
    // getBossOnMap may have hidden it, so it is made visible again, and its endless walk is
    // stopped first so that playWalk does not interrupt the death.
    Enemy* boss = bossOfArea(saved - 1);
    if (boss == nullptr) {
        engine::log("MapHandler::handleBossDeath: no boss for %d freed children", saved);
        return;
    }
    boss->stopAllActions();
    boss->setVisible(true);
    boss->playDie();
}

void MapHandler::handleChildren() {
    engine::log("++MapHandler::handleChildren");
    if (IndicatorContainer == nullptr) {
        engine::log("-- MapHandler::handleChildren");
        return;
    }
    std::vector<Children*> waiting;
    // The child count is read again on each pass and grows as caged children are added. The cast
    // skips every tag that belongs to no indicator, so the extra passes do no harm.
    for (size_t i = 0; i < IndicatorContainer->getChildrenCount(); ++i) {
        auto* indicator =
            dynamic_cast<StageIndicator*>(IndicatorContainer->getChildByTag(static_cast<int>(i)));
        if (indicator == nullptr) {
            continue;
        }
        // Tags count from 0 and the names from 1: the indicator tagged 9 asks for the child "10".
        // A null result means that no child is placed at this stage.
        Children* child = Children::create(std::to_string(indicator->getTag() + 1));
        if (child == nullptr) {
            continue;
        }
        child->setPosition(indicator->getPosition());
        child->setScaleX(child->getScaleX() * GameConfig::ScaleFactorForUIMin);
        child->setScaleY(child->getScaleY() * GameConfig::ScaleFactorForUIMin);
        IndicatorContainer->addChild(child);
        if (child->isWaitingToBreakFree()) {
            waiting.push_back(child);
        }
    }
    // One after another in the order of their stages: the k-th child freed is the one whose
    // area's boss "childrensaved" names.
    std::stable_sort(waiting.begin(), waiting.end(), [](const Children* a, const Children* b) {
        return a->getStageToUnlock() < b->getStageToUnlock();
    });
    // With a delay of 2 seconds per child, three waiting children start breaking free at 2, 4 and
    // 6 seconds.
    for (size_t k = 0; k < waiting.size(); ++k) {
        waiting[k]->runAction(engine::Sequence::create(
            engine::DelayTime::create(kBreakFreeDelay * static_cast<float>(k + 1)),
            engine::CallFunc::create(waiting[k], &Children::playChildBreakFreeAnimation)));
    }
    engine::log("-- MapHandler::handleChildren");
}

bool MapHandler::indicatorY(int position, float* y) const {
    StageIndicator* indicator = indicatorFor(position);
    if (indicator == nullptr) {
        return false;
    }
    *y = indicator->getPositionY();
    return true;
}

float MapHandler::getContentOffeset() {
    // The saved stage is held between 0 and kLastStage, so progress beyond the last indicator
    // still centres the top one. When the indicator cannot be found, the map stays at its bottom.
    int stage = std::min(unlockedStage(), kLastStage);
    float y = 0;
    if (!indicatorY(std::max(stage, 0), &y)) {
        return 0;
    }
    float lowY = 0;
    // Indicator 9 is compared by height, not by stage number. A stage strictly below it gives
    // offset 0; at the same height or higher it is centred. In a window 800 high, an indicator at
    // y 1000 gives 400 - 1000 = -600, which moves the map down by 600.
    if (indicatorY(kLowStagesEnd, &lowY) && lowY > y) {
        return 0;
    }
    return engine::Director::getInstance()->getWinSize().height * 0.5f - y;
}

void MapHandler::showTheWholeMap() {
    float y = 0;
    indicatorY(kLastStage, &y);
    float lowY = 0;
    if (indicatorY(kLowStagesEnd, &lowY) && lowY > y) {
        y = 0;
    } else {
        // Half a window is taken off so that the last stage ends up in the middle of the screen:
        // at y 6000 in a window 800 high, y becomes 5600 and the offset -5600.
        y -= engine::Director::getInstance()->getWinSize().height * 0.5f;
    }
    if (engine::ScrollView* view = scrollView()) {
        view->setContentOffset(engine::Vec2(0, -y), false);
    }
}

void MapHandler::showTheCurrentLocation() {
    moveBasedOnOffset(getContentOffeset());
}

void MapHandler::moveBasedOnOffset(float y) {
    if (scrollView() != nullptr) {
        // The slide moves the map node itself, not the view's offset. It relies on the container's
        // position being the content offset, the same value that setContentOffset takes elsewhere.
        runAction(engine::MoveTo::create(1.0f, engine::Vec2(0, y)));
    }
}

void MapHandler::stageClicked(engine::Ref* sender) {
    SoundEffects::playSound("button");
    // Lives are checked before the stage is known, so with none left a tap on a locked stage opens
    // the dialog too. The hub is reached as the parent of the scroll view; if it is not there, the
    // tap has no further effect.
    if (LeanPlumVariable::getLifes() < 1) {
        engine::Node* view = getParent();
        auto* hub = view != nullptr ? dynamic_cast<HomeScreen*>(view->getParent()) : nullptr;
        if (hub != nullptr) {
            hub->openChaiBuy(nullptr);
        }
        return;
    }
    auto* item = dynamic_cast<engine::Node*>(sender);
    auto* menu = item != nullptr ? dynamic_cast<engine::Menu*>(item->getParent()) : nullptr;
    if (menu == nullptr) {
        engine::log("Could not get the index of clicked Item.");
        return;
    }
    const std::vector<engine::Node*>& items = menu->getChildren();
    // The stage is the item's position in the menu, so the order of the menu's children must match
    // the order of the stages.
    int stage = static_cast<int>(std::find(items.begin(), items.end(), item) - items.begin());
    engine::log("Stage %d Clicked", stage);
    // The unlocked stage itself can be played: with 5 saved, stages 0 to 5 start and 6 is ignored.
    if (stage > unlockedStage()) {
        return;
    }
    int count = static_cast<int>(StagesSystem::m_Stages.size());
    if (count < 1) {
        engine::log("MapHandler::stageClicked: no level data");
        return;
    }
    // The map can offer more stages than the level data holds. With 60 stages of data, a tap on
    // item 70 starts stage 59.
    stage = std::min(stage, count - 1);
    StageEntry::enterStage(stage, false, StageEntry::Transition::ANIMATED);
}
