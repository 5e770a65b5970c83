/*
 * Covers the two halves of a task: Task::isDone(), which compares a quantity with the counters in
 * the shared Analytics object, and TaskReader, which turns the loosely typed entries of a property
 * list into Task fields. Values pass through text on the way, so the conversions are tested first
 * and whole entries afterwards.
 */
#include "data/Task.h"

#include <gtest/gtest.h>

#include "Classes/data/GameDataTest.h"
#include "base/PropertyList.h"
#include "data/TaskReader.h"

using zozi_test::GameDataTest;

namespace {

class TaskTest : public GameDataTest {};

}  // namespace

TEST_F(TaskTest, DoneComparesTheRightValue) {
    Analytics* a = Analytics::sharedAnalytics();
    Task perRun;
    perRun.task = GLOBBO_KILLED;
    EXPECT_TRUE(perRun.isDone());  // quantity 0
    perRun.quantity = 70000;       // above what 16 bits hold
    // The quantity of 70000 lies between the two counters, so reading the accumulated one by
    // mistake would report the task done. Cut to 16 bits it would be 4464, and 65535 would wrongly
    // pass.
    a->m_Values[GLOBBO_KILLED] = 65535;
    a->m_AccumValues[GLOBBO_KILLED] = 80000;
    EXPECT_FALSE(perRun.isDone());
    Task lifetime = perRun;
    lifetime.isCumulative = true;
    // Equal to the accumulated counter: reaching the quantity exactly is enough.
    lifetime.quantity = 80000;
    EXPECT_TRUE(lifetime.isDone());
    lifetime.title = "copy";
    EXPECT_TRUE(perRun.title.empty());
    Task none;
    none.quantity = 1;
    EXPECT_FALSE(none.isDone());  // watches no counter
}

TEST(TaskReaderTest, ReadingsFollowAtoiWithoutOverflow) {
    struct Case {
        const char* text;
        int asInt;
        uint32_t asUnsigned;
        bool asBool;
    };
    // Only an empty text, "0" and lower-case "false" are false, so "00" is true although it reads
    // as 0. The unsigned reading goes through the signed one: too large a number stops at
    // 2147483647, and -5 wraps to 4294967296 - 5 = 4294967291.
    const Case cases[] = {
        {"", 0, 0, false},
        {"0", 0, 0, false},
        {"false", 0, 0, false},
        {"FALSE", 0, 0, true},
        {"no", 0, 0, true},
        {"00", 0, 0, true},
        {"1", 1, 1, true},
        {"  30abc", 30, 30, true},
        {"-5", -5, 4294967291u, true},
        {"-1", -1, 4294967295u, true},
        {"+12", 12, 12, true},
        {"99999999999999999999", 2147483647, 2147483647u, true},
        {"-99999999999999999999", -2147483647 - 1, 2147483648u, true},
        {"3.9", 3, 3, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TaskReader::toInt(c.text), c.asInt) << c.text;
        EXPECT_EQ(TaskReader::toUnsigned(c.text), c.asUnsigned) << c.text;
        EXPECT_EQ(TaskReader::toBool(c.text), c.asBool) << c.text;
    }
}

// Booleans become "1" and "0", which toBool reads back correctly. An array or a missing key gives
// empty text, which then reads as 0 or false.
TEST(TaskReaderTest, ScalarsReadAsTheListWroteThem) {
    engine::ValueMap m;
    m["b"] = engine::Value(true);
    m["f"] = engine::Value(false);
    m["i"] = engine::Value(70000);
    m["s"] = engine::Value("x");
    m["a"] = engine::Value(engine::ValueVector{engine::Value(1)});
    engine::Value d(m);
    EXPECT_EQ(TaskReader::text(d, "b"), "1");
    EXPECT_EQ(TaskReader::text(d, "f"), "0");
    EXPECT_EQ(TaskReader::text(d, "i"), "70000");
    EXPECT_EQ(TaskReader::text(d, "s"), "x");
    EXPECT_EQ(TaskReader::text(d, "a"), "");
    EXPECT_EQ(TaskReader::text(d, "missing"), "");
}

