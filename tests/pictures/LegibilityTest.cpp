// What a player reads on the popups and the stage's overlays: every text stands out from what
// lies behind it (a contrast of at least 4.5 to 1 between the text's ink and the panel around
// it), and every popup shows one close button which, with its texts, lies inside the window and
// clear of the hub's top bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/MenuItemSprite.h"
#include "engine/Scene.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "frontend/PopupContainer.h"
#include "gameplay/CutScenesMonster.h"
#include "gameplay/PauseScreen.h"
#include "gameplay/PowerUpSelectionScreen.h"
#include "gameplay/ResultScreen.h"
#include "pictures/PictureFixture.h"
#include "pictures/ScreenList.h"

namespace {

// A rectangle of the picture, in pixels from its top-left corner.
struct Box {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;

    bool inside(float width, float height) const {
        return left >= 0 && top >= 0 && right <= width && bottom <= height;
    }
    bool empty() const { return right - left < 1 || bottom - top < 1; }
    bool overlaps(const Box& other) const {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
};

std::ostream& operator<<(std::ostream& out, const Box& box) {
    return out << "(" << box.left << ", " << box.top << ")-(" << box.right << ", " << box.bottom
               << ")";
}

bool shownInTree(const engine::Node* node) {
    for (; node != nullptr; node = node->getParent()) {
        if (!node->isVisible()) {
            return false;
        }
    }
    return true;
}

void walk(engine::Node* node, const std::function<void(engine::Node*)>& visit) {
    if (node == nullptr) {
        return;
    }
    visit(node);
    for (engine::Node* child : node->getChildren()) {
        walk(child, visit);
    }
}

template <class T>
engine::Node* findFirst(engine::Node* root) {
    engine::Node* found = nullptr;
    walk(root, [&found](engine::Node* node) {
        if (found == nullptr && dynamic_cast<T*>(node) != nullptr) {
            found = node;
        }
    });
    return found;
}

// Where a node's content lies in a picture of the given size.
Box boxInPicture(const engine::Node* node, int width, int height) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const engine::Size size = node->getContentSize();
    const float sx = static_cast<float>(width) / win.width;
    const float sy = static_cast<float>(height) / win.height;
    Box box{1e9f, 1e9f, -1e9f, -1e9f};
    for (const engine::Vec2& corner :
         {engine::Vec2(0, 0), engine::Vec2(size.width, 0), engine::Vec2(0, size.height),
          engine::Vec2(size.width, size.height)}) {
        const engine::Vec2 world = node->convertToWorldSpace(corner);
        const float x = world.x * sx;
        const float y = static_cast<float>(height) - world.y * sy;
        box.left = std::min(box.left, x);
        box.right = std::max(box.right, x);
        box.top = std::min(box.top, y);
        box.bottom = std::max(box.bottom, y);
    }
    return box;
}

// Whether a scroll view above the node clips any of the box away.
bool clippedByAScrollView(const engine::Node* node, const Box& box, int width, int height) {
    for (const engine::Node* up = node->getParent(); up != nullptr; up = up->getParent()) {
        const auto* scroll = dynamic_cast<const engine::ScrollView*>(up);
        if (scroll == nullptr) {
            continue;
        }
        const engine::Size view = scroll->getViewSize();
        const engine::Vec2 low = scroll->convertToWorldSpace(engine::Vec2(0, 0));
        const engine::Vec2 high =
            scroll->convertToWorldSpace(engine::Vec2(view.width, view.height));
        const engine::Size win = engine::Director::getInstance()->getWinSize();
        const float sx = static_cast<float>(width) / win.width;
        const float sy = static_cast<float>(height) / win.height;
        const Box shown{low.x * sx, static_cast<float>(height) - high.y * sy, high.x * sx,
                        static_cast<float>(height) - low.y * sy};
        if (box.left < shown.left || box.right > shown.right || box.top < shown.top ||
            box.bottom > shown.bottom) {
            return true;
        }
    }
    return false;
}

bool textureEndsWith(const engine::Node* image, const std::string& tail) {
    const auto* sprite = dynamic_cast<const engine::Sprite*>(image);
    if (sprite == nullptr || sprite->getTexture() == nullptr) {
        return false;
    }
    const std::string& path = sprite->getTexture()->getPath();
    return path.size() >= tail.size() &&
           path.compare(path.size() - tail.size(), tail.size(), tail) == 0;
}

// What the checks need of a screen, read while its scene is still up.
struct Seen {
    struct Text {
        std::string text;
        Box box;
    };
    std::vector<Text> texts;     // the shown texts under the checked node
    std::vector<Box> closes;     // the shown close buttons under it
    std::vector<Text> headings;  // the popup host's heading and the popup's topmost text
    bool hasTopBar = false;
    Box topBar;
    bool found = false;  // whether the checked node was there
};

using Finder = std::function<engine::Node*(engine::Node*)>;

Seen look(engine::Scene* scene, const Finder& find, int width, int height) {
    Seen seen;
    engine::Node* root = find(scene);
    if (root == nullptr) {
        return seen;
    }
    seen.found = true;
    // A text scaled away, or on a page that the scroller holds beside the window, is not shown.
    const Box picture{0, 0, static_cast<float>(width), static_cast<float>(height)};
    walk(scene, [&](engine::Node* node) {
        if (textureEndsWith(node, "Hub/TopBar.png") && shownInTree(node)) {
            seen.hasTopBar = true;
            seen.topBar = boxInPicture(node, width, height);
        }
    });
    walk(root, [&](engine::Node* node) {
        if (!shownInTree(node) || node->getDisplayedOpacity() == 0) {
            return;
        }
        if (auto* label = dynamic_cast<engine::LabelTTF*>(node)) {
            // A shadow label's face is its child with the same text: the label stands for both.
            auto* parent = dynamic_cast<engine::LabelTTF*>(label->getParent());
            const bool face = parent != nullptr && parent->getString() == label->getString();
            const Box box = boxInPicture(label, width, height);
            if (!face && !label->getString().empty() && !box.empty() && box.overlaps(picture) &&
                !clippedByAScrollView(label, box, width, height)) {
                seen.texts.push_back({label->getString(), box});
            }
        }
        if (auto* item = dynamic_cast<engine::MenuItemSprite*>(node)) {
            const Box box = boxInPicture(item, width, height);
            // A close button shows when its middle is in the window (the power-up scroller
            // lets a neighbouring card's edge peek in).
            const float middleX = (box.left + box.right) / 2;
            const float middleY = (box.top + box.bottom) / 2;
            const Box middle{middleX, middleY, middleX + 1, middleY + 1};
            if (textureEndsWith(item->getNormalImage(), "Close.png") &&
                middle.inside(width, height)) {
                seen.closes.push_back(box);
            }
        }
    });
    auto* host = dynamic_cast<PopupContainer*>(root);
    if (host != nullptr && host->tabHeading != nullptr && shownInTree(host->tabHeading) &&
        !host->tabHeading->getString().empty()) {
        seen.headings.push_back(
            {host->tabHeading->getString(), boxInPicture(host->tabHeading, width, height)});
    }
    const auto topmost = std::min_element(
        seen.texts.begin(), seen.texts.end(),
        [](const Seen::Text& a, const Seen::Text& b) { return a.box.top < b.box.top; });
    if (topmost != seen.texts.end()) {
        seen.headings.push_back(*topmost);
    }
    return seen;
}

double luminance(uint32_t rgba) {
    auto channel = [](uint32_t value) {
        const double c = static_cast<double>(value & 0xffu) / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(rgba >> 24) + 0.7152 * channel(rgba >> 16) +
           0.0722 * channel(rgba >> 8);
}

double contrast(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

int channelGap(uint32_t a, uint32_t b) {
    int gap = 0;
    for (int shift : {24, 16, 8}) {
        gap = std::max(gap, std::abs(static_cast<int>((a >> shift) & 0xffu) -
                                     static_cast<int>((b >> shift) & 0xffu)));
    }
    return gap;
}

// The contrast of a text with what lies behind it: the behind is the commonest colour of the
// text's box, the ink every pixel that differs from it clearly; the figure is that of the ink's
// strongest fifth (the glyphs' cores rather than their smoothed edges). 0 when no ink shows.
double inkContrast(const engine::Image* image, const Box& box) {
    const int x0 = std::max(0, static_cast<int>(std::floor(box.left)));
    const int y0 = std::max(0, static_cast<int>(std::floor(box.top)));
    const int x1 = std::min(image->getWidth(), static_cast<int>(std::ceil(box.right)));
    const int y1 = std::min(image->getHeight(), static_cast<int>(std::ceil(box.bottom)));
    std::map<uint32_t, int> buckets;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            ++buckets[image->pixelAt(x, y) & 0xf8f8f800u];
        }
    }
    if (buckets.empty()) {
        return 0.0;
    }
    const uint32_t behind =
        std::max_element(buckets.begin(), buckets.end(), [](const auto& a, const auto& b) {
            return a.second < b.second;
        })->first;
    const double behindLuminance = luminance(behind | 0x04040400u);
    std::vector<double> ink;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const uint32_t pixel = image->pixelAt(x, y);
            if (channelGap(pixel, behind) > 40) {
                ink.push_back(contrast(luminance(pixel), behindLuminance));
            }
        }
    }
    if (ink.size() < 8) {
        return 0.0;
    }
    std::sort(ink.begin(), ink.end());
    return ink[ink.size() * 4 / 5];
}

