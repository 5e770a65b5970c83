/*
 * Converts text between UTF-8 and UTF-16 and uses that to create and read Java strings. The
 * decoders take one code point at a time and hand it to the append helper of the other encoding;
 * malformed input turns into a replacement character, so conversion itself cannot fail. The JNI
 * functions below add only the string calls and clear an exception before they return.
 */
#include "jni/JniText.h"

#include "jni/JniEnv.h"

namespace jni {
namespace {

constexpr uint32_t kReplacement = 0xFFFD;

// Expects a code point that is not a surrogate. U+1F600 minus 0x10000 leaves 0xF600: its upper ten
// bits, 0x3D, give D83D and its lower ten, 0x200, give DE00.
void appendUtf16(std::vector<uint16_t>* out, uint32_t cp) {
    if (cp < 0x10000) {
        out->push_back(static_cast<uint16_t>(cp));
        return;
    }
    cp -= 0x10000;
    out->push_back(static_cast<uint16_t>(0xD800 + (cp >> 10)));
    out->push_back(static_cast<uint16_t>(0xDC00 + (cp & 0x3FF)));
}

// Picks the shortest form and puts six bits into each byte after the first: U+20AC becomes E2 82
// AC.
void appendUtf8(std::string* out, uint32_t cp) {
    if (cp < 0x80) {
        out->push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out->push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out->push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out->push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out->push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

}  // namespace

std::vector<uint16_t> utf8ToUtf16(const char* data, size_t size) {
    std::vector<uint16_t> out;
    // Enough for any input: a byte yields at most one unit, and four-byte sequences yield two.
    out.reserve(size);
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    size_t i = 0;
    while (i < size) {
        unsigned char lead = bytes[i];
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        // The length of the sequence and the bounds of its second byte, which rule out overlong
        // forms (E0, F0), encoded surrogates (ED) and values above U+10FFFF (F4).
        size_t length = 0;
        // The default range is that of any continuation byte; the special lead bytes below narrow
        // one end of it.
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        uint32_t cp = 0;
        // Starts at C2 because C0 and C1 could only encode values that fit in one byte.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            cp = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            cp = lead & 0x0F;
            if (lead == 0xE0) {
                low = 0xA0;
            } else if (lead == 0xED) {
                high = 0x9F;
            }
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            cp = lead & 0x07;
            if (lead == 0xF0) {
                low = 0x90;
            } else if (lead == 0xF4) {
                high = 0x8F;
            }
        } else {
            // A stray continuation byte, C0, C1 or F5..FF.
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        // Take continuation bytes while they fit; a sequence that breaks off is replaced as one
        // unit and decoding resumes at the byte that broke it.
        size_t taken = 1;
        bool complete = true;
        for (; taken < length; ++taken) {
            // Checked before the read, so a sequence cut off by the end of the input never reaches
            // past it.
            if (i + taken >= size) {
                complete = false;
                break;
            }
            unsigned char next = bytes[i + taken];
            bool allowed = taken == 1 ? (next >= low && next <= high) : isContinuation(next);
            if (!allowed) {
                complete = false;
                break;
            }
            // Each byte adds six bits: for E2 82 AC cp goes from 0x2 to 0x82 to 0x20AC.
            cp = (cp << 6) | (next & 0x3F);
        }
        if (!complete) {
            out.push_back(kReplacement);
            // Skips only the bytes that fitted. In E2 82 41 two bytes become one U+FFFD and 41 is
            // then decoded as "A". As taken is at least 1, the loop always advances.
            i += taken;
            continue;
        }
        appendUtf16(&out, cp);
        i += length;
    }
    return out;
}

std::string utf16ToUtf8(const uint16_t* data, size_t size) {
    std::string out;
    // Only a first guess: one unit can need up to three bytes, and the string then grows.
    out.reserve(size);
    size_t i = 0;
    while (i < size) {
        uint32_t unit = data[i];
        // The length test comes before data[i + 1] is read, so a high surrogate at the very end
        // counts as unpaired.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < size && data[i + 1] >= 0xDC00 &&
            data[i + 1] <= 0xDFFF) {
            uint32_t cp = 0x10000 + ((unit - 0xD800) << 10) + (data[i + 1] - 0xDC00);
            appendUtf8(&out, cp);
            i += 2;
            continue;
        }
        // Only the unpaired unit is consumed; the one after it is decoded on its own.
        appendUtf8(&out, (unit >= 0xD800 && unit <= 0xDFFF) ? kReplacement : unit);
        ++i;
    }
    return out;
}

jstring newString(JNIEnv* env, const std::string& text) {
    std::vector<uint16_t> units = utf8ToUtf16(text);
    static_assert(sizeof(jchar) == sizeof(uint16_t), "jchar is 16 bits");
    // The length is passed explicitly, so a zero character inside the text does not end the
    // string.
    jstring made = env->NewString(reinterpret_cast<const jchar*>(units.data()),
                                  static_cast<jsize>(units.size()));
    if (clearException(env, "jni::newString") || made == nullptr) {
        return nullptr;
    }
    return made;
}

bool readString(JNIEnv* env, jstring value, std::string* out) {
    if (value == nullptr) {
        return false;
    }
    jsize length = env->GetStringLength(value);
    // Counts UTF-16 units, not characters; an empty string skips the copy and still succeeds with
    // "".
    std::vector<uint16_t> units(static_cast<size_t>(length > 0 ? length : 0));
    if (length > 0) {
        // Copies into our own buffer, so there is no pinned Java memory to release afterwards.
        env->GetStringRegion(value, 0, length, reinterpret_cast<jchar*>(units.data()));
    }
    if (clearException(env, "jni::readString")) {
        return false;
    }
    *out = utf16ToUtf8(units.data(), units.size());
    return true;
}

std::string textOf(JNIEnv* env, jstring value) {
    std::string text;
    // The result can be ignored because a failed read leaves text empty.
    readString(env, value, &text);
    return text;
}

}  // namespace jni
