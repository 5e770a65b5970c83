/*
 * Checks the day count, file access, remotely set variables and successive-day counter of
 * LeanPlumVariable. Dates come from a fixed clock, so a case can place "today" on either side of a
 * year's end. Remote variables travel through a JSON file in the writable directory: a test writes
 * it, runs the callback, then reads the static members, where a refused value must leave the
 * earlier one standing. Those members, the settings and the analytics counters are shared by the
 * whole process, so the fixtures save, restore or reset them around each test.
 */
#include "bridge/LeanPlumVariable.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <string>

#include "base/Clock.h"
#include "base/FileUtils.h"
#include "base/Json.h"
#include "base/UserDefault.h"
#include "data/Analytics.h"
#include "support/TestEnvironment.h"

namespace {

// Noon UTC of a calendar date (the tests run in UTC).
std::time_t noon(int year, int month, int day) {
    // The fields start at zero, then take the offsets std::tm uses: years from 1900 and months
    // from 0, so March 2026 is 126 and 2. Noon keeps the moment well away from a change of date.
    std::tm date{};
    date.tm_year = year - 1900;
    date.tm_mon = month - 1;
    date.tm_mday = day;
    date.tm_hour = 12;
    return timegm(&date);
}

using LeanPlumVariableTest = zozi_test::GameTest;

TEST_F(LeanPlumVariableTest, DayOfYear) {
    struct Case {
        int year, month, day, expected;
    };
    // The rows sit around the end of February and of the year, where leap years matter. 1 March is
    // day 31 + 28 + 1 = 60 in 2026 and 61 in 2024. 2000 is a leap year because 400 divides it,
    // while 2100 and 1900 are not.
    const Case cases[] = {
        {2026, 1, 1, 1},     {2026, 2, 28, 59}, {2026, 3, 1, 60},    {2026, 12, 31, 365},
        {2024, 2, 29, 60},   {2024, 3, 1, 61},  {2024, 12, 31, 366}, {2000, 3, 1, 61},
        {2000, 12, 31, 366}, {2100, 3, 1, 60},  {2100, 12, 31, 365}, {1900, 12, 31, 365},
        {2026, 7, 4, 185},
    };
    for (const Case& c : cases) {
        // A 32-bit time_t (32-bit ARM phones) holds 1901-12-13 to 2038-01-19 only; timegm's
        // -1 would be read as 1969-12-31, whose day happens to match some rows.
        if (sizeof(std::time_t) < 8 && (c.year < 1902 || c.year > 2037)) {
            continue;
        }
        const std::time_t time = noon(c.year, c.month, c.day);
        ASSERT_NE(time, static_cast<std::time_t>(-1)) << c.year << "-" << c.month << "-" << c.day;
        engine::Clock::setFixedTime(time);
        EXPECT_EQ(LeanPlumVariable::getDayOfYear(), c.expected)
            << c.year << "-" << c.month << "-" << c.day;
        // The same count as the C library's own.
        EXPECT_EQ(LeanPlumVariable::getDayOfYear(), engine::Clock::localTime().tm_yday + 1);
    }
}

TEST_F(LeanPlumVariableTest, FileContents) {
    std::string empty = writable_ + "/empty.json";
    std::string binary = writable_ + "/binary.dat";
    zozi_test::writeFile(empty, "");
    // The length of 6 is given because the text holds a zero byte; without it the string would end
    // after "a". Reading must return the zero, the line break and the 0xFF byte unchanged.
    zozi_test::writeFile(binary, std::string("a\0b\r\n\xFF", 6));
    EXPECT_EQ(LeanPlumVariable::get_file_contents(empty.c_str()), "");
    EXPECT_EQ(LeanPlumVariable::get_file_contents(binary.c_str()), std::string("a\0b\r\n\xFF", 6));
    EXPECT_EQ(LeanPlumVariable::get_file_contents((writable_ + "/missing").c_str()), "");
    EXPECT_EQ(LeanPlumVariable::get_file_contents(writable_.c_str()), "");  // a directory
    // A null path gives an empty string, as a missing file does, so a caller cannot tell an empty
    // file from one that could not be read.
    EXPECT_EQ(LeanPlumVariable::get_file_contents(nullptr), "");
}

TEST_F(LeanPlumVariableTest, WriteStringToFileReplacesTheWholeFile) {
    std::string path = writable_ + "/GiftsFriends.json";
    // The old content is longer than the new one on purpose: writing over it without cutting the
    // file would leave its tail behind "{}".
    zozi_test::writeFile(path, "an older and much longer content");
    EXPECT_TRUE(LeanPlumVariable::writeStringToFile(path, "{}"));
    EXPECT_EQ(zozi_test::readFile(path), "{}");
    EXPECT_FALSE(engine::FileUtils::isFileExist(path + ".tmp"));
}

TEST_F(LeanPlumVariableTest, AFailedWriteKeepsTheOldFileAndSaysSo) {
    using Fault = engine::FileUtils::WriteFault;
    std::string path = writable_ + "/GiftsFriends.json";
    // Each round makes a different step of the write fail. The old file is put in place before the
    // fault is set, and the fault is taken away before the checks, so that only the write under
    // test is affected.
    for (Fault fault : {Fault::Open, Fault::ShortWrite, Fault::Fsync, Fault::Rename}) {
        zozi_test::writeFile(path, "old");
        engine::FileUtils::setWriteFaultForTesting(fault);
        zozi_test::LogCapture log;
        EXPECT_FALSE(LeanPlumVariable::writeStringToFile(path, "new data"));
        engine::FileUtils::setWriteFaultForTesting(Fault::None);
        EXPECT_EQ(zozi_test::readFile(path), "old") << static_cast<int>(fault);
        // The message is the same for all four faults, even when the file was opened and a later
        // step failed, so the log does not tell which step it was.
        EXPECT_TRUE(log.contains("Could not open file: " + path)) << static_cast<int>(fault);
        EXPECT_FALSE(engine::FileUtils::isFileExist(path + ".tmp")) << static_cast<int>(fault);
    }
    zozi_test::LogCapture log;
    // A real failure without an injected fault: the directory does not exist, and the write must
    // return false instead of creating it.
    EXPECT_FALSE(LeanPlumVariable::writeStringToFile(writable_ + "/no/such/dir/f.json", "x"));
    EXPECT_TRUE(log.contains("Could not open file: "));
}

// Keeps the remote variables of one test from leaking into the next.
class RemoteVariablesTest : public zozi_test::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        // Taken before the test body runs, so that TearDown can put back the values the test
        // found, whatever it changed.
        saved_ = Snapshot::take();
    }
    void TearDown() override {
        saved_.restore();
        GameTest::TearDown();
    }

    // The callback takes no path and looks for this file name itself, so the spelling has to stay
    // exactly as it is here.
    void writeVariables(const std::string& text) {
        zozi_test::writeFile(writable_ + "/LeanplumVairables.json", text);
    }

    // A copy of the remote variables, used both to undo a test's changes and to compare before
    // with after. A new variable needs a member here and a line in both take() and restore(), or
    // its value leaks into later tests.
    struct Snapshot {
        std::string promoTitle, promoInfo, ctaText, ctaAction, promoLocation, externalPath;
        int sugar = 0;
        double health = 0, sugarFactor = 0;
        bool promoReady = false;
        static Snapshot take() {
            // The values fill the members by position, so their order must follow the
            // declarations: six strings, the int, the two doubles, then the bool. Two strings
            // swapped here would compile without complaint.
            return {LeanPlumVariable::promoTitle,      LeanPlumVariable::promoInfo,
                    LeanPlumVariable::ctaText,         LeanPlumVariable::ctaAction,
                    LeanPlumVariable::promoLocation,   LeanPlumVariable::ExternalPath,
                    LeanPlumVariable::SugarPerPremium, LeanPlumVariable::CoinFactorHealth,
                    LeanPlumVariable::CoinFactorSugar, LeanPlumVariable::isPromoReady};
        }
        void restore() const {
            LeanPlumVariable::promoTitle = promoTitle;
            LeanPlumVariable::promoInfo = promoInfo;
            LeanPlumVariable::ctaText = ctaText;
            LeanPlumVariable::ctaAction = ctaAction;
            LeanPlumVariable::promoLocation = promoLocation;
            LeanPlumVariable::ExternalPath = externalPath;
            LeanPlumVariable::SugarPerPremium = sugar;
            LeanPlumVariable::CoinFactorHealth = health;
            LeanPlumVariable::CoinFactorSugar = sugarFactor;
            LeanPlumVariable::isPromoReady = promoReady;
        }
    };
    Snapshot saved_;
};

