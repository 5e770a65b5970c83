/*
 * Holds the remotely set game variables, wraps the host calls for lives, events and the quest day,
 * and counts successive days of play. LeanplumVariablesCallback() reads a JSON file from the
 * writable directory and replaces each variable whose new value passes its check; the others keep
 * what they had. The lives getters ask the host each time and keep its last answer for when it
 * cannot be reached. isSuccessiveDays() compares today with the day it stored at its last call.
 */
#include "bridge/LeanPlumVariable.h"

#include <cmath>
#include <cstring>

#include "base/Clock.h"
#include "base/FileUtils.h"
#include "base/Json.h"
#include "base/Log.h"
#include "base/MainThread.h"
#include "base/UserDefault.h"
#include "bridge/HostCall.h"
#include "bridge/Quorix.h"
#include "data/Analytics.h"
#include "data/Counters.h"

using host::Arg;

// These values hold until LeanplumVariablesCallback() finds a usable replacement.
std::string LeanPlumVariable::promoTitle = "Promo Title";
std::string LeanPlumVariable::promoInfo =
    "PromoInfo this can be as long as you want.Take me to Inventory";
std::string LeanPlumVariable::ctaText = "OK";
std::string LeanPlumVariable::ctaAction = "facebook";
std::string LeanPlumVariable::promoLocation = "none";
int LeanPlumVariable::SugarPerPremium = 50;
double LeanPlumVariable::CoinFactorHealth = 1.0;
double LeanPlumVariable::CoinFactorSugar = 0.5;
// This start value is not an absolute path, so scorePicturePath() uses the writable directory
// until a usable one arrives.
std::string LeanPlumVariable::ExternalPath = "yo mama is so Fat!";

bool LeanPlumVariable::isPromoReady = true;
bool LeanPlumVariable::m_isFirstSession = true;
bool LeanPlumVariable::m_isS2 = false;

// The last answers of the host. The start values 6 and 1 are repeated in getLifes() and
// numberOfMinsForNextLife() for calls from other threads; change them together.
int LeanPlumVariable::lifes = 6;
int LeanPlumVariable::timeDiff = 1;

namespace {

// The cached answers belong to the main thread, which reads them every frame: another thread
// gets the host's answer (or the start value) and leaves the cache alone.
int askHost(const char* method, int* cache, int startValue) {
    if (!engine::MainThread::isCurrent()) {
        engine::log("LeanPlumVariable: %s asked on another thread; the cached value is kept",
                    method);
        return HostCall::invokeInt(HostCall::onClass(method, "()I"), startValue);
    }
    *cache = HostCall::invokeInt(HostCall::onClass(method, "()I"), *cache);
    // When the host cannot answer, the old cache value was its own fallback, so the last known
    // answer is returned.
    return *cache;
}

}  // namespace

int LeanPlumVariable::getLifes() {
    return askHost("getLifesCount", &lifes, 6);
}

int LeanPlumVariable::numberOfMinsForNextLife() {
    return askHost("getTimeInterval", &timeDiff, 1);
}

// Leaves the cached count alone; it catches up at the next getLifes() on the main thread that the
// host answers.
void LeanPlumVariable::setLifes(int lives) {
    HostCall::invoke(HostCall::onActivity("setLifes", "(I)V", {Arg::integer(lives)}));
}

void LeanPlumVariable::addLifes(int lives) {
    HostCall::invoke(HostCall::onActivity("addLifes", "(I)V", {Arg::integer(lives)}));
}

void LeanPlumVariable::consumeLife() {
    HostCall::invoke(HostCall::onClass("consumeLife", "()V"));
}

void LeanPlumVariable::leanplumSetUserAttributes(std::string json) {
    HostCall::invoke(HostCall::onClass("leanplumSetUserAttributes", "(Ljava/lang/String;)V",
                                       {Arg::text(std::move(json))}));
}

void LeanPlumVariable::logOnLeanPlum(std::string event) {
    HostCall::invoke(
        HostCall::onActivity("logEvent", "(Ljava/lang/String;)V", {Arg::text(std::move(event))}));
}

