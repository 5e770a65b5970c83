/*
 * Checks that the static wrappers of Quorix and LeanPlumVariable turn C++ calls into the right
 * host calls, and that their text and JSON helpers give exact results. A table pairs wrappers with
 * the class, method, signature, kind and arguments the recording host must see, and several tests
 * walk that same table with the host answering, with its methods missing and with no host at all.
 * Other tests follow the answers back: defaults, log lines, and the cached life count and minutes,
 * which are static and so are put back before each fixture test. The helper tests at the end need
 * no host and run without the fixture.
 */
#include "bridge/Quorix.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <thread>

#include "base/MainThread.h"
#include "bridge/HostCall.h"
#include "bridge/LeanPlumVariable.h"
#include "support/TestEnvironment.h"

namespace {

using host::Kind;
using Strings = std::vector<std::string>;

const char* const kActivity = ZOZI_ACTIVITY_CLASS;
// JNI descriptor of a Java string, used both for parameters and for a string return type.
const std::string S = "Ljava/lang/String;";

// Builds the JNI signature of a method that takes count strings. For example, texts(2) gives
// "(Ljava/lang/String;Ljava/lang/String;)V", and texts(0, S) gives "()Ljava/lang/String;".
std::string texts(int count, const std::string& result = "V") {
    std::string signature = "(";
    for (int i = 0; i < count; ++i) {
        signature += S;
    }
    return signature + ")" + result;
}

// One wrapper and the host call it must make (after its guard, when it has one).
struct Row {
    // Used only as the label in failure messages, so it may carry extra words, as "logOnLeanPlum
    // value" does to tell the two overloads apart.
    const char* wrapper;
    // Runs the wrapper with fixed arguments and drops its result; returned values are checked in
    // the tests further down.
    std::function<void()> call;
    // The Java name, which need not match the wrapper's: doGooglePlusSignOut must reach
    // "doGPSignOut", and getFbRequestData must reach "checkForFbGifts".
    std::string method;
    std::string signature;
    // JNI looks up static and instance methods separately, so the right name and signature with
    // the wrong kind would still not find the method.
    Kind kind;
    // The host records arguments as text, whatever their type: 100 is expected as "100", true as
    // "true" and 2.5 as "2.5".
    Strings args;
};

// The shared table behind three of the tests. A row added here is also called with its method
// missing from the list of answers or with no host, so its lambda must cope without either. A
// wrapper that asks for a login first needs an entry in kGuards too, or the call count check will
// expect one call and see two.
std::vector<Row> everyWrapper() {
    const Kind St = Kind::Static;
    const Kind Ob = Kind::Object;
    return {
        {"isLoggedInFB", [] { Quorix::isLoggedInFB(); }, "isLoggedInFB", "()Z", St, {}},
        {"isLoggedInGoogle", [] { Quorix::isLoggedInGoogle(); }, "isLoggedInGoogle", "()Z", St, {}},
        {"doFacebookLogin", [] { Quorix::doFacebookLogin(); }, "doFacebookLogin", "()V", St, {}},
        {"doGooglePlusLogin",
         [] { Quorix::doGooglePlusLogin(); },
         "doGooglePlusLogin",
         "()V",
         St,
         {}},
        {"doGooglePlusSignOut",
         [] { Quorix::doGooglePlusSignOut(); },
         "doGPSignOut",
         "()V",
         St,
         {}},
        {"doTokkoLogin", [] { Quorix::doTokkoLogin(); }, "doTokkoLogin", "()V", St, {}},
        {"doQevLogin", [] { Quorix::doQevLogin(); }, "doQevLogin", "()V", St, {}},
        {"isNetworkConnected",
         [] { Quorix::isNetworkConnected(); },
         "isNetworkConnected",
         "()Z",
         St,
         {}},
        {"isTokkoInstalled", [] { Quorix::isTokkoInstalled(); }, "isTokkoInstalled", "()Z", St, {}},
        {"getAllFbFriends", [] { Quorix::getAllFbFriends(); }, "getAllFbFriends", "()V", St, {}},
        {"getInAppFbFriends",
         [] { Quorix::getInAppFbFriends(); },
         "getInAppFbFriends",
         "()V",
         St,
         {}},
        {"getAllGoogleFriends",
         [] { Quorix::getAllGoogleFriends(); },
         "getAllGoogleFriends",
         "()V",
         St,
         {}},
        {"getInAppGoogleFriends",
         [] { Quorix::getInAppGoogleFriends(); },
         "getInAppGoogleFriends",
         "()V",
         St,
         {}},
        {"getFbRequestData", [] { Quorix::getFbRequestData(); }, "checkForFbGifts", "()V", St, {}},
        {"sendFbRequest",
         [] {
             // The ids travel as one comma-joined string, so three ids and the payload make two
             // Java parameters, not four.
             Quorix::sendFbRequest({"1", "2", "3"}, "pay");
         },
         "sendFbRequest",
         texts(2),
         St,
         {"1,2,3", "pay"}},
        {"clearFbData",
         [] {
             // Here the list travels as a JSON object under the key "ids", unlike the comma-joined
             // list of sendFbRequest.
             Quorix::clearFbData({"a", "b"});
         },
         "clearFbData",
         texts(1),
         St,
         {"{\"ids\":[\"a\",\"b\"]}"}},
        {"sendGiftRequestFb",
         [] { Quorix::sendGiftRequestFb("g"); },
         "sendGiftRequestFb",
         texts(1),
         St,
         {"g"}},
        {"getTokkoFriendsPickerDialog",
         [] { Quorix::getTokkoFriendsPickerDialog(100, TOKKO_FILTER_IN_APP, 2); },
         "getTokkoFriendsPickerDialog",
         "(III)V",
         St,
         {"100", "1", "2"}},
        {"sendTokkoMessage",
         [] { Quorix::sendTokkoMessage("a", "b", "c", "d", "e", "f", "g", "h"); },
         "sendTokkoMessage",
         texts(8),
         St,
         {"a", "b", "c", "d", "e", "f", "g", "h"}},
        {"getQevIdsForFbIds",
         [] { Quorix::getQevIdsForFbIds("9"); },
         "getQevIdsForFbIds",
         texts(1),
         St,
         {"9"}},
        {"sharePhotoOnFB",
         [] { Quorix::sharePhotoOnFB("/s.png"); },
         "sharePhotoOnFB",
         texts(1),
         St,
         {"/s.png"}},
        {"sharePhotoIntent",
         [] { Quorix::sharePhotoIntent("/s.png", "t"); },
         "sharePhotoIntent",
         texts(2),
         St,
         {"/s.png", "t"}},
        {"shareIntent", [] { Quorix::shareIntent("t"); }, "shareIntent", texts(1), St, {"t"}},
        {"shareScreenshot",
         [] { Quorix::shareScreenshot("/s.png"); },
         "shareScreenshot",
         texts(1),
         St,
         {"/s.png"}},
        {"displayAllLeaderboards",
         [] { Quorix::displayAllLeaderboards(); },
         "displayAllLeaderboards",
         "()V",
         St,
         {}},
        {"displayAchievements",
         [] { Quorix::displayAchievements(); },
         "displayAchievements",
         "()V",
         St,
         {}},
        {"updateLeaderboardScore",
         [] { Quorix::updateLeaderboardScore("b", "120"); },
         "updateLeaderboardScore",
         texts(2),
         St,
         {"b", "120"}},
        {"displayLeaderboard",
         [] { Quorix::displayLeaderboard("b"); },
         "displayLeaderboard",
         texts(1),
         St,
         {"b"}},
        {"unlockAchievement",
         [] { Quorix::unlockAchievement("a1"); },
         "unlockAchievement",
         texts(1),
         St,
         {"a1"}},
        {"logCounter",
         [] { Quorix::logCounter("gameplay", "q", "1", "2", "3", "4", "5", "6", "7", ""); },
         "logCounter",
         texts(10),
         St,
         {"gameplay", "q", "1", "2", "3", "4", "5", "6", "7", ""}},
        {"Log", [] { Quorix::Log("tag", "text"); }, "Log", texts(2), St, {"tag", "text"}},
        {"showToastWithMsg",
         [] { Quorix::showToastWithMsg("hi"); },
         "showToastMsg",
         texts(1),
         Ob,
         {"hi"}},
        {"showToastMsg", [] { showToastMsg("ho"); }, "showToastMsg", texts(1), Ob, {"ho"}},
        {"setUserDataBulk",
         [] { Quorix::setUserDataBulk("{}"); },
         "setUserDataBulk",
         texts(1),
         St,
         {"{}"}},
        {"setUserData",
         [] { Quorix::setUserData("k", "v"); },
         "setUserData",
         texts(2),
         St,
         {"k", "v"}},
        {"getUserDataLocal",
         [] { Quorix::getUserDataLocal("k", "d"); },
         "getUserDataLocal",
         texts(2, S),
         St,
         {"k", "d"}},
        {"getUserDataAsync",
         [] { Quorix::getUserDataAsync("k"); },
         "getUserDataAsync",
         texts(1),
         St,
         {"k"}},
        {"getGameCommonLocal",
         [] { Quorix::getGameCommonLocal("k", "d"); },
         "getGameCommonLocal",
         texts(2, S),
         St,
         {"k", "d"}},
        {"setNotifications",
         [] { Quorix::setNotifications(true); },
         "setNotifications",
         "(Z)V",
         St,
         {"true"}},
        {"getNotifications", [] { Quorix::getNotifications(); }, "getNotifications", "()Z", St, {}},
        {"getCurrentNotification",
         [] { Quorix::getCurrentNotification(); },
         "getCurrentNotification",
         texts(0, S),
         St,
         {}},
        {"getAllNotifications",
         [] { Quorix::getAllNotifications(); },
         "getAllNotifications",
         texts(0, S),
         St,
         {}},
        {"cancelNotification",
         [] { Quorix::cancelNotification(); },
         "cancelNotification",
         "()Z",
         St,
         {}},
        {"sendGCM", [] { Quorix::sendGCM("a", "b"); }, "sendGCM", texts(2), St, {"a", "b"}},
        {"sendGcmWithFbIds",
         [] { Quorix::sendGcmWithFbIds("a", "b"); },
         "sendGcmWithFbIds",
         texts(2),
         St,
         {"a", "b"}},
        {"setEngagement", [] { Quorix::setEngagement("e"); }, "setEngagement", texts(1), St, {"e"}},
        {"initQMV", [] { Quorix::initQMV("a", "b"); }, "initQMV", texts(2), St, {"a", "b"}},
        {"openQMVPage", [] { Quorix::openQMVPage(); }, "openQMVPage", "()V", St, {}},
        {"openURL", [] { Quorix::openURL("http://x"); }, "openURL", texts(1), St, {"http://x"}},
        {"openFacebookPage",
         [] { Quorix::openFacebookPage("p"); },
         "openFacebookPage",
         texts(1),
         St,
         {"p"}},
        {"openMoreGamesPage",
         [] { Quorix::openMoreGamesPage(); },
         "openMoreGamesDialog",
         "()V",
         St,
         {}},
        {"openAbPopUp", [] { Quorix::openAbPopUp(); }, "openAbPopUp", "()V", St, {}},
        {"openCouponsPage", [] { Quorix::openCouponsPage(); }, "openCouponsPage", "()V", St, {}},
        {"unlockCoupon", [] { Quorix::unlockCoupon("c"); }, "unlockCoupon", texts(1), St, {"c"}},
        {"getLifes", [] { LeanPlumVariable::getLifes(); }, "getLifesCount", "()I", St, {}},
        {"numberOfMinsForNextLife",
         [] { LeanPlumVariable::numberOfMinsForNextLife(); },
         "getTimeInterval",
         "()I",
         St,
         {}},
        {"setLifes", [] { LeanPlumVariable::setLifes(3); }, "setLifes", "(I)V", Ob, {"3"}},
        {"addLifes", [] { LeanPlumVariable::addLifes(5); }, "addLifes", "(I)V", Ob, {"5"}},
        {"consumeLife", [] { LeanPlumVariable::consumeLife(); }, "consumeLife", "()V", St, {}},
        {"leanplumSetUserAttributes",
         [] { LeanPlumVariable::leanplumSetUserAttributes("{}"); },
         "leanplumSetUserAttributes",
         texts(1),
         St,
         {"{}"}},
        {"logOnLeanPlum",
         [] { LeanPlumVariable::logOnLeanPlum("e"); },
         "logEvent",
         texts(1),
         Ob,
         {"e"}},
        {"logOnLeanPlum value",
         [] { LeanPlumVariable::logOnLeanPlum("e", 2.5); },
         "logEventWithSingleParameter",
         "(Ljava/lang/String;D)V",
         St,
         {"e", "2.5"}},
        {"logOnLeanPlumWithParams",
         [] { LeanPlumVariable::logOnLeanPlumWithParams("e", "p", 1.5); },
         "logEventWithParameters",
         "(Ljava/lang/String;Ljava/lang/String;D)V",
         Ob,
         {"e", "p", "1.5"}},
        {"resetFiles", [] { LeanPlumVariable::resetFiles(); }, "resetFiles", "()V", Ob, {}},
        {"setQuestFinishDay",
         [] { LeanPlumVariable::setQuestFinishDay(); },
         "setQuestFinishDay",
         "()V",
         Ob,
         {}},
        {"getQuestFinishDay",
         [] { LeanPlumVariable::getQuestFinishDay(); },
         "getQuestFinishDay",
         "()I",
         Ob,
         {}},
    };
}

// The host methods behind a login guard, and the login query each asks first.
const std::map<std::string, std::string> kGuards = {
    {"sharePhotoOnFB", "isLoggedInFB"},          {"displayAllLeaderboards", "isLoggedInGoogle"},
    {"displayAchievements", "isLoggedInGoogle"}, {"updateLeaderboardScore", "isLoggedInGoogle"},
    {"displayLeaderboard", "isLoggedInGoogle"},  {"unlockAchievement", "isLoggedInGoogle"},
};

// Fixture for the tests that need the recording host; it adds known start values for the cached
// lives.
class QuorixTest : public zozi_test::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        // Both caches are static and outlive a test, so a value left by one test would change what
        // the next one reads. The values 6 and 1 differ from each other and from 0, which shows
        // that a fallback came from the right cache and not from a plain zero.
        LeanPlumVariable::lifes = 6;
        LeanPlumVariable::timeDiff = 1;
    }
};

