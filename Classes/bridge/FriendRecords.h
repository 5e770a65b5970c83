#pragma once
// The friend and gift records that the login and friend-list answers of the Java side fill, and
// the readers that build them from one element of an answer's "data" array.
//
// Every answer is outside input: a reader checks the element's kind and each member's kind
// before it reads it. A text member that is missing, null or of another kind reads as " " (one
// space); a string list that is missing or not an array reads as empty, and list elements that
// are not texts are skipped.

#include <rapidjson/document.h>

#include <string>
#include <vector>

// A friend who also plays (Facebook or Google+).
struct friendInAppPerson {
    std::string fname;
    std::string lname;
    std::string imageUrl;
    std::string gender;  // never set from an answer; the gift cache keeps it
    std::string nid;
    std::vector<std::string> token;
    std::vector<std::string> aliases;
    std::vector<std::string> friendIds;
};

// A Facebook friend who can be invited.
struct friendInvitePerson {
    std::string fname;
    std::string lname;
    std::string fbRequestToken;  // the id an invite request is sent to
    std::string imageUrl;
    std::vector<std::string> token;
    std::vector<std::string> aliases;
    std::vector<std::string> friendIds;
};

// One received Facebook gift request.
struct giftReceivedUser {
    std::string senderName;
    std::string requestId;
    std::string senderId;
};

namespace FriendRecords {

// Which member names the friend and whether the first "FB|" is taken off its id.
struct InAppShape {
    const char* nameKey = "fname";  // "nickName" in the Google+ lists
    bool stripFbPrefix = true;
};

// Build one record from an element of "data"; false (the record untouched) when the element is
// not an object.
bool readInAppFriend(const rapidjson::Value& element, const InAppShape& shape,
                     friendInAppPerson* out);
bool readInviteFriend(const rapidjson::Value& element, friendInvitePerson* out);
// A gift request must be complete: "id" a text and "from" an object with the texts "name" and
// "id"; false otherwise.
bool readGift(const rapidjson::Value& element, giftReceivedUser* out);

}  // namespace FriendRecords
