#pragma once
// The stage map of the home hub: a tall picture read from "MapScreen/MapScreen.ccbi" that the
// hub places as the container of a vertical scroll view the size of the window.
//
// The file holds the stage menu (one image menu item per stage, in stage order, tag = stage
// index), the indicators (one StageIndicator per stage, first among the children of
// "IndicatorContainer", in stage order, tag = stage index; the caged children join them later)
// and ten place markers "Boss1" to "Boss10" where the bosses of the ten areas walk. A tap on an
// unlocked stage starts it when the player has a life left; with none the lives dialog opens.

#include <string>

#include "ccb/MemberBinding.h"
#include "ccb/MenuSelectorResolver.h"
#include "engine/Layer.h"

namespace engine {
class Menu;
class ScrollView;
}  // namespace engine
class Enemy;
class StageIndicator;

class MapHandler : public engine::Layer,
                   public engine::ccb::MemberBinding,
                   public engine::ccb::MenuSelectorResolver {
  public:
    static constexpr const char* kFile = "MapScreen/MapScreen.ccbi";
    static constexpr const char* kAssertBoxFile = "jni/../../Classes/MapHandler.cpp";
    static constexpr int kAreaCount = 10;
    // The indicator whose height decides between the map's bottom and a centred stage.
    static constexpr int kLowStagesEnd = 9;
    // The last stage's indicator, the top of the map.
    static constexpr int kLastStage = 74;
    // Seconds between two caged children breaking free, and before the first.
    static constexpr float kBreakFreeDelay = 2.0f;

    // Reads and scales the map; null, logged, when the file cannot be read.
    static MapHandler* loadFromCCB();
    static MapHandler* create();
    ~MapHandler() override;
    bool init() override;

    bool onAssignMember(engine::Ref* target, const std::string& memberName,
                        engine::Node* node) override;
    engine::SEL_MenuHandler onResolveMenuSelector(engine::Ref* target,
                                                  const std::string& name) override;

    // Once the hub has made the map its scroll view's container: places the caged children,
    // makes the bosses walk and scrolls to where the player is.
    void handleOffset();
    // A stage's button.
    void stageClicked(engine::Ref* sender);
    // A freed child's boss dies: the boss of area "childrensaved" - 1.
    void handleBossDeath();

    void getBossOnMap();
    // Places a caged child on every indicator whose stage number names one, then frees, one
    // after another in stage order, every child whose stage has been won.
    void handleChildren();
    void showTheWholeMap();
    // The content offset (y) that shows the current stage: 0 (the map's bottom) while the
    // player is among the lowest stages, else the one that centres its indicator.
    float getContentOffeset();
    void showTheCurrentLocation();
    void moveBasedOnOffset(float y);

    // The map's bosses play no part in the end of the hub's entering transition.
    void onEnterTransitionDidFinish() override {}

    // The indicator of the stage, or null.
    StageIndicator* indicatorFor(int stage) const;
    Enemy* bossOfArea(int area) const;

    engine::Menu* stagesMenu = nullptr;
    engine::Node* IndicatorContainer = nullptr;
    engine::Node* bossMarkers[kAreaCount] = {};
    Enemy* mapBosses[kAreaCount] = {};  // the map's children

  private:
    MapHandler() = default;
    engine::ScrollView* scrollView() const;
    // The y of the indicator that is the container's child at the position, or false.
    bool indicatorY(int position, float* y) const;
    // The creature type of an area's boss: the first type of the last wave of its last stage.
    static bool bossTypeOfArea(int area, std::string* type);
};