// Walks the table with both logins answered as true, so that the guarded wrappers get past their
// guard and make their real call.
TEST_F(QuorixTest, EveryWrapperCallsItsHostMethod) {
    host_.answerBool("isLoggedInFB", true);
    host_.answerBool("isLoggedInGoogle", true);
    for (const Row& row : everyWrapper()) {
        // Forgets the calls of the previous row. The two login answers set above must survive
        // this, since the guarded rows need them on later passes.
        host_.clear();
        row.call();
        // Has to stop the test here, because back() on an empty list is undefined.
        ASSERT_FALSE(host_.calls().empty()) << row.wrapper;
        // The last call is the wrapper's own; a guarded wrapper has recorded its login query
        // before it.
        const auto& made = host_.calls().back();
        EXPECT_EQ(made.className, kActivity) << row.wrapper;
        EXPECT_EQ(made.method, row.method) << row.wrapper;
        EXPECT_EQ(made.signature, row.signature) << row.wrapper;
        EXPECT_EQ(made.kind, row.kind) << row.wrapper;
        EXPECT_EQ(made.args, row.args) << row.wrapper;
        // Only the guard's login query may come first.
        auto guard = kGuards.find(row.method);
        // sharePhotoOnFB, for example, must leave exactly two calls, isLoggedInFB and then
        // sharePhotoOnFB, while logCounter must leave one. An extra query added to a wrapper fails
        // here.
        ASSERT_EQ(host_.calls().size(), guard != kGuards.end() ? 2u : 1u) << row.wrapper;
        if (guard != kGuards.end()) {
            EXPECT_EQ(host_.calls().front().method, guard->second) << row.wrapper;
        }
    }
}

