/*
 * Checks how a task description gets its count and time filled in by TaskInfoText::fill, which
 * handles a few printf-like conversions itself and copies everything else through unchanged.
 */
#include "data/TaskInfoText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TaskInfoText, PutsTheCountAndTheTimeIntoTheDescription) {
    struct Case {
        const char* info;
        long long count;
        const char* time;
        std::string expected;
    };
    // The values go in by fixed order, one number and then one string. Further conversions stay as
    // written, as does a %s that comes before the number. Zero padding and plain widths work,
    // while the flags - and + leave the conversion untouched.
    const Case cases[] = {
        {"Kill %d Globbos in %s minutes", 12, "04:30", "Kill 12 Globbos in 04:30 minutes"},
        {"Collect %d sugar", 500, "", "Collect 500 sugar"},
        {"No values at all", 3, "05:00", "No values at all"},
        {"100%% done: %d left", 0, "", "100% done: 0 left"},
        {"%03d|%-4d|%+d", 7, "", "007|%-4d|%+d"},
        {"%ld kills, %5s", 9, "1:00", "9 kills,  1:00"},
        {"%-6s|%d", 9, "ab", "%-6s|9"},
        {"%d then %.2s", 1, "abcdef", "1 then ab"},
        {"%d %s %s %d", 2, "x", "2 x %s %d"},
        {"%u gems", 4000000000LL, "", "4000000000 gems"},
        {"cut at the end %", 1, "", "cut at the end %"},
        {"cut %-0", 1, "", "cut %-0"},
        {"%x and %f stay", 1, "", "%x and %f stay"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TaskInfoText::fill(c.info, c.count, c.time), c.expected) << c.info;
    }
}

// A description from the remote list is never a format: hostile conversions read and write
// nothing, and widths cannot blow the text up.
TEST(TaskInfoText, AHostileDescriptionReadsAndWritesNothing) {
    EXPECT_EQ(TaskInfoText::fill("%s%s%s%n%p", 5, "t"), "%s%s%s%n%p");
    EXPECT_EQ(TaskInfoText::fill("%d%n", 5, "t"), "5%n");
    // Each width is held to 64, which gives 64 characters, the bar and 64 more.
    std::string wide = TaskInfoText::fill("%999999999d|%99999999999999s", 5, "t");
    EXPECT_EQ(wide.size(), 64u + 1u + 64u);
    // The explicit length carries the null character into the string, so text after it is still
    // filled.
    EXPECT_EQ(TaskInfoText::fill(std::string("a\0%d", 4), 3, ""), std::string("a\0"
                                                                              "3",
                                                                              3));
}

}  // namespace
