/*
 * Turns the game's requests into calls on the host's Java side. A typical wrapper pairs a Java
 * method name with a JNI signature and a matching argument list, and HostCall carries the call
 * out. Questions that need an immediate answer also supply a fallback value, while plain requests
 * return nothing to the game. The Facebook photo share and the Google Play Games calls first ask
 * the host whether the player is logged in, and do nothing otherwise. The static fields are
 * storage shared with the rest of the program, and the JSON and text helpers at the end work
 * without the host.
 */
#include "bridge/Quorix.h"

#include <cstring>

#include "base/Json.h"
#include "base/Log.h"
#include "bridge/HostCall.h"

using host::Arg;

// Starts empty. The purchase rows do not read the player id from here: Purchases takes it from the
// setting "qevid".
std::string Quorix::qevid;
std::vector<friendInAppPerson> Quorix::inAppFbFriends;
std::vector<friendInvitePerson> Quorix::inviteFbFriends;
std::vector<friendInAppPerson> Quorix::inAppGpFriends;
std::vector<friendInAppPerson> Quorix::allGpFriends;
std::vector<giftReceivedUser> Quorix::m_fbGiftUser;
std::string Quorix::tokkoGiftName;
std::string Quorix::newMessgae;
std::string Quorix::canonicalIds;
std::string Quorix::errorResponseJson;
std::string Quorix::userDataResponse;
std::string Quorix::gpUserJson;
std::string Quorix::fbUserJson;
std::string Quorix::qevUserJson;
std::string Quorix::inAppFbFriendsJson;
std::string Quorix::allFbFriendsJson;
std::string Quorix::inAppGpFriendsJson;
std::string Quorix::allGpFriendsJson;
std::string Quorix::pickerTokkoFriendsJson;
// Product id to display price text. Purchases::passMoneyValuesForSkus overwrites just the ids that
// arrive with a text, so older prices survive a partial answer. Look up with find or count:
// operator[] on an unknown id would insert an empty price.
std::map<std::string, std::string> Quorix::skuPriceMap;

namespace {

// JNI descriptor of one string parameter. The closing semicolon belongs to it, which is why copies
// can be joined without a separator.
const char* const kS = "Ljava/lang/String;";

// Drops the result of invoke, so callers cannot tell whether the call went through. Wrappers that
// need to know, such as doQevLogin and sendFbRequest, use HostCall directly.
void callStatic(const char* method, const char* signature, std::vector<Arg> args = {}) {
    HostCall::invoke(HostCall::onClass(method, signature, std::move(args)));
}

// "()Z" is a method without parameters that returns a boolean. Callers here pass false, so an
// unanswered question about login, network or notifications reads as "no".
bool boolStatic(const char* method, bool fallback) {
    return HostCall::invokeBool(HostCall::onClass(method, "()Z"), fallback);
}

// Builds the signature of a void method taking count strings: strings(2) gives
// "(Ljava/lang/String;Ljava/lang/String;)V". JNI finds methods by their exact signature, so count
// must equal both the Java parameter count and the number of values given to texts(). The result
// is a temporary; its c_str() stays valid until the end of the full call expression, so it must
// not be stored.
std::string strings(int count) {
    std::string out = "(";
    for (int i = 0; i < count; ++i) {
        out += kS;
    }
    return out + ")V";
}

// Keeps the order of the values, which becomes the order of the Java parameters.
std::vector<Arg> texts(std::initializer_list<std::string> values) {
    std::vector<Arg> args;
    for (const std::string& v : values) {
        args.push_back(Arg::text(v));
    }
    return args;
}

}  // namespace

// --- logins

bool Quorix::isLoggedInFB() {
    return boolStatic("isLoggedInFB", false);
}

bool Quorix::isLoggedInGoogle() {
    return boolStatic("isLoggedInGoogle", false);
}

void Quorix::doFacebookLogin() {
    callStatic("doFacebookLogin", "()V");
}

