#include "base/PropertyList.h"

#include "base/FileUtils.h"

#include <gtest/gtest.h>

#include <string>

using engine::PropertyList;
using engine::Value;

namespace {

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
    ASSERT_TRUE(engine::FileUtils::readFile(
        std::string(ZOZI_SOURCE_ASSETS) +
            "/../fuzz/regressions/TaskListFuzz/stray-key-in-array.plist",
        &bytes));
    Value root;
    PropertyList::parse(bytes, &root);
    SUCCEED();
}
