/*
 * Feeds the callbacks that receive answers from the host and checks what each leaves behind. An
 * answer goes in as text, its raw form or parsed entries land in static members of Quorix, and a
 * notification tells the rest of the game to look there. The fixture observes those notifications
 * and records their names in order, so a test compares stored data and posts together. The stores
 * are static and outlive a test, which is why they are cleared both before and after each one.
 * Login answers also reach the saved settings, and several tests check that personal data stays
 * out of the logs.
 */
#include "bridge/HostCallbacks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "base/UserDefault.h"
#include "bridge/Quorix.h"
#include "support/TestEnvironment.h"

namespace {

// The fixture observes exactly these names. A post under a name missing here is not recorded, so a
// test expecting it fails and an unexpected one goes unnoticed. Each name stands here once: a
// second entry would add a second observer for the same post, and the tests compare the exact list
// of posts.
const char* const kNotifications[] = {
    "TOKKOAPP_CONNECTED",
    "TOKKOAPP_NOTCONNECTED",
    "LIFE_UPDATED",
    "ERROR_RESPONSE",
    "New_Message",
    "GAME_USER_DATA",
    "GPUSERDATA_JSON",
    "FBUSERDATA_JSON",
    "CANONICAL_IDS",
    "TOKKOPICKERFRIENDS_DATA_JSON",
    "FBINAPPFRIENDS_DATA_JSON",
    "FBALLFRIENDS_DATA_JSON",
    "GPINAPPFRIENDS_DATA_JSON",
    "GPALLFRIENDS_DATA_JSON",
    "FB_REQUEST_DATA_GOT",
    "USER_DATA_JSON",
};

class HostCallbacksTest : public zozi_test::GameTest {
  protected:
    // The base set-up runs first, then the stores are emptied, so a test starts without entries
    // from an earlier one. The lambda captures the name by value because the loop variable is gone
    // by the time a notification arrives.
    void SetUp() override {
        GameTest::SetUp();
        HostCallbacks::clearStores();
        for (const char* name : kNotifications) {
            engine::NotificationCenter::getInstance().addObserverFunction(
                this, name, [this, name](engine::Ref*) { posted_.push_back(name); });
        }
    }
    // The observers hold a pointer to this fixture, so they are removed before it is destroyed; a
    // later post would otherwise write to a dead posted_. The base class is torn down last, in the
    // reverse order of SetUp.
    void TearDown() override {
        engine::NotificationCenter::getInstance().removeAllObservers(this);
        HostCallbacks::clearStores();
        GameTest::TearDown();
    }

    // Every text the host's log received, tags included.
    std::string hostLogText() const {
        // Each argument ends with a newline, so a search cannot match text that only arises where
        // two arguments meet.
        std::string all;
        for (const auto& call : host_.callsOf("Log")) {
            for (const std::string& arg : call.args) {
                all += arg + "\n";
            }
        }
        return all;
    }

    // Names of the observed notifications in the order they were posted. Tests that make several
    // calls clear it between them, so one round's posts do not count for the next.
    std::vector<std::string> posted_;
};

// The first friend is complete; the second tests the gaps. It has no lname, nid or friendIds, its
// token is text instead of a list, and its aliases mix a number, a string, a null and an object,
// of which only the string "b" is to survive.
const char* const kTwoFbFriends = R"({"responseStatus":"SUCCESS","data":[
    {"fname":"Asha","lname":"Rao","nid":"FB|1234","imageUrl":"https://pics.example/a.png",
     "token":["t1","t2","t3"],"aliases":["ash"],"friendIds":[]},
    {"fname":"Bala","imageUrl":"http://pics.example/b.png","token":"not-a-list",
     "aliases":[7,"b",null,{"x":1}]}
]})";

