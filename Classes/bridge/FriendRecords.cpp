/*
 * Turns one JSON element of an answer into a friend or gift record. Each reader writes to the
 * caller's record only once nothing can fail any more, so a false result leaves it untouched. The
 * list callbacks in HostCallbacks pass these readers to replaceList(), which skips the elements
 * they refuse.
 */
#include "bridge/FriendRecords.h"

#include "base/Json.h"
#include "bridge/Quorix.h"

namespace FriendRecords {
namespace {

// Appends without clearing; the callers pass the empty lists of a new record.
void readTexts(const rapidjson::Value& element, const char* key, std::vector<std::string>* out) {
    const rapidjson::Value* list = engine::json::member(element, key);
    if (list == nullptr || !list->IsArray()) {
        return;
    }
    for (const rapidjson::Value& item : list->GetArray()) {
        if (item.IsString()) {
            // The length is passed along so that a text with a NUL character inside is kept whole.
            out->emplace_back(item.GetString(), item.GetStringLength());
        }
    }
}

}  // namespace

bool readInAppFriend(const rapidjson::Value& element, const InAppShape& shape,
                     friendInAppPerson* out) {
    if (!element.IsObject()) {
        return false;
    }
    friendInAppPerson person;
    person.fname = Quorix::checkAndGetString(element, shape.nameKey);
    person.lname = Quorix::checkAndGetString(element, "lname");
    // Picture links keep their scheme: the HTTP client speaks https.
    person.imageUrl = Quorix::checkAndGetString(element, "imageUrl");
    person.nid = Quorix::checkAndGetString(element, "nid");
    if (shape.stripFbPrefix) {
        // An id "FB|123" is stored as "123".
        Quorix::findAndReplace(person.nid, "FB|", "");
    }
    readTexts(element, "token", &person.token);
    readTexts(element, "aliases", &person.aliases);
    readTexts(element, "friendIds", &person.friendIds);
    *out = std::move(person);
    return true;
}

bool readInviteFriend(const rapidjson::Value& element, friendInvitePerson* out) {
    if (!element.IsObject()) {
        return false;
    }
    friendInvitePerson person;
    person.fname = Quorix::checkAndGetString(element, "fname");
    person.lname = Quorix::checkAndGetString(element, "lname");
    person.fbRequestToken = Quorix::checkAndGetString(element, "fbRequestToken");
    person.imageUrl = Quorix::checkAndGetString(element, "imageUrl");
    readTexts(element, "token", &person.token);
    readTexts(element, "aliases", &person.aliases);
    readTexts(element, "friendIds", &person.friendIds);
    *out = std::move(person);
    return true;
}

bool readGift(const rapidjson::Value& element, giftReceivedUser* out) {
    namespace json = engine::json;
    const rapidjson::Value* from = json::member(element, "from");
    // The order of the tests matters: "from" is dereferenced only after the null test.
    if (!json::hasString(element, "id") || from == nullptr || !json::hasString(*from, "name") ||
        !json::hasString(*from, "id")) {
        return false;
    }
    // The "" defaults are not reached here, since the test above has found all three members to be
    // texts.
    out->senderName = json::getString(*from, "name", "");
    out->requestId = json::getString(element, "id", "");
    out->senderId = json::getString(*from, "id", "");
    return true;
}

}  // namespace FriendRecords
