#include "gameplay/AreasScroller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Classes/gameplay/StageTest.h"
#include "bridge/LeanPlumVariable.h"
#include "engine/LabelTTF.h"
#include "frontend/DavuZeziBuy.h"
#include "frontend/PopupContainer.h"
#include "gameplay/AreaElements.h"
#include "gameplay/myScrollView.h"
#include "sam/AnimNode.h"
#include "social/FriendsMFS.h"
#include "ui/AnimTransition.h"

namespace {

// Five cards of width 100 (80 x 1.25) on the hub, the first three unlocked; a 320-point window.
// The strip stands in for the hub's map, which is hidden: the map scrolls with a drag of its own
// and its stage buttons would take the strip's touches.
class AreasScrollerTest : public zozi_test::StageTest {
  protected:
    void SetUp() override {
        StageTest::SetUp();
        hub_ = enterHub();
        ASSERT_NE(hub_, nullptr);
        ASSERT_NE(hub_->getMapScrollView(), nullptr);
        hub_->getMapScrollView()->setVisible(false);
        std::vector<AreaElements*> cards;
        for (int i = 0; i < 5; ++i) {
            AreaElements* card = AreaElements::readCard();
            ASSERT_NE(card, nullptr);
            card->initalizer("Tobrel1", "idle", "hurt");
            card->setScale(1.25f);
            card->setId(i);
            card->setIsUnlocked(i < 3);
            cards.push_back(card);
        }
        carousel_ = AreasScroller::create();
        carousel_->createScroller(cards, engine::Size(320, 125));
        carousel_->setPosition(0, 100);
        hub_->addChild(carousel_, 50);
        step(1);
    }
    myScrollView* view() const { return carousel_->getScrollerNode(); }
    AreaElements* card(int i) const { return carousel_->getCards().at(static_cast<size_t>(i)); }
    float scaleOf(int i) const { return card(i)->scaleNode->getScale(); }
    // The card's middle on the screen.
    engine::Vec2 onScreen(int i) const {
        const engine::Rect box = card(i)->boundingBox();
        return card(i)->getParent()->convertToWorldSpace(
            engine::Vec2(box.getMidX(), box.getMidY()));
    }
    // The first node of type T in the tree under root, root included; null when none.
    template <typename T>
    static T* findIn(engine::Node* root) {
        if (root == nullptr) {
            return nullptr;
        }
        if (auto* found = dynamic_cast<T*>(root)) {
            return found;
        }
        for (engine::Node* child : root->getChildren()) {
            if (T* found = findIn<T>(child)) {
                return found;
            }
        }
        return nullptr;
    }
    HomeScreen* hub_ = nullptr;
    AreasScroller* carousel_ = nullptr;
};

TEST_F(AreasScrollerTest, TheStripLeavesRoomForBothEndsAndFindsTheCentredCard) {
    EXPECT_FLOAT_EQ(carousel_->getVisibleCount(), 3.2f);
    EXPECT_FLOAT_EQ(view()->getContentSize().width, 720);
    EXPECT_FLOAT_EQ(carousel_->getContainerLayer()->getContentSize().width, 720);
    EXPECT_FLOAT_EQ(card(0)->getPositionX(), 160);
    EXPECT_FLOAT_EQ(card(4)->getPositionX(), 560);
    advance(0.2f);
    EXPECT_FLOAT_EQ(scaleOf(0), AreasScroller::kCentredScale);
    EXPECT_FLOAT_EQ(scaleOf(1), AreasScroller::kOtherScale);

    struct Case {
        float offset;
        int index;
    };
    // Past the left end stands the first card, past the right end the last.
    for (const Case& c : {Case{0, 0}, Case{-260, 3}, Case{-240, 2}, Case{80, 0}, Case{-2000, 4}}) {
        view()->getContainer()->setPosition(c.offset, 0);
        EXPECT_EQ(carousel_->getStageClicked(), c.index) << c.offset;
    }
}

TEST_F(AreasScrollerTest, AFingerDownShrinksTheNeighboursAndAnOffsetSnapsTheNearestCard) {
    carousel_->setIntialNode(2);
    advance(0.2f);
    EXPECT_FLOAT_EQ(view()->getContentOffset().x, -200);
    touchDown(onScreen(2));
    advance(0.2f);
    for (int i : {1, 2, 3}) {
        EXPECT_FLOAT_EQ(scaleOf(i), AreasScroller::kTouchedScale) << i;
    }
    EXPECT_FLOAT_EQ(scaleOf(0), AreasScroller::kOtherScale);  // h = 1
    touchUp(onScreen(2));
    advance(0.2f);
    EXPECT_FLOAT_EQ(scaleOf(2), AreasScroller::kCentredScale);
    EXPECT_FLOAT_EQ(scaleOf(1), AreasScroller::kOtherScale);

    // An offset between two cards: the nearer comes to the middle, eased out, in 0.1 s.
    view()->setContentOffset(engine::Vec2(-330, 0));
    step(2);
    const float early = view()->getContentOffset().x;
    // Exponential: most of the 30 points after two of the six frames, not yet all.
    EXPECT_GT(early, -330.0f + 30.0f * 0.75f);
    EXPECT_LT(early, -300.0f);
    advance(0.15f);
    EXPECT_FLOAT_EQ(view()->getContentOffset().x, -300);
    EXPECT_EQ(carousel_->getStageClicked(), 3);
    EXPECT_FLOAT_EQ(scaleOf(3), AreasScroller::kCentredScale);
}

TEST_F(AreasScrollerTest, ADragIsNoTapAndADragPastTheLeftEndSelectsTheFirstCard) {
    const float limit = 10 * GameConfig::ScaleFactorForUI;
    struct Case {
        float moved;
        bool tap;
    };
    for (const Case& c : {Case{limit, true}, Case{limit + 1, false}}) {
        SCOPED_TRACE(c.moved);
        carousel_->setIntialNode(0);
        advance(0.2f);
        sam::AnimNode* drawing = card(0)->getAnim();
        drawing->playSection("idle", true);
        const engine::Vec2 start = onScreen(0);
        touchDown(start);
        touchMove(start - engine::Vec2(c.moved, 0));
        touchUp(start - engine::Vec2(c.moved, 0));
        EXPECT_EQ(drawing->currentSectionName() == "hurt", c.tap);
        EXPECT_EQ(view()->isTouchEnabled(), !c.tap);
        // (The launch is another test's: the tap section is cut short here.)
        drawing->playSection("idle", true);
        view()->setTouchEnabled(true);
        advance(1);
    }
    // A throw to the right, past the first card: the first card is centred, not the last.
    carousel_->setIntialNode(1);
    advance(0.2f);
    const engine::Vec2 start = onScreen(1);
    touchDown(start);
    for (int k = 1; k <= 6; ++k) {
        touchMove(start + engine::Vec2(20.0f * k, 0));
        step(1);
    }
    touchUp(start + engine::Vec2(120, 0));
    advance(1.5f);
    EXPECT_EQ(carousel_->getStageClicked(), 0);
    EXPECT_FLOAT_EQ(view()->getContentOffset().x, 0);
    EXPECT_FLOAT_EQ(scaleOf(0), AreasScroller::kCentredScale);
}

TEST_F(AreasScrollerTest, TheCentredUnlockedCardStartsItsAreasStage) {
    // UnlockedStage 16 lies in area 2, currentStage 9 in area 1.
    settings().setIntegerForKey("UnlockedStage", 16);
    settings().setIntegerForKey("currentStage", 9);
    ASSERT_EQ(StagesSystem::getAreaCountForStage(16), 2);
    ASSERT_EQ(StagesSystem::getAreaCountForStage(9), 1);
    struct Case {
        int area;
        int stage;
    };
    for (const Case& c : {Case{2, 16}, Case{1, 9}, Case{0, 0}}) {
        SCOPED_TRACE(c.area);
        carousel_->setIntialNode(c.area);
        advance(0.2f);
        card(c.area)->clicked();
        EXPECT_FALSE(view()->isTouchEnabled());
        EXPECT_EQ(soundCount("button"), 1u);
        EXPECT_EQ(card(c.area)->getAnim()->currentSectionName(), "hurt");
        advance(3);  // the tap section ends and the stage starts
        engine::Scene* running = director()->getRunningScene();
        GameScene* layer = GameScene::playLayerOf(running);
        if (layer == nullptr) {
            auto* transition = dynamic_cast<AnimTransition*>(running);
            ASSERT_NE(transition, nullptr);
            layer = GameScene::playLayerOf(transition->getInScene());
        }
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->stageIndex, c.stage);
        EXPECT_FALSE(layer->isEndless);
        // Back to a new hub and carousel for the next case.
        TearDown();
        SetUp();
        settings().setIntegerForKey("UnlockedStage", 16);
        settings().setIntegerForKey("currentStage", 9);
    }
}

