/*
 * Covers the two uses of one dialog class: the confirmation, whose buttons the caller sets up, and
 * the lives dialog, which sells lives or asks friends for them. The confirmation is loaded
 * directly or reached through the hub's back key, while the lives dialog is put in a host on a
 * plain layer. What the dialog does is read from the recorded host calls, and whether it closed
 * from the host's parent or the layer's children. Closing takes time, so the tests advance the
 * clock before they look.
 */
#include "frontend/DavuZeziBuy.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include "Classes/frontend/FrontendTest.h"
#include "bridge/Quorix.h"
#include "ccb/AnimationManager.h"
#include "engine/LabelTTF.h"
#include "engine/Layer.h"
#include "engine/MenuItemImage.h"
#include "frontend/HomeScreen.h"
#include "ui/SceneBinding.h"
#include "ui/TextImageButton.h"

namespace {

class DavuZeziBuyTest : public zozi_test::FrontendTest {
  protected:
    // The lives dialog in a shown host, as the hub's lives button opens it.
    DavuZeziBuy* openLivesDialog() {
        // The layer holds nothing but the host, so its child count later tells whether the host is
        // still open.
        screen_ = engine::Layer::create();
        show(screen_);
        host_box_ = PopupContainer::load(manager_);
        host_box_->showDavuZezi();
        screen_->addChild(host_box_);
        advance(0.35f);
        return dynamic_cast<DavuZeziBuy*>(host_box_->content()->getChildren().at(0));
    }
    void TearDown() override {
        // Lets go of the manager before the base class resets the director and drains the pool, so
        // the fixture keeps no hold on it past the screens.
        engine::assignRetained(manager_, static_cast<engine::ccb::AnimationManager*>(nullptr));
        FrontendTest::TearDown();
    }
    engine::Layer* screen_ = nullptr;
    PopupContainer* host_box_ = nullptr;
    engine::ccb::AnimationManager* manager_ = nullptr;
};

TEST_F(DavuZeziBuyTest, TheConfirmationDialogBindsItsButtonsForTheCallerToSet) {
    DavuZeziBuy* dialog = DavuZeziBuy::getDavuZeziBuy(DavuZeziBuy::kConfirmationFile);
    ASSERT_NE(dialog, nullptr);
    for (engine::Node* member :
         std::initializer_list<engine::Node*>{dialog->Heading, dialog->Timer, dialog->LeftButton,
                                              dialog->RightButton, dialog->closeButton}) {
        EXPECT_NE(member, nullptr);
    }
    // The confirmation's scene file leaves this member unbound, and that must not raise an assert
    // box.
    EXPECT_EQ(dialog->rechargein, nullptr);
    EXPECT_TRUE(engine::shownMessageBoxes().empty());
    ASSERT_NE(SceneBinding::attachedManager(dialog), nullptr);
    EXPECT_TRUE(SceneBinding::attachedManager(dialog)->hasSequence("hide"));

    int pressed = 0;
    // The callback and the text are set from outside after loading, and a real tap has to reach
    // the callback exactly once.
    dialog->LeftButton->setCallback([&](engine::Ref*) { ++pressed; });
    dialog->LeftButton->setText("Later");
    show(dialog);
    // Moving the dialog does not disturb the tap, because tapNode works out the button's centre in
    // world space.
    dialog->setPosition(160, 240);
    tapNode(dialog->LeftButton);
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(dialog->LeftButton->getTextLabel()->getString(), "Later");

    zozi_test::LogCapture logs;
    EXPECT_EQ(DavuZeziBuy::getDavuZeziBuy("DialogBoxes/Missing.ccbi"), nullptr);
}

TEST_F(DavuZeziBuyTest, TheConfirmationsOtherButtonAndItsCloseButtonCloseItAndGiveTheHubBack) {
    HomeScreen* hub = enterHub();
    // The second round opens the question on the same hub, so it also shows that the first close
    // left the hub able to ask again.
    for (bool right : {true, false}) {
        SCOPED_TRACE(right ? "the right button" : "the close button");
        hub->keyBackClicked();  // nothing open: the quit question
        ASSERT_TRUE(PopupContainer::isActive);
        PopupContainer* host = hub->getCurrentPopup();
        auto* dialog = dynamic_cast<DavuZeziBuy*>(host->content()->getChildren().at(0));
        ASSERT_NE(dialog, nullptr);
        // The hub's buttons are off while the question is open; the check after closing proves
        // they come back.
        EXPECT_FALSE(hub->chaiBuyButton->isEnabled());
        advance(0.35f);
        tapNode(right ? static_cast<engine::Node*>(dialog->RightButton) : dialog->closeButton);
        advance(0.25f);
        EXPECT_EQ(host->getParent(), nullptr);
        EXPECT_FALSE(PopupContainer::isActive);
        EXPECT_TRUE(hub->chaiBuyButton->isEnabled());
        // Neither of these two buttons may quit the game.
        EXPECT_FALSE(director()->hasEnded());
    }
}

TEST_F(DavuZeziBuyTest, TheBuyButtonShowsThePriceOnceOneHasArrived) {
    struct Case {
        const char* price;  // nullptr: no entry
        const char* shown;
    };
    const Case cases[] = {
        {nullptr, "Buy"}, {"", "Buy"}, {"\u20b9", "Buy"}, {"\u20b9 99.00", "\u20b9 99.00"}};
    DavuZeziBuy* dialog = openLivesDialog();
    ASSERT_NE(dialog, nullptr);
    for (const Case& c : cases) {
        Quorix::skuPriceMap.clear();
        if (c.price != nullptr) {
            Quorix::skuPriceMap[DavuZeziBuy::kLivesProduct] = c.price;
        }
        // One frame is enough for the open dialog to follow the map, so a price that arrives late
        // still reaches the button.
        step(1);
        EXPECT_EQ(dialog->RightButton->getTextLabel()->getString(), c.shown);
    }
}

TEST_F(DavuZeziBuyTest, BuyingStartsThePurchaseClosesAndAddsNoLifeYet) {
    DavuZeziBuy* dialog = openLivesDialog();
    tapNode(dialog->RightButton);
    EXPECT_EQ(host_.countOf("buyJni"), 1u);
    ASSERT_EQ(host_.callsOf("logCounter").size(), 1u);
    EXPECT_EQ(host_.callsOf("logCounter")[0].args.at(3), "initiate");
    // The tap starts the purchase and closes the dialog, but lives are not added at this point.
    EXPECT_EQ(host_.countOf("addLifes"), 0u);
    EXPECT_GE(soundCount("close"), 1u);
    advance(0.25f);
    EXPECT_TRUE(screen_->getChildren().empty());
    EXPECT_FALSE(PopupContainer::isActive);
}

TEST_F(DavuZeziBuyTest, AskingFriendsNeedsTheNetworkAndAFacebookLogin) {
    DavuZeziBuy* dialog = openLivesDialog();
    // Three calls pass one condition more each time: without a network there is a toast, without a
    // login the login starts, and with both the dialog closes.
    dialog->askClicked(nullptr);  // offline: the toast only
    EXPECT_EQ(host_.callsOf("showToastMsg").at(0).args.at(0), "No Active Net Connection!!");
    host_.answerBool("isNetworkConnected", true);
    dialog->askClicked(nullptr);  // logged out: the login only
    EXPECT_EQ(host_.countOf("doFacebookLogin"), 1u);
    advance(0.3f);
    // The wait is longer than a close takes, so the host still being there means the login left
    // the dialog open.
    EXPECT_EQ(screen_->getChildrenCount(), 1u);
    host_.answerBool("isLoggedInFB", true);
    dialog->askClicked(nullptr);
    advance(0.25f);
    EXPECT_TRUE(screen_->getChildren().empty());
}

}  // namespace
