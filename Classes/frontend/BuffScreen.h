#pragma once
// The buffs popup of the home hub ("HomeScreen/BuffScreen.ccbi"): one card per buff (items 4 to
// 10) with its count, its picture once the player owns one and its description from the
// configuration's "buffs". Tapping a card enlarges it in the middle of the popup over a
// darkened screen with "TAP TO CONTINUE"; a second tap, or the back key, shrinks it back. Its
// close button plays "hide" and then closes its popup host.
//
// The file: the cards as children of the layer (card k, 1 to 7, with tag k), each holding a
// button whose tag is ten times its card's tag; the members "description1" to "description7",
// "count1" to "count7" (labels), "Unknown1" to "Unknown7" (the covers) and "Icon1" to "Icon7"
// (the pictures); the child with tag 5 is where a card is enlarged (card 5 itself), the child
// with tag 999 is scaled by the larger UI factor; the sequence "hide".

#include <string>

#include "ccb/MemberBinding.h"
#include "ccb/MenuSelectorResolver.h"
#include "engine/Layer.h"

namespace engine {
class LabelTTF;
class LayerColor;
namespace ccb {
class AnimationManager;
}
}  // namespace engine
class PopupContainer;

class BuffScreen : public engine::Layer,
                   public engine::ccb::MemberBinding,
                   public engine::ccb::MenuSelectorResolver {
  public:
    static constexpr const char* kFile = "HomeScreen/BuffScreen.ccbi";
    static constexpr const char* kAssertBoxFile = "jni/../../Classes/BuffScreen.cpp";
    static constexpr int kCardCount = 7;
    static constexpr int kEnlargeSpotTag = 5;
    static constexpr int kMaxScaledTag = 999;
    static constexpr float kZoomDuration = 0.5f;

    // Reads and scales the popup; null, logged, when the file cannot be read.
    static BuffScreen* getLayer();
    static BuffScreen* create();
    ~BuffScreen() override;
    bool init() override;

    bool onAssignMember(engine::Ref* target, const std::string& memberName,
                        engine::Node* node) override;
    engine::SEL_MenuHandler onResolveMenuSelector(engine::Ref* target,
                                                  const std::string& name) override;

    // Fills the seven cards from the inventory.
    void setDataForCards();
    // index 0 to 6 is card 1 to 7; other indexes do nothing.
    void setDescriptionText(int index, const std::string& text);
    void setCountText(int index, int count);

    // Keeps the manager (attached to the root; no reference taken) and listens to its ends.
    void setAnimManager(engine::ccb::AnimationManager* manager);

    void elementClicked(engine::Ref* sender);
    void closeClicked(engine::Ref* sender);
    void animFinished();
    void jazzAnimationDone();
    // The host's hide delegate while a card is enlarged.
    void KeyBackHandler();

    engine::Node* getEnlargedCard() const { return enlargedCard; }
    engine::LabelTTF* getTapLabel() const { return tapLabel; }

    engine::LabelTTF* description[kCardCount] = {};
    engine::LabelTTF* count[kCardCount] = {};
    engine::Node* Unknown[kCardCount] = {};
    engine::Node* Icon[kCardCount] = {};

  private:
    BuffScreen() = default;
    PopupContainer* host() const;

    engine::Node* enlargedCard = nullptr;  // a child of the layer
    engine::Vec2 cardHomePosition;
    engine::LayerColor* dimLayer = nullptr;  // a child of the layer
    engine::LabelTTF* tapLabel = nullptr;    // a child of dimLayer
    engine::ccb::AnimationManager* animationManager = nullptr;
};