TEST_F(AreasScrollerTest, TapsThatStartNothingLeaveTheStripScrolling) {
    // A card off centre, a locked card: nothing.
    card(1)->clicked();
    EXPECT_TRUE(view()->isTouchEnabled());
    EXPECT_EQ(soundCount("button"), 0u);
    carousel_->setIntialNode(3);
    advance(0.2f);
    card(3)->clicked();
    EXPECT_EQ(soundCount("button"), 0u);

    // An unlocked area whose stages lie past "UnlockedStage": the tap section plays, nothing
    // starts, and the strip scrolls again with the card idling.
    card(2)->setIsUnlocked(true);
    settings().setIntegerForKey("UnlockedStage", 3);
    carousel_->setIntialNode(2);
    advance(0.2f);
    zozi_test::LogCapture log;
    card(2)->clicked();
    EXPECT_FALSE(view()->isTouchEnabled());
    advance(3);
    EXPECT_TRUE(log.contains("no stage to start in area 2"));
    EXPECT_TRUE(view()->isTouchEnabled());
    EXPECT_EQ(card(2)->getAnim()->currentSectionName(), "idle");
    EXPECT_EQ(GameScene::playLayerOf(director()->getRunningScene()), nullptr);
    EXPECT_EQ(director()->getNextScene(), nullptr);
}