TEST_F(HostCallbacksTest, RawAnswersAreKeptAndPosted) {
    // Pairs a callback with the member that must hold its answer unchanged and the one
    // notification it must post. Two callbacks share New_Message but keep their text in different
    // members, so the name alone does not tell a listener which one was filled.
    struct Case {
        std::function<void(const std::string&)> callback;
        std::string* store;
        const char* notification;
    };
    const Case cases[] = {
        {HostCallbacks::setErrorResponse, &Quorix::errorResponseJson, "ERROR_RESPONSE"},
        {HostCallbacks::newGcm, &Quorix::newMessgae, "New_Message"},
        {HostCallbacks::tokkoGiftCallBack, &Quorix::tokkoGiftName, "New_Message"},
        {HostCallbacks::getGameUserData, &Quorix::userDataResponse, "GAME_USER_DATA"},
        {HostCallbacks::setGPlusUserData, &Quorix::gpUserJson, "GPUSERDATA_JSON"},
        {HostCallbacks::setCanonicalIds, &Quorix::canonicalIds, "CANONICAL_IDS"},
        {HostCallbacks::setTokkoFriendPickerData, &Quorix::pickerTokkoFriendsJson,
         "TOKKOPICKERFRIENDS_DATA_JSON"},
        {HostCallbacks::setFbUserData, &Quorix::fbUserJson, "FBUSERDATA_JSON"},
    };
    for (const Case& c : cases) {
        posted_.clear();
        // The recorded host calls are dropped for each row, so the log search below covers this
        // callback only.
        host_.clear();
        // The answer is not JSON and ends in a four-byte UTF-8 character. These callbacks must
        // therefore keep the text byte for byte, whether or not it can be parsed.
        c.callback("secret answer \xF0\x9F\x99\x82");
        EXPECT_EQ(*c.store, "secret answer \xF0\x9F\x99\x82") << c.notification;
        EXPECT_EQ(posted_, std::vector<std::string>{c.notification});
        EXPECT_EQ(hostLogText().find("secret"), std::string::npos) << c.notification;
    }
}

TEST_F(HostCallbacksTest, TokkoConnectionAndLivesPost) {
    // Only 0 means connected. A positive and a negative code are both tried, so a test such as
    // "less than zero" for failure would not pass.
    HostCallbacks::tokkoConnectionCallback(0);
    HostCallbacks::tokkoConnectionCallback(3);
    HostCallbacks::tokkoConnectionCallback(-1);
    HostCallbacks::lifesUpdated();
    EXPECT_EQ(posted_, (std::vector<std::string>{"TOKKOAPP_CONNECTED", "TOKKOAPP_NOTCONNECTED",
                                                 "TOKKOAPP_NOTCONNECTED", "LIFE_UPDATED"}));
}

TEST_F(HostCallbacksTest, FacebookInAppFriendsAreReadMemberByMember) {
    zozi_test::LogCapture log;
    HostCallbacks::setFBInAppFriendData(kTwoFbFriends);

    EXPECT_EQ(Quorix::inAppFbFriendsJson, kTwoFbFriends);
    ASSERT_EQ(Quorix::inAppFbFriends.size(), 2u);
    const friendInAppPerson& a = Quorix::inAppFbFriends[0];
    EXPECT_EQ(a.fname, "Asha");
    EXPECT_EQ(a.lname, "Rao");
    // The answer carries "FB|1234"; the part up to and including the bar is dropped for friends
    // who are in the app.
    EXPECT_EQ(a.nid, "1234");
    EXPECT_EQ(a.imageUrl, "https://pics.example/a.png");  // the scheme is kept
    EXPECT_EQ(a.token, (std::vector<std::string>{"t1", "t2", "t3"}));
    EXPECT_EQ(a.aliases, std::vector<std::string>{"ash"});
    EXPECT_TRUE(a.friendIds.empty());
    // The gender is not in the answer and stays an empty string, whereas a missing lname or nid of
    // the second friend reads as a single space. Code that looks for a missing value has to tell
    // the two apart.
    EXPECT_EQ(a.gender, "");
    const friendInAppPerson& b = Quorix::inAppFbFriends[1];
    EXPECT_EQ(b.lname, " ");
    EXPECT_EQ(b.nid, " ");
    EXPECT_EQ(b.imageUrl, "http://pics.example/b.png");
    EXPECT_TRUE(b.token.empty());
    EXPECT_EQ(b.aliases, std::vector<std::string>{"b"});
    EXPECT_EQ(posted_, std::vector<std::string>{"FBINAPPFRIENDS_DATA_JSON"});

    // Names, ids and tokens stay out of both logs; the status and size are there.
    for (const char* personal : {"Asha", "Bala", "1234", "t1", "pics.example"}) {
        EXPECT_FALSE(log.contains(personal)) << personal;
        EXPECT_EQ(hostLogText().find(personal), std::string::npos) << personal;
    }
    EXPECT_TRUE(log.contains("setFBInAppFriendData: status SUCCESS"));
}

