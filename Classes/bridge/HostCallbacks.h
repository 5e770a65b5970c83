#pragma once
// What the Java side's answers to the login, friend, gift and message requests do in the game.
// The exported native callbacks turn their Java arguments into UTF-8 text and call these; each
// keeps the answer in the statics of Quorix, may write a setting, and posts its notification
// through the notification centre with no object, so the observers run inside the call.
//
// Every answer is outside input. A JSON answer is an envelope {"responseStatus": text, "data":
// ...}; only "SUCCESS" is a success. Whatever the text holds (unparsable, the wrong kinds, a
// malformed element, which is skipped while the others are kept), a callback finishes and posts
// where it says it posts. Answers are never logged: the logs get their status and size only.
//
// All of them must be called on the engine's main thread; nothing here takes a lock.

#include <cstddef>
#include <string>

class HostCallbacks {
  public:
    // Posts "TOKKOAPP_CONNECTED" for status 0, else "TOKKOAPP_NOTCONNECTED".
    static void tokkoConnectionCallback(int status);
    // The host's lives changed: posts "LIFE_UPDATED".
    static void lifesUpdated();

    // Raw answers, kept as they are: each stores its text and posts its notification.
    static void setErrorResponse(const std::string& text);         // "ERROR_RESPONSE"
    static void newGcm(const std::string& text);                   // "New_Message"
    static void tokkoGiftCallBack(const std::string& senderName);  // "New_Message"
    static void getGameUserData(const std::string& text);          // "GAME_USER_DATA"
    static void setGPlusUserData(const std::string& text);         // "GPUSERDATA_JSON"
    static void setCanonicalIds(const std::string& text);          // "CANONICAL_IDS"
    static void setTokkoFriendPickerData(
        const std::string& text);  // "TOKKOPICKERFRIENDS_DATA_JSON"
    // Facebook login: stores the text; sets and flushes the setting "isFbLoggedin" for every
    // answer but one that says it is an error (an envelope whose "responseStatus" is not
    // "SUCCESS", or an object with an "error" member): the user's data may come bare or in the
    // envelope. Posts "FBUSERDATA_JSON" for every answer.
    static void setFbUserData(const std::string& text);
    // Whether a Facebook login answer says the login failed (the rule above).
    static bool isFailedFacebookLogin(const std::string& text);

    // Friend and gift lists. Each answer replaces its list (a failure leaves it empty) and posts
    // its notification whether or not it is a success. A list keeps at most kMaxListEntries
    // entries (the rest are logged and dropped).
    static constexpr size_t kMaxListEntries = 5000;
    static void setFBInAppFriendData(const std::string& json);     // "FBINAPPFRIENDS_DATA_JSON"
    static void setFBAllFriendData(const std::string& json);       // "FBALLFRIENDS_DATA_JSON"
    static void setGPlusInAppFriendData(const std::string& json);  // "GPINAPPFRIENDS_DATA_JSON"
    static void setGPlusAllFriendData(const std::string& json);    // "GPALLFRIENDS_DATA_JSON"
    static void setFbRequestData(const std::string& json);         // "FB_REQUEST_DATA_GOT"
    // Player-service login: on success the player's id "data"."nid" goes to Quorix::qevid and
    // the setting "qevid" (a missing id keeps the previous one) and "USER_DATA_JSON" is posted;
    // a failure changes nothing and posts nothing.
    static void setQevUserData(const std::string& json);

    // Empties every store of Quorix and forgets the purchases under way, as at load (tests).
    static void clearStores();
};
