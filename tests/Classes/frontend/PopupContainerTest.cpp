/*
 * Checks the frame that hosts the game's popups: how it shows and closes, who hears of the close,
 * where its parts sit and which card a tab brings. Opener plays the screen that opens it: it loads
 * a host with its own manager pointer, sets the callback, adds the host as a child and shows it.
 * The host then goes through "show" and "hide", and the tests move time past these with advance
 * before they look at the result. The static flag PopupContainer::isActive is shared by all hosts,
 * so several tests check when it is set and cleared.
 */
#include "frontend/PopupContainer.h"

#include <gtest/gtest.h>

#include <functional>
#include <type_traits>
#include <vector>

#include "Classes/frontend/FrontendTest.h"
#include "ccb/AnimationManager.h"
#include "engine/LabelTTF.h"
#include "engine/Layer.h"
#include "engine/MenuItemImage.h"
#include "frontend/BuyPage.h"
#include "frontend/DavuZeziBuy.h"
#include "frontend/WallInfo.h"
#include "frontend/WeaponInfo.h"
#include "ui/Pagination.h"

namespace {

using engine::ccb::AnimationManager;

// The opening screen's part: it keeps the newest host's manager, as the hub does, and counts
// its close callbacks.
class Opener : public engine::Layer {
  public:
    static Opener* create() {
        auto* opener = new Opener();
        opener->init();
        // The pool takes over the reference from new, so the opener lives on only if something
        // retains it, as the running scene does after show().
        opener->autorelease();
        return opener;
    }
    // Gives back the reference held in manager, which nothing else would release.
    ~Opener() override { engine::assignRetained(manager, static_cast<AnimationManager*>(nullptr)); }

    PopupContainer* open() {
        // Loading puts the new host's manager in place of the previous one, so the opener holds
        // only the newest manager.
        PopupContainer* host = PopupContainer::load(manager);
        if (host != nullptr) {
            // The callback is set before the host is shown, so that no close can pass uncounted.
            host->setCloseCallback(this, &Opener::closed);
            addChild(host);
            host->show();
            newest = host;
        }
        return host;
    }
    void closed() {
        ++closes;
        if (chain) {
            // Cleared before the next popup opens, so that popup's own close does not open a third
            // one.
            chain = false;
            open();  // the next popup, from inside the old host's callback
        }
    }
    void delegate() { ++delegated; }

    AnimationManager* manager = nullptr;  // retained
    PopupContainer* newest = nullptr;
    int closes = 0;
    int delegated = 0;
    bool chain = false;
};

class PopupContainerTest : public zozi_test::FrontendTest {
  protected:
    void SetUp() override {
        FrontendTest::SetUp();
        opener_ = Opener::create();
        show(opener_);
    }
    // Counts the hosts still attached to the opener. Zero after a close means that the host has
    // removed itself.
    size_t hosts() const {
        size_t n = 0;
        for (engine::Node* child : opener_->getChildren()) {
            n += dynamic_cast<PopupContainer*>(child) != nullptr ? 1 : 0;
        }
        return n;
    }
    Opener* opener_ = nullptr;
};

TEST_F(PopupContainerTest, AHostShowsWithItsSoundAndClosesOnceWithOneCallback) {
    PopupContainer* host = opener_->open();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->getZOrder(), PopupContainer::kZOrder);
    ASSERT_NE(host->closeButton, nullptr);
    ASSERT_NE(host->tabHeading, nullptr);
    EXPECT_EQ(host->getUserObject(), nullptr);
    EXPECT_TRUE(PopupContainer::isActive);
    EXPECT_EQ(soundCount("swipe"), 1u);
    EXPECT_FLOAT_EQ(host->getChildByTag(PopupContainer::kBackdropTag)->getScale(), 4.0f);

    host->hide(nullptr);  // during "show": refused
    EXPECT_EQ(soundCount("close"), 0u);
    // Here and below, 0.35 seconds take the host past "show" and 0.25 seconds take it past "hide".
    advance(0.35f);
    EXPECT_FALSE(host->isBusy());

    tapNode(host->closeButton);
    host->hide(nullptr);  // twice during "hide": still one close
    EXPECT_EQ(soundCount("close"), 1u);
    EXPECT_TRUE(PopupContainer::isActive);
    advance(0.25f);
    EXPECT_EQ(opener_->closes, 1);
    EXPECT_FALSE(PopupContainer::isActive);
    EXPECT_EQ(hosts(), 0u);
}

