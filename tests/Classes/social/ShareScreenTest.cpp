/*
 * Covers the social login popup: which login buttons it offers, how it appears and hides over the
 * hub, and how it reacts to the Java side's answers. A tap only sends a request; the answer comes
 * later through HostCallbacks, which the tests call themselves. An answer can add a short-lived
 * status label, store the login flag in the settings, ask for friend lists and write a line to the
 * log. The hub creates the popup once and keeps it, so its visibility and the hub's buttons show
 * whether it is open.
 */
#include "social/ShareScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/social/SocialTest.h"
#include "bridge/HostCallbacks.h"
#include "bridge/Quorix.h"
#include "engine/LabelTTF.h"
#include "engine/MenuItemImage.h"

namespace {

using Strings = std::vector<std::string>;

// A successful login answer with a recognisable token, so that a test can search the log for it.
const char* const kLogin =
    R"({"responseStatus":"SUCCESS","data":{"id":"77","accessToken":"EAAB-secret-token"}})";

class ShareScreenTest : public zozi_test::SocialTest {
  protected:
    // The hub with its social login popup shown, once "appear" has ended.
    ShareScreen* openOnHub() {
        hub_ = enterHub();
        hub_->loginClicked(nullptr);
        // The popup is busy until "appear" has ended, so the tests get it only once it can be
        // used.
        advance(0.3f);
        return hub_->getShareScreen();
    }
    // The texts of the status labels the popup shows now.
    static Strings statusLabels(ShareScreen* popup) {
        Strings out;
        // Status labels are direct children of the popup. The cast passes over the other children,
        // and labels nested deeper are not looked at.
        for (engine::Node* child : popup->getChildren()) {
            if (auto* label = dynamic_cast<engine::LabelTTF*>(child)) {
                out.push_back(label->getString());
            }
        }
        return out;
    }
    // Everything written to the Java side's log under the popup's tag.
    Strings javaLog() {
        Strings out;
        for (const auto& args : argsOf("Log")) {
            // The first argument of a log call is the tag and the second the message. Calls under
            // other tags are left out.
            if (args.at(0) == ShareScreen::kLogTag) {
                out.push_back(args.at(1));
            }
        }
        return out;
    }
    HomeScreen* hub_ = nullptr;
};

TEST_F(ShareScreenTest, TheButtonsOfLoginsAlreadyMadeAreHidden) {
    struct Case {
        bool facebook, google, tokko;
    };
    for (const Case& c :
         {Case{false, false, false}, Case{true, false, false}, Case{true, true, true}}) {
        // The flags are written before getNode because the popup decides which buttons to show
        // while it is being made. A new popup is built for each case.
        settings().setBoolForKey("isFbLoggedin", c.facebook);
        settings().setBoolForKey("isGpLoggedin", c.google);
        settings().setBoolForKey("isTokkoLoggedin", c.tokko);
        ShareScreen* popup = ShareScreen::getNode();
        ASSERT_NE(popup, nullptr);
        // A newly made popup stays hidden until it is told to appear, even though its buttons have
        // been set up.
        EXPECT_FALSE(popup->isVisible());
        EXPECT_EQ(popup->m_facebook->isVisible(), !c.facebook);
        EXPECT_EQ(popup->m_google->isVisible(), !c.google);
        EXPECT_EQ(popup->m_tokko->isVisible(), !c.tokko);
    }
}

TEST_F(ShareScreenTest, TheHubShowsItOverItsButtonsAndItsCloseGivesThemBack) {
    hub_ = enterHub();
    // The left column's menu: offers, buffs, gifts, quests, then "loginClicked".
    tapNode(hub_->getChildByTag(HomeScreen::kSideMenuTag)->getChildren().at(4));
    ShareScreen* popup = hub_->getShareScreen();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isVisible());
    // Visible at once but busy while the animation runs, and the hub's buttons are already off at
    // this point.
    EXPECT_TRUE(popup->isBusy());
    EXPECT_FALSE(hub_->fbButton->isEnabled());
    advance(0.3f);
    EXPECT_FALSE(popup->isBusy());
    EXPECT_FALSE(hub_->fbButton->isEnabled());  // the end of "appear" changes nothing else
    // Scaled by the larger factor, its content in the middle.
    EXPECT_FLOAT_EQ(popup->getChildByTag(ShareScreen::kContentTag)->getScale(),
                    GameConfig::ScaleFactorForUI);

