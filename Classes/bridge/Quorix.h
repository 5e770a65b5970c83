#pragma once
// The game's calls to the app's Java activity: logins, friends and gifts, sharing, Google Play
// Games, analytics rows and logs, notifications, links and pages, plus the small JSON and text
// helpers that the host callbacks use.
//
// Every call is fire-and-forget or answers at once; answers that take time arrive later through
// the native callbacks. A method the host lacks is skipped and the call returns its default.

#include <rapidjson/document.h>

#include <map>
#include <string>
#include <vector>

#include "bridge/FriendRecords.h"

// The friend-picker filter passed unchanged to the host; the game passes 1.
enum TokkoFilter { TOKKO_FILTER_ALL = 0, TOKKO_FILTER_IN_APP = 1 };

class Quorix {
  public:
    // --- stores filled by the Java side's answers (HostCallbacks), for the whole process.
    // Screens observe the answers' notifications and read these.

    // The player's id from the player service; the second field of most analytics rows.
    static std::string qevid;
    // Friend and gift lists; each answer replaces its list.
    static std::vector<friendInAppPerson> inAppFbFriends;
    static std::vector<friendInvitePerson> inviteFbFriends;
    static std::vector<friendInAppPerson> inAppGpFriends;
    static std::vector<friendInAppPerson> allGpFriends;
    static std::vector<giftReceivedUser> m_fbGiftUser;
    // The sender's name of the last gift from the messaging app.
    static std::string tokkoGiftName;
    // The raw texts of the last answers.
    static std::string newMessgae;
    static std::string canonicalIds;
    static std::string errorResponseJson;
    static std::string userDataResponse;
    static std::string gpUserJson;
    static std::string fbUserJson;
    static std::string qevUserJson;
    static std::string inAppFbFriendsJson;
    static std::string allFbFriendsJson;
    static std::string inAppGpFriendsJson;
    static std::string allGpFriendsJson;
    static std::string pickerTokkoFriendsJson;
    // Display prices by store product id: each price answer sets the prices it carries as text
    // and keeps the others; a product that never had a usable price has no entry (readers show
    // "Buy").
    static std::map<std::string, std::string> skuPriceMap;

    // --- logins
    static bool isLoggedInFB();
    static bool isLoggedInGoogle();
    static void doFacebookLogin();
    static void doGooglePlusLogin();
    static void doGooglePlusSignOut();
    static void doTokkoLogin();
    // Logs "CALLING DO QEV LOGIN" once the method was found.
    static void doQevLogin();
    static bool isNetworkConnected();
    static bool isTokkoInstalled();

    // --- friends and gifts
    static void getAllFbFriends();
    static void getInAppFbFriends();
    static void getAllGoogleFriends();
    static void getInAppGoogleFriends();
    static void getFbRequestData();
    // The ids go to the host joined by ","; true when the host took the request (its fate is
    // never reported), false when it has no method to send it.
    static bool sendFbRequest(std::vector<std::string> ids, std::string payload);
    // The ids go to the host as {"ids":[...]}.
    static void clearFbData(std::vector<std::string> ids);
    static void sendGiftRequestFb(std::string data);
    static void getTokkoFriendsPickerDialog(int limit, TokkoFilter filter, int mode);
    static void sendTokkoMessage(std::string a, std::string b, std::string c, std::string d,
                                 std::string e, std::string f, std::string g, std::string h);
    static void getQevIdsForFbIds(std::string ids);

    // --- sharing
    // Only when logged in to Facebook.
    static void sharePhotoOnFB(const char* path);
    static void sharePhotoIntent(std::string path, std::string text);
    static void shareIntent(std::string text);
    static void shareScreenshot(std::string path);

    // --- Google Play Games: each does nothing while signed out of Google.
    static void displayAllLeaderboards();
    static void displayAchievements();
    static void updateLeaderboardScore(std::string board, std::string score);
    static void displayLeaderboard(std::string board);
    static void unlockAchievement(std::string id);

    // --- analytics and logs
    // One analytics row of ten texts, passed unchanged.
    static void logCounter(std::string event, std::string playerId, std::string v1, std::string v2,
                           std::string v3, std::string v4, std::string v5, std::string v6,
                           std::string v7, std::string v8);
    static void Log(std::string tag, std::string text);
    static void showToastWithMsg(std::string text);

    // --- platform user data
    static void setUserDataBulk(std::string json);
    static void setUserData(std::string key, std::string value);
    static std::string getUserDataLocal(std::string key, std::string defaultText);
    static void getUserDataAsync(std::string key);
    // Logs "returning: %s" with the default when the host has no answer.
    static std::string getGameCommonLocal(std::string key, std::string defaultText);

    // --- notifications
    static void setNotifications(bool on);
    static bool getNotifications();
    static std::string getCurrentNotification();
    static std::string getAllNotifications();
    static void cancelNotification();
    static void sendGCM(std::string a, std::string b);
    static void sendGcmWithFbIds(std::string a, std::string b);
    static void setEngagement(std::string text);
    static void initQMV(std::string a, std::string b);
    static void openQMVPage();

    // --- pages and links
    static void openURL(std::string url);
    static void openFacebookPage(std::string pageId);
    static void openMoreGamesPage();
    static void openAbPopUp();
    static void openCouponsPage();
    static void unlockCoupon(std::string code);

    // --- JSON and text helpers for the host callbacks
    // Parses outside text (iteratively, under a size cap); logs "Error Parsing: %s" on failure
    // and leaves the error in the document for the caller to test.
    static void fillGameData(rapidjson::Document& document, const char* text);
    // The member's text when it exists and holds text; otherwise " " (a single space).
    static std::string checkAndGetString(const rapidjson::Value& object, std::string key);
    // Replaces the first occurrence in place and returns a copy of the result.
    static std::string findAndReplace(std::string& text, std::string search,
                                      std::string replacement);
    // The items joined by ",".
    static std::string VectorToString(std::vector<std::string> items);
    // {"key":["a","b"]}, escaped as JSON requires.
    static std::string vectorToJson(std::string key, std::vector<std::string> items);
};

// The same host method as Quorix::showToastWithMsg, as a free function.
void showToastMsg(std::string text);
