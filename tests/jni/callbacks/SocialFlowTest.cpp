// The social popups against the Java stand-in: its scripted answers arrive through the
// library's callbacks, the popups send what the player chose, and the stand-in's call log shows
// what reached the Java side.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "JvmFixture.h"
#include "base/FileUtils.h"
#include "base/Ref.h"
#include "base/UserDefault.h"
#include "bridge/HostCallbacks.h"
#include "bridge/LeanPlumVariable.h"
#include "bridge/Quorix.h"
#include "data/GameConfig.h"
#include "data/Inventory.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "frontend/LoadScreen.h"
#include "frontend/PopupContainer.h"
#include "social/FacebookPopUp.h"
#include "social/FriendElements.h"
#include "social/FriendRequests.h"
#include "social/FriendsMFS.h"
#include "social/GiftCache.h"
#include "social/GiftsReceivedPopUp.h"
#include "social/GooglePopUp.h"
#include "social/PromoMessageBox.h"
#include "social/ShareScreen.h"
#include "social/SocialSettings.h"
#include "support/PopupLookup.h"
#include "support/TestEnvironment.h"

namespace {

namespace java_host = zozi_jni_test::java_host;
using Strings = std::vector<std::string>;
using zozi_test::popupIn;

class SocialFlowTest : public zozi_jni_test::JniTest {
  protected:
    static void SetUpTestSuite() { java_host::loadNativeLibraryOnce(ZOZI_NATIVE_LIBRARY); }

    void SetUp() override {
        JniTest::SetUp();
        writable_ = zozi_test::makeTempDir("social");
        engine::FileUtils::setWritablePath(writable_);
        engine::FileUtils::setAssetPath(ZOZI_SOURCE_ASSETS);
        engine::UserDefault::purgeSharedUserDefault();
        // The configuration has to lie in the writable directory before GameConfig::initialize
        // reads it further down.
        zozi_test::writeFile(
            writable_ + "/GameConfig.json",
            zozi_test::readFile(std::string(ZOZI_SOURCE_ASSETS) + "/GameConfig.json"));
        restartDirector();
        GameConfig::initialize();
        HostCallbacks::clearStores();
        GiftCache::reset();
        resetScreens();
    }
    void TearDown() override {
        engine::Director::getInstance()->reset();
        // The director's reset lets go of the scenes, and clearing the pool then drops what is
        // still waiting there for release. Both come before the stores are emptied, so that no
        // popup is left looking at them.
        engine::AutoreleasePool::current().clear();
        HostCallbacks::clearStores();
        GiftCache::reset();
        GameConfig::reset();
        engine::UserDefault::purgeSharedUserDefault();
        resetScreens();
        JniTest::TearDown();
    }
    // A fresh director on a window of 320 x 480.
    static void restartDirector() {
        engine::Director::getInstance()->reset();
        engine::Director::getInstance()->setFrameSize(engine::Size(320, 480));
    }
    // No promotion waiting and no popup open, whatever an earlier test of the process left.
    static void resetScreens() {
        // These flags steer what the title screen does by itself. A promotion left ready by an
        // earlier test, for instance, could open its box over the popup a test wants to see.
        PopupContainer::isActive = false;
        LoadScreen::TokkoConnected = false;
        LeanPlumVariable::promoLocation = "none";
        LeanPlumVariable::isPromoReady = false;
        Inventory::numAchievementsUnlocked = 0;
    }

