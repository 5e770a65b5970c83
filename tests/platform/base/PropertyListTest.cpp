/*
 * Checks reading property lists, in XML and binary form, into a tree of Value. Input that is
 * malformed, nested too deep or would expand too far must return false and leave the result null.
 * Binary inputs are assembled byte by byte by the helpers below, which allows lists that a normal
 * writer would not produce.
 */
#include "base/PropertyList.h"

#include "base/FileUtils.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/TestEnvironment.h"

using engine::PropertyList;
using engine::Value;

namespace {

// The body goes in unescaped, so a test can pass broken markup as well as valid elements.
std::string xml(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + body +
           "</plist>";
}

}  // namespace

TEST(PropertyListTest, ReadsDictionariesArraysAndScalars) {
    Value root;
    ASSERT_TRUE(PropertyList::parse(
        xml("<dict><key>tasks</key><array><dict><key>task</key><string>GLOBBO_KILLED</string>"
            "<key>quantity</key><integer>-25</integer><key>ratio</key><real>0.5</real>"
            "<key>cumulative</key><true/></dict></array></dict>"),
        &root));
    const Value& task = root["tasks"].asValueVector().at(0);
    EXPECT_EQ(task["task"].asString(), "GLOBBO_KILLED");
    EXPECT_EQ(task["quantity"].asInt(), -25);
    EXPECT_DOUBLE_EQ(task["ratio"].asDouble(), 0.5);
    EXPECT_TRUE(task["cumulative"].asBool());
    EXPECT_TRUE(task["missing"].isNull());
    // Looking up a text key in an array gives null instead of failing, as a missing dictionary key
    // does.
    EXPECT_TRUE(root["tasks"]["x"].isNull());
}

TEST(PropertyListTest, RefusesWhatIsNotAPropertyList) {
    Value root;
    for (const std::string& bad : {std::string(), std::string("garbage"), xml("<dict><key>a</key>"),
                                   xml(std::string(200, '<').append("array>"))}) {
        EXPECT_FALSE(PropertyList::parse(bad, &root)) << bad.substr(0, 40);
        EXPECT_TRUE(root.isNull());
    }
    std::string deep;
    for (int i = 0; i < 100; ++i)
        deep += "<array>";
    // Opening and closing tags balance, so depth is the only reason to refuse this list.
    for (int i = 0; i < 100; ++i)
        deep += "</array>";
    EXPECT_FALSE(PropertyList::parse(xml(deep), &root));
}

TEST(PropertyListTest, TextConversionsStayDefinedOutOfRange) {
    struct Case {
        Value value;
        int asInt;
        double asDouble;
    };
    // Converting an out-of-range double to int is undefined in C++, so the values are clamped:
    // "3000000000" gives 2147483647. "1e999" overflows even a double and counts as no number, so
    // both reads give their default of -1. 2.9 is cut to 2. The lowest int is written as a
    // subtraction because 2147483648 alone does not fit an int.
    const Case cases[] = {
        {Value("12"), 12, 12.0},
        {Value("99999999999999999999999"), 2147483647, 1e23},
        {Value("3000000000"), 2147483647, 3e9},
        {Value("-3000000000"), -2147483647 - 1, -3e9},
        {Value("1e999"), -1, -1.0},
        {Value("abc"), -1, -1.0},
        {Value(""), -1, -1.0},
        {Value(2.9), 2, 2.9},
        {Value(1e300), 2147483647, 1e300},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value.asInt(-1), c.asInt) << c.value.asString();
        EXPECT_DOUBLE_EQ(c.value.asDouble(-1.0), c.asDouble) << c.value.asString();
    }
}

// The input a fuzzer found: a list whose texts libplist's copying readers assert on (a stray key
// outside a dictionary, a text holding a zero byte). Reading it must not abort the process.
TEST(PropertyListTest, TheFuzzersStrayKeyInputDoesNotAbort) {
    std::string bytes;
    // Asserted, so that a missing input file fails the test instead of passing with nothing
    // parsed.
    ASSERT_TRUE(engine::FileUtils::readFile(
        std::string(ZOZI_SOURCE_ASSETS) +
            "/../fuzz/regressions/TaskListFuzz/stray-key-in-array.plist",
        &bytes));
    Value root;
    // The result is ignored on purpose: accepting or refusing the list are both fine as long as
    // the process survives.
    PropertyList::parse(bytes, &root);
    SUCCEED();
}

