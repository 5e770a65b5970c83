#include "bridge/LeanPlumVariable.h"

#include <gtest/gtest.h>

#include <ctime>

#include "base/Clock.h"
#include "base/FileUtils.h"
#include "support/TestEnvironment.h"

namespace {

// Noon UTC of a calendar date (the tests run in UTC).
std::time_t noon(int year, int month, int day) {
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
    const Case cases[] = {
        {2026, 1, 1, 1},     {2026, 2, 28, 59}, {2026, 3, 1, 60},    {2026, 12, 31, 365},
        {2024, 2, 29, 60},   {2024, 3, 1, 61},  {2024, 12, 31, 366}, {2000, 3, 1, 61},
        {2000, 12, 31, 366}, {2100, 3, 1, 60},  {2100, 12, 31, 365}, {1900, 12, 31, 365},
        {2026, 7, 4, 185},
    };
    for (const Case& c : cases) {
        engine::Clock::setFixedTime(noon(c.year, c.month, c.day));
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
    zozi_test::writeFile(binary, std::string("a\0b\r\n\xFF", 6));
    EXPECT_EQ(LeanPlumVariable::get_file_contents(empty.c_str()), "");
    EXPECT_EQ(LeanPlumVariable::get_file_contents(binary.c_str()), std::string("a\0b\r\n\xFF", 6));
    EXPECT_EQ(LeanPlumVariable::get_file_contents((writable_ + "/missing").c_str()), "");
    EXPECT_EQ(LeanPlumVariable::get_file_contents(writable_.c_str()), "");  // a directory
    EXPECT_EQ(LeanPlumVariable::get_file_contents(nullptr), "");
}

TEST_F(LeanPlumVariableTest, WriteStringToFileReplacesTheWholeFile) {
    std::string path = writable_ + "/GiftsFriends.json";
    zozi_test::writeFile(path, "an older and much longer content");
    EXPECT_TRUE(LeanPlumVariable::writeStringToFile(path, "{}"));
    EXPECT_EQ(zozi_test::readFile(path), "{}");
    EXPECT_FALSE(engine::FileUtils::isFileExist(path + ".tmp"));
}

TEST_F(LeanPlumVariableTest, AFailedWriteKeepsTheOldFileAndSaysSo) {
    using Fault = engine::FileUtils::WriteFault;
    std::string path = writable_ + "/GiftsFriends.json";
    for (Fault fault : {Fault::Open, Fault::ShortWrite, Fault::Fsync, Fault::Rename}) {
        zozi_test::writeFile(path, "old");
        engine::FileUtils::setWriteFaultForTesting(fault);
        zozi_test::LogCapture log;
        EXPECT_FALSE(LeanPlumVariable::writeStringToFile(path, "new data"));
        engine::FileUtils::setWriteFaultForTesting(Fault::None);
        EXPECT_EQ(zozi_test::readFile(path), "old") << static_cast<int>(fault);
        EXPECT_TRUE(log.contains("Could not open file: " + path)) << static_cast<int>(fault);
        EXPECT_FALSE(engine::FileUtils::isFileExist(path + ".tmp")) << static_cast<int>(fault);
    }
    zozi_test::LogCapture log;
    EXPECT_FALSE(LeanPlumVariable::writeStringToFile(writable_ + "/no/such/dir/f.json", "x"));
    EXPECT_TRUE(log.contains("Could not open file: "));
}

}  // namespace