TEST_F(RemoteVariablesTest, AFullFileSetsEveryVariable) {
    writeVariables(R"({"promoTitle":"Big sale","promoInfo":"All walls half price",
        "ctaText":"Go","ctaAction":"link:https://shop.example/zozi","promoLocation":"main,map",
        "SugarPerPremium":75,"CoinFactorHealth":2.5,"CoinFactorSugar":1,
        "ExternalPath":"/storage/emulated/0/Pictures/"})");
    LeanPlumVariable::LeanplumVariablesCallback();
    EXPECT_EQ(LeanPlumVariable::promoTitle, "Big sale");
    EXPECT_EQ(LeanPlumVariable::promoInfo, "All walls half price");
    EXPECT_EQ(LeanPlumVariable::ctaText, "Go");
    EXPECT_EQ(LeanPlumVariable::ctaAction, "link:https://shop.example/zozi");
    EXPECT_EQ(LeanPlumVariable::promoLocation, "main,map");
    EXPECT_EQ(LeanPlumVariable::SugarPerPremium, 75);
    EXPECT_DOUBLE_EQ(LeanPlumVariable::CoinFactorHealth, 2.5);
    // The file holds the whole number 1, which must be accepted for a factor just as 2.5 is.
    EXPECT_DOUBLE_EQ(LeanPlumVariable::CoinFactorSugar, 1.0);
    // The closing slash of the requested path is dropped, so adding "/score.png" does not produce
    // a double slash.
    EXPECT_EQ(LeanPlumVariable::ExternalPath, "/storage/emulated/0/Pictures");
    EXPECT_EQ(LeanPlumVariable::scorePicturePath(), "/storage/emulated/0/Pictures/score.png");
}