// Kept out of the table because this call goes to another Java class, while the table's rows are
// all checked against the activity class.
TEST_F(QuorixTest, DeviceModelGoesToTheEngineSupportClass) {
    host_.answerString(ZOZI_DEVICE_MODEL_METHOD, std::string("GT-I9100"));
    std::string model = LeanPlumVariable::getCurrJNI();
    ASSERT_EQ(host_.calls().size(), 1u);
    EXPECT_EQ(host_.calls()[0].className, ZOZI_ENGINE_HELPER_CLASS);
    EXPECT_EQ(host_.calls()[0].method, ZOZI_DEVICE_MODEL_METHOD);
    EXPECT_EQ(host_.calls()[0].signature, "()Ljava/lang/String;");
    EXPECT_EQ(host_.calls()[0].kind, Kind::Static);
    EXPECT_EQ(model, "GT-I9100");
}

// A signed-out player must cause no call beyond the login query. Nothing sets a login answer here,
// so the test relies on the host answering false when it was told nothing.
TEST_F(QuorixTest, GuardedCallsMakeOnlyTheLoginQueryWhenSignedOut) {
    const std::vector<std::pair<const char*, std::function<void()>>> guarded = {
        {"isLoggedInGoogle", [] { Quorix::displayAllLeaderboards(); }},
        {"isLoggedInGoogle", [] { Quorix::displayAchievements(); }},
        {"isLoggedInGoogle", [] { Quorix::updateLeaderboardScore("b", "1"); }},
        {"isLoggedInGoogle", [] { Quorix::displayLeaderboard("b"); }},
        {"isLoggedInGoogle", [] { Quorix::unlockAchievement("a1"); }},
        {"isLoggedInFB", [] { Quorix::sharePhotoOnFB("/s.png"); }},
    };
    for (const auto& [query, call] : guarded) {
        // The second pass removes the login query itself, which must count as signed out and not
        // let the guarded call through.
        for (bool missing : {false, true}) {
            host_.clear();
            host_.setMissing(query, missing);
            call();
            // A missing method is not recorded as a call, so the count is 0 when the query is
            // missing and 1 when it answers false.
            EXPECT_EQ(host_.calls().size(), missing ? 0u : 1u) << query;
            if (!missing) {
                EXPECT_EQ(host_.calls()[0].method, query);
            }
            // Puts the query back, since five of the six entries share isLoggedInGoogle.
            host_.setMissing(query, false);
        }
    }
}

