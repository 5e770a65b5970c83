/*
 * Opens the Facebook popup on the hub or title screen, presses its buttons and checks what
 * follows: a friends picker on the same screen, a call to the platform bridge, or nothing. The
 * popup's type decides between the first two for gifts and invites. A picker is chained to the
 * close of the popup's host container, so tests advance the clock by the show and hide times
 * before they look for it. The current screen, the recorded bridge calls and the static active
 * flag carry over between loop rounds and are reset there.
 */
#include "social/FacebookPopUp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/social/SocialTest.h"
#include "bridge/Quorix.h"
#include "ccb/AnimationManager.h"
#include "engine/LabelTTF.h"
#include "engine/Layer.h"
#include "engine/MenuItemImage.h"
#include "social/FriendsMFS.h"
#include "social/SocialSettings.h"

namespace {

using Strings = std::vector<std::string>;

class FacebookPopUpTest : public zozi_test::SocialTest {
  protected:
    void SetUp() override {
        // The base fixture is set up first, since going online builds on it.
        SocialTest::SetUp();
        goOnline();
    }
    // The hub's Facebook button, then the type the test asks for.
    FacebookPopUp* openOnHub(const std::string& type = "FB", bool waitForShow = true) {
        // The type is changed after the popup has opened, so it takes effect on later button
        // presses. The result is null if no popup appeared, which callers assert. With waitForShow
        // false the host is still in its show animation on return.
        screen_ = enterHub();
        screen_->facebookClicked(nullptr);
        auto* popup = popupIn<FacebookPopUp>(screen_);
        if (popup != nullptr) {
            popup->setType(type);
        }
        if (waitForShow) {
            advance(kShowSeconds);
        }
        return popup;
    }
    // Calls the handler directly with a bare node that carries only the tag. This reaches tags
    // that have no button, and works on popups that can't be tapped on screen.
    void press(FacebookPopUp* popup, int tag) {
        auto* button = engine::Node::create();
        button->setTag(tag);
        popup->buttonClicked(button);
    }
    PopupScreen* screen_ = nullptr;
};

TEST_F(FacebookPopUpTest, TheGiftAndInviteButtonsCloseTheHostAndOpenTheirPickerOnTheSameScreen) {
    struct Case {
        bool title;
        int tag;
        const char* heading;
    };
    const Case cases[] = {{false, FacebookPopUp::kGiftTag, "Help friends"},
                          {false, FacebookPopUp::kInviteTag, "Invite friends"},
                          {true, FacebookPopUp::kGiftTag, "Help friends"},
                          {true, FacebookPopUp::kInviteTag, "Invite friends"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.title ? "title " : "hub ") + c.heading);
        // The round before ended with a picker open and the flag true, so it is cleared before the
        // next screen is entered.
        PopupContainer::isActive = false;
        // The cast gives both branches a common type, as the two screens are different classes.
        screen_ = c.title ? static_cast<PopupScreen*>(enterTitle()) : enterHub();
        screen_->facebookClicked(nullptr);
        auto* popup = popupIn<FacebookPopUp>(screen_);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getType(), "FB");
        EXPECT_EQ(popup->getTag(), FacebookPopUp::kTag);
        // The host must have finished showing before the tap, because it ignores a hide during its
        // show animation.
        advance(kShowSeconds);
        PopupContainer* host = screen_->getCurrentPopup();
        tapNode(itemTagged(popup->getScaleNode(), c.tag));
        // The tap only sets the screen as the target of the close callback. The picker appears
        // once the hide has run, in a new host.
        EXPECT_EQ(host->closeCallbackTarget, screen_);
        advance(kHideSeconds);
        auto* picker = popupIn<FriendsMFS>(screen_);
        ASSERT_NE(picker, nullptr);
        EXPECT_NE(screen_->getCurrentPopup(), host);
        EXPECT_EQ(picker->getHeading()->getString(), c.heading);
        EXPECT_TRUE(PopupContainer::isActive);
    }
}

TEST_F(FacebookPopUpTest, TheMessagingAppsButtonsOpenItsPickerAndLeaveThePopupOpen) {
    FacebookPopUp* popup = openOnHub(FacebookPopUp::kTokkoType);
    ASSERT_NE(popup, nullptr);
    PopupContainer* host = screen_->getCurrentPopup();
    // Kept for comparison: a changed callback would mean that a picker had been chained to the
    // host.
    engine::SEL_CallFunc callback = host->closeCallback;
    press(popup, FacebookPopUp::kInviteTag);
    // Invite and gift differ only in the last argument, "1" against "2". Calls add up, so the
    // second press is read from the back of the list.
    EXPECT_EQ(argsOf("getTokkoFriendsPickerDialog"), (std::vector<Strings>{{"100", "1", "1"}}));
    press(popup, FacebookPopUp::kGiftTag);
    EXPECT_EQ(argsOf("getTokkoFriendsPickerDialog").back(), (Strings{"100", "1", "2"}));
    EXPECT_EQ(host->closeCallback, callback);
    // Leaves time for a hide that was started by mistake to finish, so the check below would
    // notice it.
    advance(kHideSeconds);
    EXPECT_EQ(screen_->getCurrentPopup(), host);
    EXPECT_TRUE(PopupContainer::isActive);
}