// In the signature, D is a Java double, so the value goes in as Arg::real. The signature and the
// argument list must change together, in the same order.
void LeanPlumVariable::logOnLeanPlum(std::string event, double value) {
    HostCall::invoke(HostCall::onClass("logEventWithSingleParameter", "(Ljava/lang/String;D)V",
                                       {Arg::text(std::move(event)), Arg::real(value)}));
}

void LeanPlumVariable::logOnLeanPlumWithParams(std::string event, std::string param, double value) {
    HostCall::invoke(HostCall::onActivity(
        "logEventWithParameters", "(Ljava/lang/String;Ljava/lang/String;D)V",
        {Arg::text(std::move(event)), Arg::text(std::move(param)), Arg::real(value)}));
}

void LeanPlumVariable::resetFiles() {
    HostCall::invoke(HostCall::onActivity("resetFiles", "()V"));
}

void LeanPlumVariable::setQuestFinishDay() {
    HostCall::invoke(HostCall::onActivity("setQuestFinishDay", "()V"));
}

int LeanPlumVariable::getQuestFinishDay() {
    return HostCall::invokeInt(HostCall::onActivity("getQuestFinishDay", "()I"), 0);
}

std::string LeanPlumVariable::getCurrJNI() {
    // Filled in by hand because onClass() would name the activity class, while this method belongs
    // to the engine's helper class.
    host::Call call;
    call.className = HostCall::engineHelperClass();
    call.method = HostCall::deviceModelMethod();
    call.signature = "()Ljava/lang/String;";
    call.kind = host::Kind::Static;
    return HostCall::invokeString(call, "");
}

// --- callbacks of the Java side

namespace {

namespace json = engine::json;

void readText(const rapidjson::Value& file, const char* key, std::string* out) {
    if (!json::hasString(file, key)) {
        engine::log("LeanplumVariablesCallback: \"%s\" missing or not a text; kept", key);
        return;
    }
    *out = json::getString(file, key, *out);
}

// A factor that multiplies coins: any finite, non-negative number.
void readFactor(const rapidjson::Value& file, const char* key, double* out) {
    // The default -1.0 fails the range test, so a missing factor is refused like a negative one.
    // Zero passes.
    double value = json::getDouble(file, key, -1.0);
    if (!json::hasNumber(file, key) || !std::isfinite(value) || value < 0.0) {
        engine::log("LeanplumVariablesCallback: \"%s\" missing or not a usable number; kept", key);
        return;
    }
    *out = value;
}

}  // namespace

void LeanPlumVariable::LeanplumVariablesCallback() {
    std::string path = engine::FileUtils::getWritablePath() + "/LeanplumVairables.json";
    std::string text = get_file_contents(path.c_str());
    rapidjson::Document file;
    fillGameData(file, text.c_str());
    // Up to here nothing has changed. From here on each variable is judged on its own, so one bad
    // entry does not hold back the others.
    if (file.HasParseError() || !file.IsObject()) {
        engine::log("LeanplumVariablesCallback: no usable %s; the remote variables are kept",
                    path.c_str());
        return;
    }
    readText(file, "promoTitle", &promoTitle);
    readText(file, "promoInfo", &promoInfo);
    readText(file, "ctaText", &ctaText);
    // Read into a copy so that a refused link leaves ctaAction as it was. A bare "link" has
    // nothing after its fifth character, so isWebLink() gets an empty text and refuses it.
    std::string action = ctaAction;
    readText(file, "ctaAction", &action);
    // A link action carries its link after its first five characters ("link:https://...").
    if (action.find("link") != std::string::npos &&
        !isWebLink(action.size() > 5 ? action.substr(5) : std::string())) {
        engine::log("LeanplumVariablesCallback: \"ctaAction\" is not an http or https link; kept");
    } else {
        // An action without "link" in it, such as "facebook", comes straight here.
        ctaAction = action;
    }
    readText(file, "promoLocation", &promoLocation);
    // Zero is accepted; a negative number or another kind keeps the old value.
    if (json::hasInt(file, "SugarPerPremium") && json::getInt(file, "SugarPerPremium", 0) >= 0) {
        SugarPerPremium = json::getInt(file, "SugarPerPremium", SugarPerPremium);
    } else {
        engine::log("LeanplumVariablesCallback: \"SugarPerPremium\" missing or not a count; kept");
    }
    readFactor(file, "CoinFactorHealth", &CoinFactorHealth);
    readFactor(file, "CoinFactorSugar", &CoinFactorSugar);
    if (json::hasString(file, "ExternalPath")) {
        std::string directory = scorePictureDirectory(json::getString(file, "ExternalPath", ""));
        if (directory.empty()) {
            engine::log(
                "LeanplumVariablesCallback: \"ExternalPath\" is not an absolute "
                "directory; kept");
        } else {
            // Stores the tidied path, not the text from the file.
            ExternalPath = directory;
        }
    } else {
        engine::log("LeanplumVariablesCallback: \"ExternalPath\" missing or not a text; kept");
    }
    // The text goes in as an argument, so a percent sign in it is not taken for a format.
    engine::log("%s", text.c_str());
}

