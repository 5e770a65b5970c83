/*
 * Checks the UTF-8 and UTF-16 converters in both directions, with much of the input malformed. Two
 * table-driven tests pin exact results, one per direction, and a third sends boundary characters
 * through both. The helpers convert between std::u16string and the uint16_t units the converters
 * use, so expected values can be plain string literals.
 */
#include "jni/JniText.h"

#include <gtest/gtest.h>

namespace {

std::u16string toUtf16(const std::string& text) {
    std::vector<uint16_t> units = jni::utf8ToUtf16(text);
    return std::u16string(units.begin(), units.end());
}

std::string toUtf8(const std::u16string& text) {
    std::vector<uint16_t> units(text.begin(), text.end());
    return jni::utf16ToUtf8(units.data(), units.size());
}

TEST(JniText, Utf8ToUtf16) {
    struct Case {
        const char* name;
        std::string in;
        std::u16string out;
    };
    // A sequence cut short gives one U+FFFD for its whole valid prefix, so F0 9F 98 at the end
    // yields one. Otherwise each bad byte is replaced separately: 80 cannot follow E0, so E0 80 AF
    // yields three.
    const Case cases[] = {
        {"empty", "", u""},
        {"ascii with a NUL", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        {"accents", u8"Zoë ñ", u"Zoë ñ"},
        {"three bytes", u8"名前€", u"名前€"},
        {"emoji as a surrogate pair", u8"😀", u"\xD83D\xDE00"},
        {"highest character", "\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},
        {"stray continuation", "a\x80z", u"a\uFFFDz"},
        {"C0 and C1 never start a character", "\xC0\xAF\xC1\xBF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"overlong three bytes", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
        {"overlong four bytes", "\xF0\x8F\xBF\xBF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"F5 and above", "\xF5\xFF", u"\uFFFD\uFFFD"},
        {"truncated at the end", "ok\xF0\x9F\x98", u"ok\uFFFD"},
        {"lead byte alone at the end", "ok\xE2", u"ok\uFFFD"},
        {"broken by ascii", "\xE2\x82z", u"\uFFFDz"},
        {"broken by a new lead", "\xE2\xF0\x9F\x98\x80", u"\uFFFD\xD83D\xDE00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(toUtf16(c.in), c.out) << c.name;
    }
}

TEST(JniText, Utf16ToUtf8) {
    struct Case {
        const char* name;
        std::u16string in;
        std::string out;
    };
    // One input is split into two literals because a hex escape swallows every hex digit after it,
    // and b is one.
    const Case cases[] = {
        {"empty", u"", ""},
        {"accents and emoji", u"Zoë 😀 名", u8"Zoë 😀 名"},
        {"one, two, three and four bytes", u"a\u00E9\u20AC\U0001F389", u8"aé€🎉"},
        {"lone high surrogate",
         u"a\xD83D"
         u"b",
         u8"a\uFFFDb"},
        {"lone high surrogate at the end", u"a\xD83D", u8"a\uFFFD"},
        {"lone low surrogate", u"\xDE00x", u8"\uFFFDx"},
        {"pair in the wrong order", u"\xDE00\xD83D", u8"\uFFFD\uFFFD"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(toUtf8(c.in), c.out) << c.name;
    }
}

TEST(JniText, WellFormedTextSurvivesTheRoundTrip) {
    std::string all;
    // Both sides of each change in UTF-8 length, and of the surrogate range D800 to DFFF.
    for (uint32_t cp : {0x1u, 0x7Fu, 0x80u, 0x7FFu, 0x800u, 0xD7FFu, 0xE000u, 0xFFFDu, 0xFFFFu,
                        0x10000u, 0x1F600u, 0x10FFFFu}) {
        std::u16string one;
        if (cp < 0x10000) {
            one.push_back(static_cast<char16_t>(cp));
        } else {
            // For 0x1F600 the offset is 0xF600: its top bits 0x3D give D83D, its low ten bits
            // 0x200 give DE00.
            one.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
            one.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        }
        all += toUtf8(one);
    }
    EXPECT_EQ(toUtf8(toUtf16(all)), all);
}

}  // namespace