    // A new title screen made the running scene.
    static LoadScreen* enterTitle() {
        // Returns null when there is no scene, or when the scene's last child is not the title
        // screen, so callers check the result. ADD_FAILURE is used since an ASSERT cannot stand in
        // a function that returns a value.
        LoadScene* scene = LoadScreen::getScene();
        if (scene == nullptr) {
            ADD_FAILURE() << "no title screen";
            return nullptr;
        }
        engine::Director::getInstance()->runWithScene(scene);
        // No seconds still means one frame, and that frame brings the scene up.
        advance(0.0f);
        return dynamic_cast<LoadScreen*>(scene->getChildren().back());
    }
    // Frames of 1/60 s for the seconds (one frame at least).
    static void advance(float seconds) {
        engine::Director* director = engine::Director::getInstance();
        // The frame of no length takes in what was just changed before time moves on. For 0.35 s
        // about 21 frames of 1/60 s follow.
        director->mainLoop(0.0f);
        for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) {
            director->mainLoop(1.0f / 60.0f);
        }
    }
    // A button with the tag, as the popups' handlers get it.
    static engine::Node* button(int tag) {
        engine::Node* node = engine::Node::create();
        node->setTag(tag);
        return node;
    }
    // The calls since the mark (an earlier size of the log) of the methods named.
    static Strings callsSince(size_t mark, const Strings& methods) {
        Strings all = java_host::callLog();
        Strings out;
        for (size_t k = mark; k < all.size(); ++k) {
            for (const std::string& method : methods) {
                // The opening bracket is part of the comparison, so a method is not mistaken for
                // another whose name merely begins the same way. The outer loop walks the log,
                // which keeps the calls in the order they were made whatever the order of the
                // names.
                if (all[k].compare(0, method.size() + 1, method + "(") == 0) {
                    out.push_back(all[k]);
                }
            }
        }
        return out;
    }
    // Lengths of the popup host's sequences, with a frame to spare.
    static constexpr float kShowSeconds = 0.35f;
    static constexpr float kHideSeconds = 0.25f;

    // The stand-in's calls of the method, as it logged them.
    static Strings calls(const std::string& method) {
        // Unlike callsSince this looks at the whole log, so the counts tests take from it include
        // the calls of earlier steps.
        Strings out;
        for (const std::string& entry : java_host::callLog()) {
            if (entry.compare(0, method.size() + 1, method + "(") == 0) {
                out.push_back(entry);
            }
        }
        return out;
    }

    std::string writable_;
};

TEST_F(SocialFlowTest, FriendsFromTheJavaSideGetTheRozeRorsThePlayerTicked) {
    java_host::setAnswer("setFBInAppFriendData",
                         R"({"responseStatus":"SUCCESS","data":[{"fname":"Zoë","nid":"FB|77"},)"
                         R"({"fname":"Raj","nid":"FB|78"},{"fname":"Ana","nid":"FB|79"}]})");
    Quorix::getInAppFbFriends();
    EXPECT_EQ(java_host::runPending(), 1);
    ASSERT_EQ(Quorix::inAppFbFriends.size(), 3u);

    FriendsMFS* picker = FriendsMFS::createGiftPopUp();
    ASSERT_NE(picker, nullptr);
    // The picker is in no scene, so nothing else is sure to hold it while the test goes on using
    // it. The release at the end matches this.
    picker->retain();
    // Two friends to a row: Zoë and Raj share the first, Ana stands alone in the second.
    ASSERT_EQ(picker->rows.size(), 2u);
    EXPECT_EQ(picker->rows[0]->getName(0)->getString(), "Zoë");
    // Index 0 is the first friend of a row, so this ticks Zoë (77) and Ana (79) and leaves Raj
    // out. The request below therefore names "77,79", and the counter logs 2.
    picker->rows[0]->markIndex(0);
    picker->rows[1]->markIndex(0);
    picker->sendClicked(nullptr);
    EXPECT_EQ(calls("sendFbRequest"),
              Strings{"sendFbRequest(\"77,79\", \"" + FriendRequests::giftText() + "\")"});
    EXPECT_EQ(calls("logCounter"),
              Strings{R"(logCounter("social_Send", "", "2", "", "", "", "", "", "", ""))"});
    // The cache leaves the two out of the next picker of the day.
    FriendsMFS* next = FriendsMFS::createGiftPopUp();
    // Three friends less the two just served leave Raj.
    ASSERT_EQ(next->localInAppFriends.size(), 1u);
    EXPECT_EQ(next->localInAppFriends[0].nid, "78");
    picker->release();
}

