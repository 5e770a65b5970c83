/*
 * Checks how a menu turns touches into item selection, image changes and callbacks. The fixture
 * builds a running scene holding a Screen, which owns a menu with two items, and each item calls
 * Screen::pressed when activated. Tests send synthetic touches at world points and then read the
 * item flags and the recorded senders, so the order of presses can be compared as well as their
 * number. Since the menu sits at the origin, item positions double as touch points until an item
 * is scaled or turned.
 */
#include "engine/Menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/MenuItemSprite.h"
#include "engine/Scene.h"
#include "support/EngineFixture.h"

namespace {

using engine::Menu;
using engine::MenuItemSprite;
using engine::Node;
using engine::Size;
using engine::Vec2;

// A plain node with only a content size is enough, as these tests read size, visibility, colour
// and opacity but no pixels.
Node* image(float w, float h) {
    Node* n = Node::create();
    n->setContentSize(Size(w, h));
    return n;
}

// A screen that owns a menu and counts the presses of its items.
class Screen : public engine::Layer {
  public:
    static Screen* create() {
        auto* s = new Screen();
        // init() runs while the creation reference is still held; autorelease() then hands that
        // reference to the pool, so the caller must add or retain the result before the pool
        // drains.
        s->init();
        s->autorelease();
        return s;
    }
    // Keeps the sender pointers without retaining them, in order of arrival, so a test can tell
    // which item fired and in what sequence.
    void pressed(engine::Ref* sender) { presses.push_back(sender); }
    std::vector<engine::Ref*> presses;
};

class MenuTest : public zozi_test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene_ = engine::Scene::create();
        runScene(scene_);
        screen_ = Screen::create();
        scene_->addChild(screen_);
        // Two 40 x 20 items centred at (100, 100) and (100, 200), the menu at the origin.
        a_ = item(Vec2(100, 100));
        b_ = item(Vec2(100, 200));
        menu_ = Menu::create({a_, b_});
        menu_->setPosition(Vec2(0, 0));
        screen_->addChild(menu_);
    }
    MenuItemSprite* item(const Vec2& at) {
        // Each state gets its own node, because the item shows one image and hides the others, and
        // a node can have only one parent.
        MenuItemSprite* i = MenuItemSprite::create(image(40, 20), image(40, 20), image(40, 20),
                                                   screen_, menu_selector(Screen::pressed));
        i->setPosition(at);
        return i;
    }
    engine::Scene* scene_ = nullptr;
    Screen* screen_ = nullptr;
    Menu* menu_ = nullptr;
    MenuItemSprite* a_ = nullptr;
    MenuItemSprite* b_ = nullptr;
};

TEST_F(MenuTest, SelectOnDownActivateOnReleaseInside) {
    // 10 right and 5 up from the centre of a_, inside its half extents of 20 and 10.
    touchDown(Vec2(110, 105));
    EXPECT_TRUE(a_->isSelected());
    EXPECT_TRUE(a_->getSelectedImage()->isVisible());
    EXPECT_FALSE(a_->getNormalImage()->isVisible());
    EXPECT_TRUE(screen_->presses.empty());
    touchUp(Vec2(110, 105));
    EXPECT_FALSE(a_->isSelected());
    EXPECT_TRUE(a_->getNormalImage()->isVisible());
    EXPECT_EQ(screen_->presses, (std::vector<engine::Ref*>{a_}));
}

TEST_F(MenuTest, MovingOffUnselectsMovingBackReselectsAndReleaseOutsideDoesNothing) {
    touchDown(Vec2(100, 100));
    touchMove(Vec2(300, 300));
    EXPECT_FALSE(a_->isSelected());
    touchMove(Vec2(100, 100));
    EXPECT_TRUE(a_->isSelected());
    // The same touch goes from one item straight to the other, without a new touch down.
    touchMove(Vec2(100, 200));  // onto the other item
    EXPECT_FALSE(a_->isSelected());
    EXPECT_TRUE(b_->isSelected());
    touchMove(Vec2(300, 300));
    touchUp(Vec2(300, 300));
    EXPECT_FALSE(b_->isSelected());
    EXPECT_TRUE(screen_->presses.empty());

    touchDown(Vec2(100, 100));
    touchCancel();
    EXPECT_FALSE(a_->isSelected());
    EXPECT_TRUE(screen_->presses.empty());
    // A cancelled touch must end tracking too, not just unselect the item.
    EXPECT_FALSE(menu_->isTracking());
}

