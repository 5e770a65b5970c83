#include "bridge/HostCallbacks.h"

#include "base/Json.h"
#include "base/Log.h"
#include "base/NotificationCenter.h"
#include "base/UserDefault.h"
#include "bridge/Purchases.h"
#include "bridge/Quorix.h"

namespace {

namespace json = engine::json;

void post(const char* name) {
    engine::NotificationCenter::getInstance().postNotification(name);
}

// One parsed answer: whether it is a success, and its "data" (null when absent).
struct Envelope {
    rapidjson::Document document;
    bool success = false;
    const rapidjson::Value* data = nullptr;

    explicit Envelope(const std::string& text) {
        Quorix::fillGameData(document, text.c_str());
        if (document.HasParseError()) {
            return;
        }
        success = json::getString(document, "responseStatus", "") == "SUCCESS";
        data = json::member(document, "data");
    }

    // The elements of "data" when it is an array; no elements otherwise.
    rapidjson::Value::ConstArray elements() const {
        static const rapidjson::Value kEmpty(rapidjson::kArrayType);
        return data != nullptr && data->IsArray() ? data->GetArray() : kEmpty.GetArray();
    }
};

// The answer itself stays out of the log: its status and size only.
void logAnswer(const char* callback, const Envelope& answer, size_t bytes, size_t records) {
    engine::log("%s: status %s, %zu bytes, %zu records", callback,
                answer.success ? "SUCCESS" : "failure", bytes, records);
}

// Empties the list and, for a successful answer, fills it from "data" (the host's log gets the
// success tag once and the element tag for each element, with the status text); malformed
// elements are skipped. Then logs the status and the size.
template <class Person, class Reader>
void replaceList(const char* callback, const std::string& json, std::vector<Person>* list,
                 Reader read, const char* successTag, const char* elementTag) {
    list->clear();
    Envelope answer(json);
    if (answer.success) {
        if (successTag != nullptr) {
            Quorix::Log(successTag, "SUCCESS");
        }
        size_t skipped = 0;
        size_t seen = 0;
        for (const rapidjson::Value& element : answer.elements()) {
            // A list no player has must not hold the main thread for seconds.
            if (++seen > HostCallbacks::kMaxListEntries) {
                engine::log("%s: only the first %zu of %zu entries are kept", callback,
                            HostCallbacks::kMaxListEntries,
                            static_cast<size_t>(answer.elements().Size()));
                break;
            }
            if (elementTag != nullptr) {
                Quorix::Log(elementTag, "SUCCESS");
            }
            Person person;
            if (!read(element, &person)) {
                ++skipped;
                continue;
            }
            list->push_back(std::move(person));
        }
        if (skipped > 0) {
            engine::log("%s: %zu malformed entries skipped", callback, skipped);
        }
    }
    logAnswer(callback, answer, json.size(), list->size());
}

// The reader of one in-app friend of a list.
auto inAppFriend(FriendRecords::InAppShape shape) {
    return [shape](const rapidjson::Value& element, friendInAppPerson* person) {
        return FriendRecords::readInAppFriend(element, shape, person);
    };
}

}  // namespace

void HostCallbacks::tokkoConnectionCallback(int status) {
    engine::log("Got tokkoConnectionCallback(%d) from JAVA", status);
    post(status == 0 ? "TOKKOAPP_CONNECTED" : "TOKKOAPP_NOTCONNECTED");
}

void HostCallbacks::lifesUpdated() {
    post("LIFE_UPDATED");
}

void HostCallbacks::setErrorResponse(const std::string& text) {
    Quorix::errorResponseJson = text;
    post("ERROR_RESPONSE");
}

void HostCallbacks::newGcm(const std::string& text) {
    Quorix::newMessgae = text;
    post("New_Message");
}

void HostCallbacks::tokkoGiftCallBack(const std::string& senderName) {
    Quorix::tokkoGiftName = senderName;
    post("New_Message");
}

void HostCallbacks::getGameUserData(const std::string& text) {
    Quorix::userDataResponse = text;
    Quorix::Log("QuorixGameUserData", "getGameUserData : ");
    post("GAME_USER_DATA");
}

void HostCallbacks::setGPlusUserData(const std::string& text) {
    Quorix::gpUserJson = text;
    Quorix::Log("Quorix", "setGPlusUserData : ");
    post("GPUSERDATA_JSON");
}

bool HostCallbacks::isFailedFacebookLogin(const std::string& text) {
    Envelope answer(text);
    // The answer is the user's data, bare or in a status envelope. Only an answer that says it
    // is an error (a cancelled or failed login) leaves the player logged out.
    return !answer.document.HasParseError() && answer.document.IsObject() &&
           ((json::member(answer.document, "responseStatus") != nullptr && !answer.success) ||
            json::member(answer.document, "error") != nullptr);
}