TEST_F(RemoteVariablesTest, MissingOrMalformedValuesKeepThePreviousOnes) {
    const Snapshot before = Snapshot::take();
    // The null row has to come first, because later rows leave a file behind. The others are
    // broken JSON, a wrong top level, values of the wrong kind, and numbers out of range: 2.5 is
    // no whole number, 1e400 exceeds a double and 99999999999 a 32-bit int. One row uses the
    // delimiter x because its text contains a bracket followed by a quote, which would end a plain
    // raw string.
    const char* const files[] = {
        nullptr,  // no file at all
        "",
        "{\"promoTitle\":",
        "[\"promoTitle\",\"x\"]",
        "{}",
        R"({"promoTitle":7,"promoInfo":null,"ctaText":["x"],"ctaAction":{},"promoLocation":true,
            "SugarPerPremium":"75","CoinFactorHealth":"2","CoinFactorSugar":null,
            "ExternalPath":5})",
        R"({"SugarPerPremium":2.5,"CoinFactorHealth":-1,"CoinFactorSugar":1e400})",
        R"x({"SugarPerPremium":-3,"ctaAction":"link:javascript:alert(1)"})x",
        R"({"SugarPerPremium":99999999999})",
    };
    for (const char* file : files) {
        if (file != nullptr) {
            writeVariables(file);
        }
        LeanPlumVariable::LeanplumVariablesCallback();
        // Every row is compared with the one snapshot taken at the start, so a change slipping
        // through in any row also shows in the rows after it.
        const Snapshot after = Snapshot::take();
        const std::string what = file != nullptr ? file : "(no file)";
        EXPECT_EQ(after.promoTitle, before.promoTitle) << what;
        EXPECT_EQ(after.promoInfo, before.promoInfo) << what;
        EXPECT_EQ(after.ctaText, before.ctaText) << what;
        EXPECT_EQ(after.ctaAction, before.ctaAction) << what;
        EXPECT_EQ(after.promoLocation, before.promoLocation) << what;
        EXPECT_EQ(after.externalPath, before.externalPath) << what;
        EXPECT_EQ(after.sugar, before.sugar) << what;
        EXPECT_EQ(after.health, before.health) << what;
        EXPECT_EQ(after.sugarFactor, before.sugarFactor) << what;
    }
}

