#include "bridge/LeanPlumVariable.h"

#include "base/Clock.h"
#include "base/FileUtils.h"
#include "base/Log.h"
#include "bridge/HostCall.h"
#include "bridge/Quorix.h"

using host::Arg;

std::string LeanPlumVariable::promoTitle = "Promo Title";
std::string LeanPlumVariable::promoInfo =
    "PromoInfo this can be as long as you want.Take me to Inventory";
std::string LeanPlumVariable::ctaText = "OK";
std::string LeanPlumVariable::ctaAction = "facebook";
std::string LeanPlumVariable::promoLocation = "none";
int LeanPlumVariable::SugarPerPremium = 50;
double LeanPlumVariable::CoinFactorHealth = 1.0;
double LeanPlumVariable::CoinFactorSugar = 0.5;
std::string LeanPlumVariable::ExternalPath = "yo mama is so Fat!";

bool LeanPlumVariable::isPromoReady = true;
bool LeanPlumVariable::m_isFirstSession = true;
bool LeanPlumVariable::m_isS2 = false;

int LeanPlumVariable::lifes = 6;
int LeanPlumVariable::timeDiff = 1;

int LeanPlumVariable::getLifes() {
    lifes = HostCall::invokeInt(HostCall::onClass("getLifesCount", "()I"), lifes);
    return lifes;
}

int LeanPlumVariable::numberOfMinsForNextLife() {
    timeDiff = HostCall::invokeInt(HostCall::onClass("getTimeInterval", "()I"), timeDiff);
    return timeDiff;
}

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
    host::Call call;
    call.className = HostCall::engineHelperClass();
    call.method = HostCall::deviceModelMethod();
    call.signature = "()Ljava/lang/String;";
    call.kind = host::Kind::Static;
    return HostCall::invokeString(call, "");
}

int LeanPlumVariable::getDayOfYear() {
    static const int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    std::tm now = engine::Clock::localTime();
    int year = now.tm_year + 1900;
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    int day = 0;
    for (int month = 0; month < now.tm_mon && month < 12; ++month) {
        day += kMonthDays[month];
        if (month == 1 && leap) {
            day += 1;
        }
    }
    return day + now.tm_mday;
}

std::string LeanPlumVariable::get_file_contents(const char* path) {
    std::string data;
    if (path == nullptr || !engine::FileUtils::readFile(path, &data)) {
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
    Quorix::fillGameData(document, text);
}