TEST_F(PopupContainerTest, AHideDelegateTakesEveryCloseUntilItIsCleared) {
    PopupContainer* host = opener_->open();
    advance(0.35f);
    host->setHideDelegate(opener_, &Opener::delegate);
    host->hide(nullptr);
    pressBack();  // the opener has no back key of its own; nothing reaches the host
    host->closeButton->activate();  // the host's close, which the file keeps hidden
    // The two calls are the direct hide and the close button; the back key adds none.
    EXPECT_EQ(opener_->delegated, 2);
    advance(0.5f);
    // With a delegate set, the host leaves the closing to it and stays open however long one
    // waits.
    EXPECT_EQ(hosts(), 1u);
    host->clearHideDelegate();
    host->hide(nullptr);
    advance(0.25f);
    EXPECT_EQ(hosts(), 0u);
    EXPECT_EQ(opener_->closes, 1);
}

TEST_F(PopupContainerTest, AHideThatWaitsForTheShowClosesOnceShownAndOnlyOnce) {
    PopupContainer* host = opener_->open();
    host->hideWhenShown();  // during "show": kept
    EXPECT_EQ(soundCount("close"), 0u);
    advance(0.35f);  // "show" ends, "hide" starts
    EXPECT_EQ(soundCount("close"), 1u);
    host->hideWhenShown();  // during "hide": done already
    advance(0.25f);
    EXPECT_EQ(soundCount("close"), 1u);
    EXPECT_EQ(opener_->closes, 1);
    EXPECT_EQ(hosts(), 0u);

    PopupContainer* idle = opener_->open();
    advance(0.35f);
    idle->hideWhenShown();  // shown: at once
    // Waiting only for the length of "hide" is enough, which shows that the close began within the
    // call and was not put off.
    advance(0.25f);
    EXPECT_EQ(opener_->closes, 2);
    EXPECT_FALSE(PopupContainer::isActive);
}

TEST_F(PopupContainerTest, ACloseCallbackThatOpensTheNextPopupLeavesItShownAndActive) {
    PopupContainer* first = opener_->open();
    advance(0.35f);
    opener_->chain = true;
    first->hide(nullptr);
    // The callback loads a new host, which releases the manager that is calling it.
    advance(0.25f);
    // Draining the pool frees what the closed host left behind, so a use of it after its release
    // would come to light here.
    drainPool();
    ASSERT_EQ(hosts(), 1u);
    EXPECT_NE(opener_->newest, first);
    // The flag now belongs to the second popup. The end of the first close must not clear it after
    // the second has set it.
    EXPECT_TRUE(PopupContainer::isActive);
    advance(0.35f);
    opener_->newest->hide(nullptr);
    advance(0.25f);
    EXPECT_EQ(hosts(), 0u);
    EXPECT_FALSE(PopupContainer::isActive);
    EXPECT_EQ(opener_->closes, 2);
}

TEST_F(PopupContainerTest, TheHeadingKeepsItsPlaceOnALargerWindowAndTheHostShowsNoClose) {
    // This window is twice the 320 by 480 layout in both directions, so every distance from its
    // middle doubles. The scale is worked out in GameConfig::initialize, which must therefore run
    // after the size changes and before the host is loaded.
    director()->setFrameSize(engine::Size(640, 960));
    GameConfig::initialize();
    PopupContainer* host = PopupContainer::load(opener_->manager);
    ASSERT_NE(host, nullptr);
    host->setPosition(320, 480);
    opener_->addChild(host);
    engine::Vec2 corner = host->closeButton->convertToWorldSpaceAR(engine::Vec2());
    // The button lies 135 to the right of and 205 above the middle in the layout, which gives 270
    // and 410 here.
    EXPECT_EQ(corner, engine::Vec2(320 + 2 * 135, 480 + 2 * 205));
    // The difference between two points of the button gives its scale on screen: 36 units of its
    // own become 72.
    EXPECT_FLOAT_EQ(host->closeButton->convertToWorldSpace(engine::Vec2(36, 0)).x -
                        host->closeButton->convertToWorldSpace(engine::Vec2()).x,
                    72.0f);
    // Every popup brings its own close button; the host's stays hidden.
    EXPECT_FALSE(host->closeButton->getParent()->isVisible());
    EXPECT_EQ(host->tabHeading->convertToWorldSpaceAR(engine::Vec2()),
              engine::Vec2(320, 480 + 2 * 166));
    // The popups sit a little below the window's middle, under the heading.
    EXPECT_EQ(host->getChildByTag(PopupContainer::kContentTag)->convertToWorldSpace(engine::Vec2()),
              engine::Vec2(320, 480 - 2 * 30));
}

