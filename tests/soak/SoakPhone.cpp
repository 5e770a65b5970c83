/*
 * Plays the phone for the soak test by answering the game's host calls at once or through a queue
 * of callbacks. A request puts an answer into pending_ with a random delay in frames, and
 * deliverDue, called once a frame, hands the ripe ones to the game's static callback functions.
 * Lives, the refill clock and the login, network and notification flags are kept here, so
 * synchronous queries agree with earlier calls. All chance comes from the one generator the test
 * shares with its own input, so adding, dropping or reordering a roll changes everything after it
 * for a given seed.
 */
#include "SoakPhone.h"

#include <map>

#include "base/FileUtils.h"
#include "bridge/HostCallbacks.h"
#include "bridge/LeanPlumVariable.h"
#include "bridge/Purchases.h"
#include "data/FilesReadyCallback.h"

namespace zozi_soak {
namespace {

// From this count up the refill clock stands still at its full time; lives may go above it.
constexpr int kFullLives = 5;
constexpr int kRefillSeconds = 30 * 60;
const char* const kOffline = R"({"responseStatus":"NETWORK_ERROR","data":[]})";

// The store's price list as the stand-in sends it.
std::string priceList() {
    std::string json = "{";
    for (int n = 1; n <= 68; ++n) {
        // The first three cost 80, 400 and 800, the rest 10 + 5n, so item 4 costs 30 and item 68
        // costs 350. The number is appended without padding, so item 10 is SKU_VNT_0010. The three
        // escaped bytes are the rupee sign in UTF-8.
        int rupees = n <= 3 ? (n == 1 ? 80 : n == 2 ? 400 : 800) : 10 + 5 * n;
        json += (n > 1 ? "," : "") + std::string("\"SKU_VNT_00") + std::to_string(n) +
                "\":\"\xE2\x82\xB9" + std::to_string(rupees) + ".00\"";
    }
    return json + "}";
}

// The request methods and the callback that answers each, as on the stand-in.
const std::map<std::string, std::string>& answeredBy() {
    // Each value must also have a branch in deliver; without one the answer would be counted but
    // reach no callback.
    static const std::map<std::string, std::string> table = {
        {"doFacebookLogin", "setFbUserData"},
        {"doGooglePlusLogin", "setGPlusUserData"},
        {"doTokkoLogin", "tokkoConnectionCallback"},
        {"doQevLogin", "setQevUserData"},
        {"getAllFbFriends", "setFBAllFriendData"},
        {"getInAppFbFriends", "setFBInAppFriendData"},
        {"getAllGoogleFriends", "setGPlusAllFriendData"},
        {"getInAppGoogleFriends", "setGPlusInAppFriendData"},
        {"checkForFbGifts", "setFbRequestData"},
        {"getTokkoFriendsPickerDialog", "setTokkoFriendPickerData"},
        {"getUserDataAsync", "getGameUserData"},
    };
    return table;
}

}  // namespace

void SoakPhone::post(const std::string& callback, const std::string& text) {
    // A delay of 0 to 89 passes of deliverDue: an answer with 0 goes out at the next pass, one
    // with 2 at the third.
    pending_.push_back({callback, text, roll(90)});
}

bool SoakPhone::callVoid(const host::Call& call) {
    const std::string& m = call.method;
    auto request = answeredBy().find(m);
    if (request != answeredBy().end()) {
        // The answer is drawn at the time of the request and only its delivery waits.
        post(request->second, randomAnswer(request->second));
    } else if (m == "buyJni" && !call.args.empty()) {
        // Most purchases go through; some are cancelled and never answered.
        if (roll(5) != 0) {
            post("onConsumed", call.args[0].s);
        }
    } else if (m == "setLifes" && !call.args.empty()) {
        const int count = static_cast<int>(call.args[0].i);
        // Only a gain restarts the clock: going from 3 to 4 sets it to 1800 seconds, going from 4
        // to 3 lets it run on.
        if (count > lives_) {
            secondsToNextLife_ = kRefillSeconds;
        }
        lives_ = count;
    } else if (m == "addLifes" && !call.args.empty()) {
        lives_ += static_cast<int>(call.args[0].i);
        post("lifesUpdated", "");
    } else if (m == "consumeLife") {
        if (lives_ > 0) {
            // Tested before the life is taken: going from 5 to 4 starts a full interval, while
            // going from 4 to 3 leaves the running one alone. At zero lives the call changes
            // nothing.
            if (lives_ >= kFullLives) {
                secondsToNextLife_ = kRefillSeconds;
            }
            lives_ -= 1;
        }
    } else if (m == "setNotifications" && !call.args.empty()) {
        notificationsOn_ = call.args[0].i != 0;
    }
    // Methods without a branch are accepted too and simply do nothing.
    return true;
}

// Queries without state of their own come out true one time in four.
bool SoakPhone::callBool(const host::Call& call, bool* out) {
    const std::string& m = call.method;
    if (m == "isNetworkConnected") {
        *out = networkConnected_;
    } else if (m == "isLoggedInFB") {
        *out = loggedInFB_;
    } else if (m == "getNotifications") {
        *out = notificationsOn_;
    } else {
        *out = roll(4) == 0;
    }
    return true;
}

bool SoakPhone::callInt(const host::Call& call, int* out) {
    // The interval is given in minutes, rounded up: 1800 seconds give 30, 1741 still give 30 and 1
    // gives 1, so a running clock doesn't show 0.
    const std::string& m = call.method;
    if (m == "getLifesCount") {
        *out = lives_;
    } else if (m == "getTimeInterval") {
        *out = (secondsToNextLife_ + 59) / 60;
    } else {
        *out = 0;
    }
    return true;
}

bool SoakPhone::callString(const host::Call& call, std::string* out, bool* isNull) {
    // The two local data getters echo their second argument. Unknown methods yield null one time
    // in three, which leaves out untouched, and otherwise a fixed word.
    const std::string& m = call.method;
    if ((m == "getUserDataLocal" || m == "getGameCommonLocal") && call.args.size() >= 2) {
        *out = call.args[1].s;
    } else if (m == "getAllNotifications") {
        *out = "[]";
    } else if (m == "getCurrentNotification") {
        *out = "";
    } else if (roll(3) == 0) {
        *isNull = true;
    } else {
        *out = "desktop";
    }
    return true;
}

void SoakPhone::startPhone(const std::string& writable, const std::string& assets) {
    post("passMoneyValuesForSkus", priceList());
    // Written before its callback is queued, so the file is in place when the game is told of it;
    // the same holds for the copied files and FilesReadyCallback.
    engine::FileUtils::writeFileAtomically(
        writable + "/LeanplumVairables.json",
        R"({"promoTitle":"Globbo Week","promoInfo":"50 coins buy 60 sugar in every stage!",)"
        R"("ctaText":"Play","ctaAction":"link:https://zozi.example/globbo-week",)"
        R"("promoLocation":"main","SugarPerPremium":60,"CoinFactorHealth":1.5,)"
        R"("CoinFactorSugar":0.5,"ExternalPath":")" +
            writable + R"(/shared"})");
    post("LeanplumVariablesCallback", "");
    post("doneWithPromo", "");
    for (const char* path : {"Stages.json", "GameConfig.json", "desktop/QuestList.plist",
                             "desktop/DailyBonusList.plist"}) {
        std::string bytes;
        std::string name = path;
        // Drops the directory, so "desktop/QuestList.plist" lands as "QuestList.plist". For a name
        // without a slash rfind gives npos, and npos + 1 wraps to 0, which keeps the whole name.
        name = name.substr(name.rfind('/') + 1);
        if (engine::FileUtils::readFile(assets + "/" + path, &bytes)) {
            engine::FileUtils::writeFileAtomically(writable + "/" + name, bytes);
        }
    }
    post("FilesReadyCallback", "");
    post("lifesUpdated", "");
    // The start's answers come in order within the first frames.
    for (Answer& answer : pending_) {
        // This reaches the whole queue, so answers still waiting from before a restart on the same
        // phone come due as well, ahead of the new ones.
        answer.dueIn = 0;
    }
}