TEST(TaskReaderTest, NumbersOfAListFileReadAsWritten) {
    struct Case {
        const char* element;
        uint32_t quantity;
    };
    // A list writes integers and reals alike; either must keep every digit it was written with.
    const Case cases[] = {
        {"<real>1000000</real>", 1000000u},
        {"<real>123456.7</real>", 123456u},
        {"<real>2.5</real>", 2u},
        {"<integer>1000000</integer>", 1000000u},
        {"<integer>-1</integer>", 4294967295u},
    };
    for (const Case& c : cases) {
        const std::string xml =
            std::string("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>") +
            "<key>task</key><string>GLOBBO_KILLED</string><key>rewardtype</key>" +
            "<string>COINS</string><key>quantity</key>" + c.element + "<key>reward</key>" +
            c.element + "<key>id</key>" + c.element + "</dict></plist>";
        engine::Value entry;
        ASSERT_TRUE(engine::PropertyList::parse(xml, &entry)) << c.element;
        Task t;
        ASSERT_TRUE(TaskReader::readListTask(entry, {GLOBBO_KILLED}, &t));
        // Printed with six significant digits, 1000000 would become 1e+06 and read back as 1.
        // Fractions are cut, not rounded: 123456.7 gives 123456.
        EXPECT_EQ(t.quantity, c.quantity) << c.element;
        EXPECT_EQ(t.reward, c.quantity) << c.element;
        // The id keeps only the low 16 bits, so 1000000 becomes 16960.
        EXPECT_EQ(t.id, static_cast<uint16_t>(c.quantity)) << c.element;
    }
}

TEST(TaskReaderTest, UnacceptedEntriesKeepDefaultsThatCountAndPayNothing) {
    struct Case {
        const char* task;
        const char* rewardtype;
        bool known;
        Counters counter;
        Inventory::Items reward;
        uint32_t amount;
    };
    // The counter and the reward are judged separately. A misspelt task name with COINS still
    // keeps its reward of 3, while an unknown reward type sets the amount to 0.
    const Case cases[] = {
        {"GLOBBO_KILLED", "WEAPON1", true, GLOBBO_KILLED, Inventory::WEAPON1, 3},
        {"glObbo_killed", "COINS", false, NO_COUNTER, Inventory::COINS, 3},
        {"POWERUP_UNLOCKED", "DOG", false, NO_COUNTER, Inventory::NO_ITEM, 0},
        {"", "WALL", false, NO_COUNTER, Inventory::NO_ITEM, 0},
        {"GLOBBO_KILLED", "BUFF_GLOBBODMG", true, GLOBBO_KILLED, Inventory::BUFF_GLOBBODMG, 3},
    };
    for (const Case& c : cases) {
        engine::ValueMap m;
        m["task"] = engine::Value(c.task);
        m["rewardtype"] = engine::Value(c.rewardtype);
        m["reward"] = engine::Value(3);
        m["id"] = engine::Value(70000);
        m["quantity"] = engine::Value("-1");
        m["title"] = engine::Value("t");
        m["googleID"] = engine::Value("ignored");
        Task t;
        // The set lists the counters the caller accepts; a task outside it returns false.
        EXPECT_EQ(TaskReader::readListTask(engine::Value(m), {GLOBBO_KILLED}, &t), c.known);
        EXPECT_EQ(t.task, c.counter) << c.task;
        EXPECT_EQ(t.rewardtype, c.reward) << c.rewardtype;
        EXPECT_EQ(t.reward, c.amount);
        // 70000 - 65536 = 4464. The id, quantity and title are filled in only for an accepted
        // task.
        EXPECT_EQ(t.id, c.known ? 4464 : 0);
        EXPECT_EQ(t.quantity, c.known ? 4294967295u : 0u);
        EXPECT_EQ(t.title, c.known ? "t" : "");
        EXPECT_TRUE(t.googleID.empty());
    }
}