// With the Java methods gone, wrappers must fall back quietly: false for the queries, the caller's
// own default for stored data, an empty string for notifications and the cached numbers for lives.
TEST_F(QuorixTest, MissingMethodsGiveTheDefaults) {
    for (const Row& row : everyWrapper()) {
        host_.setMissing(row.method);
    }
    // The device model method is not in the table, so the loop above has not removed it.
    host_.setMissing(ZOZI_DEVICE_MODEL_METHOD);
    zozi_test::LogCapture log;
    EXPECT_FALSE(Quorix::isLoggedInFB());
    EXPECT_FALSE(Quorix::isLoggedInGoogle());
    EXPECT_FALSE(Quorix::isNetworkConnected());
    EXPECT_FALSE(Quorix::isTokkoInstalled());
    EXPECT_FALSE(Quorix::getNotifications());
    // The second argument is the fallback, and it must come back unchanged.
    EXPECT_EQ(Quorix::getUserDataLocal("k", "d"), "d");
    EXPECT_EQ(Quorix::getGameCommonLocal("k", "d"), "d");
    EXPECT_EQ(Quorix::getCurrentNotification(), "");
    EXPECT_EQ(Quorix::getAllNotifications(), "");
    // 6 and 1 are the cached values placed in SetUp. The quest day has no such cache in play and
    // falls back to 0.
    EXPECT_EQ(LeanPlumVariable::getLifes(), 6);
    EXPECT_EQ(LeanPlumVariable::numberOfMinsForNextLife(), 1);
    EXPECT_EQ(LeanPlumVariable::getQuestFinishDay(), 0);
    EXPECT_EQ(LeanPlumVariable::getCurrJNI(), "");
    Quorix::doQevLogin();
    Quorix::unlockCoupon("c");
    EXPECT_TRUE(host_.calls().empty());
    // This line is logged only once the method has been found, so its absence shows that the
    // wrapper stopped at the lookup.
    EXPECT_FALSE(log.contains("CALLING DO QEV LOGIN"));
    // The "+" and "-" lines frame the wrapper itself and not the host call, so both appear once
    // even though the method is missing.
    EXPECT_EQ(log.count("+Quorix::unlockCoupon()"), 1u);
    EXPECT_EQ(log.count("-Quorix::unlockCoupon()"), 1u);
    EXPECT_TRUE(log.contains("returning: d"));
}