void Quorix::doGooglePlusLogin() {
    callStatic("doGooglePlusLogin", "()V");
}

void Quorix::doGooglePlusSignOut() {
    // The Java name differs from the C++ one here, as it does in getFbRequestData and
    // openMoreGamesPage. Methods are found by this text at run time, so the compiler does not
    // notice a rename on either side.
    callStatic("doGPSignOut", "()V");
}

void Quorix::doTokkoLogin() {
    callStatic("doTokkoLogin", "()V");
}

void Quorix::doQevLogin() {
    // The log line follows the call and appears only when invoke reports success.
    if (HostCall::invoke(HostCall::onClass("doQevLogin", "()V"))) {
        engine::log("CALLING DO QEV LOGIN");
    }
}

bool Quorix::isNetworkConnected() {
    return boolStatic("isNetworkConnected", false);
}

bool Quorix::isTokkoInstalled() {
    return boolStatic("isTokkoInstalled", false);
}

// --- friends and gifts

void Quorix::getAllFbFriends() {
    callStatic("getAllFbFriends", "()V");
}

void Quorix::getInAppFbFriends() {
    callStatic("getInAppFbFriends", "()V");
}

void Quorix::getAllGoogleFriends() {
    callStatic("getAllGoogleFriends", "()V");
}

void Quorix::getInAppGoogleFriends() {
    callStatic("getInAppGoogleFriends", "()V");
}

void Quorix::getFbRequestData() {
    callStatic("checkForFbGifts", "()V");
}

bool Quorix::sendFbRequest(std::vector<std::string> ids, std::string payload) {
    // The ids travel as one comma-separated string, so the Java method takes two strings however
    // many ids there are.
    return HostCall::invoke(HostCall::onClass("sendFbRequest", strings(2).c_str(),
                                              texts({VectorToString(ids), payload})));
}

void Quorix::clearFbData(std::vector<std::string> ids) {
    // Unlike sendFbRequest, the ids go as a JSON object, for example {"ids":["12","34"]}.
    callStatic("clearFbData", strings(1).c_str(), texts({vectorToJson("ids", ids)}));
}

void Quorix::sendGiftRequestFb(std::string data) {
    callStatic("sendGiftRequestFb", strings(1).c_str(), texts({data}));
}

void Quorix::getTokkoFriendsPickerDialog(int limit, TokkoFilter filter, int mode) {
    // The filter crosses as its number, so reordering the values of TokkoFilter changes what the
    // Java side receives.
    callStatic("getTokkoFriendsPickerDialog", "(III)V",
               {Arg::integer(limit), Arg::integer(static_cast<int>(filter)), Arg::integer(mode)});
}

void Quorix::sendTokkoMessage(std::string a, std::string b, std::string c, std::string d,
                              std::string e, std::string f, std::string g, std::string h) {
    engine::log("CALLED INSIDE QUORIX SEND TokkoMessage");
    callStatic("sendTokkoMessage", strings(8).c_str(), texts({a, b, c, d, e, f, g, h}));
}

void Quorix::getQevIdsForFbIds(std::string ids) {
    callStatic("getQevIdsForFbIds", strings(1).c_str(), texts({ids}));
}

// --- sharing

void Quorix::sharePhotoOnFB(const char* path) {
    if (!isLoggedInFB()) {
        return;
    }
    // A null path becomes "", because building a std::string from a null pointer is undefined.
    callStatic("sharePhotoOnFB", strings(1).c_str(), texts({path != nullptr ? path : ""}));
}

void Quorix::sharePhotoIntent(std::string path, std::string text) {
    callStatic("sharePhotoIntent", strings(2).c_str(), texts({path, text}));
}

void Quorix::shareIntent(std::string text) {
    callStatic("shareIntent", strings(1).c_str(), texts({text}));
}

void Quorix::shareScreenshot(std::string path) {
    callStatic("shareScreenshot", strings(1).c_str(), texts({path}));
}