class LegibilityTest : public zozi_test::PictureTest {
  protected:
    // The screen of the list whose picture file has that name, taken with a look at the node the
    // finder picks.
    Seen take(const std::string& screenName, const Finder& find, engine::Image** picture) {
        const pictures::Screen* screen = pictures::findScreen(screenName);
        EXPECT_NE(screen, nullptr) << screenName;
        Seen seen;
        if (screen == nullptr) {
            return seen;
        }
        pictures::Request request = screen->request;
        request.inspect = [&](engine::Scene* scene) {
            seen = look(scene, find, request.width, request.height);
        };
        *picture = PictureTest::take(screen->make, request);
        return seen;
    }
};

template <class T>
Finder first() {
    return [](engine::Node* scene) { return findFirst<T>(scene); };
}

struct ContrastCase {
    std::string screen;
    Finder find;
};

TEST_F(LegibilityTest, EveryTextOfThePopupsAndOverlaysStandsOutFromWhatLiesBehindIt) {
    const std::vector<ContrastCase> cases = {
        {"stage/result", first<ResultScreen>()},
        {"stage/result-counting", first<ResultScreen>()},
        {"stage/result-reward", first<ResultScreen>()},
        {"stage/power-up-selection", first<PowerUpSelectionScreen>()},
        {"stage/pause-quest", first<PauseScreen>()},
        {"stage/boss-cut-scene", first<CutScenesMonster>()},
        {"shop/weapon", first<PopupContainer>()},
        {"shop/wall", first<PopupContainer>()},
        {"shop/powerups", first<PopupContainer>()},
        {"shop/coins", first<PopupContainer>()},
        {"shop/lives", first<PopupContainer>()},
        {"shop/confirmation", first<PopupContainer>()},
        {"social/facebook", first<PopupContainer>()},
        {"social/friends", first<PopupContainer>()},
        {"quests/running", first<PopupContainer>()},
        {"daily/first-day", first<PopupContainer>()},
    };
    for (const ContrastCase& c : cases) {
        engine::Image* picture = nullptr;
        const Seen seen = take(c.screen, c.find, &picture);
        ASSERT_NE(picture, nullptr) << c.screen;
        ASSERT_TRUE(seen.found) << c.screen << ": the checked node is not on the screen";
        EXPECT_FALSE(seen.texts.empty()) << c.screen;
        for (const Seen::Text& text : seen.texts) {
            const double figure = inkContrast(picture, text.box);
            EXPECT_GE(figure, 4.5) << c.screen << ": \"" << text.text << "\" at " << text.box;
        }
    }
}