std::string SoakPhone::randomAnswer(const std::string& callback) {
    // This callback takes a number instead of JSON, so it leaves before the broken texts are
    // drawn.
    if (callback == "tokkoConnectionCallback") {
        return std::to_string(roll(3));
    }
    // Five of the eight outcomes are failures or odd texts; the other three go on to a success
    // shaped for the callback.
    switch (roll(8)) {
        case 0:
            return kOffline;
        case 1:
            return "";
        case 2:
            return "{\"responseStatus\":\"SUCCESS\",\"data\":";  // cut short
        case 3:
            // Valid JSON that claims success but holds entries of the wrong types: a number as
            // name, a null id, a bare string and an array.
            return R"({"responseStatus":"SUCCESS","data":[{"fname":17,"nid":null},"x",[]]})";
        case 4:
            return R"({"error":{"message":"expired"}})";
        default:
            break;
    }
    if (callback == "setFbUserData" || callback == "setGPlusUserData") {
        // Set only when a successful Facebook answer is drawn, and it never goes back to false. It
        // turns true before the answer is delivered, so isLoggedInFB can already say yes while the
        // callback is still queued.
        loggedInFB_ = loggedInFB_ || callback == "setFbUserData";
        return R"({"responseStatus":"SUCCESS","data":{"name":"Zo\u00eb","id":"77","token":"t"}})";
    }
    if (callback == "setQevUserData") {
        return R"({"responseStatus":"SUCCESS","data":{"nid":"q-)" + std::to_string(roll(1000)) +
               "\"}}";
    }
    if (callback == "setFbRequestData") {
        std::string json = R"({"responseStatus":"SUCCESS","data":[)";
        // Zero to three gifts. Their ids differ within one answer, but the sender is drawn from
        // fifty, so the same friend may appear twice.
        const int n = roll(4);
        for (int k = 0; k < n; ++k) {
            json += (k > 0 ? "," : "") + std::string(R"({"id":"r)") + std::to_string(k) +
                    R"(","from":{"name":"Friend )" + std::to_string(k) + R"(","id":"f)" +
                    std::to_string(roll(50)) + "\"}}";
        }
        return json + "]}";
    }
    if (callback == "getGameUserData" || callback == "setTokkoFriendPickerData") {
        return R"({"responseStatus":"SUCCESS","data":{}})";
    }
    // A friend list of a random length, with pictures that lead nowhere.
    std::string json = R"({"responseStatus":"SUCCESS","data":[)";
    // One list in three may have up to 139 friends, the others have at most five, so both empty
    // and very long lists turn up.
    const int n = roll(3) == 0 ? roll(140) : roll(6);
    for (int k = 0; k < n; ++k) {
        // Ids count up from 100 in each list, so they are unique within it and the same friends
        // come back in the next one.
        json += (k > 0 ? "," : "") + std::string(R"({"fname":"Friend )") + std::to_string(k) +
                R"(","nid":"FB|)" + std::to_string(100 + k) + R"(","image":""})";
    }
    return json + "]}";
}