TEST_F(RemoteVariablesTest, OnlyWebLinksAreKeptAsLinkActions) {
    struct Case {
        const char* action;
        bool kept;
    };
    // Only actions starting with "link:" are held to the web rule: lower-case http or https,
    // something after the slashes, and no space. A bare "link" is refused, while other words such
    // as "donothing" pass.
    const Case cases[] = {
        {"link:https://a.example/x", true},
        {"link:http://a.example", true},
        {"googleplus", true},
        {"donothing", true},
        {"link:file:///etc/passwd", false},
        {"link:intent://x#Intent;end", false},
        {"link:https://", false},
        {"link:https://a b", false},
        {"link", false},
        {"link:HTTPS://a.example", false},
    };
    for (const Case& c : cases) {
        // A known value is set before each row, so a refused action shows as "facebook" and not as
        // whatever the previous row left.
        LeanPlumVariable::ctaAction = "facebook";
        // The action is pasted into the JSON unescaped, so a new row must not contain quotes or
        // backslashes.
        writeVariables(std::string(R"({"ctaAction":")") + c.action + "\"}");
        LeanPlumVariable::LeanplumVariablesCallback();
        EXPECT_EQ(LeanPlumVariable::ctaAction, c.kept ? c.action : "facebook") << c.action;
    }
}

TEST_F(RemoteVariablesTest, TheScorePictureGoesToAnAbsoluteDirectoryUnderItsFixedName) {
    struct Case {
        std::string requested;
        std::string kept;  // "" = refused: the previous directory stays
    };
    // Accepted paths are absolute and come back tidied: "/storage/emulated/0/./a//b/" loses the
    // dot, the empty part and the last slash. Refused are relative paths, the bare root, paths
    // with a ".." part even where it would stay harmless, and those with control characters such
    // as a newline or 0x7f.
    const Case cases[] = {
        {"/sdcard/Pictures", "/sdcard/Pictures"},
        {"/storage/emulated/0/./a//b/", "/storage/emulated/0/a/b"},
        {writable_ + "/shots", writable_ + "/shots"},
        {"pictures", ""},
        {"./a", ""},
        {"", ""},
        {"yo mama is so Fat!", ""},
        {"/", ""},
        {"/sdcard/../data/data/other.app", ""},
        {"/a/..", ""},
        {std::string("/sdcard/a\nb"), ""},
        {std::string("/sdcard/\x7f"), ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LeanPlumVariable::scorePictureDirectory(c.requested), c.kept) << c.requested;
        LeanPlumVariable::ExternalPath = "/previous";
        // Quoting escapes the newline and 0x7f rows as JSON needs. Pasted in raw, the newline
        // would make the file itself invalid, and the path would be refused for the wrong reason.
        writeVariables(R"({"ExternalPath":)" + engine::json::quote(c.requested) + "}");
        LeanPlumVariable::LeanplumVariablesCallback();
        EXPECT_EQ(LeanPlumVariable::ExternalPath, c.kept.empty() ? "/previous" : c.kept)
            << c.requested;
        EXPECT_EQ(LeanPlumVariable::scorePicturePath(),
                  (c.kept.empty() ? "/previous" : c.kept) + "/score.png");
    }
    // The start value names no directory: the picture then stays in the writable directory.
    LeanPlumVariable::ExternalPath = "yo mama is so Fat!";
    EXPECT_EQ(LeanPlumVariable::scorePicturePath(), writable_ + "/score.png");
}

TEST_F(RemoteVariablesTest, DoneWithPromoMakesThePromotionReady) {
    LeanPlumVariable::isPromoReady = false;
    LeanPlumVariable::doneWithPromo();
    EXPECT_TRUE(LeanPlumVariable::isPromoReady);
}

