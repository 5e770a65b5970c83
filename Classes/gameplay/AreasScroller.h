#pragma once
// The area carousel: a horizontal strip of area cards (AreaElements), one per area and with ids
// 0 .. n - 1 in order, in a scroll view of its own (myScrollView) that snaps the nearest card to
// the middle of the window in 0.1 s, enlarges it (1.2) and shrinks the others (0.7). A finger
// going down brings the centred card and its neighbours to 0.9. A tap on the centred card of an
// unlocked area plays the card's tap section and then starts a stage of that area (see
// AreaElements::OnAnimSectionEnd); without lives the tap offers help from friends once a day or
// the lives dialog. The carousel expects to be a child of the home hub.
//
// The strip is as wide as the cards plus (window width / card width - 1) cards, so that the
// first and the last card can stand in the middle. A drag past either end selects the card at
// that end.

#include <vector>

#include "engine/Layer.h"
#include "engine/Node.h"
#include "engine/ScrollView.h"

class AreaElements;
class myScrollView;

class AreasScroller : public engine::Node, public engine::ScrollViewDelegate {
  public:
    // The card scales: centred, the others, under a finger.
    static constexpr float kCentredScale = 1.2f;
    static constexpr float kOtherScale = 0.7f;
    static constexpr float kTouchedScale = 0.9f;
    // The snap's duration and its action's tag on the container.
    static constexpr float kSnapSeconds = 0.1f;
    static constexpr int kSnapTag = 0xA5C;

    static AreasScroller* create();
    ~AreasScroller() override;

    // Builds the strip from the cards (setScrollView) and sets the view size. An empty list
    // builds nothing (logged).
    void createScroller(const std::vector<AreaElements*>& cards, const engine::Size& viewSize);
    void setScrollView(const std::vector<AreaElements*>& cards);
    void setViewSize(const engine::Size& size);
    // Adds delta to the content size of the strip.
    void incementContentSize(const engine::Size& delta);

    // The index of the card nearest the middle: -(content offset x) / card width, rounded,
    // held to 0 .. n - 1. 0 without cards.
    int getStageClicked();
    // Scales for a finger going down on card i, and lifting.
    void doAppleScale(int i);
    void removeAppleScale(int i);
    // Moves card i to the middle (0.1 s, exponential ease-out) and scales every card for it.
    void setIntialNode(int i);
    // The same move without scaling.
    void setContentOffSetToNodeWithId(int i);
    // Scrolling (the view's touch handling) on or off.
    void setScrollOff(bool enabled);
    bool isDragging() const;

    engine::Layer* getContainerLayer() const { return m_container; }
    myScrollView* getScrollerNode() const { return m_scrollView; }
    const std::vector<AreaElements*>& getCards() const { return m_cards; }
    float getVisibleCount() const { return m_visibleCount; }
    const engine::Size& getCardSize() const { return m_cardSize; }

    // Every offset change but those of a drag: the nearest card is snapped and enlarged.
    void scrollViewDidScroll(engine::ScrollView* view) override;
    void scrollViewDidZoom(engine::ScrollView* /*view*/) override {}

  private:
    AreasScroller() = default;
    void moveTo(int i);
    int half() const;

    myScrollView* m_scrollView = nullptr;  // a child
    engine::Layer* m_container = nullptr;  // the view's child
    float m_visibleCount = 0;
    engine::Size m_cardSize;
    int m_clickedIndex = 0;
    std::vector<AreaElements*> m_cards;  // children of the container
};
