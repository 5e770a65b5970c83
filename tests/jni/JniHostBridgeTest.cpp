// The JNI host against the Java stand-in activity in a real JVM.
#include "jni/JniHostBridge.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "JvmFixture.h"
#include "bridge/HostCall.h"
#include "bridge/LeanPlumVariable.h"
#include "bridge/Quorix.h"
#include "jni/JniEnv.h"
#include "support/TestEnvironment.h"

namespace zozi_jni_test {
namespace {

using Strings = std::vector<std::string>;

using JniDetector = JniTest;

// The leak checks below rely on the JVM reporting local references beyond a frame's capacity.
TEST_F(JniDetector, ReportsLocalReferencesLeftInAFrame) {
    JNIEnv* e = env();
    ASSERT_EQ(e->PushLocalFrame(16), 0);
    for (int i = 0; i < 100; ++i) {
        e->NewStringUTF("leak");
    }
    e->ExceptionCheck();
    e->PopLocalFrame(nullptr);
    Strings warnings = warningsIn(takeJvmOutput());
    ASSERT_FALSE(warnings.empty());
    EXPECT_NE(warnings.front().find("JNI local refs"), std::string::npos) << warnings.front();
}

struct Row {
    const char* name;
    std::function<void()> call;
    Strings log;  // what the stand-in activity saw
};

// Every wrapper, signed in to Facebook and Google so that the guarded calls go through. A row
// passes only when the stand-in's method was found under its name, signature and kind.
std::vector<Row> everyWrapper() {
    return {
        {"isLoggedInFB", [] { Quorix::isLoggedInFB(); }, {"isLoggedInFB()"}},
        {"isLoggedInGoogle", [] { Quorix::isLoggedInGoogle(); }, {"isLoggedInGoogle()"}},
        {"doFacebookLogin", [] { Quorix::doFacebookLogin(); }, {"doFacebookLogin()"}},
        {"doGooglePlusLogin", [] { Quorix::doGooglePlusLogin(); }, {"doGooglePlusLogin()"}},
        {"doGooglePlusSignOut", [] { Quorix::doGooglePlusSignOut(); }, {"doGPSignOut()"}},
        {"doTokkoLogin", [] { Quorix::doTokkoLogin(); }, {"doTokkoLogin()"}},
        {"doQevLogin", [] { Quorix::doQevLogin(); }, {"doQevLogin()"}},
        {"isNetworkConnected", [] { Quorix::isNetworkConnected(); }, {"isNetworkConnected()"}},
        {"isTokkoInstalled", [] { Quorix::isTokkoInstalled(); }, {"isTokkoInstalled()"}},
        {"getAllFbFriends", [] { Quorix::getAllFbFriends(); }, {"getAllFbFriends()"}},
        {"getInAppFbFriends", [] { Quorix::getInAppFbFriends(); }, {"getInAppFbFriends()"}},
        {"getAllGoogleFriends", [] { Quorix::getAllGoogleFriends(); }, {"getAllGoogleFriends()"}},
        {"getInAppGoogleFriends",
         [] { Quorix::getInAppGoogleFriends(); },
         {"getInAppGoogleFriends()"}},
        {"getFbRequestData", [] { Quorix::getFbRequestData(); }, {"checkForFbGifts()"}},
        {"sendFbRequest",
         [] {
             Quorix::sendFbRequest({"1", "2"}, "p");
         },
         {"sendFbRequest(\"1,2\", \"p\")"}},
        {"clearFbData",
         [] {
             Quorix::clearFbData({"a", "b"});
         },
         {"clearFbData(\"{\"ids\":[\"a\",\"b\"]}\")"}},
        {"sendGiftRequestFb", [] { Quorix::sendGiftRequestFb("g"); }, {"sendGiftRequestFb(\"g\")"}},
        {"getTokkoFriendsPickerDialog",
         [] { Quorix::getTokkoFriendsPickerDialog(100, TOKKO_FILTER_IN_APP, 2); },
         {"getTokkoFriendsPickerDialog(100, 1, 2)"}},
        {"sendTokkoMessage",
         [] { Quorix::sendTokkoMessage("a", "b", "c", "d", "e", "f", "g", "h"); },
         {"sendTokkoMessage(\"a\", \"b\", \"c\", \"d\", \"e\", \"f\", \"g\", \"h\")"}},
        {"getQevIdsForFbIds", [] { Quorix::getQevIdsForFbIds("9"); }, {"getQevIdsForFbIds(\"9\")"}},
        {"sharePhotoOnFB",
         [] { Quorix::sharePhotoOnFB("/s.png"); },
         {"isLoggedInFB()", "sharePhotoOnFB(\"/s.png\")"}},
        {"sharePhotoIntent",
         [] { Quorix::sharePhotoIntent("/s.png", "t"); },
         {"sharePhotoIntent(\"/s.png\", \"t\")"}},
        {"shareIntent", [] { Quorix::shareIntent("t"); }, {"shareIntent(\"t\")"}},
        {"shareScreenshot",
         [] { Quorix::shareScreenshot("/s.png"); },
         {"shareScreenshot(\"/s.png\")"}},
        {"displayAllLeaderboards",
         [] { Quorix::displayAllLeaderboards(); },
         {"isLoggedInGoogle()", "displayAllLeaderboards()"}},
        {"displayAchievements",
         [] { Quorix::displayAchievements(); },
         {"isLoggedInGoogle()", "displayAchievements()"}},
        {"updateLeaderboardScore",
         [] { Quorix::updateLeaderboardScore("b", "120"); },
         {"isLoggedInGoogle()", "updateLeaderboardScore(\"b\", \"120\")"}},
        {"displayLeaderboard",
         [] { Quorix::displayLeaderboard("b"); },
         {"isLoggedInGoogle()", "displayLeaderboard(\"b\")"}},
        {"unlockAchievement",
         [] { Quorix::unlockAchievement("a1"); },
         {"isLoggedInGoogle()", "unlockAchievement(\"a1\")"}},
        {"logCounter",
         [] { Quorix::logCounter("gameplay", "q", "1", "2", "3", "4", "5", "6", "7", ""); },
         {"logCounter(\"gameplay\", \"q\", \"1\", \"2\", \"3\", \"4\", \"5\", \"6\", \"7\", "
          "\"\")"}},
        {"Log", [] { Quorix::Log("tag", "text"); }, {"Log(\"tag\", \"text\")"}},
        {"showToastWithMsg", [] { Quorix::showToastWithMsg("hi"); }, {"showToastMsg(\"hi\")"}},
        {"showToastMsg", [] { showToastMsg("ho"); }, {"showToastMsg(\"ho\")"}},
        {"setUserDataBulk", [] { Quorix::setUserDataBulk("{}"); }, {"setUserDataBulk(\"{}\")"}},
        {"setUserData", [] { Quorix::setUserData("k", "v"); }, {"setUserData(\"k\", \"v\")"}},
        {"getUserDataLocal",
         [] { Quorix::getUserDataLocal("k", "d"); },
         {"getUserDataLocal(\"k\", \"d\")"}},
        {"getUserDataAsync", [] { Quorix::getUserDataAsync("k"); }, {"getUserDataAsync(\"k\")"}},
        {"getGameCommonLocal",
         [] { Quorix::getGameCommonLocal("k", "d"); },
         {"getGameCommonLocal(\"k\", \"d\")"}},
        {"setNotifications", [] { Quorix::setNotifications(false); }, {"setNotifications(false)"}},
        {"getNotifications", [] { Quorix::getNotifications(); }, {"getNotifications()"}},
        {"getCurrentNotification",
         [] { Quorix::getCurrentNotification(); },
         {"getCurrentNotification()"}},
        {"getAllNotifications", [] { Quorix::getAllNotifications(); }, {"getAllNotifications()"}},
        {"cancelNotification", [] { Quorix::cancelNotification(); }, {"cancelNotification()"}},
        {"sendGCM", [] { Quorix::sendGCM("a", "b"); }, {"sendGCM(\"a\", \"b\")"}},
        {"sendGcmWithFbIds",
         [] { Quorix::sendGcmWithFbIds("a", "b"); },
         {"sendGcmWithFbIds(\"a\", \"b\")"}},
        {"setEngagement", [] { Quorix::setEngagement("e"); }, {"setEngagement(\"e\")"}},
        {"initQMV", [] { Quorix::initQMV("a", "b"); }, {"initQMV(\"a\", \"b\")"}},
        {"openQMVPage", [] { Quorix::openQMVPage(); }, {"openQMVPage()"}},
        {"openURL", [] { Quorix::openURL("http://x"); }, {"openURL(\"http://x\")"}},
        {"openFacebookPage", [] { Quorix::openFacebookPage("p"); }, {"openFacebookPage(\"p\")"}},
        {"openMoreGamesPage", [] { Quorix::openMoreGamesPage(); }, {"openMoreGamesDialog()"}},
        {"openAbPopUp", [] { Quorix::openAbPopUp(); }, {"openAbPopUp()"}},
        {"openCouponsPage", [] { Quorix::openCouponsPage(); }, {"openCouponsPage()"}},
        {"unlockCoupon", [] { Quorix::unlockCoupon("c"); }, {"unlockCoupon(\"c\")"}},
        // The purchase start's host method; its wrapper comes with the purchases.
        {"buyJni",
         [] {
             HostCall::invoke(HostCall::onActivity("buyJni", "(Ljava/lang/String;)V",
                                                   {host::Arg::text("coins_1")}));
         },
         {"buyJni(\"coins_1\")"}},
        {"getLifes", [] { LeanPlumVariable::getLifes(); }, {"getLifesCount()"}},
        {"numberOfMinsForNextLife",
         [] { LeanPlumVariable::numberOfMinsForNextLife(); },
         {"getTimeInterval()"}},
        {"setLifes", [] { LeanPlumVariable::setLifes(3); }, {"setLifes(3)"}},
        {"addLifes", [] { LeanPlumVariable::addLifes(5); }, {"addLifes(5)"}},
        {"consumeLife", [] { LeanPlumVariable::consumeLife(); }, {"consumeLife()"}},
        {"leanplumSetUserAttributes",
         [] { LeanPlumVariable::leanplumSetUserAttributes("{}"); },
         {"leanplumSetUserAttributes(\"{}\")"}},
        {"logOnLeanPlum", [] { LeanPlumVariable::logOnLeanPlum("e"); }, {"logEvent(\"e\")"}},
        {"logOnLeanPlum value",
         [] { LeanPlumVariable::logOnLeanPlum("e", 2.5); },
         {"logEventWithSingleParameter(\"e\", 2.5)"}},
        {"logOnLeanPlumWithParams",
         [] { LeanPlumVariable::logOnLeanPlumWithParams("e", "p", 1.5); },
         {"logEventWithParameters(\"e\", \"p\", 1.5)"}},
        {"resetFiles", [] { LeanPlumVariable::resetFiles(); }, {"resetFiles()"}},
        {"setQuestFinishDay",
         [] { LeanPlumVariable::setQuestFinishDay(); },
         {"setQuestFinishDay()"}},
        {"getQuestFinishDay",
         [] { LeanPlumVariable::getQuestFinishDay(); },
         {"getQuestFinishDay()"}},
    };
}

// Lookups through FindClass, and through the class loader that JNI_OnLoad captures.
class JniEveryMethod : public JniTest, public ::testing::WithParamInterface<bool> {
  protected:
    void SetUp() override {
        JniTest::SetUp();
        if (GetParam()) {
            jclass activity = env()->FindClass(HostCall::activityClass());
            ASSERT_TRUE(jni::useClassLoaderOf(env(), activity));
            env()->DeleteLocalRef(activity);
        }
        java_host::setLoggedIn(true, true);
    }
};

TEST_P(JniEveryMethod, ReachesTheStandInUnderItsNameSignatureAndKind) {
    for (const Row& row : everyWrapper()) {
        java_host::reset();
        java_host::setLoggedIn(true, true);
        row.call();
        EXPECT_EQ(java_host::callLog(), row.log) << row.name;
    }
    java_host::setDeviceModel(std::string("GT-I9100"));
    EXPECT_EQ(LeanPlumVariable::getCurrJNI(), "GT-I9100");
}

INSTANTIATE_TEST_SUITE_P(Lookup, JniEveryMethod, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "ClassLoader" : "FindClass";
                         });

TEST_F(JniTest, AnswersComeBackAsTheHostGaveThem) {
    java_host::setLoggedIn(true, false);
    java_host::setNetworkConnected(true);
    java_host::setLives(4, 12);
    java_host::setQuestDay(77);
    EXPECT_TRUE(Quorix::isLoggedInFB());
    EXPECT_FALSE(Quorix::isLoggedInGoogle());
    EXPECT_TRUE(Quorix::isNetworkConnected());
    EXPECT_TRUE(Quorix::getNotifications());
    EXPECT_EQ(LeanPlumVariable::getLifes(), 4);
    EXPECT_EQ(LeanPlumVariable::lifes, 4);
    EXPECT_EQ(LeanPlumVariable::numberOfMinsForNextLife(), 12);
    EXPECT_EQ(LeanPlumVariable::timeDiff, 12);
    EXPECT_EQ(LeanPlumVariable::getQuestFinishDay(), 77);
    Quorix::setUserData("k", "v");
    EXPECT_EQ(Quorix::getUserDataLocal("k", "d"), "v");
    EXPECT_EQ(Quorix::getUserDataLocal("other", "d"), "d");
    EXPECT_EQ(Quorix::getAllNotifications(), "[]");
}

TEST_F(JniTest, NullTextAnswersGiveTheDefault) {
    java_host::setTextAnswer("getGameCommonLocal", std::nullopt);
    java_host::setTextAnswer("getUserDataLocal", std::nullopt);
    java_host::setTextAnswer("getCurrentNotification", std::nullopt);
    java_host::setDeviceModel(std::nullopt);
    zozi_test::LogCapture log;
    EXPECT_EQ(Quorix::getGameCommonLocal("k", "d"), "d");
    EXPECT_TRUE(log.contains("returning: d"));
    EXPECT_EQ(Quorix::getUserDataLocal("k", "dflt"), "dflt");
    EXPECT_EQ(Quorix::getCurrentNotification(), "");
    EXPECT_EQ(LeanPlumVariable::getCurrJNI(), "");
}

// The bare class has no method at all, not even getActivity.
TEST_F(JniTest, EveryMissingMethodGivesItsDefault) {
    bridge_.redirectClassForTesting(HostCall::activityClass(), ZOZI_BARE_HOST_CLASS);
    bridge_.redirectClassForTesting(HostCall::engineHelperClass(), ZOZI_BARE_HOST_CLASS);
    LeanPlumVariable::lifes = 4;
    LeanPlumVariable::timeDiff = 9;
    zozi_test::LogCapture log;
    EXPECT_FALSE(Quorix::isLoggedInFB());
    EXPECT_FALSE(Quorix::isNetworkConnected());
    EXPECT_FALSE(Quorix::getNotifications());
    EXPECT_EQ(LeanPlumVariable::getLifes(), 4);
    EXPECT_EQ(LeanPlumVariable::numberOfMinsForNextLife(), 9);
    EXPECT_EQ(LeanPlumVariable::getQuestFinishDay(), 0);  // object kind: no getActivity
    EXPECT_EQ(Quorix::getGameCommonLocal("k", "d"), "d");
    EXPECT_EQ(Quorix::getUserDataLocal("k", "d"), "d");
    EXPECT_EQ(Quorix::getCurrentNotification(), "");
    EXPECT_EQ(LeanPlumVariable::getCurrJNI(), "");
    EXPECT_FALSE(LeanPlumVariable::getCurrJNI() == "GT-I9100");
    Quorix::doQevLogin();
    Quorix::unlockCoupon("c");
    Quorix::sharePhotoOnFB("/s.png");
    Quorix::logCounter("a", "b", "", "", "", "", "", "", "", "");
    showToastMsg("t");
    LeanPlumVariable::setLifes(2);
    EXPECT_FALSE(log.contains("CALLING DO QEV LOGIN"));
    EXPECT_TRUE(log.contains("+Quorix::unlockCoupon()"));
    EXPECT_TRUE(log.contains("-Quorix::unlockCoupon()"));
    EXPECT_TRUE(log.contains("java.lang.NoSuchMethodError"));
    EXPECT_TRUE(java_host::callLog().empty());

    // Nothing was left pending: the next call to the real class works.
    bridge_.redirectClassForTesting(HostCall::activityClass(), "");
    java_host::setLoggedIn(true, false);
    EXPECT_TRUE(Quorix::isLoggedInFB());
}

TEST_F(JniTest, OtherLookupFailuresGiveTheDefaultWithoutACall) {
    zozi_test::LogCapture log;
    struct Case {
        const char* name;
        std::function<bool()> call;  // true when the bridge reported the call as made
    };
    const std::vector<Case> cases = {
        {"class missing",
         [this] {
             bridge_.redirectClassForTesting(HostCall::activityClass(), "zozi/testing/Nowhere");
             bool made = bridge_.callVoid(HostCall::onClass("doTokkoLogin", "()V"));
             bridge_.redirectClassForTesting(HostCall::activityClass(), "");
             return made;
         }},
        {"no activity yet",
         [this] {
             java_host::setActivityShown(false);
             bool made = bridge_.callVoid(HostCall::onActivity("resetFiles", "()V"));
             java_host::setActivityShown(true);
             return made;
         }},
        {"instance method under another signature",
         [this] {
             return bridge_.callVoid(
                 HostCall::onActivity("showToastMsg", "(I)V", {host::Arg::integer(1)}));
         }},
        {"static lookup of an instance method",
         [this] { return bridge_.callVoid(HostCall::onClass("resetFiles", "()V")); }},
        {"object lookup of a static method",
         [this] { return bridge_.callVoid(HostCall::onActivity("consumeLife", "()V")); }},
        {"argument of the wrong kind",
         [this] {
             return bridge_.callVoid(
                 HostCall::onActivity("setLifes", "(I)V", {host::Arg::text("3")}));
         }},
        {"too few arguments",
         [this] {
             return bridge_.callVoid(HostCall::onClass(
                 "sendGCM", "(Ljava/lang/String;Ljava/lang/String;)V", {host::Arg::text("a")}));
         }},
        {"integer out of range",
         [this] {
             return bridge_.callVoid(
                 HostCall::onActivity("setLifes", "(I)V", {host::Arg::integer(1LL << 40)}));
         }},
        {"result of another type",
         [this] {
             int out = 0;
             return bridge_.callInt(HostCall::onClass("isLoggedInFB", "()Z"), &out);
         }},
        {"malformed signature",
         [this] { return bridge_.callVoid(HostCall::onClass("doTokkoLogin", "(V")); }},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(c.call()) << c.name;
        EXPECT_TRUE(java_host::callLog().empty()) << c.name;
        EXPECT_FALSE(env()->ExceptionCheck()) << c.name;
    }
    EXPECT_TRUE(log.contains("java.lang.NoClassDefFoundError"));
}

TEST_F(JniTest, GuardsMakeOnlyTheLoginQueryWhenSignedOut) {
    const std::vector<Row> guarded = {
        {"displayAllLeaderboards",
         [] { Quorix::displayAllLeaderboards(); },
         {"isLoggedInGoogle()"}},
        {"displayAchievements", [] { Quorix::displayAchievements(); }, {"isLoggedInGoogle()"}},
        {"updateLeaderboardScore",
         [] { Quorix::updateLeaderboardScore("b", "1"); },
         {"isLoggedInGoogle()"}},
        {"displayLeaderboard", [] { Quorix::displayLeaderboard("b"); }, {"isLoggedInGoogle()"}},
        {"unlockAchievement", [] { Quorix::unlockAchievement("a1"); }, {"isLoggedInGoogle()"}},
        {"sharePhotoOnFB", [] { Quorix::sharePhotoOnFB("/s.png"); }, {"isLoggedInFB()"}},
    };
    for (const Row& row : guarded) {
        java_host::reset();
        row.call();
        EXPECT_EQ(java_host::callLog(), row.log) << row.name;
    }
}

// Ten text arguments a call, 1,000 calls inside one native frame: a single reference kept per
// call would take the frame far past its capacity, which the JVM reports.
TEST_F(JniTest, ThousandAnalyticsRowsLeaveNoLocalReferences) {
    JNIEnv* e = env();
    ASSERT_EQ(e->PushLocalFrame(16), 0);
    for (int i = 0; i < 1000; ++i) {
        Quorix::logCounter("gameplay", "q", std::to_string(i), "2", "3", "4", "5", "6", "7", "8");
    }
    e->ExceptionCheck();
    e->PopLocalFrame(nullptr);
    Strings calls = java_host::callLog();
    ASSERT_EQ(calls.size(), 1000u);
    EXPECT_EQ(calls.back(),
              "logCounter(\"gameplay\", \"q\", \"999\", \"2\", \"3\", \"4\", \"5\", \"6\", \"7\", "
              "\"8\")");
}

TEST_F(JniTest, TextWithAccentsAndEmojiCrossesBothWaysUnchanged) {
    // To the host: the stand-in's log is read as UTF-16 without the bridge's converters.
    Quorix::setUserData(u8"prénom", u8"Zoë 😀 ñ 名前");
    ASSERT_EQ(java_host::callLogUtf16().size(), 1u);
    EXPECT_EQ(java_host::callLogUtf16()[0], u"setUserData(\"prénom\", \"Zoë 😀 ñ 名前\")");
    // From the host: a Java string made from UTF-16 directly.
    java_host::setTextAnswer("getGameCommonLocal", std::u16string(u"Ami 🎉 Ünïcødé"));
    EXPECT_EQ(Quorix::getGameCommonLocal("k", "d"), u8"Ami 🎉 Ünïcødé");
    // And the round trip through the stand-in's own storage.
    EXPECT_EQ(Quorix::getUserDataLocal(u8"prénom", ""), u8"Zoë 😀 ñ 名前");
    // A lone surrogate from the host becomes U+FFFD; so does a broken byte from the game.
    java_host::setTextAnswer("getCurrentNotification", std::u16string(u"a\xD83D"
                                                                      u"b"));
    EXPECT_EQ(Quorix::getCurrentNotification(), u8"a\uFFFDb");
    java_host::reset();
    Quorix::shareIntent("x\xC3y");
    EXPECT_EQ(java_host::callLogUtf16().at(0), u"shareIntent(\"x\uFFFDy\")");
}

TEST_F(JniTest, AThrowingHostMethodIsClearedAndTheNextCallWorks) {
    java_host::setLoggedIn(true, true);
    java_host::setLives(3, 5);
    LeanPlumVariable::lifes = 2;
    for (const char* method : {"isLoggedInFB", "getLifesCount", "getGameCommonLocal",
                               "getQuestFinishDay", "doTokkoLogin"}) {
        java_host::setThrowing(method, true);
    }
    zozi_test::LogCapture log;
    EXPECT_FALSE(Quorix::isLoggedInFB());
    EXPECT_EQ(LeanPlumVariable::getLifes(), 2);
    EXPECT_EQ(Quorix::getGameCommonLocal("k", "d"), "d");
    EXPECT_EQ(LeanPlumVariable::getQuestFinishDay(), 0);
    Quorix::doTokkoLogin();
    EXPECT_EQ(log.count("java.lang.IllegalStateException"), 5u);
    EXPECT_FALSE(env()->ExceptionCheck());
    // The next calls work.
    EXPECT_TRUE(Quorix::isLoggedInGoogle());
    java_host::setThrowing("getLifesCount", false);
    EXPECT_EQ(LeanPlumVariable::getLifes(), 3);
}

// A native thread without a Java frame is attached on its first call and detached when it ends.
TEST_F(JniTest, CallsWorkFromANativeThread) {
    java_host::setLoggedIn(true, false);
    for (bool loader : {false, true}) {
        if (loader) {
            jclass activity = env()->FindClass(HostCall::activityClass());
            ASSERT_TRUE(jni::useClassLoaderOf(env(), activity));
            env()->DeleteLocalRef(activity);
        }
        bool answer = false;
        std::thread worker([&answer] { answer = Quorix::isLoggedInFB(); });
        worker.join();
        EXPECT_TRUE(answer) << (loader ? "class loader" : "FindClass");
    }
}

}  // namespace
}  // namespace zozi_jni_test
