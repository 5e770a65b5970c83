#pragma once
// A caged child on the stage map. The configuration's "children" object names, by stage number
// from 1, the indicator a child stands on; its entry gives the child's ".sam" model (sections
// "locked", "unlocked" and "idle"), its scale, the stage index whose win frees it ("stage"), and
// optionally parts to recolour ("colorparts" with the colours "partcol", "r,g,b,a").
//
// A child whose stage has been won breaks free on the next map: the cage breaks with the chain
// sound, the setting "child" followed by its type records it, "childrensaved" goes up (never
// past 10) and the boss of the matching area dies on the map. The map frees such children one
// after another in stage order (MapHandler::handleChildren), so the k-th child freed is always
// the one of the k-th area, also when the player won several stages between two visits or left
// the map before a child broke free.

#include <rapidjson/document.h>

#include <string>

#include "engine/Node.h"
#include "sam/AnimListener.h"

namespace sam {
class AnimNode;
}

class Children : public engine::Node, public sam::AnimListener {
  public:
    static constexpr int kMaxSaved = 10;
    static constexpr const char* kSavedKey = "childrensaved";
    static constexpr const char* kBreakSound = "Audio/ChainBreak.wav";

    // A new autoreleased child of the entry named type (its stage number as text); null when
    // the configuration has no such entry or its model cannot be played.
    static Children* create(const std::string& type);
    ~Children() override;
    using engine::Node::init;
    bool init(const std::string& type);

    // Whether this child's stage has been won and it has not been freed yet: it waits, caged,
    // for the map to free it.
    bool isWaitingToBreakFree() const { return waitingToBreakFree_; }
    // Breaks the cage: plays "unlocked" (then "idle"), the chain sound, records the child as
    // freed, counts it and makes the map's boss of the matching area die.
    void playChildBreakFreeAnimation();

    void OnAnimSectionEnd(int animId, const std::string& section) override;

    const std::string& getChildType() const { return m_childType; }
    bool hasStage() const { return hasStage_; }
    unsigned getStageToUnlock() const { return m_StageToUnlock; }
    const std::string& getEffectSfx() const { return m_effectSfx; }
    sam::AnimNode* getAnimation() const { return m_childAnim; }
    // The setting that records this child as freed.
    std::string freedKey() const { return "child" + m_childType; }

  private:
    Children() = default;
    void recolour(const rapidjson::Value& entry);

    std::string m_childType;
    unsigned m_StageToUnlock = 0;
    bool hasStage_ = false;
    std::string m_effectSfx;
    sam::AnimNode* m_childAnim = nullptr;  // a child, also retained here
    bool waitingToBreakFree_ = false;
    bool freed_ = false;
};
