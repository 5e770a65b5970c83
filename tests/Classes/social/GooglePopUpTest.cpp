/*
 * Exercises the Google popup by its button tags: 1 opens the achievements, 2 the leaderboards, and
 * other tags sign out and close. Most tests open it through the hub's Google button and wait for
 * the show to end, since a close during the show does not take the host down. The results are read
 * from the calls recorded at the host, the "close" sounds and PopupContainer::isActive. The
 * sign-in state is asked for again at each press, which lets a test change it while the popup is
 * open.
 */
#include "social/GooglePopUp.h"

#include <gtest/gtest.h>

#include <string>

#include "Classes/social/SocialTest.h"
#include "engine/MenuItemImage.h"
#include "engine/MessageBox.h"

namespace {

class GooglePopUpTest : public zozi_test::SocialTest {
  protected:
    // The hub's Google button while online and signed in: the popup in its host, shown.
    GooglePopUp* openOnHub() {
        goOnline(false, true);
        hub_ = enterHub();
        hub_->GplusClicked(nullptr);
        advance(kShowSeconds);
        return popupIn<GooglePopUp>(hub_);
    }
    void tapButton(GooglePopUp* popup, int tag) {
        engine::MenuItem* item = itemTagged(popup->getScaleNode(), tag);
        // A fatal assertion leaves only this helper, not the test that called it. It still keeps
        // tapNode from being given a null item.
        ASSERT_NE(item, nullptr) << tag;
        tapNode(item);
    }
    HomeScreen* hub_ = nullptr;
};

TEST_F(GooglePopUpTest, OpensScaledInTheMiddleWithItsButtonsPrepared) {
    GooglePopUp* popup = openOnHub();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getTag(), GooglePopUp::kTag);
    EXPECT_EQ(popup->getUserObject(), nullptr);  // the host animates it
    EXPECT_FLOAT_EQ(popup->getScaleNode()->getScale(), GameConfig::ScaleFactorForUIMin);
    // The host holds its popups 30 points below the window's middle.
    EXPECT_EQ(centreOf(popup->getScaleNode()), engine::Vec2(160, 240 - 30));
    // These two items need their own selected and disabled pictures, which a menu item may
    // otherwise lack.
    for (int tag : {1, 2}) {
        auto* item = dynamic_cast<engine::MenuItemImage*>(itemTagged(popup->getScaleNode(), tag));
        ASSERT_NE(item, nullptr);
        EXPECT_NE(item->getSelectedImage(), nullptr);
        EXPECT_NE(item->getDisabledImage(), nullptr);
    }
}

TEST_F(GooglePopUpTest, SignedInTheTwoScreensOpenAndThePopupStays) {
    struct Case {
        int tag;
        const char* method;
    };
    GooglePopUp* popup = openOnHub();
    ASSERT_NE(popup, nullptr);
    for (const Case& c : {Case{1, "displayAchievements"}, Case{2, "displayAllLeaderboards"}}) {
        SCOPED_TRACE(c.method);
        // Earlier calls are dropped so that each round counts only what its own tap caused.
        host_.clear();
        tapButton(popup, c.tag);
        EXPECT_EQ(host_.countOf(c.method), 1u);
        EXPECT_EQ(host_.countOf("doGPSignOut"), 0u);
        EXPECT_EQ(host_.countOf("doGooglePlusLogin"), 0u);
    }
    // A close would have finished by now, so an active host means that neither button started one.
    advance(kHideSeconds);
    EXPECT_TRUE(PopupContainer::isActive);
}

TEST_F(GooglePopUpTest, AnyOtherTagSignsOutAndClosesBackToTheHub) {
    for (int tag : {3, 0}) {
        SCOPED_TRACE(tag);
        GooglePopUp* popup = openOnHub();
        ASSERT_NE(popup, nullptr);
        // The sound count runs on across the rounds of this loop, so each round compares with its
        // own starting value.
        size_t closes = soundCount("close");
        // A bare node will do as the sender, since the handler chooses by tag. That also allows
        // tag 0, which need not belong to a button in the scene.
        auto* button = engine::Node::create();
        button->setTag(tag);
        popup->buttonClicked(button);
        EXPECT_EQ(host_.countOf("doGPSignOut"), 1u);
        EXPECT_EQ(soundCount("close"), closes + 2);  // the popup's and its host's
        advance(kHideSeconds);
        EXPECT_FALSE(PopupContainer::isActive);
        EXPECT_TRUE(hub_->gplusButton->isEnabled());  // the hub's default close callback
        // The next round opens the hub again and expects exactly one sign-out, so the recorded
        // calls must start from nothing.
        host_.clear();
    }
}

