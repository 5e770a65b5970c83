/*
 * Checks the counters behind Analytics, both in memory and in analytics.dat. The per-run and
 * accumulated values grow together in addValue but part on overflow and on resetValue, and the
 * file carries the accumulated ones alone. Expected files are built byte by byte by countersFile,
 * so save and load are each held to the layout and not merely to one another.
 */
#include "data/Analytics.h"

#include <gtest/gtest.h>

#include "Classes/data/GameDataTest.h"

using zozi_test::GameDataTest;
using zozi_test::LogCapture;
using zozi_test::readFile;
using zozi_test::writeFile;

namespace {

class AnalyticsTest : public GameDataTest {};

// A counters file written from the layout: the version byte, then n little-endian uint32 values
// where counter i holds 1000 + i.
std::string countersFile(uint8_t version, size_t n) {
    std::string f(1 + 4 * n, '\0');
    f[0] = static_cast<char>(version);
    for (size_t i = 0; i < n; ++i) {
        uint32_t v = 1000 + static_cast<uint32_t>(i);
        // The lowest byte goes first: counter 0 holds 1000, which is 0x3E8, and is stored as E8 03
        // 00 00. Distinct values make a counter read from the wrong slot show up.
        for (int b = 0; b < 4; ++b) {
            f[1 + 4 * i + b] = static_cast<char>((v >> (8 * b)) & 0xFF);
        }
    }
    return f;
}

}  // namespace

TEST_F(AnalyticsTest, PerRunValueWrapsWhileTheAccumulatedValueGoesOn) {
    Analytics* a = Analytics::sharedAnalytics();
    // The per-run value is 16 bits wide, so 65535 + 1 wraps to 0 while the accumulated value
    // reaches 65536.
    a->addValue(GLOBBO_KILLED, 65535);
    a->addValue(GLOBBO_KILLED, 1);
    EXPECT_EQ(a->getValue(GLOBBO_KILLED), 0);
    EXPECT_EQ(a->getAccumValue(GLOBBO_KILLED), 65536u);
    a->addValue(SUGAR_COLLECTED, 9);
    a->resetValue(SUGAR_COLLECTED);
    EXPECT_EQ(a->getValue(SUGAR_COLLECTED), 0);
    EXPECT_EQ(a->getAccumValue(SUGAR_COLLECTED), 9u);
    LogCapture log;
    // 59 is one past the last slot. It and NO_COUNTER are refused with a log line each, and
    // reading slot 59 gives 0.
    a->addValue(static_cast<Counters>(59), 1);
    a->addValue(NO_COUNTER, 1);
    EXPECT_EQ(log.count("Analytics::addValue: no counter"), 2u);
    EXPECT_EQ(a->getAccumValue(static_cast<Counters>(59)), 0u);
}

TEST_F(AnalyticsTest, WritesVersionTwoWithAll59Counters) {
    Analytics* a = Analytics::sharedAnalytics();
    for (int c = 0; c < kCounterSlots; ++c) {
        a->m_AccumValues[c] = 1000 + static_cast<uint32_t>(c);
    }
    ASSERT_TRUE(a->save());
    EXPECT_EQ(readFile(inWritable("analytics.dat")), countersFile(2, 59));
}

TEST_F(AnalyticsTest, ReadsEachVersionsCounterCount) {
    struct Case {
        uint8_t version;
        size_t n;
    };
    // The version byte decides how many counters are read, and the unknown version 9 is read like
    // version 2. For version 0, counter 26 holds 1026 and counter 27 stays 0.
    for (Case c : {Case{0, 27}, Case{1, 57}, Case{2, 59}, Case{9, 59}}) {
        Analytics::shutdown();
        writeFile(inWritable("analytics.dat"), countersFile(c.version, c.n));
        Analytics* a = Analytics::sharedAnalytics();
        ASSERT_TRUE(a->load()) << int(c.version);
        EXPECT_EQ(a->getAccumValue(static_cast<Counters>(c.n - 1)), 1000 + c.n - 1);
        if (c.n < 59) {
            EXPECT_EQ(a->getAccumValue(static_cast<Counters>(c.n)), 0u);
        }
        EXPECT_EQ(a->getValue(GLOBBO_KILLED), 0);
    }
}

TEST_F(AnalyticsTest, AFileCutShortKeepsTheCountersBeforeTheCut) {
    struct Case {
        std::string bytes;
        size_t read;  // counters 0 to read - 1 come from the file
        const char* logged;
    };
    const std::string v2 = countersFile(2, 59);
    // 100 bytes leave 99 after the version byte: 24 whole counters and 3 bytes over. A version 0
    // file with 57 counters has 229 bytes, of which the version and 27 counters use 109, leaving
    // 120.
    const Case cases[] = {
        {"", 0, "is empty"},
        {v2.substr(0, 1), 0, "ends after 0 of its 59"},
        {v2.substr(0, 100), 24, "ends after 24 of its 59"},  // cut inside counter 24
        {v2 + "x", 59, "1 bytes after the 59 counters"},
        {countersFile(0, 57), 27, "120 bytes after the 27 counters"},
    };
    for (const Case& c : cases) {
        Analytics::shutdown();
        Analytics* a = Analytics::sharedAnalytics();
        for (uint32_t& value : a->m_AccumValues) {
            // File values start at 1000, so a 5 afterwards proves the load left that counter alone
            // instead of zeroing it.
            value = 5;
        }
        writeFile(inWritable("analytics.dat"), c.bytes);
        LogCapture log;
        EXPECT_TRUE(a->load()) << c.bytes.size();
        EXPECT_TRUE(log.contains(c.logged)) << c.bytes.size();
        for (size_t i = 0; i < kCounterSlots; ++i) {
            EXPECT_EQ(a->m_AccumValues[i], i < c.read ? 1000 + i : 5u)
                << c.bytes.size() << " " << i;
        }
    }
}

TEST_F(AnalyticsTest, AFailedSaveKeepsTheOldFile) {
    // The old file has version 1 and save writes version 2, so a replaced file would differ from
    // its first byte.
    writeFile(inWritable("analytics.dat"), countersFile(1, 57));
    Analytics::sharedAnalytics()->addValue(GLOBBO_KILLED, 3);
    for (auto fault :
         {engine::FileUtils::WriteFault::ShortWrite, engine::FileUtils::WriteFault::Rename}) {
        engine::FileUtils::setWriteFaultForTesting(fault);
        EXPECT_FALSE(Analytics::sharedAnalytics()->save());
        EXPECT_EQ(readFile(inWritable("analytics.dat")), countersFile(1, 57));
    }
}