class SuccessiveDaysTest : public zozi_test::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        // Analytics is a shared object, so it is shut down here and again before the base
        // TearDown; counts then do not pass from one test to another.
        Analytics::shutdown();
    }
    void TearDown() override {
        Analytics::shutdown();
        GameTest::TearDown();
    }
};

TEST_F(SuccessiveDaysTest, CountsRealDaysAcrossTheYearAndNeverBackwards) {
    // One start of the game: the day and year stored by the last start, today's date, and the
    // result expected. The counter stands at 3 beforehand, so perRun is 4 after a new day in a
    // row, 3 on the same day and 0 after a break.
    struct Case {
        const char* what;
        int storedDay;   // -1: never stored
        int storedYear;  // -1: not stored (settings from before the year was kept)
        int year, month, day;
        bool successive;
        int perRun;  // the counter's per-run value afterwards (3 before)
        int accumGain;
    };
    // 10 March 2026 is day 31 + 28 + 10 = 69, so a stored 68 is yesterday, 67 a gap and 70 lies in
    // the future. At the new year the last day must fit the stored year, 365 for 2025 and 366 for
    // 2024. Without a stored year, 365 followed by 1 January still counts, but 364 does not.
    const Case cases[] = {
        {"first start", -1, -1, 2026, 3, 10, true, 4, 1},
        {"first start on 1 January", -1, -1, 2026, 1, 1, true, 4, 1},
        {"same day", 69, 2026, 2026, 3, 10, true, 3, 0},
        {"next day", 68, 2026, 2026, 3, 10, true, 4, 1},
        {"a gap", 67, 2026, 2026, 3, 10, false, 0, 0},
        {"31 December to 1 January", 365, 2025, 2026, 1, 1, true, 4, 1},
        {"leap 31 December to 1 January", 366, 2024, 2025, 1, 1, true, 4, 1},
        {"old settings across the year", 365, -1, 2026, 1, 1, true, 4, 1},
        {"old settings, 30 December to 1 January", 364, -1, 2026, 1, 1, false, 0, 0},
        {"a year later on the same day", 69, 2025, 2026, 3, 10, false, 0, 0},
        {"clock moved back a day", 70, 2026, 2026, 3, 10, false, 0, 0},
        {"clock moved back a year", 1, 2027, 2026, 12, 31, false, 0, 0},
        {"garbage stored day", 100000, 2026, 2026, 3, 10, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The settings in memory are dropped before their file is removed, so the next
        // getInstance() starts empty and a row without a stored day or year really has none.
        engine::UserDefault::purgeSharedUserDefault();
        std::remove(engine::UserDefault::filePath().c_str());
        Analytics::shutdown();
        engine::UserDefault& settings = engine::UserDefault::getInstance();
        if (c.storedDay >= 0) {
            settings.setIntegerForKey("day", c.storedDay);
        }
        if (c.storedYear >= 0) {
            settings.setIntegerForKey("dayYear", c.storedYear);
        }
        Analytics::sharedAnalytics()->addValue(NUMBER_OF_DAYS_IN_SUCCESTION, 3);
        engine::Clock::setFixedTime(noon(c.year, c.month, c.day));

        EXPECT_EQ(LeanPlumVariable::isSuccessiveDays(), c.successive);
        EXPECT_EQ(Analytics::sharedAnalytics()->getValue(NUMBER_OF_DAYS_IN_SUCCESTION), c.perRun);
        // A break clears the per-run value only. The accumulated one keeps its 3 and grows by 1
        // when a new day follows on.
        EXPECT_EQ(Analytics::sharedAnalytics()->getAccumValue(NUMBER_OF_DAYS_IN_SUCCESTION),
                  3u + c.accumGain);
        // Today's day and year are stored whatever the result, even after a gap or a clock moved
        // back, so the next start is measured from this one.
        EXPECT_EQ(settings.getIntegerForKey("day", -1), LeanPlumVariable::getDayOfYear());
        EXPECT_EQ(settings.getIntegerForKey("dayYear", -1), c.year);
    }
}

}  // namespace