void SoakPhone::queueSomething() {
    switch (roll(8)) {
        case 0:
            post("setFbRequestData", randomAnswer("setFbRequestData"));
            break;
        case 1:
            post("setFBInAppFriendData", randomAnswer("setFBInAppFriendData"));
            break;
        case 2:
            // Half of the pushes aren't JSON at all, and half of the price lists below carry a
            // number under a single key.
            post("newGcm", roll(2) == 0 ? "{\"message\":\"hi\"}" : "not json");
            break;
        case 3:
            // The lives changed on the phone (bought elsewhere, refilled).
            lives_ = roll(8);
            post("lifesUpdated", "");
            break;
        case 4:
            post("passMoneyValuesForSkus", roll(2) == 0 ? priceList() : "{\"SKU_VNT_001\":7}");
            break;
        case 5:
            post("tokkoGiftCallBack", "Friend " + std::to_string(roll(9)));
            break;
        case 6:
            // Nothing is queued here; the game sees the change when it next asks
            // isNetworkConnected.
            networkConnected_ = !networkConnected_;
            break;
        default:
            post("setErrorResponse", "{\"error\":\"later\"}");
            break;
    }
}

void SoakPhone::advanceClock(int seconds) {
    if (lives_ >= kFullLives) {
        secondsToNextLife_ = kRefillSeconds;
        return;
    }
    // The remainder is under 1800, so one addition below is enough to bring the clock back into
    // range. With 300 seconds left, 2400 seconds away count as 600 and give -300, then 1500. No
    // life is added here.
    secondsToNextLife_ -= seconds % kRefillSeconds;
    if (secondsToNextLife_ <= 0) {
        secondsToNextLife_ += kRefillSeconds;
    }
}