    tapNode(popup->closeButton());
    advance(0.25f);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_TRUE(hub_->fbButton->isEnabled());
    EXPECT_EQ(popup->getParent(), hub_);  // kept for the next time

    hub_->loginClicked(nullptr);
    // The same object is shown again, so the second opening starts from whatever state the first
    // close left behind.
    EXPECT_EQ(hub_->getShareScreen(), popup);
    advance(0.3f);
    pressBack();
    advance(0.25f);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_TRUE(hub_->fbButton->isEnabled());
    // Hiding it again, invisible, ends the same way.
    popup->dissapper();
    // Hiding a popup that is already hidden must still run to its end and leave the hub usable,
    // not stuck with its buttons off.
    advance(0.25f);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_TRUE(hub_->fbButton->isEnabled());
}

TEST_F(ShareScreenTest, ItGrowsWithTheWindowByTheLargerFactor) {
    // The window changes before the scale factors are computed again, and both happen before the
    // hub and popup are built from them.
    director()->setFrameSize(engine::Size(480, 800));
    GameConfig::initialize();
    ShareScreen* popup = openOnHub();
    ASSERT_NE(popup, nullptr);
    engine::Node* content = popup->getChildByTag(ShareScreen::kContentTag);
    // The layout is 320 by 480, so the two factors are 480/320 = 1.5 and 800/480 = 1.67, and the
    // larger one applies. The smaller would leave the popup short of the window's height.
    EXPECT_FLOAT_EQ(content->getScale(), 800.0f / 480.0f);
    EXPECT_EQ(content->convertToWorldSpaceAR(engine::Vec2()), engine::Vec2(240, 400));
    tapNode(popup->closeButton());
    advance(0.25f);
    EXPECT_FALSE(popup->isVisible());
}

TEST_F(ShareScreenTest, EachButtonAsksForItsLoginEveryTimeItIsTapped) {
    ShareScreen* popup = openOnHub();
    ASSERT_NE(popup, nullptr);
    // Facebook is tapped twice on purpose: a request still waiting for its answer does not block
    // another one.
    tapNode(popup->m_google);
    tapNode(popup->m_facebook);
    tapNode(popup->m_facebook);
    tapNode(popup->m_tokko);
    EXPECT_EQ(host_.countOf("doGooglePlusLogin"), 1u);
    EXPECT_EQ(host_.countOf("doFacebookLogin"), 2u);
    EXPECT_EQ(host_.countOf("doQevLogin"), 1u);
    EXPECT_TRUE(statusLabels(popup).empty());  // the answers come later
}

