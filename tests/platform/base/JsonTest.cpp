/*
 * Exercises the typed JSON reads, the two parse entry points and the string quoting built on
 * RapidJSON. A read takes an object, a key and a fallback, and the fallback comes back when the
 * key is missing or its value has another kind. Both parsers run through the same bad texts so
 * that their refusals cannot drift apart.
 */
#include "base/Json.h"

#include <gtest/gtest.h>

#include <string>

namespace json = engine::json;

TEST(JsonTest, TypedReadsFallBackOnMissingOrOtherKinds) {
    rapidjson::Document d;
    ASSERT_TRUE(json::parse(d, R"({"i":7,"big":5000000000,"d":2.5,"b":true,"s":"x","n":null})"));
    struct Case {
        const char* key;
        int asInt;
        double asDouble;
        bool asBool;
        std::string asString;
    };
    // 5000000000 is above the 32-bit maximum of 2147483647, so getInt gives its fallback -1 while
    // getDouble still reads 5e9. 2.5 is not cut to 2 either: as an int it gives -1.
    const Case cases[] = {
        {"i", 7, 7.0, false, "-"},      {"big", -1, 5e9, false, "-"}, {"d", -1, 2.5, false, "-"},
        {"b", -1, -1.0, true, "-"},     {"s", -1, -1.0, false, "x"},  {"n", -1, -1.0, false, "-"},
        {"gone", -1, -1.0, false, "-"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(json::getInt(d, c.key, -1), c.asInt) << c.key;
        EXPECT_EQ(json::getDouble(d, c.key, -1.0), c.asDouble) << c.key;
        EXPECT_EQ(json::getBool(d, c.key, false), c.asBool) << c.key;
        EXPECT_EQ(json::getString(d, c.key, "-"), c.asString) << c.key;
    }
    // RapidJSON asserts on a member lookup in a value that is not an object, so the read has to
    // check the kind first.
    rapidjson::Value notObject(3);
    EXPECT_EQ(json::getInt(notObject, "i", 9), 9);
}

TEST(JsonTest, DeepNestingAndOversizedTextFailWithoutCrashing) {
    // The copying parse and the in-place one refuse the same texts.
    auto inPlace = [](rapidjson::Document& d, std::string text, std::string* error) {
        // The text is this lambda's own copy and is gone on return, so callers look only at the
        // result, the error and the parse state.
        return json::parseInPlace(d, &text, error);
    };
    auto copying = [](rapidjson::Document& d, std::string text, std::string* error) {
        return json::parse(d, text, error);
    };
    // Unary plus turns each captureless lambda into a plain function pointer, giving the braced
    // list one common type.
    for (auto parse : {+copying, +inPlace}) {
        std::string deep(200000, '[');
        rapidjson::Document d;
        std::string error;
        EXPECT_FALSE(parse(d, deep, &error));
        EXPECT_TRUE(d.HasParseError());
        EXPECT_FALSE(error.empty());

        std::string huge(json::kMaxOutsideText + 1, ' ');
        EXPECT_FALSE(parse(d, huge, &error));
        EXPECT_TRUE(d.HasParseError());

        // The explicit length of 12 keeps the raw zero byte, at which a plain literal would end
        // the string.
        EXPECT_FALSE(parse(d, std::string("{\"a\": \"x\0y\"}", 12), &error));
        EXPECT_FALSE(parse(d, "", &error));
    }
    // Declared before the document so that it outlives it, since strings parsed in place may point
    // into this buffer.
    std::string text = "{\"name\": \"Zub\\u0031\", \"n\": 2}";
    rapidjson::Document d;
    ASSERT_TRUE(json::parseInPlace(d, &text));
    EXPECT_EQ(json::getString(d, "name", ""), "Zub1");
    EXPECT_EQ(json::getInt(d, "n", 0), 2);
}

TEST(JsonTest, QuoteEscapesWhatJsonRequires) {
    EXPECT_EQ(json::quote("a_1"), "\"a_1\"");
    EXPECT_EQ(json::quote("q\"b\\\n\x01"), "\"q\\\"b\\\\\\n\\u0001\"");
    EXPECT_EQ(json::quote("é🙂"), "\"é🙂\"");
}