TEST_F(SocialFlowTest, GiftsFromTheJavaSideAreConsumedThereAndSentBack) {
    java_host::setAnswer("setFbRequestData", R"({"responseStatus":"SUCCESS","data":[)"
                                             R"({"id":"r1","from":{"name":"Zoë","id":"z"}},)"
                                             R"({"id":"r2","from":{"name":"Raj","id":"j"}}]})");
    Quorix::getFbRequestData();
    EXPECT_EQ(java_host::runPending(), 1);
    GiftsReceivedPopUp* gifts = GiftsReceivedPopUp::getGiftsLayer();
    ASSERT_NE(gifts, nullptr);
    gifts->setType("FB");
    gifts->doinitalSetUp();
    // The first sender by name, then the number of the rest: two gifts give "1 others".
    EXPECT_EQ(gifts->PeopleList->getString(), " Zoë and 1 others have sent you Davu Zezi");
    // The requests are consumed while the popup is set up, by their own ids r1 and r2. The gifts
    // sent back go to the senders' ids instead, z and j.
    EXPECT_EQ(calls("clearFbData"), Strings{R"(clearFbData("{"ids":["r1","r2"]}"))"});
    gifts->sendBack(nullptr);
    EXPECT_EQ(calls("sendFbRequest"),
              Strings{"sendFbRequest(\"z,j\", \"" + FriendRequests::giftText() + "\")"});
    EXPECT_EQ(calls("logCounter").back(),
              R"(logCounter("social_send_back", "", "2", "", "", "", "", "", "", ""))");
    // After the answer the list is empty, so the same gifts cannot be answered twice.
    EXPECT_TRUE(Quorix::m_fbGiftUser.empty());
}

TEST_F(SocialFlowTest, TheLoginPopupFollowsTheJavaSidesAnswersWithoutLoggingTheirTokens) {
    java_host::setAnswer("setFbUserData",
                         R"({"responseStatus":"SUCCESS","data":{"token":"EAAB-secret"}})");
    ShareScreen* popup = ShareScreen::getNode();
    ASSERT_NE(popup, nullptr);
    popup->retain();
    popup->facebookClicked(nullptr);
    EXPECT_EQ(java_host::runPending(), 3);  // the login, then both friend lists (offline)
    EXPECT_TRUE(engine::UserDefault::getInstance().getBoolForKey("isFbLoggedin", false));
    EXPECT_EQ(calls("getAllFbFriends").size(), 1u);
    EXPECT_EQ(calls("getInAppFbFriends").size(), 1u);
    // Counts the text labels among the popup's direct children, to check what it shows once the
    // login is through.
    size_t labels = std::count_if(
        popup->getChildren().begin(), popup->getChildren().end(),
        [](engine::Node* child) { return dynamic_cast<engine::LabelTTF*>(child) != nullptr; });
    EXPECT_EQ(labels, 3u);
    Strings logs = calls("Log");
    // Without any entry the loop below would pass without having looked at anything.
    EXPECT_FALSE(logs.empty());
    for (const std::string& entry : logs) {
        EXPECT_EQ(entry.find("secret"), std::string::npos) << entry;
    }
    popup->release();
}