TEST_F(HostCallbacksTest, InviteFriendsAndGoogleListsUseTheirOwnMembers) {
    HostCallbacks::setFBAllFriendData(R"({"responseStatus":"SUCCESS","data":[
        {"fname":"Chitra","lname":"M","fbRequestToken":"req-9","imageUrl":"https://p/c",
         "friendIds":["f1","f2"]}]})");
    ASSERT_EQ(Quorix::inviteFbFriends.size(), 1u);
    EXPECT_EQ(Quorix::inviteFbFriends[0].fbRequestToken, "req-9");
    EXPECT_EQ(Quorix::inviteFbFriends[0].imageUrl, "https://p/c");
    EXPECT_EQ(Quorix::inviteFbFriends[0].friendIds, (std::vector<std::string>{"f1", "f2"}));

    // The same answer goes to both Google callbacks, so any difference in the results comes from
    // the callback. The name is taken from nickName, and the fname beside it must not win.
    const char* google = R"({"responseStatus":"SUCCESS","data":[
        {"nickName":"Dev","fname":"ignored","nid":"FB|55"}]})";
    HostCallbacks::setGPlusInAppFriendData(google);
    HostCallbacks::setGPlusAllFriendData(google);
    ASSERT_EQ(Quorix::inAppGpFriends.size(), 1u);
    ASSERT_EQ(Quorix::allGpFriends.size(), 1u);
    EXPECT_EQ(Quorix::inAppGpFriends[0].fname, "Dev");
    EXPECT_EQ(Quorix::inAppGpFriends[0].nid, "55");
    EXPECT_EQ(Quorix::allGpFriends[0].nid, "FB|55");  // the full list keeps the id as sent
    EXPECT_EQ(hostLogText().find("Dev"), std::string::npos);
}

TEST_F(HostCallbacksTest, EachGoogleAnswerReplacesItsList) {
    const char* twoFriends = R"({"responseStatus":"SUCCESS","data":[{"nickName":"a"},
        {"nickName":"b"}]})";
    // Both lists receive the same two friends three times. Appending would leave 6 entries in
    // each; replacing leaves 2.
    for (int i = 0; i < 3; ++i) {
        HostCallbacks::setGPlusAllFriendData(twoFriends);
        HostCallbacks::setGPlusInAppFriendData(twoFriends);
    }
    EXPECT_EQ(Quorix::allGpFriends.size(), 2u);
    EXPECT_EQ(Quorix::inAppGpFriends.size(), 2u);
}

TEST_F(HostCallbacksTest, GiftRequestsNeedEveryMember) {
    // Only r1 and r7 carry a text id and a "from" object with a text name and id. The others each
    // miss one condition: no sender id, a numeric request id, a "from" that is plain text, no
    // request id, and an entry that is not an object. A bad entry is skipped without ending the
    // loop, which r7 in last place shows.
    HostCallbacks::setFbRequestData(R"({"responseStatus":"SUCCESS","data":[
        {"id":"r1","from":{"name":"Esha","id":"u1"}},
        {"id":"r2","from":{"name":"Farah"}},
        {"id":3,"from":{"name":"G","id":"u3"}},
        {"id":"r4","from":"Hari"},
        {"from":{"name":"I","id":"u5"}},
        "r6",
        {"id":"r7","from":{"name":"Jaya","id":"u7"}}]})");
    ASSERT_EQ(Quorix::m_fbGiftUser.size(), 2u);
    EXPECT_EQ(Quorix::m_fbGiftUser[0].senderName, "Esha");
    EXPECT_EQ(Quorix::m_fbGiftUser[0].requestId, "r1");
    EXPECT_EQ(Quorix::m_fbGiftUser[0].senderId, "u1");
    EXPECT_EQ(Quorix::m_fbGiftUser[1].requestId, "r7");
    EXPECT_EQ(posted_, std::vector<std::string>{"FB_REQUEST_DATA_GOT"});
}

