#pragma once
// JSON from outside the game (the Java side's answers, the files it writes, the level data):
// parsed with a length, iteratively (deep nesting cannot overflow the stack) and under a size
// cap, and read only through accessors that check presence and type first.

#include <rapidjson/document.h>

#include <cstdint>
#include <string>

namespace engine {
namespace json {

// Texts longer than this are refused without parsing.
constexpr size_t kMaxOutsideText = 16u * 1024u * 1024u;

// Parses the text into the document. Returns false when it is too large or does not parse; the
// document then carries an error (HasParseError() is true) and *error (if given) says why.
bool parse(rapidjson::Document& document, const std::string& text, std::string* error = nullptr);
// The same, parsing in place: the document's strings point into *text, which the parse changes
// and which must outlive the document. Cheaper than parse() since no string is copied.
bool parseInPlace(rapidjson::Document& document, std::string* text, std::string* error = nullptr);

// The member of an object, or nullptr when the value is not an object or lacks the member.
const rapidjson::Value* member(const rapidjson::Value& object, const char* key);

// Typed reads of one member, with the caller's default when the value is not an object, the
// member is missing, or it holds another kind. Integers must fit the type; doubles accept any
// JSON number.
int getInt(const rapidjson::Value& object, const char* key, int fallback);
int64_t getInt64(const rapidjson::Value& object, const char* key, int64_t fallback);
double getDouble(const rapidjson::Value& object, const char* key, double fallback);
bool getBool(const rapidjson::Value& object, const char* key, bool fallback);
std::string getString(const rapidjson::Value& object, const char* key, const std::string& fallback);

// Typed checks of one member.
bool hasString(const rapidjson::Value& object, const char* key);
bool hasInt(const rapidjson::Value& object, const char* key);
bool hasNumber(const rapidjson::Value& object, const char* key);
bool hasBool(const rapidjson::Value& object, const char* key);
bool hasArray(const rapidjson::Value& object, const char* key);
bool hasObject(const rapidjson::Value& object, const char* key);

// Writes a text as a JSON string literal, quotes included, escaping what JSON requires.
std::string quote(const std::string& text);

}  // namespace json
}  // namespace engine