// --- Google Play Games

void Quorix::displayAllLeaderboards() {
    if (isLoggedInGoogle()) {
        callStatic("displayAllLeaderboards", "()V");
    }
}

void Quorix::displayAchievements() {
    if (isLoggedInGoogle()) {
        callStatic("displayAchievements", "()V");
    }
}

void Quorix::updateLeaderboardScore(std::string board, std::string score) {
    // A score reported while signed out is dropped: nothing is queued for a later login and the
    // caller is not told.
    if (isLoggedInGoogle()) {
        callStatic("updateLeaderboardScore", strings(2).c_str(), texts({board, score}));
    }
}

void Quorix::displayLeaderboard(std::string board) {
    if (isLoggedInGoogle()) {
        callStatic("displayLeaderboard", strings(1).c_str(), texts({board}));
    }
}

void Quorix::unlockAchievement(std::string id) {
    if (isLoggedInGoogle()) {
        callStatic("unlockAchievement", strings(1).c_str(), texts({id}));
    }
}

// --- analytics and logs

void Quorix::logCounter(std::string event, std::string playerId, std::string v1, std::string v2,
                        std::string v3, std::string v4, std::string v5, std::string v6,
                        std::string v7, std::string v8) {
    // The signature is fixed at ten strings, so callers fill unused places with "". The "initiate"
    // row of buyJni, for instance, has four values and six empty ones.
    callStatic("logCounter", strings(10).c_str(),
               texts({event, playerId, v1, v2, v3, v4, v5, v6, v7, v8}));
}

void Quorix::Log(std::string tag, std::string text) {
    callStatic("Log", strings(2).c_str(), texts({tag, text}));
}

void Quorix::showToastWithMsg(std::string text) {
    showToastMsg(text);
}

void showToastMsg(std::string text) {
    // Goes to the activity, not to the class that callStatic addresses.
    HostCall::invoke(HostCall::onActivity("showToastMsg", "(Ljava/lang/String;)V",
                                          {Arg::text(std::move(text))}));
}

// --- platform user data

void Quorix::setUserDataBulk(std::string json) {
    callStatic("setUserDataBulk", strings(1).c_str(), texts({json}));
}

void Quorix::setUserData(std::string key, std::string value) {
    callStatic("setUserData", strings(2).c_str(), texts({key, value}));
}

std::string Quorix::getUserDataLocal(std::string key, std::string defaultText) {
    // The default is used twice: the Java method gets it as its second argument, and invokeString
    // gets it as the fallback.
    return HostCall::invokeString(
        HostCall::onClass("getUserDataLocal",
                          "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;",
                          texts({key, defaultText})),
        defaultText);
}

void Quorix::getUserDataAsync(std::string key) {
    callStatic("getUserDataAsync", strings(1).c_str(), texts({key}));
}

std::string Quorix::getGameCommonLocal(std::string key, std::string defaultText) {
    std::string answer;
    // tryInvokeString keeps "no answer" apart from an answer that is empty: an empty answer is
    // returned as it is, and only a failed call reaches the log line and the default.
    if (HostCall::tryInvokeString(
            HostCall::onClass("getGameCommonLocal",
                              "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;",
                              texts({key, defaultText})),
            &answer)) {
        return answer;
    }
    engine::log("returning: %s", defaultText.c_str());
    return defaultText;
}

// --- notifications

void Quorix::setNotifications(bool on) {
    callStatic("setNotifications", "(Z)V", {Arg::boolean(on)});
}

bool Quorix::getNotifications() {
    return boolStatic("getNotifications", false);
}

std::string Quorix::getCurrentNotification() {
    engine::log("INSIDE GET CURRENT NOTIFY");
    engine::log("CALLING GET NOTIFY METHOD");
    // With "" as the fallback, a call without an answer looks the same to the caller as an empty
    // notification.
    std::string answer = HostCall::invokeString(
        HostCall::onClass("getCurrentNotification", "()Ljava/lang/String;"), "");
    engine::log("AFTER CALLING NOTIFY METHOD");
    return answer;
}