// Covers a run where no host is set, for instance before the platform side is ready. The loop has
// no checks of its own: getting through it without a crash is the result.
TEST_F(QuorixTest, WithoutAnyHostEveryWrapperGivesItsDefault) {
    // host_ still exists after this but is no longer the current host, so a call reaching it by
    // another way would show up in the last check.
    host::setCurrent(nullptr);
    for (const Row& row : everyWrapper()) {
        row.call();
    }
    EXPECT_EQ(Quorix::getGameCommonLocal("k", "d"), "d");
    // The loop has also run setLifes(3), addLifes(5) and consumeLife, and the cached count is
    // still 6: those wrappers leave the cache alone.
    EXPECT_EQ(LeanPlumVariable::getLifes(), 6);
    EXPECT_TRUE(host_.calls().empty());
}

TEST_F(QuorixTest, AnswersAndTheirLogLines) {
    zozi_test::LogCapture log;
    host_.answerBool("isLoggedInFB", true);
    // The method exists here but answers without a string, which differs from a missing method.
    // The wrapper must return the caller's default in this case as well.
    host_.answerString("getGameCommonLocal", std::nullopt);
    host_.answerString("getUserDataLocal", std::string("stored"));
    host_.answerString("getCurrentNotification", std::string("n1"));
    EXPECT_TRUE(Quorix::isLoggedInFB());
    EXPECT_EQ(Quorix::getGameCommonLocal("k", "d"), "d");
    EXPECT_TRUE(log.contains("returning: d"));
    EXPECT_EQ(Quorix::getUserDataLocal("k", "d"), "stored");
    EXPECT_EQ(Quorix::getCurrentNotification(), "n1");
    // The counterpart of the missing-method test: now the method is found, so the log line must
    // appear.
    Quorix::doQevLogin();
    EXPECT_TRUE(log.contains("CALLING DO QEV LOGIN"));
    Quorix::sendTokkoMessage("", "", "", "", "", "", "", "");
    EXPECT_TRUE(log.contains("CALLED INSIDE QUORIX SEND TokkoMessage"));
    // The notification query's three lines come in this order around the call.
    Strings expected = {"INSIDE GET CURRENT NOTIFY", "CALLING GET NOTIFY METHOD",
                        "AFTER CALLING NOTIFY METHOD"};
    // Keeps only the lines containing "NOTIFY", so other wrappers may log freely. Comparing whole
    // lists checks the order and also that no fourth such line appears.
    Strings seen;
    for (const std::string& line : log.lines()) {
        if (line.find("NOTIFY") != std::string::npos) {
            seen.push_back(line);
        }
    }
    EXPECT_EQ(seen, expected);
}