TEST_F(PopupContainerTest, AHostWithoutAManagerShowsAndClosesAtOnce) {
    PopupContainer* host = opener_->open();
    advance(0.35f);
    host->setAnimationManager(nullptr);
    // Without a manager there is no "hide" to wait for, so the callback, the removal and the
    // clearing of the flag happen within this call, with no advance in between.
    host->hide(nullptr);
    EXPECT_EQ(opener_->closes, 1);
    EXPECT_EQ(hosts(), 0u);
    EXPECT_FALSE(PopupContainer::isActive);

    PopupContainer* bare = PopupContainer::create();
    opener_->addChild(bare);
    bare->show();
    EXPECT_TRUE(PopupContainer::isActive);
    // A host that plays no "show" must not count as busy, or it would refuse to be closed from
    // then on.
    EXPECT_FALSE(bare->isBusy());
}

TEST_F(PopupContainerTest, AHostGoneWithItsSceneLeavesNoPopupActive) {
    opener_->open();
    EXPECT_TRUE(PopupContainer::isActive);
    // The host is never hidden here. It goes with the old scene, once the step has changed scenes
    // and the pool is drained, and the flag has to be cleared on that way too.
    director()->replaceScene(engine::Scene::create());
    step(1);
    drainPool();
    EXPECT_FALSE(PopupContainer::isActive);
}

TEST_F(PopupContainerTest, TheTabsShowTheirCardsCentredWithTheirHeadings) {
    struct Case {
        void (PopupContainer::*tab)();
        const char* heading;  // "" keeps the file's text
        std::function<bool(engine::Node*)> shows;
    };
    // Builds a check for one card class. The argument is a null pointer that is never followed;
    // only its type is used.
    auto is = [](auto* kind) {
        return [](engine::Node* node) {
            return dynamic_cast<std::remove_pointer_t<decltype(kind)>*>(node) != nullptr;
        };
    };
    const Case cases[] = {
        {&PopupContainer::showWalls, "WALL UPGRADE", is(static_cast<WallInfo*>(nullptr))},
        // Only the first weapon's card, however many "weapons" lists.
        {&PopupContainer::showWeapons, "",
         [](engine::Node* node) {
             auto* card = dynamic_cast<WeaponInfo*>(node);
             return card != nullptr && card->getItem() == Inventory::WEAPON0;
         }},
        {&PopupContainer::showPowerUps, "",
         [](engine::Node* node) {
             auto* pages = dynamic_cast<Pagination*>(node);
             return pages != nullptr && pages->getPageCount() == 7;
         }},
        {&PopupContainer::showDavuZezi, "", is(static_cast<DavuZeziBuy*>(nullptr))},
        {&PopupContainer::showMarket, "BUY STUFF", is(static_cast<BuyPage*>(nullptr))},
    };
    for (const Case& c : cases) {
        PopupContainer* host = PopupContainer::load(opener_->manager);
        ASSERT_NE(host, nullptr);
        (host->*c.tab)();
        // The point (160, 240) is the middle of the 320 by 480 layout. The host was not added to a
        // parent, so the tab call itself has placed it there.
        EXPECT_EQ(host->getPosition(), engine::Vec2(160, 240));
        EXPECT_EQ(host->tabHeading->getString(), c.heading);
        ASSERT_EQ(host->content()->getChildrenCount(), 1u);
        EXPECT_TRUE(c.shows(host->content()->getChildren()[0])) << c.heading;
        // The tab call has also started the "show" animation, so no separate show() is needed.
        EXPECT_TRUE(host->isBusy());
        // These hosts are not closed, so the flag is cleared by hand before the next tab is tried.
        PopupContainer::isActive = false;
    }
    EXPECT_TRUE(engine::shownMessageBoxes().empty());
}

}  // namespace