TEST_F(LegibilityTest, EveryPopupShowsOneCloseButtonAndItsTextsInTheWindowClearOfTheTopBar) {
    int popups = 0;
    for (const pictures::Screen& screen : pictures::screens()) {
        // The screens that hold the hub's popups.
        const bool popupScreen =
            screen.name.rfind("shop/", 0) == 0 || screen.name.rfind("social/", 0) == 0 ||
            screen.name.rfind("quests/", 0) == 0 || screen.name.rfind("daily/", 0) == 0 ||
            screen.name == "frontend/hub-buffs";
        if (!popupScreen) {
            continue;
        }
        engine::Image* picture = nullptr;
        const Seen seen = take(screen.name, first<PopupContainer>(), &picture);
        if (!seen.found) {
            continue;
        }
        ++popups;
        ASSERT_NE(picture, nullptr) << screen.name;
        const float width = static_cast<float>(picture->getWidth());
        const float height = static_cast<float>(picture->getHeight());
        // The daily bonus closes through its one button, the promotion through its button or a
        // touch beside it; every other popup has a close button of its own.
        const bool ownButtonCloses =
            screen.name.rfind("daily/", 0) == 0 || screen.name.rfind("social/promo", 0) == 0;
        EXPECT_EQ(seen.closes.size(), ownButtonCloses ? 0u : 1u) << screen.name;
        for (const Box& close : seen.closes) {
            EXPECT_TRUE(close.inside(width, height)) << screen.name << ": close at " << close;
            EXPECT_FALSE(seen.hasTopBar && close.overlaps(seen.topBar))
                << screen.name << ": close at " << close << " on the top bar " << seen.topBar;
        }
        for (const Seen::Text& heading : seen.headings) {
            EXPECT_TRUE(heading.box.inside(width, height))
                << screen.name << ": heading \"" << heading.text << "\" at " << heading.box;
        }
        // No text of the popup, heading or not, lies on the hub's top bar.
        for (const Seen::Text& text : seen.texts) {
            EXPECT_FALSE(seen.hasTopBar && text.box.overlaps(seen.topBar))
                << screen.name << ": \"" << text.text << "\" at " << text.box << " on the top bar "
                << seen.topBar;
        }
    }
    EXPECT_GE(popups, 20) << "the list holds fewer popups than it did";
}

}  // namespace