// Follows the cached count through 6, then 3 from the host, then 3 again once the method is gone.
// The minutes go from 1 to 17 and stay there in the same way.
TEST_F(QuorixTest, LivesKeepTheLastHostAnswer) {
    host_.setMissing("getLifesCount");
    EXPECT_EQ(LeanPlumVariable::getLifes(), 6);  // before the host ever answered
    host_.setMissing("getLifesCount", false);
    host_.answerInt("getLifesCount", 3);
    host_.answerInt("getTimeInterval", 17);
    EXPECT_EQ(LeanPlumVariable::getLifes(), 3);
    EXPECT_EQ(LeanPlumVariable::numberOfMinsForNextLife(), 17);
    // From here the host can no longer answer, so the values read next can only come from the
    // cache.
    host_.setMissing("getLifesCount");
    host_.setMissing("getTimeInterval");
    EXPECT_EQ(LeanPlumVariable::getLifes(), 3);
    EXPECT_EQ(LeanPlumVariable::numberOfMinsForNextLife(), 17);
    // The public fields must hold the same numbers as the getters returned, since other code can
    // read them directly.
    EXPECT_EQ(LeanPlumVariable::lifes, 3);
    EXPECT_EQ(LeanPlumVariable::timeDiff, 17);
}

// The cached fields are plain statics, so a write from another thread could race with the main
// thread reading them. Other threads therefore get the host's answer but must leave the cache as
// it was.
TEST_F(QuorixTest, OnlyTheMainThreadWritesTheCachedLives) {
    // Makes the test's thread the main one, so the thread started below counts as a different one.
    engine::MainThread::adoptCurrentThread();
    host_.answerInt("getLifesCount", 2);
    host_.answerInt("getTimeInterval", 9);
    int lives = 0, minutes = 0;
    std::thread other([&] {
        lives = LeanPlumVariable::getLifes();
        minutes = LeanPlumVariable::numberOfMinsForNextLife();
    });
    // The lambda writes lives and minutes by reference, so they may be read only after the join,
    // which also keeps them alive for as long as the thread uses them.
    other.join();
    EXPECT_EQ(lives, 2);  // the host's answer all the same
    EXPECT_EQ(minutes, 9);
    // Still the values from SetUp, although the other thread has just received 2 and 9.
    EXPECT_EQ(LeanPlumVariable::lifes, 6);
    EXPECT_EQ(LeanPlumVariable::timeDiff, 1);
    // The same call on the main thread does write the cache, taking it from 6 to 2.
    EXPECT_EQ(LeanPlumVariable::getLifes(), 2);
    EXPECT_EQ(LeanPlumVariable::lifes, 2);
}