TEST_F(GooglePopUpTest, TheSignOutButtonOnTheSecondSelectorActsTheSame) {
    GooglePopUp* popup = openOnHub();
    ASSERT_NE(popup, nullptr);
    tapButton(popup, 3);  // bound to "actionClicked"
    EXPECT_EQ(host_.countOf("doGPSignOut"), 1u);
    advance(kHideSeconds);
    EXPECT_FALSE(PopupContainer::isActive);
}

TEST_F(GooglePopUpTest, SignedOutEveryButtonAsksForTheSignInOnly) {
    GooglePopUp* popup = openOnHub();
    ASSERT_NE(popup, nullptr);
    // The popup was opened while signed in, and the answer changes only now. The taps below must
    // therefore ask anew and not rely on the state at opening.
    host_.answerBool("isLoggedInGoogle", false);
    for (int tag : {1, 2, 3}) {
        tapButton(popup, tag);
    }
    // One request for each of the three taps. None of them closes the popup, so the next button
    // can still be tapped.
    EXPECT_EQ(host_.countOf("doGooglePlusLogin"), 3u);
    for (const char* method : {"displayAchievements", "displayAllLeaderboards", "doGPSignOut"}) {
        EXPECT_EQ(host_.countOf(method), 0u) << method;
    }
    advance(kHideSeconds);
    EXPECT_TRUE(PopupContainer::isActive);
}

TEST_F(GooglePopUpTest, CloseDuringTheShowSequencePlaysItsSoundAndTheHostStays) {
    goOnline(false, true);
    hub_ = enterHub();
    hub_->GplusClicked(nullptr);
    // No time has passed since the click, so the popup already exists but its host is still in the
    // show sequence.
    auto* popup = popupIn<GooglePopUp>(hub_);
    ASSERT_NE(popup, nullptr);
    size_t closes = soundCount("close");
    popup->hide(nullptr);
    EXPECT_EQ(soundCount("close"), closes + 1);
    // Long enough for the show to end and for a hide after it, so the early close was dropped and
    // not merely delayed.
    advance(kShowSeconds + kHideSeconds);
    EXPECT_TRUE(PopupContainer::isActive);
}

TEST_F(GooglePopUpTest, OutsideAHostItsButtonsAndCloseOnlyDoWhatNeedsNoHost) {
    host_.answerBool("isLoggedInGoogle", true);
    GooglePopUp* popup = GooglePopUp::getNode();
    ASSERT_NE(popup, nullptr);
    show(popup);
    popup->hide(nullptr);
    auto* button = engine::Node::create();
    button->setTag(3);
    popup->buttonClicked(button);
    EXPECT_EQ(host_.countOf("doGPSignOut"), 1u);
    // One sound from hide and one from the sign-out button. On the hub a sign-out plays two,
    // because the host adds its own.
    EXPECT_EQ(soundCount("close"), 2u);
}

TEST_F(GooglePopUpTest, AFileWithoutItsContentNodeShowsTheAssertBoxAndStillOpens) {
    std::string assets = zozi_test::makeTempDir("google-assets");
    // A scene file with only the root layer and no children, so there is nothing to bind as the
    // scale node.
    zozi_test::writeFile(
        assets + "/HomeScreen/GooglePopUp.ccbi",
        R"({"version": 1, "root": {"class": "Layer", "customClass": "GooglePopUp"}})");
    engine::FileUtils::setAssetPath(assets);
    // The list of shown boxes outlives a test, so it is emptied before to make the count below
    // exact and afterwards to leave nothing for the next test.
    engine::clearShownMessageBoxes();
    GooglePopUp* popup = GooglePopUp::getNode();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getScaleNode(), nullptr);
    ASSERT_EQ(engine::shownMessageBoxes().size(), 1u);
    EXPECT_EQ(engine::shownMessageBoxes()[0].first, "Assert error");
    EXPECT_NE(engine::shownMessageBoxes()[0].second.find("Classes/GooglePopUp.cpp"),
              std::string::npos);
    engine::clearShownMessageBoxes();
}

}  // namespace