TEST_F(MenuTest, InvisibleOrDisabledItemsAndHiddenMenusIgnoreTouches) {
    a_->setVisible(false);
    // From here each tap is made with a single condition broken and the earlier ones restored, so
    // every condition has to block the press by itself.
    tap(Vec2(100, 100));
    a_->setVisible(true);
    a_->setEnabled(false);
    EXPECT_TRUE(a_->getDisabledImage()->isVisible());
    EXPECT_FALSE(a_->getNormalImage()->isVisible());
    tap(Vec2(100, 100));
    a_->setEnabled(true);
    screen_->setVisible(false);  // an ancestor
    tap(Vec2(100, 100));
    screen_->setVisible(true);
    menu_->setEnabled(false);
    tap(Vec2(100, 100));
    EXPECT_TRUE(screen_->presses.empty());
    menu_->setEnabled(true);
    // The same point now counts, which shows that the flags blocked the earlier taps and not a
    // wrong position.
    tap(Vec2(100, 100));
    EXPECT_EQ(screen_->presses.size(), 1u);
}

TEST_F(MenuTest, AMenuTakesTouchesBeforeStandardLayersAndSwallowsThem) {
    struct Counter : engine::Layer {
        void ccTouchesBegan(const engine::TouchSet&) override { ++began; }
        int began = 0;
    };
    auto* below = new Counter();
    below->init();
    below->autorelease();
    below->setTouchEnabled(true);
    scene_->addChild(below);
    tap(Vec2(100, 100));  // on an item: the menu claims it
    tap(Vec2(5, 5));      // on nothing: it goes on
    // Two taps, one each: the first became a press and the second reached the layer below.
    EXPECT_EQ(below->began, 1);
    EXPECT_EQ(screen_->presses.size(), 1u);
}

TEST_F(MenuTest, ColourAndOpacityCascadeToTheImages) {
    menu_->setOpacity(100);
    a_->setColor(engine::Color3B(10, 20, 30));
    for (Node* img : {a_->getNormalImage(), a_->getSelectedImage(), a_->getDisabledImage()}) {
        EXPECT_EQ(img->getOpacity(), 100);
        EXPECT_EQ(img->getColor(), engine::Color3B(10, 20, 30));
    }
    // b_ gets the opacity from the menu although only a_ was touched directly.
    EXPECT_EQ(b_->getNormalImage()->getOpacity(), 100);
    // A replaced image takes the item's current state.
    a_->setSelectedImage(image(40, 20));
    EXPECT_EQ(a_->getSelectedImage()->getOpacity(), 100);
    // a_ is not selected, so its new selected image has to start hidden.
    EXPECT_FALSE(a_->getSelectedImage()->isVisible());
    EXPECT_EQ(a_->getContentSize(), Size(40, 20));
}

TEST_F(MenuTest, AnItemWhoseActionRemovesTheWholeScreenFinishesSafely) {
    a_->setCallback([this](engine::Ref*) {
        screen_->removeFromParent();  // frees the screen, the menu and the item once done
    });
    // Drops the pool's creation references, leaving the parents as owners. Without this the pool
    // would keep the objects alive and the removal inside the callback would destroy nothing.
    drainPool();
    tap(Vec2(100, 100));
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
    // The menu's touch handler must be gone along with the menu.
    EXPECT_EQ(director()->getTouchDispatcher()->handlerCount(), 0u);
}

TEST_F(MenuTest, ItemsThatAreRotatedOrScaledAreHitInTheirOwnSpace) {
    b_->setScale(2.0f);  // 80 x 40 around (100, 200)
    // 35 right and 15 up from the centre: inside the doubled half extents of 40 and 20, outside
    // the original 20 and 10.
    tap(Vec2(135, 215));
    a_->setRotation(90);  // 20 x 40 around (100, 100)
    // 15 below the centre: within the turned half height of 20, beyond the unturned 10.
    tap(Vec2(100, 85));
    tap(Vec2(125, 100));  // was inside before the turn
    EXPECT_EQ(screen_->presses, (std::vector<engine::Ref*>{b_, a_}));
}

}  // namespace