// Both results are compared only after the second query, so a shared buffer behind the returned
// text would show "Pixel" in the first one too.
TEST_F(QuorixTest, DeviceModelTextIsTheCallersOwnCopy) {
    host_.answerString(ZOZI_DEVICE_MODEL_METHOD, std::string("GT-I9100"));
    std::string first = LeanPlumVariable::getCurrJNI();
    host_.answerString(ZOZI_DEVICE_MODEL_METHOD, std::string("Pixel"));
    std::string second = LeanPlumVariable::getCurrJNI();
    EXPECT_EQ(first, "GT-I9100");
    EXPECT_EQ(second, "Pixel");
}

// --- text and JSON helpers

TEST(QuorixText, FindAndReplace) {
    // The function changes its argument in place and also returns the result, so each case is
    // checked both ways.
    struct Case {
        std::string text, search, replacement, result;
    };
    // Only the first match is replaced: "FB|12FB|34" loses just its leading "FB|", and "aaa" with
    // "a" to "aa" becomes "aaaa", where replacing each one would give six letters. An empty search
    // string leaves the text alone.
    const Case cases[] = {
        {"https://graph.example/p.jpg", "https", "http", "http://graph.example/p.jpg"},
        {"http://graph.example/p.jpg", "https", "http", "http://graph.example/p.jpg"},
        {"FB|12FB|34", "FB|", "", "12FB|34"},
        {"abc", "", "x", "abc"},
        {"", "a", "b", ""},
        {"aaa", "a", "aa", "aaaa"},
    };
    for (const Case& c : cases) {
        // Works on a copy, because the cases are const and the call overwrites its argument.
        std::string text = c.text;
        EXPECT_EQ(Quorix::findAndReplace(text, c.search, c.replacement), c.result) << c.text;
        EXPECT_EQ(text, c.result) << "replaced in place: " << c.text;
    }
}