// Every list answer that is not a usable success empties its list and still posts.
TEST_F(HostCallbacksTest, MalformedListAnswersEmptyTheListAndStillPost) {
    // Describes one list callback through functions, because the lists hold different element
    // types: size reads the list's length and prefill puts one blank entry in it.
    struct Callback {
        void (*call)(const std::string&);
        std::function<size_t()> size;
        std::function<void()> prefill;
        const char* notification;
    };
    const Callback callbacks[] = {
        {HostCallbacks::setFBInAppFriendData, [] { return Quorix::inAppFbFriends.size(); },
         [] { Quorix::inAppFbFriends.resize(1); }, "FBINAPPFRIENDS_DATA_JSON"},
        {HostCallbacks::setFBAllFriendData, [] { return Quorix::inviteFbFriends.size(); },
         [] { Quorix::inviteFbFriends.resize(1); }, "FBALLFRIENDS_DATA_JSON"},
        {HostCallbacks::setGPlusInAppFriendData, [] { return Quorix::inAppGpFriends.size(); },
         [] { Quorix::inAppGpFriends.resize(1); }, "GPINAPPFRIENDS_DATA_JSON"},
        {HostCallbacks::setGPlusAllFriendData, [] { return Quorix::allGpFriends.size(); },
         [] { Quorix::allGpFriends.resize(1); }, "GPALLFRIENDS_DATA_JSON"},
        {HostCallbacks::setFbRequestData, [] { return Quorix::m_fbGiftUser.size(); },
         [] { Quorix::m_fbGiftUser.resize(1); }, "FB_REQUEST_DATA_GOT"},
    };
    // These fail at successive depths: no JSON, no object at the top, a status that is not exactly
    // "SUCCESS" (lower case is refused too), data that is missing or no array, and an array
    // without a single object. The FAILED answer has the members of both a friend and a gift
    // request, so only its status can be the reason for an empty list.
    const char* const answers[] = {
        "",
        "{not json",
        "[1,2,3]",
        R"({"responseStatus":"FAILED","data":[{"fname":"x","id":"r","from":{"name":"n","id":"i"}}]})",
        R"({"responseStatus":"success","data":[{"fname":"x"}]})",
        R"({"data":[{"fname":"x"}]})",
        R"({"responseStatus":7,"data":[{"fname":"x"}]})",
        R"({"responseStatus":"SUCCESS"})",
        R"({"responseStatus":"SUCCESS","data":{"fname":"x"}})",
        R"({"responseStatus":"SUCCESS","data":"x"})",
        R"({"responseStatus":"SUCCESS","data":[1,"two",null,[],true]})",
    };
    for (const Callback& c : callbacks) {
        for (const char* answer : answers) {
            // One entry is put in before every call. Without it the list would already be empty,
            // and a callback that returned early and left old data in place would still pass.
            c.prefill();
            posted_.clear();
            c.call(answer);
            EXPECT_EQ(c.size(), 0u) << c.notification << " " << answer;
            EXPECT_EQ(posted_, std::vector<std::string>{c.notification}) << answer;
        }
    }
}

TEST_F(HostCallbacksTest, FriendMembersOfTheWrongKindReadAsBlank) {
    // Unlike a gift request, a friend with unusable members is kept: wrong text members become a
    // single space and wrong list members become empty lists.
    HostCallbacks::setFBInAppFriendData(R"({"responseStatus":"SUCCESS","data":[
        {"fname":5,"lname":null,"nid":["FB|1"],"imageUrl":{"u":"https://x"},
         "token":{"0":"a"},"aliases":null,"friendIds":"f"}]})");
    ASSERT_EQ(Quorix::inAppFbFriends.size(), 1u);
    const friendInAppPerson& p = Quorix::inAppFbFriends[0];
    EXPECT_EQ(p.fname, " ");
    EXPECT_EQ(p.lname, " ");
    EXPECT_EQ(p.nid, " ");
    EXPECT_EQ(p.imageUrl, " ");
    EXPECT_TRUE(p.token.empty() && p.aliases.empty() && p.friendIds.empty());
}