void LeanPlumVariable::doneWithPromo() {
    isPromoReady = true;
}

// Splits the path at its slashes and rebuilds it without empty and "." parts: "/a//b/./" becomes
// "/a/b". A relative path, a ".." part or a control character gives "", and so does "/" alone,
// because no part is left to keep.
std::string LeanPlumVariable::scorePictureDirectory(const std::string& requested) {
    // The Java side reads the picture from a place of its own (external storage, outside the
    // app's directory), so any absolute directory is taken; the name of the file is fixed.
    if (requested.empty() || requested[0] != '/') {
        return "";
    }
    std::string kept;
    size_t start = 1;
    // start may equal the size after a trailing slash; substr() then gives an empty part, which is
    // dropped.
    while (start <= requested.size()) {
        size_t end = requested.find('/', start);
        if (end == std::string::npos) {
            end = requested.size();
        }
        std::string part = requested.substr(start, end - start);
        // Taken as unsigned, so UTF-8 bytes from 0x80 up do not turn negative and fall under the
        // 0x20 limit.
        for (unsigned char c : part) {
            if (c < 0x20 || c == 0x7f) {
                return "";
            }
        }
        // Refused rather than resolved, so the result cannot climb out of the directories it
        // names. A name such as "a..b" passes, because the whole part is compared.
        if (part == "..") {
            return "";
        }
        if (!part.empty() && part != ".") {
            kept += "/" + part;
        }
        start = end + 1;
    }
    return kept;
}

std::string LeanPlumVariable::scorePicturePath() {
    // Checked at use as well, since ExternalPath may still hold its start value.
    std::string directory = scorePictureDirectory(ExternalPath);
    if (directory.empty()) {
        engine::log(
            "LeanPlumVariable: no usable picture directory; the score picture goes to "
            "the writable directory");
        directory = engine::FileUtils::getWritablePath();
    }
    return directory + kScorePictureName;
}

// Accepts only a lower-case scheme with at least one character after it, and no spaces or control
// characters anywhere.
bool LeanPlumVariable::isWebLink(const std::string& url) {
    size_t schemeLength = 0;
    if (url.compare(0, 7, "http://") == 0) {
        schemeLength = 7;
    } else if (url.compare(0, 8, "https://") == 0) {
        schemeLength = 8;
    } else {
        return false;
    }
    if (url.size() == schemeLength) {
        return false;
    }
    for (unsigned char c : url) {
        if (c <= 0x20 || c == 0x7f) {
            return false;
        }
    }
    return true;
}

// --- day clock

namespace {

// The day of the year (from 1) of a local date.
int dayOfYear(const std::tm& date) {
    static const int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int year = date.tm_year + 1900;
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    int day = 0;
    // Adds the full months before the date; tm_mon counts from 0. For 1 March that is 31 + 28 + 1
    // = 60, or 61 in a leap year.
    for (int month = 0; month < date.tm_mon && month < 12; ++month) {
        day += kMonthDays[month];
        // Index 1 is February, so the leap day counts only for dates from March on.
        if (month == 1 && leap) {
            day += 1;
        }
    }
    return day + date.tm_mday;
}

}  // namespace