TEST_F(ShareScreenTest, AFacebookLoginShowsItsLabelAndAsksForBothFriendLists) {
    ShareScreen* popup = openOnHub();
    ASSERT_NE(popup, nullptr);
    // The Java side's answer is delivered by hand, and its effects are checked without any time
    // passing.
    HostCallbacks::setFbUserData(kLogin);
    EXPECT_EQ(statusLabels(popup), Strings{"Facebook Done"});
    engine::Node* label = popup->getChildren().back();
    EXPECT_EQ(label->convertToWorldSpaceAR(engine::Vec2()), engine::Vec2(160, 240));
    // The z-order is checked because the label lies at the popup's centre, where its content is
    // too.
    EXPECT_EQ(label->getZOrder(), ShareScreen::kLabelZOrder);
    EXPECT_TRUE(settings().getBoolForKey("isFbLoggedin", false));
    EXPECT_EQ(host_.countOf("getAllFbFriends"), 1u);
    EXPECT_EQ(host_.countOf("getInAppFbFriends"), 1u);

    // Both answers within two seconds: their labels lie on top of each other.
    const std::string offline = R"({"responseStatus":"NETWORK_ERROR","data":[]})";
    // One failed and one empty answer. Both still get their label, so the label says that an
    // answer came and not that it held friends.
    const std::string nobody = R"({"responseStatus":"SUCCESS","data":[]})";
    HostCallbacks::setFBAllFriendData(offline);
    HostCallbacks::setFBInAppFriendData(nobody);
    EXPECT_EQ(statusLabels(popup),
              (Strings{"Facebook Done", "AllFriends Done", "InAppFrineds Done"}));
    // Past the two seconds that a label lasts, with a little to spare, so all three have removed
    // themselves.
    advance(2.1f);
    EXPECT_TRUE(statusLabels(popup).empty());

    // The log has each answer's status and size, never the answer (it holds the token).
    EXPECT_EQ(
        javaLog(),
        (Strings{"Facebook login: status SUCCESS, " + std::to_string(std::string(kLogin).size()) +
                     " bytes",
                 "all friends: status NETWORK_ERROR, " + std::to_string(offline.size()) + " bytes",
                 "friends who play: status SUCCESS, " + std::to_string(nobody.size()) + " bytes"}));
    // The search covers calls under every tag, not just the popup's, so the token must not appear
    // in any message.
    for (const auto& args : argsOf("Log")) {
        EXPECT_EQ(args.at(1).find("secret"), std::string::npos);
    }
}

TEST_F(ShareScreenTest, AFailedFacebookLoginLeavesThePlayerLoggedOut) {
    ShareScreen* popup = openOnHub();
    ASSERT_NE(popup, nullptr);
    // A cancelled login is still an answer, so it shows the label, but it must not set the stored
    // flag.
    HostCallbacks::setFbUserData(R"({"responseStatus":"CANCELLED","data":{}})");
    EXPECT_EQ(statusLabels(popup), Strings{"Facebook Done"});
    EXPECT_FALSE(settings().getBoolForKey("isFbLoggedin", false));
    // The friend list is asked for whatever the status of the login was.
    EXPECT_EQ(host_.countOf("getAllFbFriends"), 1u);
}

TEST_F(ShareScreenTest, ThePlayerServiceShowsItsLabelOnlyForASuccessAndGoogleShowsNone) {
    ShareScreen* popup = openOnHub();
    ASSERT_NE(popup, nullptr);
    // Neither a failed player-service answer nor a Google one adds a label, so the list is still
    // empty after both.
    HostCallbacks::setQevUserData(R"({"responseStatus":"ERROR"})");
    HostCallbacks::setGPlusUserData(R"({"id":"g"})");
    EXPECT_TRUE(statusLabels(popup).empty());
    // The same callback with a success does add one, which shows that the status decides.
    HostCallbacks::setQevUserData(R"({"responseStatus":"SUCCESS","data":{"nid":"q9"}})");
    EXPECT_EQ(statusLabels(popup), Strings{"QevDone Done"});
}

TEST_F(ShareScreenTest, AnAnswerWhileHiddenStillCountsAndOffTheHubHidingOnlyHides) {
    ShareScreen* popup = ShareScreen::getNode();
    ASSERT_NE(popup, nullptr);
    // The popup goes on screen without a hub and without appear, so it is still hidden when the
    // answer arrives.
    show(popup);
    HostCallbacks::setFbUserData(kLogin);
    EXPECT_EQ(statusLabels(popup), Strings{"Facebook Done"});
    EXPECT_TRUE(settings().getBoolForKey("isFbLoggedin", false));
    // Appearing and hiding now run with no hub as the parent, so there are no hub buttons to
    // switch off or give back. Hiding must cope with that and simply end invisible.
    popup->appear();
    advance(0.3f);
    popup->dissapper();
    advance(0.25f);
    EXPECT_FALSE(popup->isVisible());
}

}  // namespace
