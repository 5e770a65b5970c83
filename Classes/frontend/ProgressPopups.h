#pragma once
// The quest and daily-bonus popups that the home hub opens in a popup host. They are built by
// the quests' and the daily bonus's own classes; until those are part of the build each answers
// null, logged, and the opener shows nothing.

namespace engine {
class Node;
}
class PopupContainer;

class ProgressPopups {
  public:
    // QuestBox::getQuestBox() filled with updateQuestData().
    static engine::Node* questBox();
    // DailyBonusPopUp::getNode(), not ignoring its anchor, filled with today's task or, with
    // reward, the completed day's reward; it becomes the host's hide delegate target with
    // DailyBonusPopUp::KeyBackHandler.
    static engine::Node* dailyBonus(bool reward, PopupContainer* host);
};