namespace {

// A binary list ("bplist00") of encoded objects, 2-byte references and offsets.
std::string binaryList(const std::vector<std::string>& objects, uint64_t top = 0) {
    std::string out = "bplist00";
    std::vector<size_t> offsets;
    for (const std::string& object : objects) {
        offsets.push_back(out.size());
        out += object;
    }
    const uint64_t table = out.size();
    for (size_t offset : offsets) {
        // High byte first: offset 300 becomes 01 2C.
        out += static_cast<char>(offset >> 8);
        out += static_cast<char>(offset & 0xFF);
    }
    // The trailer starts with six zero bytes, then the width of an offset and of a reference, both
    // 2.
    out += std::string(6, '\0');
    out += '\x02';
    out += '\x02';
    // Object count, index of the top object and start of the offset table follow, each as eight
    // bytes with the highest first.
    for (uint64_t number : {static_cast<uint64_t>(objects.size()), top, table}) {
        for (int shift = 56; shift >= 0; shift -= 8) {
            out += static_cast<char>((number >> shift) & 0xFF);
        }
    }
    return out;
}

std::string ref(uint16_t index) {
    return std::string{static_cast<char>(index >> 8), static_cast<char>(index & 0xFF)};
}

// An array or dictionary object (fewer than 15 entries) of the references.
std::string container(unsigned char type, const std::vector<uint16_t>& refs, size_t entries) {
    // Type and count share one byte: an array of two is A2, a dictionary of three is D3. The count
    // is of entries, so a dictionary passes twice as many references, all keys before all values.
    std::string out(1, static_cast<char>((type << 4) | entries));
    for (uint16_t r : refs) {
        out += ref(r);
    }
    return out;
}

std::string text(const std::string& s) {
    // The length sits in the low four bits, so it must stay below 15: "task" starts with 54, and
    // the 13 characters of "GLOBBO_KILLED" with 5D.
    return std::string(1, static_cast<char>(0x50 | s.size())) + s;
}

}  // namespace

// In object 0, references 1 to 3 are the keys and 4 to 6 their values in the same order. Object 6
// names object 7 twice, so one stored text must appear as two elements.
TEST(PropertyListTest, ReadsABinaryListWithSharedObjects) {
    // {"task": "GLOBBO_KILLED", "quantity": 1000000, "names": ["Zub", "Zub"]}
    const std::vector<std::string> objects = {
        container(0xD, {1, 2, 3, 4, 5, 6}, 3),
        text("task"),
        text("quantity"),
        text("names"),
        text("GLOBBO_KILLED"),
        std::string("\x12\x00\x0F\x42\x40", 5),
        container(0xA, {7, 7}, 2),
        text("Zub"),
    };
    Value root;
    ASSERT_TRUE(PropertyList::parse(binaryList(objects), &root));
    EXPECT_EQ(root["task"].asString(), "GLOBBO_KILLED");
    // The four bytes 00 0F 42 40 are 1000000, and the integer also reads as text.
    EXPECT_EQ(root["quantity"].asString(), "1000000");
    ASSERT_EQ(root["names"].asValueVector().size(), 2u);
    EXPECT_EQ(root["names"].asValueVector()[1].asString(), "Zub");
}

TEST(PropertyListTest, RefusesBinaryListsThatWouldExpandOrNestTooFar) {
    struct Case {
        const char* what;
        std::vector<std::string> objects;
    };
    std::vector<Case> cases;
    // Each array names the next one twice: 2^26 values once expanded.
    Case doubling{"doubling", {}};
    // Object i holds object i + 1 twice, so 26 arrays of five bytes each would become 67108864
    // copies of the last text.
    for (uint16_t i = 0; i < 26; ++i) {
        doubling.objects.push_back(
            container(0xA, {static_cast<uint16_t>(i + 1), static_cast<uint16_t>(i + 1)}, 2));
    }
    doubling.objects.push_back(text("Zub"));
    cases.push_back(doubling);
    // A chain nested far deeper than any stack should recurse.
    Case deep{"deep", {}};
    // Each array takes 3 bytes, so the last object starts at 8 + 60000 = 60008, which still fits a
    // two-byte offset. A much longer chain would not.
    for (uint16_t i = 0; i < 20000; ++i) {
        deep.objects.push_back(container(0xA, {static_cast<uint16_t>(i + 1)}, 1));
    }
    deep.objects.push_back(container(0xA, {}, 0));
    cases.push_back(deep);
    // An array that contains itself would never stop expanding.
    cases.push_back({"itself", {container(0xA, {0}, 1)}});
    cases.push_back({"reference past the table", {container(0xA, {9}, 1)}});
    // The marker 5E promises 14 characters, but the object ends there, so the text would run on
    // into the offset table.
    cases.push_back({"text past the end", {std::string("\x5E", 1)}});
    for (const Case& c : cases) {
        // A fresh capture for each case, so that an earlier refusal's message cannot satisfy this
        // one.
        zozi_test::LogCapture log;
        Value root;
        EXPECT_FALSE(PropertyList::parse(binaryList(c.objects), &root)) << c.what;
        EXPECT_TRUE(root.isNull()) << c.what;
        EXPECT_TRUE(log.contains("binary list refused")) << c.what;
    }
    // Nesting up to the limit still reads.
    std::vector<std::string> limit;
    // The loop adds kMaxDepth - 1 arrays and the empty one below makes exactly kMaxDepth levels.
    for (int i = 0; i + 1 < PropertyList::kMaxDepth; ++i) {
        limit.push_back(container(0xA, {static_cast<uint16_t>(i + 1)}, 1));
    }
    limit.push_back(container(0xA, {}, 0));
    Value root;
    EXPECT_TRUE(PropertyList::parse(binaryList(limit), &root));
}
