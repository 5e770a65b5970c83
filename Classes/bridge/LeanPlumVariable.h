#pragma once
// Lives, remote variables, the day clock and the whole-file helpers of the bridge.
//
// The Java side owns the lives and their refill clock; the game sees them through host calls
// and keeps the last answers. Remote variables arrive in "LeanplumVairables.json" in the
// writable directory.

#include <rapidjson/document.h>

#include <string>

class LeanPlumVariable {
  public:
    // --- remote variables (initial values hold until the first LeanplumVariablesCallback)
    static std::string promoTitle;
    static std::string promoInfo;
    static std::string ctaText;
    static std::string ctaAction;
    static std::string promoLocation;
    static int SugarPerPremium;
    static double CoinFactorHealth;
    static double CoinFactorSugar;
    static std::string ExternalPath;

    // --- flags
    static bool isPromoReady;
    static bool m_isFirstSession;
    static bool m_isS2;

    // --- lives: the last values the host returned
    static int lifes;
    static int timeDiff;

    // --- host calls
    // Current lives; the host's answer is kept in `lifes`, which is returned when the host
    // lacks the method. Only a call on the main thread writes `lifes`: on another thread the
    // host's answer (6 without the method) is returned and the cache left alone.
    static int getLifes();
    // Minutes to the next life; kept in `timeDiff`, returned when the host lacks the method.
    // Written on the main thread only, as `lifes` (1 without the method elsewhere).
    static int numberOfMinsForNextLife();
    static void setLifes(int lives);
    static void addLifes(int lives);
    static void consumeLife();
    static void leanplumSetUserAttributes(std::string json);
    static void logOnLeanPlum(std::string event);
    static void logOnLeanPlum(std::string event, double value);
    static void logOnLeanPlumWithParams(std::string event, std::string param, double value);
    static void resetFiles();
    static void setQuestFinishDay();
    // 0 when the host lacks the method.
    static int getQuestFinishDay();
    // The device model from the engine's Java support class; "" when it is missing. The text is
    // the caller's own copy.
    static std::string getCurrJNI();

    // --- callbacks of the Java side
    // Reads "LeanplumVairables.json" in the writable directory into the remote variables. The
    // file is outside input: a missing or unparsable file, a missing key or a value of another
    // kind (or out of range) keeps that variable's previous value. "ExternalPath" is kept only
    // when scorePictureDirectory() accepts it; a "ctaAction" link other than http or https is
    // refused.
    static void LeanplumVariablesCallback();
    // The promotion box may be shown.
    static void doneWithPromo();

    // The directory for the shared score picture named by the text: an absolute directory with
    // no ".." part and no control character, returned without "." parts, doubled slashes or a
    // trailing slash; "" for anything else (a relative path, "/" alone).
    static std::string scorePictureDirectory(const std::string& requested);
    // Where the score picture is written for sharing: "ExternalPath" followed by the fixed name
    // "/score.png", or the writable directory's "/score.png" while "ExternalPath" names no
    // usable directory (its start value names none). A remote value can only choose the
    // directory of that one file.
    static std::string scorePicturePath();
    static constexpr const char* kScorePictureName = "/score.png";
    // True for an http or https link with something after the scheme and no control character
    // or space: the only links the promotion box opens.
    static bool isWebLink(const std::string& url);

    // --- day clock
    // Today's day of the year in local time: 1 for 1 January, up to 365 or 366.
    static int getDayOfYear();
    // Counts a day of play (once, at start-up): the same day adds 0 and the next day adds 1 to
    // NUMBER_OF_DAYS_IN_SUCCESTION; a gap of more days, or a clock that went back, resets its
    // per-run value and returns false. The setting "day" keeps the day of the year as before,
    // "dayYear" its year, so that the count goes on across 1 January. Not flushed here.
    static bool isSuccessiveDays();

    // --- files and parsing
    // The whole file as bytes; "" when it cannot be opened.
    static std::string get_file_contents(const char* path);
    // Replaces the file with the data atomically (the old file survives any failure); logs
    // "Could not open file: <path>" and returns false when it could not be written.
    static bool writeStringToFile(std::string path, std::string data);
    // Parses the text; logs "Error Parsing: %s" on failure and leaves the error in the document.
    static void fillGameData(rapidjson::Document& document, const char* text);
};
