#include "base/PropertyList.h"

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

TEST(PropertyListTest, StrayKeysAndZeroBytesInTextsDoNotAbort) {
    Value root;
    ASSERT_TRUE(PropertyList::parse(
        xml("<array><key>stray</key><string>a&#0;b</string><dict><key>k</key><string>v</string>"
            "</dict></array>"),
        &root));
    ASSERT_EQ(root.asValueVector().size(), 3u);
    EXPECT_EQ(root.asValueVector()[0].asString(), "");
    EXPECT_EQ(root.asValueVector()[2]["k"].asString(), "v");
}
