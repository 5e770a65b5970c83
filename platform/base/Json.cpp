/*
 * Parses JSON text with RapidJSON and reads members out of the result without tripping its type
 * assertions. Both parse functions first apply the size cap, then parse iteratively and turn the
 * document's error state into a bool and a message. The typed getters and checks all look the
 * member up through one function that answers null for a non-object or a missing key, and test the
 * type before touching the value. Writing is limited to quoting a single string.
 */
#include "base/Json.h"

#include <rapidjson/error/en.h>

#include <cstdio>
#include <limits>

#include "base/Log.h"

namespace engine {
namespace json {

namespace {

// Leaves the document in an error state, so callers that only test HasParseError() agree.
bool refuseLarge(rapidjson::Document& document, size_t size, std::string* error) {
    // A text of exactly 16,777,216 bytes still passes; one more is refused.
    if (size <= kMaxOutsideText) {
        return false;
    }
    // Parsing an empty text is what puts the error into the document; the message below then names
    // the real reason.
    document.Parse("");
    if (error != nullptr) {
        *error = "text too large";
    }
    log("json::parse: text of %zu bytes refused (limit %zu)", size, kMaxOutsideText);
    return true;
}

bool parsed(const rapidjson::Document& document, std::string* error) {
    if (document.HasParseError()) {
        if (error != nullptr) {
            *error = rapidjson::GetParseError_En(document.GetParseError());
        }
        return false;
    }
    return true;
}

}  // namespace

bool parse(rapidjson::Document& document, const std::string& text, std::string* error) {
    if (refuseLarge(document, text.size(), error)) {
        return false;
    }
    document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    return parsed(document, error);
}

// Strings in the document are pointers into the buffer, so changing or reallocating *text
// afterwards would break them, just as destroying it would.
bool parseInPlace(rapidjson::Document& document, std::string* text, std::string* error) {
    if (refuseLarge(document, text->size(), error)) {
        return false;
    }
    // The text ends at its terminating zero, as a length-bound parse ends at a zero byte too.
    document.ParseInsitu<rapidjson::kParseIterativeFlag>(&(*text)[0]);
    return parsed(document, error);
}

const rapidjson::Value* member(const rapidjson::Value& object, const char* key) {
    if (!object.IsObject() || key == nullptr) {
        return nullptr;
    }
    auto it = object.FindMember(key);
    if (it == object.MemberEnd()) {
        return nullptr;
    }
    return &it->value;
}

// The fallback also covers numbers of the wrong form: 3000000000 does not fit an int, and 3.0 is
// stored as a double, so neither is converted.
int getInt(const rapidjson::Value& object, const char* key, int fallback) {
    const rapidjson::Value* value = member(object, key);
    return value != nullptr && value->IsInt() ? value->GetInt() : fallback;
}

int64_t getInt64(const rapidjson::Value& object, const char* key, int64_t fallback) {
    const rapidjson::Value* value = member(object, key);
    return value != nullptr && value->IsInt64() ? value->GetInt64() : fallback;
}

// IsNumber accepts integers too, so a member written as 3 reads as 3.0.
double getDouble(const rapidjson::Value& object, const char* key, double fallback) {
    const rapidjson::Value* value = member(object, key);
    return value != nullptr && value->IsNumber() ? value->GetDouble() : fallback;
}

bool getBool(const rapidjson::Value& object, const char* key, bool fallback) {
    const rapidjson::Value* value = member(object, key);
    return value != nullptr && value->IsBool() ? value->GetBool() : fallback;
}

std::string getString(const rapidjson::Value& object, const char* key,
                      const std::string& fallback) {
    const rapidjson::Value* value = member(object, key);
    if (value == nullptr || !value->IsString()) {
        return fallback;
    }
    return std::string(value->GetString(), value->GetStringLength());
}

bool hasString(const rapidjson::Value& object, const char* key) {
    const rapidjson::Value* value = member(object, key);
    return value != nullptr && value->IsString();
}

bool hasInt(const rapidjson::Value& object, const char* key) {
    const rapidjson::Value* value = member(object, key);
    return value != nullptr && value->IsInt();
}

bool hasNumber(const rapidjson::Value& object, const char* key) {
    const rapidjson::Value* value = member(object, key);
    return value != nullptr && value->IsNumber();
}

bool hasBool(const rapidjson::Value& object, const char* key) {
    const rapidjson::Value* value = member(object, key);
    return value != nullptr && value->IsBool();
}

bool hasArray(const rapidjson::Value& object, const char* key) {
    const rapidjson::Value* value = member(object, key);
    return value != nullptr && value->IsArray();
}

bool hasObject(const rapidjson::Value& object, const char* key) {
    const rapidjson::Value* value = member(object, key);
    return value != nullptr && value->IsObject();
}

std::string quote(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 2);
    out.push_back('"');
    // Bytes are taken as unsigned so that those of 0x80 and above, as in UTF-8 sequences, do not
    // turn negative and get caught by the control character test; they are copied unchanged.
    for (unsigned char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof(escaped), "\\u%04x", c);
                    out += escaped;
                } else {
                    out.push_back(static_cast<char>(c));
                }
        }
    }
    out.push_back('"');
    return out;
}

}  // namespace json
}  // namespace engine
