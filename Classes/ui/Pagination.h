#pragma once
// A horizontal row of equal pages shown one at a time: a scroll view that snaps to whole pages,
// two pulsing arrows that slide to the neighbouring page, and a PageIndicator under the page.
// The Pagination's own position is the centre of the visible page.
//
// All pages take the size of the first page's bounding box (w x h). An empty page array makes
// an empty scroller (no pages, no arrows, no dots) that ignores the arrows and the snap.

#include <vector>

#include "engine/Node.h"
#include "engine/ScrollView.h"

namespace engine {
class MenuItemSprite;
}
class PageIndicator;

class Pagination : public engine::Node, public engine::ScrollViewDelegate {
  public:
    // Seconds of an arrow's slide and of the snap after a drag.
    static constexpr float kSlideDuration = 0.5f;
    static constexpr float kSnapDuration = 0.1f;

    // A new autoreleased scroller over the pages (retained; the pages before the first null
    // one), or null when it cannot initialise.
    static Pagination* create(const std::vector<engine::Node*>& pages);
    ~Pagination() override;

    bool initWithPages(const std::vector<engine::Node*>& pages);

    // The arrow handlers: slide one page left or right of the current page over kSlideDuration
    // with both arrows disabled for the slide, and move the highlight. A snap under way stops.
    void moveToPrevious(engine::Ref* sender);
    void moveToNext(engine::Ref* sender);
    // Puts the page at index in view at once.
    void moveToIndex(int index);
    // Hides every page but the current one.
    void hideNodesExceptTheHighlighted();
    void dissableArrows();
    void enableArrows();
    engine::Size getViewSize() const;

    // The snap: once the player has let go, the nearest page's index becomes the current one
    // and the view slides to it over kSnapDuration. A drag stops an arrow's slide where it is
    // (the snap after it then picks the page), so the index always names the page in view.
    void scrollViewDidScroll(engine::ScrollView* view) override;
    void scrollViewDidZoom(engine::ScrollView* view) override;

    int getCurrentIndex() const { return currentIndex_; }
    size_t getPageCount() const { return pages_.size(); }
    engine::ScrollView* getScrollView() const { return scrollView_; }
    engine::Node* getContainer() const { return container_; }
    PageIndicator* getIndicator() const { return indicator_; }
    engine::MenuItemSprite* getLeftArrow() const { return leftArrow_; }
    engine::MenuItemSprite* getRightArrow() const { return rightArrow_; }

  private:
    Pagination() = default;
    void updateArrows();
    void slideTo(int index);
    engine::MenuItemSprite* makeArrow(bool pointsLeft);

    std::vector<engine::Node*> pages_;  // retained
    engine::Size pageSize_;
    engine::Node* container_ = nullptr;            // child of the scroll view
    engine::ScrollView* scrollView_ = nullptr;     // child
    PageIndicator* indicator_ = nullptr;           // child
    engine::MenuItemSprite* leftArrow_ = nullptr;  // child of the arrows' menu
    engine::MenuItemSprite* rightArrow_ = nullptr;
    int currentIndex_ = 0;
    engine::Vec2 snapTarget_;
};
