#include "ui/TouchSwallower.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/Menu.h"
#include "engine/MenuItemSprite.h"
#include "engine/Scene.h"
#include "support/EngineFixture.h"

namespace {

using engine::Node;
using engine::Size;
using engine::Vec2;

class TouchSwallowerTest : public zozi_test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene_ = engine::Scene::create();
        auto* menu = engine::Menu::create();
        menu->setPosition(Vec2(0, 0));
        inside_ = item(Vec2(50, 50));
        outside_ = item(Vec2(250, 400));
        menu->addChild(inside_);
        menu->addChild(outside_);
        scene_->addChild(menu);
        runScene(scene_);
    }
    engine::MenuItemSprite* item(Vec2 at) {
        Node* image = Node::create();
        image->setContentSize(Size(40, 40));
        auto* item = engine::MenuItemSprite::create(
            image, nullptr, nullptr, [this](engine::Ref* sender) { pressed_.push_back(sender); });
        item->setPosition(at);
        return item;
    }
    // A swallower with one hole over the item inside, added over the menu.
    TouchSwallower* addSwallower() {
        TouchSwallower* swallower = TouchSwallower::create();
        auto* hole = engine::Layer::create();
        hole->setContentSize(Size(60, 60));
        hole->setPosition(Vec2(20, 20));
        swallower->addChild(hole);
        scene_->addChild(swallower, 10);
        return swallower;
    }

    engine::Scene* scene_ = nullptr;
    engine::MenuItemSprite* inside_ = nullptr;
    engine::MenuItemSprite* outside_ = nullptr;
    std::vector<engine::Ref*> pressed_;
};

TEST_F(TouchSwallowerTest, LetsTouchesThroughItsHolesOnly) {
    addSwallower();
    tap(Vec2(50, 50));
    tap(Vec2(250, 400));
    ASSERT_EQ(pressed_.size(), 1u);
    EXPECT_EQ(pressed_[0], inside_);
}

TEST_F(TouchSwallowerTest, ItsHolesAreInItsOwnSpaceUnderAMovedAndScaledParent) {
    // A panel at the window's middle, grown twice: its hole (20..80 in its own points) covers
    // the window's 180..300 by 260..380.
    Node* panel = Node::create();
    panel->setPosition(Vec2(140, 220));
    panel->setScale(2.0f);
    scene_->addChild(panel, 10);
    TouchSwallower* swallower = TouchSwallower::create();
    auto* hole = engine::Layer::create();
    hole->setContentSize(Size(60, 60));
    hole->setPosition(Vec2(20, 20));
    swallower->addChild(hole);
    panel->addChild(swallower);
    outside_->setPosition(Vec2(250, 300));  // in the hole on the window
    tap(Vec2(250, 300));
    tap(Vec2(50, 50));  // where the hole would be in window points: taken
    EXPECT_EQ(pressed_, std::vector<engine::Ref*>{outside_});
}

TEST_F(TouchSwallowerTest, StopsTakingTouchesOnceItLeavesTheScene) {
    TouchSwallower* swallower = addSwallower();
    swallower->retain();
    EXPECT_TRUE(swallower->isTakingTouches());
    swallower->removeFromParent();
    EXPECT_FALSE(swallower->isTakingTouches());
    tap(Vec2(250, 400));
    EXPECT_EQ(pressed_, std::vector<engine::Ref*>{outside_});

    // Back in a scene, it takes them again; destroyed, it lets go for good.
    scene_->addChild(swallower, 10);
    tap(Vec2(250, 400));
    EXPECT_EQ(pressed_.size(), 1u);
    swallower->removeFromParent();
    swallower->release();
    tap(Vec2(250, 400));
    EXPECT_EQ(pressed_.size(), 2u);
}

TEST_F(TouchSwallowerTest, TakesTouchesFromTheMomentItIsCreated) {
    TouchSwallower* swallower = TouchSwallower::create();
    ASSERT_NE(swallower, nullptr);
    EXPECT_TRUE(swallower->isTakingTouches());
    tap(Vec2(250, 400));
    EXPECT_TRUE(pressed_.empty());
    step(1);  // its autorelease ends it
    tap(Vec2(250, 400));
    EXPECT_EQ(pressed_.size(), 1u);
}

}  // namespace
