#pragma once
// The row of page dots under a paged scroller; the dot of the current page is white, the others
// grey. With a dot frame name the dots are sprites of that frame; with an empty name they are
// circle outlines drawn every frame.

#include <string>
#include <vector>

#include "engine/Node.h"

namespace engine {
class Sprite;
}

class PageIndicator : public engine::Node {
  public:
    // A new autoreleased indicator for count pages (a negative count counts as 0).
    static PageIndicator* create(int count, const std::string& dotFrameName);

    bool initWithCount(int count, const std::string& dotFrameName);

    // Marks the page at index; every other dot turns grey.
    void setHighlight(int index);
    int getHighlight() const { return highlight_; }
    int getCount() const { return count_; }

    // The circle form: line width 2, for each page an outline of radius 8 in 8 segments at
    // (-4 x count + 20 x i, 8), white for the highlight and grey otherwise; line width back to 1.
    void draw() override;

  private:
    PageIndicator() = default;

    int count_ = 0;
    int highlight_ = 0;
    std::string dotFrameName_;
    std::vector<engine::Sprite*> dots_;  // children
};