void SoakPhone::deliverDue() {
    // Answers queued by a delivery wait for a later frame.
    std::deque<Answer> due;
    // Due answers are moved out before the first is delivered, because a callback can call back
    // into the phone and post, and growing pending_ would invalidate this iterator.
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->dueIn <= 0) {
            due.push_back(*it);
            it = pending_.erase(it);
        } else {
            it->dueIn -= 1;
            ++it;
        }
    }
    for (const Answer& answer : due) {
        deliver(answer);
    }
}

void SoakPhone::deliver(const Answer& a) {
    // Counts each answer taken from the queue, whether or not a branch below matches it.
    delivered_ += 1;
    const std::string& c = a.callback;
    if (c == "FilesReadyCallback") {
        FilesReadyCallback();
    } else if (c == "LeanplumVariablesCallback") {
        LeanPlumVariable::LeanplumVariablesCallback();
    } else if (c == "doneWithPromo") {
        LeanPlumVariable::doneWithPromo();
    } else if (c == "onConsumed") {
        Purchases::onConsumed(a.text);
    } else if (c == "passMoneyValuesForSkus") {
        Purchases::passMoneyValuesForSkus(a.text);
    } else if (c == "lifesUpdated") {
        HostCallbacks::lifesUpdated();
    } else if (c == "tokkoConnectionCallback") {
        // The queued text is "0", "1" or "2" from randomAnswer, turned back into the number the
        // callback takes.
        HostCallbacks::tokkoConnectionCallback(std::atoi(a.text.c_str()));
    } else if (c == "tokkoGiftCallBack") {
        HostCallbacks::tokkoGiftCallBack(a.text);
    } else if (c == "newGcm") {
        HostCallbacks::newGcm(a.text);
    } else if (c == "setErrorResponse") {
        HostCallbacks::setErrorResponse(a.text);
    } else if (c == "getGameUserData") {
        HostCallbacks::getGameUserData(a.text);
    } else if (c == "setGPlusUserData") {
        HostCallbacks::setGPlusUserData(a.text);
    } else if (c == "setFbUserData") {
        HostCallbacks::setFbUserData(a.text);
    } else if (c == "setQevUserData") {
        HostCallbacks::setQevUserData(a.text);
    } else if (c == "setTokkoFriendPickerData") {
        HostCallbacks::setTokkoFriendPickerData(a.text);
    } else if (c == "setGPlusInAppFriendData") {
        HostCallbacks::setGPlusInAppFriendData(a.text);
    } else if (c == "setGPlusAllFriendData") {
        HostCallbacks::setGPlusAllFriendData(a.text);
    } else if (c == "setFbRequestData") {
        HostCallbacks::setFbRequestData(a.text);
    } else if (c == "setFBInAppFriendData") {
        HostCallbacks::setFBInAppFriendData(a.text);
    } else if (c == "setFBAllFriendData") {
        HostCallbacks::setFBAllFriendData(a.text);
    }
}

}  // namespace zozi_soak