TEST_F(AreasScrollerTest, WithoutLivesATapOffersFriendsOnceADayOrTheLivesDialog) {
    host_.answerInt("getLifesCount", 0);
    struct Case {
        bool facebook;
        int askedDay;  // offset from today; -1000: never
        bool asks;
    };
    const int today = LeanPlumVariable::getDayOfYear();
    for (const Case& c :
         {Case{true, -1000, true}, Case{true, 0, false}, Case{false, -1000, false}}) {
        SCOPED_TRACE(c.facebook);
        host_.answerBool("isLoggedInFB", c.facebook);
        settings().setIntegerForKey("dayOfYearForAsk", c.askedDay == -1000 ? -1 : today);
        PopupContainer::isActive = false;
        host_.clear();
        card(4)->clicked();  // a locked card off centre: the toast all the same
        ASSERT_EQ(host_.countOf("showToastMsg"), 1u);
        EXPECT_EQ(host_.callsOf("showToastMsg")[0].args.at(0), "No Lives.");
        EXPECT_EQ(settings().getIntegerForKey("dayOfYearForAsk", -1),
                  c.asks || c.askedDay == 0 ? today : -1);
        // Either way a popup host opens, holding the ask picker or the lives dialog.
        EXPECT_TRUE(PopupContainer::isActive);
        FriendsMFS* picker = findIn<FriendsMFS>(hub_->getCurrentPopup());
        EXPECT_EQ(picker != nullptr, c.asks);
        if (picker != nullptr) {
            ASSERT_NE(picker->getHeading(), nullptr);
            EXPECT_EQ(picker->getHeading()->getString(), "Ask friends");
        }
        EXPECT_EQ(findIn<DavuZeziBuy>(hub_->getCurrentPopup()) != nullptr, !c.asks);
        for (engine::Node* child : std::vector<engine::Node*>(hub_->getChildren())) {
            if (dynamic_cast<PopupContainer*>(child) != nullptr) {
                child->removeFromParent();
            }
        }
    }
}

TEST_F(AreasScrollerTest, AnEmptyListBuildsNothing) {
    AreasScroller* empty = AreasScroller::create();
    zozi_test::LogCapture log;
    empty->createScroller({}, engine::Size(320, 100));
    EXPECT_EQ(empty->getScrollerNode(), nullptr);
    EXPECT_EQ(empty->getStageClicked(), 0);
    empty->setIntialNode(0);
    empty->doAppleScale(0);
    empty->setScrollOff(false);
    EXPECT_TRUE(log.contains("no cards; no carousel"));
}

}  // namespace