void HostCallbacks::setFbUserData(const std::string& text) {
    Quorix::fbUserJson = text;
    Envelope answer(text);
    logAnswer("setFbUserData", answer, text.size(), 0);
    if (isFailedFacebookLogin(text)) {
        engine::log("setFbUserData: the login failed; the player stays logged out");
    } else {
        engine::UserDefault& settings = engine::UserDefault::getInstance();
        settings.setBoolForKey("isFbLoggedin", true);
        settings.flush();
    }
    post("FBUSERDATA_JSON");
    Quorix::Log("Quorix", "facebookData : ");
}

void HostCallbacks::setCanonicalIds(const std::string& text) {
    engine::log("RESPONSE CALLBACK RECIEVED");
    Quorix::canonicalIds = text;
    Quorix::Log("Quorix", "Response : ");
    post("CANONICAL_IDS");
}

void HostCallbacks::setTokkoFriendPickerData(const std::string& text) {
    Quorix::pickerTokkoFriendsJson = text;
    post("TOKKOPICKERFRIENDS_DATA_JSON");
    Quorix::Log("Quorix", "facebookData : ");
}

void HostCallbacks::setFBInAppFriendData(const std::string& json) {
    Quorix::inAppFbFriendsJson = json;
    replaceList("setFBInAppFriendData", json, &Quorix::inAppFbFriends, inAppFriend({"fname", true}),
                nullptr, "the for code :");
    Quorix::Log("Quorix", "setFbInAppFriends : ");
    post("FBINAPPFRIENDS_DATA_JSON");
}

void HostCallbacks::setFBAllFriendData(const std::string& json) {
    Quorix::allFbFriendsJson = json;
    replaceList("setFBAllFriendData", json, &Quorix::inviteFbFriends,
                FriendRecords::readInviteFriend, "the response code compare:", nullptr);
    post("FBALLFRIENDS_DATA_JSON");
}

// Each Google+ answer is the whole list: replacing it keeps the list from growing without bound.
void HostCallbacks::setGPlusInAppFriendData(const std::string& json) {
    Quorix::inAppGpFriendsJson = json;
    replaceList("setGPlusInAppFriendData", json, &Quorix::inAppGpFriends,
                inAppFriend({"nickName", true}), nullptr, "the for code :");
    Quorix::Log("Quorix", "setGpInAppfriendsData : ");
    Quorix::Log("Quorix", "FriendCount : " + std::to_string(Quorix::inAppGpFriends.size()));
    post("GPINAPPFRIENDS_DATA_JSON");
}

void HostCallbacks::setGPlusAllFriendData(const std::string& json) {
    Quorix::allGpFriendsJson = json;
    replaceList("setGPlusAllFriendData", json, &Quorix::allGpFriends,
                inAppFriend({"nickName", false}), "the response code compare:", nullptr);
    Quorix::Log("Quorix", "setGPlusAllFriendData : ");
    Quorix::Log("Quorix", "FriendCount : " + std::to_string(Quorix::allGpFriends.size()));
    post("GPALLFRIENDS_DATA_JSON");
}

void HostCallbacks::setFbRequestData(const std::string& json) {
    replaceList("setFbRequestData", json, &Quorix::m_fbGiftUser, FriendRecords::readGift, nullptr,
                nullptr);
    post("FB_REQUEST_DATA_GOT");
}

void HostCallbacks::setQevUserData(const std::string& json) {
    Quorix::qevUserJson = json;
    Envelope answer(json);
    logAnswer("setQevUserData", answer, json.size(), 0);
    if (!answer.success) {
        return;
    }
    std::string nid = answer.data != nullptr ? json::getString(*answer.data, "nid", "") : "";
    if (nid.empty()) {
        // A success without an id keeps the id the player already has.
        engine::log("setQevUserData: the answer has no player id; the previous one is kept");
    } else {
        Quorix::qevid = nid;
        engine::UserDefault::getInstance().setStringForKey("qevid", nid);
    }
    post("USER_DATA_JSON");
}

void HostCallbacks::clearStores() {
    Quorix::qevid.clear();
    Quorix::inAppFbFriends.clear();
    Quorix::inviteFbFriends.clear();
    Quorix::inAppGpFriends.clear();
    Quorix::allGpFriends.clear();
    Quorix::m_fbGiftUser.clear();
    for (std::string* text :
         {&Quorix::tokkoGiftName, &Quorix::newMessgae, &Quorix::canonicalIds,
          &Quorix::errorResponseJson, &Quorix::userDataResponse, &Quorix::gpUserJson,
          &Quorix::fbUserJson, &Quorix::qevUserJson, &Quorix::inAppFbFriendsJson,
          &Quorix::allFbFriendsJson, &Quorix::inAppGpFriendsJson, &Quorix::allGpFriendsJson,
          &Quorix::pickerTokkoFriendsJson}) {
        text->clear();
    }
    Quorix::skuPriceMap.clear();
    Purchases::endAll();
}