TEST_F(HostCallbacksTest, PlayerLoginSetsTheIdOnlyOnSuccess) {
    engine::UserDefault& settings = engine::UserDefault::getInstance();
    // This success sets the id that every row below must leave alone, both in Quorix and in the
    // settings.
    HostCallbacks::setQevUserData(R"({"responseStatus":"SUCCESS","data":{"nid":"qev-42"}})");
    EXPECT_EQ(Quorix::qevid, "qev-42");
    EXPECT_EQ(settings.getStringForKey("qevid"), "qev-42");
    EXPECT_EQ(posted_, std::vector<std::string>{"USER_DATA_JSON"});

    struct Case {
        const char* answer;
        bool posts;
    };
    // Posting depends on the status alone. A SUCCESS without a usable nid still posts but keeps
    // "qev-42", while a failed or unreadable answer does neither; the raw text is stored in both
    // cases.
    const Case cases[] = {
        {R"({"responseStatus":"FAILED","data":{"nid":"other"}})", false},
        {"garbage", false},
        {R"({"responseStatus":"SUCCESS","data":{}})", true},
        {R"({"responseStatus":"SUCCESS","data":{"nid":12}})", true},
        {R"({"responseStatus":"SUCCESS","data":"qev-7"})", true},
        {R"({"responseStatus":"SUCCESS"})", true},
    };
    for (const Case& c : cases) {
        posted_.clear();
        HostCallbacks::setQevUserData(c.answer);
        EXPECT_EQ(Quorix::qevUserJson, c.answer);
        EXPECT_EQ(Quorix::qevid, "qev-42") << c.answer;
        EXPECT_EQ(settings.getStringForKey("qevid"), "qev-42") << c.answer;
        EXPECT_EQ(posted_.size(), c.posts ? 1u : 0u) << c.answer;
    }
}

TEST_F(HostCallbacksTest, AFacebookLoginIsRememberedUnlessTheAnswerIsAnError) {
    struct Case {
        const char* answer;
        bool loggedIn;
    };
    // The login counts unless the answer reports a failure, through a status other than SUCCESS or
    // an "error" member. An answer with neither, even one that is not JSON, sets the flag.
    const Case cases[] = {
        {R"({"responseStatus":"SUCCESS","data":{"name":"Kiran"}})", true},
        {R"({"id":"1017","name":"Kiran","email":"k@example.com"})", true},  // the data alone
        {"not json", true},
        {R"({"responseStatus":"ERROR","data":"cancelled"})", false},
        {R"({"responseStatus":"CANCELLED"})", false},
        {R"({"error":{"message":"login cancelled","code":4201}})", false},
    };
    for (const Case& c : cases) {
        // The flag is put back to false and written out for each row, so a true read back later
        // was set by this row's call and not by an earlier one.
        engine::UserDefault::getInstance().setBoolForKey("isFbLoggedin", false);
        engine::UserDefault::getInstance().flush();
        posted_.clear();
        HostCallbacks::setFbUserData(c.answer);
        // Flushed: a restart of the settings store sees the same.
        engine::UserDefault::purgeSharedUserDefault();
        EXPECT_EQ(engine::UserDefault::getInstance().getBoolForKey("isFbLoggedin", false),
                  c.loggedIn)
            << c.answer;
        EXPECT_EQ(posted_, std::vector<std::string>{"FBUSERDATA_JSON"}) << c.answer;
        EXPECT_EQ(Quorix::fbUserJson, c.answer);
    }
}

TEST_F(HostCallbacksTest, AHugeFriendListKeepsOnlyItsFirstEntries) {
    std::string answer = R"({"responseStatus":"SUCCESS","data":[)";
    // With the limit at 5000 this sends 5200 friends, F0 to F5199. The last one kept must be
    // F4999, which shows that the surplus is cut from the end.
    const size_t sent = HostCallbacks::kMaxListEntries + 200;
    for (size_t i = 0; i < sent; ++i) {
        answer += (i ? "," : "") + std::string("{\"fname\":\"F") + std::to_string(i) + "\"}";
    }
    answer += "]}";
    zozi_test::LogCapture log;
    HostCallbacks::setFBAllFriendData(answer);
    ASSERT_EQ(Quorix::inviteFbFriends.size(), HostCallbacks::kMaxListEntries);
    EXPECT_EQ(Quorix::inviteFbFriends.back().fname,
              "F" + std::to_string(HostCallbacks::kMaxListEntries - 1));
    EXPECT_TRUE(log.contains("only the first 5000 of 5200 entries are kept"));
}

}  // namespace