TEST_F(FacebookPopUpTest, OnlyTheExactTypeTokkoIsTheMessagingApp) {
    // The match respects case and length: a capital letter, an empty string or a trailing space
    // all lead to the ordinary friends picker.
    for (const char* type : {"Tokko", "", "tokko ", "FB"}) {
        SCOPED_TRACE(type);
        PopupContainer::isActive = false;
        host_.clear();
        FacebookPopUp* popup = openOnHub(type);
        ASSERT_NE(popup, nullptr);
        press(popup, FacebookPopUp::kInviteTag);
        advance(kHideSeconds);
        EXPECT_EQ(host_.countOf("getTokkoFriendsPickerDialog"), 0u);
        EXPECT_NE(popupIn<FriendsMFS>(screen_), nullptr);
    }
}

TEST_F(FacebookPopUpTest, ThePageButtonOpensTheGamesPageAndOtherTagsDoNothing) {
    for (const char* type : {"FB", FacebookPopUp::kTokkoType}) {
        SCOPED_TRACE(type);
        PopupContainer::isActive = false;
        // The exact list compared below must hold this round's call alone.
        host_.clear();
        FacebookPopUp* popup = openOnHub(type);
        ASSERT_NE(popup, nullptr);
        PopupContainer* host = screen_->getCurrentPopup();
        tapNode(itemTagged(popup->getScaleNode(), FacebookPopUp::kPageTag));
        // Tags 0 and 4 lie just outside the button tags, so three presses leave a single page call
        // and the host stays open.
        press(popup, 0);
        press(popup, 4);
        EXPECT_EQ(argsOf("openFacebookPage"),
                  (std::vector<Strings>{{SocialSettings::kFacebookPageId}}));
        EXPECT_EQ(host_.countOf("getTokkoFriendsPickerDialog"), 0u);
        advance(kHideSeconds);
        EXPECT_EQ(screen_->getCurrentPopup(), host);
    }
}

TEST_F(FacebookPopUpTest, ATapWhileTheHostIsShowingChainsThePickerToItsNextClose) {
    FacebookPopUp* popup = openOnHub("FB", false);
    ASSERT_NE(popup, nullptr);
    PopupContainer* host = screen_->getCurrentPopup();
    // The host has one close callback, so the second press replaces the first instead of queueing
    // behind it.
    press(popup, FacebookPopUp::kGiftTag);
    press(popup, FacebookPopUp::kInviteTag);  // the last tap's picker follows
    advance(kShowSeconds + kHideSeconds);
    EXPECT_EQ(screen_->getCurrentPopup(), host);  // the hide was ignored
    // Read just before the hide, so sounds from the two earlier presses don't count.
    size_t closes = soundCount("close");
    popup->hide(nullptr);
    EXPECT_EQ(soundCount("close"), closes + 2);
    advance(kHideSeconds);
    auto* picker = popupIn<FriendsMFS>(screen_);
    ASSERT_NE(picker, nullptr);
    // Invite mode shows that the later of the two presses won.
    EXPECT_EQ(picker->mode, FriendsMFS::kInviteMode);
}

TEST_F(FacebookPopUpTest, APopupOutsideAHostOrInAHostOfAnotherScreenIgnoresItsButtons) {
    FacebookPopUp* loose = FacebookPopUp::getNode();
    ASSERT_NE(loose, nullptr);
    // The popup is in a running scene but has no host above it, so even the page button, which
    // needs no picker, does nothing.
    show(loose);
    for (int tag : {1, 2, 3}) {
        press(loose, tag);
    }
    EXPECT_EQ(host_.countOf("openFacebookPage"), 0u);

    // A host held by something that is neither the hub nor the title screen gets no picker.
    engine::Layer* other = engine::Layer::create();
    show(other);
    engine::ccb::AnimationManager* manager = nullptr;
    PopupContainer* host = PopupContainer::load(manager);
    ASSERT_NE(host, nullptr);
    FacebookPopUp* popup = FacebookPopUp::getNode();
    host->addPopup(popup);
    other->addChild(host);
    host->show();
    advance(kShowSeconds);
    zozi_test::LogCapture logs;
    press(popup, FacebookPopUp::kGiftTag);
    EXPECT_TRUE(logs.contains("no picker follows"));
    // Both halves are skipped together: no callback is chained and no hide starts, so the player
    // isn't left with a closed popup and nothing in its place.
    EXPECT_EQ(host->closeCallback, nullptr);
    EXPECT_FALSE(host->isBusy());  // not hidden either
    engine::assignRetained(manager, static_cast<engine::ccb::AnimationManager*>(nullptr));
}

TEST_F(FacebookPopUpTest, TheHubsConnectionDialogIsThePopupOfTheMessagingApp) {
    HomeScreen* hub = enterHub();
    // The dialog is the same popup class with its type and heading changed, and the hub's own
    // Facebook button is disabled while it is up.
    hub->showTokkoConnectDialog();
    auto* popup = popupIn<FacebookPopUp>(hub);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getType(), FacebookPopUp::kTokkoType);
    EXPECT_EQ(popup->heading->getString(), "TOKKO CONNECT");
    EXPECT_FALSE(hub->fbButton->isEnabled());
}

}  // namespace