int LeanPlumVariable::getDayOfYear() {
    return dayOfYear(engine::Clock::localTime());
}

namespace {

// Days since 1970-01-01 of the proleptic Gregorian date (the civil-from-days inverse).
long long daysFromCivil(long long year, unsigned month, unsigned day) {
    // January and February count as the end of the year before, which puts the leap day last in
    // the counted year.
    year -= month <= 2 ? 1 : 0;
    // Shifting negative years by 399 makes the division round down instead of towards zero.
    long long era = (year >= 0 ? year : year - 399) / 400;
    unsigned yearOfEra = static_cast<unsigned>(year - era * 400);
    // Counted from 1 March as 0, so 1 January gives (153 * 10 + 2) / 5 + 1 - 1 = 306. This local
    // hides the function of the same name.
    unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // For 1970-01-01 the year is 1969, so era is 4, yearOfEra 369 and dayOfEra 135080: 584388 +
    // 135080 - 719468 = 0.
    return era * 146097 + static_cast<long long>(dayOfEra) - 719468;
}

// Day `dayOfYear` (from 1; 0 is the last day of the year before) of the year, as a day count.
long long dayNumber(long long year, long long dayOfYear) {
    return daysFromCivil(year, 1, 1) + dayOfYear - 1;
}

}  // namespace

bool LeanPlumVariable::isSuccessiveDays() {
    engine::UserDefault& settings = engine::UserDefault::getInstance();
    // One reading of the clock: a year and a day taken apart could straddle midnight of 1 January.
    const std::tm now = engine::Clock::localTime();
    const int year = now.tm_year + 1900;
    const int today = dayOfYear(now);
    // With nothing stored, yesterday is assumed, so the first call ever counts one day. On 1
    // January that default is 0, which dayNumber() takes as 31 December.
    const int last = settings.getIntegerForKey("day", today - 1);
    // Settings written before the year was kept: a stored day after today is last year's.
    const int lastYear = settings.hasKey("dayYear") ? settings.getIntegerForKey("dayYear", year)
                         : last <= today            ? year
                                                    : year - 1;
    // Day counts make the turn of the year work: from day 365 of 2023 to day 1 of 2024 the gap is
    // 1.
    const long long gap = dayNumber(year, today) - dayNumber(lastYear, last);
    // Stored before the result is decided, so a broken run also starts again from today. Day and
    // year belong together and must both be written.
    settings.setIntegerForKey("day", today);
    settings.setIntegerForKey("dayYear", year);
    // A negative gap means the clock went back, and more than 1 means a day was missed.
    if (gap < 0 || gap > 1) {
        Analytics::sharedAnalytics()->resetValue(NUMBER_OF_DAYS_IN_SUCCESTION);
        return false;
    }
    // A second call on the same day adds 0 and still returns true.
    Analytics::sharedAnalytics()->addValue(NUMBER_OF_DAYS_IN_SUCCESTION,
                                           static_cast<uint16_t>(gap));
    return true;
}

std::string LeanPlumVariable::get_file_contents(const char* path) {
    std::string data;
    // Every file read this way is parsed as outside JSON, which has a size limit of its own:
    // a larger file is refused before it is read.
    if (path == nullptr ||
        !engine::FileUtils::readFile(path, &data, engine::json::kMaxOutsideText)) {
        // An unreadable file and an empty one look the same to the caller.
        return "";
    }
    return data;
}

bool LeanPlumVariable::writeStringToFile(std::string path, std::string data) {
    if (!engine::FileUtils::writeFileAtomically(path, data)) {
        engine::log("Could not open file: %s", path.c_str());
        return false;
    }
    return true;
}

void LeanPlumVariable::fillGameData(rapidjson::Document& document, const char* text) {
    // Files go through the same parser as the host's answers.
    Quorix::fillGameData(document, text);
}
