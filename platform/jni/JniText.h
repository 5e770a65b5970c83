#pragma once
// Text across the JNI boundary. The game's texts are UTF-8; Java strings are UTF-16. JNI's own
// "UTF" functions speak modified UTF-8, which encodes characters outside the basic plane (emoji
// in friend names, for example) as two three-byte surrogates, so every text crosses through
// UTF-16 instead (NewString, GetStringRegion) with the converters below.

#include <jni.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace jni {

// UTF-8 to UTF-16. Characters above U+FFFF become surrogate pairs. Each malformed sequence
// (a stray continuation byte, a truncated sequence, an overlong form, an encoded surrogate, a
// value above U+10FFFF, bytes F5..FF) becomes one U+FFFD; the input is never read past its end.
std::vector<uint16_t> utf8ToUtf16(const char* data, size_t size);
inline std::vector<uint16_t> utf8ToUtf16(const std::string& text) {
    return utf8ToUtf16(text.data(), text.size());
}

// UTF-16 to UTF-8. A surrogate pair becomes one four-byte character; an unpaired surrogate
// becomes U+FFFD.
std::string utf16ToUtf8(const uint16_t* data, size_t size);

// A new local Java string holding the UTF-8 text; nullptr (with the JVM's exception cleared and
// logged) when the JVM could not make it. The caller owns the local reference.
jstring newString(JNIEnv* env, const std::string& text);

// The Java string as UTF-8 in *out. Returns false (with any exception cleared and logged) when
// the string is null or could not be read; *out is then untouched.
bool readString(JNIEnv* env, jstring value, std::string* out);

// The Java string as UTF-8; "" for a null string or one that could not be read (any exception
// cleared and logged). What the native callbacks make of their text arguments.
std::string textOf(JNIEnv* env, jstring value);

}  // namespace jni