TEST(QuorixText, JoinedAndJsonLists) {
    struct Case {
        Strings items;
        std::string joined, json;
    };
    const Case cases[] = {
        {{}, "", "{\"ids\":[]}"},
        {{"1"}, "1", "{\"ids\":[\"1\"]}"},
        {{"1", "2"}, "1,2", "{\"ids\":[\"1\",\"2\"]}"},
        {{"a", "b", "c"}, "a,b,c", "{\"ids\":[\"a\",\"b\",\"c\"]}"},
        {{"q\"u", "b\\s", "n\nl", "\x01"},
         "q\"u,b\\s,n\nl,\x01",
         "{\"ids\":[\"q\\\"u\",\"b\\\\s\",\"n\\nl\",\"\\u0001\"]}"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Quorix::VectorToString(c.items), c.joined);
        EXPECT_EQ(Quorix::vectorToJson("ids", c.items), c.json);
    }
    // The key is escaped as well as the items.
    EXPECT_EQ(Quorix::vectorToJson("k\"", {}), "{\"k\\\"\":[]}");
}

TEST(QuorixText, CheckAndGetString) {
    rapidjson::Document document;
    // Holds a member of each JSON type, so that the lookup meets values that exist but are not
    // strings.
    document.Parse(
        "{\"name\":\"Zoë\",\"empty\":\"\",\"nothing\":null,\"number\":3,\"flag\":true,"
        "\"list\":[\"a\"],\"object\":{\"name\":\"x\"}}");
    ASSERT_FALSE(document.HasParseError());
    struct Case {
        const char* key;
        std::string result;
    };
    // The fallback is a single space, not an empty string. A member that really is "" therefore
    // comes back as "", while null, missing, numeric and other non-string members all come back as
    // " ".
    const Case cases[] = {{"name", "Zoë"}, {"empty", ""}, {"nothing", " "}, {"missing", " "},
                          {"number", " "}, {"flag", " "}, {"list", " "},    {"object", " "}};
    for (const Case& c : cases) {
        EXPECT_EQ(Quorix::checkAndGetString(document, c.key), c.result) << c.key;
    }
    // RapidJSON's member lookup asserts that the value is an object, so an array at the root has
    // to be caught before the lookup.
    rapidjson::Document array;
    array.Parse("[1,2]");
    EXPECT_EQ(Quorix::checkAndGetString(array, "name"), " ");
}

TEST(QuorixJson, FillGameDataParsesOrLogsTheError) {
    zozi_test::LogCapture log;
    struct Case {
        const char* name;
        const char* text;
        bool parses;
    };
    // Each bracket opens one more level, so a parser that recursed per level could run out of
    // stack before it could report an error. The string must outlive the table below, which keeps
    // only a pointer into it.
    std::string deep(100000, '[');
    const Case cases[] = {
        {"object", "{\"a\":1}", true}, {"array", "[1,2,3]", true},
        {"empty text", "", false},     {"null pointer", nullptr, false},
        {"broken", "{\"a\":", false},  {"deeply nested, unclosed", deep.c_str(), false},
    };
    for (const Case& c : cases) {
        // Fresh documents for each case, so no parse error carries over from the one before.
        rapidjson::Document quorix;
        rapidjson::Document leanplum;
        // The capture spans all the cases, so the count is compared with its value before this
        // one. The two fillGameData calls must add one error line each for bad text, making 2, and
        // none for good text.
        size_t before = log.count("Error Parsing: ");
        Quorix::fillGameData(quorix, c.text);
        LeanPlumVariable::fillGameData(leanplum, c.text);
        EXPECT_EQ(!quorix.HasParseError(), c.parses) << c.name;
        EXPECT_EQ(!leanplum.HasParseError(), c.parses) << c.name;
        EXPECT_EQ(log.count("Error Parsing: ") - before, c.parses ? 0u : 2u) << c.name;
    }
}

}  // namespace