std::string Quorix::getAllNotifications() {
    return HostCall::invokeString(HostCall::onClass("getAllNotifications", "()Ljava/lang/String;"),
                                  "");
}

void Quorix::cancelNotification() {
    // The host answers whether something was cancelled; the game does not need it.
    HostCall::invokeBool(HostCall::onClass("cancelNotification", "()Z"), false);
}

void Quorix::sendGCM(std::string a, std::string b) {
    callStatic("sendGCM", strings(2).c_str(), texts({a, b}));
}

void Quorix::sendGcmWithFbIds(std::string a, std::string b) {
    callStatic("sendGcmWithFbIds", strings(2).c_str(), texts({a, b}));
}

void Quorix::setEngagement(std::string text) {
    callStatic("setEngagement", strings(1).c_str(), texts({text}));
}

void Quorix::initQMV(std::string a, std::string b) {
    callStatic("initQMV", strings(2).c_str(), texts({a, b}));
}

void Quorix::openQMVPage() {
    callStatic("openQMVPage", "()V");
}

// --- pages and links

void Quorix::openURL(std::string url) {
    callStatic("openURL", strings(1).c_str(), texts({url}));
}

void Quorix::openFacebookPage(std::string pageId) {
    callStatic("openFacebookPage", strings(1).c_str(), texts({pageId}));
}

void Quorix::openMoreGamesPage() {
    callStatic("openMoreGamesDialog", "()V");
}

void Quorix::openAbPopUp() {
    callStatic("openAbPopUp", "()V");
}

void Quorix::openCouponsPage() {
    callStatic("openCouponsPage", "()V");
}

void Quorix::unlockCoupon(std::string code) {
    engine::log("+Quorix::unlockCoupon()");
    callStatic("unlockCoupon", strings(1).c_str(), texts({code}));
    engine::log("-Quorix::unlockCoupon()");
}

// --- JSON and text helpers

void Quorix::fillGameData(rapidjson::Document& document, const char* text) {
    // Failure is only logged, so callers must inspect the document before reading it, as
    // passMoneyValuesForSkus does with HasParseError and IsObject. A null text is parsed as an
    // empty one.
    std::string error;
    if (!engine::json::parse(document, text != nullptr ? std::string(text) : std::string(),
                             &error)) {
        engine::log("Error Parsing: %s", error.c_str());
    }
}

std::string Quorix::checkAndGetString(const rapidjson::Value& object, std::string key) {
    // The fallback is a single space, not an empty string, so testing the result with empty() does
    // not detect a missing key.
    return engine::json::getString(object, key.c_str(), " ");
}

std::string Quorix::findAndReplace(std::string& text, std::string search, std::string replacement) {
    // find("") matches at position 0, so without this check an empty search would put the
    // replacement in front of the text.
    if (search.empty()) {
        return text;
    }
    // Replaces the first match only, in the caller's own string, and returns a copy of it: "a-b-c"
    // with "-" and "+" becomes "a+b-c".
    size_t at = text.find(search);
    if (at != std::string::npos) {
        text.replace(at, search.size(), replacement);
    }
    return text;
}

std::string Quorix::VectorToString(std::vector<std::string> items) {
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) {
        // The comma goes before each item except the first, so {"12","34"} gives "12,34" and an
        // empty list gives "". Items are not escaped: one that contains a comma would read as two.
        if (i > 0) {
            out += ",";
        }
        out += items[i];
    }
    return out;
}

std::string Quorix::vectorToJson(std::string key, std::vector<std::string> items) {
    // quote() supplies the quotation marks around the key and the items. An empty list still gives
    // a complete object, such as {"ids":[]}.
    std::string out = "{" + engine::json::quote(key) + ":[";
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0) {
            out += ",";
        }
        out += engine::json::quote(items[i]);
    }
    return out + "]}";
}