TEST_F(SocialFlowTest, TheFacebookPopupLogsInAndChainsToAPickerOfTheJavaSidesFriends) {
    struct Case {
        int tag;
        const char* heading;
        const char* firstName;
        std::string request;
    };
    // The two pickers address friends differently: a gift goes to the id, "77" from "FB|77", an
    // invitation to the friend's request token.
    const Case cases[] = {
        {FacebookPopUp::kGiftTag, "Help friends", "Zoë",
         "sendFbRequest(\"77\", \"" + FriendRequests::giftText() + "\")"},
        {FacebookPopUp::kInviteTag, "Invite friends", "Kim",
         "sendFbRequest(\"tk-kim\", \"" + FriendRequests::inviteText() + "\")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        java_host::reset();
        GiftCache::reset();
        HostCallbacks::clearStores();
        PopupContainer::isActive = false;
        engine::UserDefault::getInstance().setBoolForKey("isFbLoggedin", false);
        java_host::setNetworkConnected(true);
        java_host::setAnswer("setFbUserData", R"({"responseStatus":"SUCCESS","data":{}})");
        java_host::setAnswer(
            "setFBInAppFriendData",
            R"({"responseStatus":"SUCCESS","data":[{"fname":"Zoë","nid":"FB|77"}]})");
        java_host::setAnswer("setFBAllFriendData",
                             R"({"responseStatus":"SUCCESS","data":[{"fname":"Kim",)"
                             R"("fbRequestToken":"tk-kim"}]})");
        LoadScreen* title = enterTitle();
        ASSERT_NE(title, nullptr);
        // Signed out, the button asks the Java side for the login; its answer signs the player in.
        title->facebookClicked(nullptr);
        EXPECT_EQ(calls("doFacebookLogin").size(), 1u);
        EXPECT_EQ(java_host::runPending(), 1);
        EXPECT_TRUE(engine::UserDefault::getInstance().getBoolForKey("isFbLoggedin", false));
        // The first click does no more than log in; the popup takes a second one.
        EXPECT_EQ(title->getCurrentPopup(), nullptr);

        java_host::setLoggedIn(true, false);
        title->facebookClicked(nullptr);
        EXPECT_EQ(calls("getAllFbFriends").size(), 1u);
        EXPECT_EQ(calls("getInAppFbFriends").size(), 1u);
        // Both friend lists arrive before the popup is used, so the picker it leads to has someone
        // to show.
        EXPECT_EQ(java_host::runPending(), 2);
        advance(kShowSeconds);
        auto* popup = popupIn<FacebookPopUp>(title);
        ASSERT_NE(popup, nullptr);
        PopupContainer* host = title->getCurrentPopup();
        popup->buttonClicked(button(c.tag));
        advance(kHideSeconds);
        auto* picker = popupIn<FriendsMFS>(title);
        ASSERT_NE(picker, nullptr);
        // The picker sits in a new host. The old pointer is merely compared, not followed, since
        // that host may be gone by now.
        EXPECT_NE(title->getCurrentPopup(), host);
        EXPECT_EQ(picker->getHeading()->getString(), c.heading);
        ASSERT_EQ(picker->rows.size(), 1u);
        EXPECT_EQ(picker->rows[0]->getName(0)->getString(), c.firstName);
        picker->rows[0]->markIndex(0);
        picker->sendClicked(nullptr);
        EXPECT_EQ(calls("sendFbRequest"), Strings{c.request});
        // Takes the title and its popups down, so that the next case builds its own.
        restartDirector();
        engine::AutoreleasePool::current().clear();
    }
}

TEST_F(SocialFlowTest, TheFacebookPopupsPageAndMessagingAppButtonsReachTheJavaSide) {
    java_host::setNetworkConnected(true);
    java_host::setLoggedIn(true, false);
    java_host::setAnswer("setTokkoFriendPickerData", R"({"responseStatus":"SUCCESS","data":[]})");
    LoadScreen* title = enterTitle();
    ASSERT_NE(title, nullptr);
    title->facebookClicked(nullptr);
    advance(kShowSeconds);
    auto* popup = popupIn<FacebookPopUp>(title);
    ASSERT_NE(popup, nullptr);
    popup->buttonClicked(button(FacebookPopUp::kPageTag));
    EXPECT_EQ(
        calls("openFacebookPage"),
        Strings{"openFacebookPage(\"" + std::string(SocialSettings::kFacebookPageId) + "\")"});
    // The same popup now serves the messaging app, and the tags used for Facebook open that app's
    // picker. The last argument of the two calls tells them apart: 2 for the gift, 1 for the
    // invitation.
    popup->setType(FacebookPopUp::kTokkoType);
    popup->buttonClicked(button(FacebookPopUp::kGiftTag));
    popup->buttonClicked(button(FacebookPopUp::kInviteTag));
    EXPECT_EQ(calls("getTokkoFriendsPickerDialog"),
              (Strings{"getTokkoFriendsPickerDialog(100, 1, 2)",
                       "getTokkoFriendsPickerDialog(100, 1, 1)"}));
    java_host::runPending();
    EXPECT_EQ(Quorix::pickerTokkoFriendsJson, R"({"responseStatus":"SUCCESS","data":[]})");
    // Waits as long as a closing popup would need, so that a close started by one of the buttons
    // would be seen.
    advance(kHideSeconds);
    EXPECT_EQ(popupIn<FacebookPopUp>(title), popup);  // the popup stays open
}

TEST_F(SocialFlowTest, TheGooglePopupsButtonsFollowTheJavaSidesSignIn) {
    java_host::setNetworkConnected(true);
    Inventory::numAchievementsUnlocked = 1;
    Inventory::UnlockedAchievementIDs[0] = 2;
    LoadScreen* title = enterTitle();
    ASSERT_NE(title, nullptr);
    // Signed out, the button asks for the sign-in; its answer reports the achievements.
    title->GplusClicked(nullptr);
    EXPECT_EQ(calls("doGooglePlusLogin").size(), 1u);
    java_host::setLoggedIn(false, true);
    EXPECT_EQ(java_host::runPending(), 1);
    EXPECT_EQ(calls("unlockAchievement"), Strings{R"(unlockAchievement("CgkIu8bK3YkCEAIQ12"))"});

    struct Case {
        bool signedIn;
        int tag;
        const char* call;
        bool closes;
    };
    // The cases share one popup, so their order matters: the sign-out closes it and has to stay
    // last. The third one repeats the leaderboards button while signed out, which asks for the
    // login instead.
    const Case cases[] = {
        {true, GooglePopUp::kAchievementsTag, "displayAchievements()", false},
        {true, GooglePopUp::kLeaderboardsTag, "displayAllLeaderboards()", false},
        {false, GooglePopUp::kLeaderboardsTag, "doGooglePlusLogin()", false},
        {true, 3, "doGPSignOut()", true},
    };
    const Strings methods = {"displayAchievements", "displayAllLeaderboards", "doGooglePlusLogin",
                             "doGPSignOut"};
    title->GplusClicked(nullptr);
    advance(kShowSeconds);
    auto* popup = popupIn<GooglePopUp>(title);
    ASSERT_NE(popup, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        java_host::setLoggedIn(false, c.signedIn);
        // Marks the log's end, so that the sign-in from the start of the test is not counted
        // again.
        size_t mark = java_host::callLog().size();
        popup->buttonClicked(button(c.tag));
        advance(kHideSeconds);
        EXPECT_EQ(callsSince(mark, methods), Strings{c.call});
        EXPECT_EQ(PopupContainer::isActive, !c.closes);
    }
}

TEST_F(SocialFlowTest, ThePromotionOfTheRemoteVariablesRunsItsCallToAction) {
    struct Case {
        const char* action;
        Strings calls;
        bool facebookPopup;  // the host's close opens the Facebook popup
    };
    // The part after "link:" is opened as it stands, and "donothing" must reach the Java side with
    // no call at all. Google asks for a login because the loop signs the player in to Facebook
    // alone.
    const Case cases[] = {
        {"link:https://zozi.example/globbo-week",
         {R"(openURL("https://zozi.example/globbo-week"))"},
         false},
        {"donothing", {}, false},
        {"facebook", {"getAllFbFriends()", "getInAppFbFriends()"}, true},
        {"googleplus", {"doGooglePlusLogin()"}, false},  // signed out of Google
    };
    const Strings methods = {"openURL", "getAllFbFriends", "getInAppFbFriends", "doFacebookLogin",
                             "doGooglePlusLogin"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        java_host::reset();
        resetScreens();
        java_host::setNetworkConnected(true);
        java_host::setLoggedIn(true, false);
        // Has to come before startPhone, whose answers bring the promotion's variables. runPending
        // then delivers them before the title screen is built, and the title opens the box by
        // itself.
        java_host::setPromoAction(c.action);
        java_host::startPhone(writable_, ZOZI_SOURCE_ASSETS);
        java_host::runPending();
        restartDirector();
        LoadScreen* title = enterTitle();
        ASSERT_NE(title, nullptr);
        advance(kShowSeconds);
        auto* box = popupIn<PromoMessageBox>(title);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->promoTitle->getString(), "Globbo Week");
        // Taken after the box is up, so that the calls made by the phone's start and the title are
        // left out.
        size_t mark = java_host::callLog().size();
        box->ctaClicked(nullptr);
        advance(kHideSeconds);
        EXPECT_EQ(callsSince(mark, methods), c.calls);
        // The Facebook action alone ends with a popup open: the box closes and another takes its
        // place, so isActive is true again. After the other actions nothing is open.
        EXPECT_EQ(popupIn<FacebookPopUp>(title) != nullptr, c.facebookPopup);
        EXPECT_EQ(PopupContainer::isActive, c.facebookPopup);
    }
}

}  // namespace
