/*
 * Holds one value of a property-list kind and converts it to the type a caller asks for. The type
 * tag decides which field is read: booleans and integers share one, reals and dates another,
 * strings and data a third. Strings are parsed again on each numeric read. A kind that does not
 * convert gives the fallback or an empty result, and numbers out of range are clamped.
 */
#include "base/Value.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace engine {
namespace {

// The accessors that return references need objects that outlive the call. A missing key gives
// kNull, and indexing that gives kNull again, so chained lookups need no checks between steps.
const Value kNull;
const ValueVector kNoVector;
const ValueMap kNoMap;

// Accepts a whole number with optional white space around it: "12 " gives 12, while "12.5" stops
// at the point and fails, which sends asInt64 on to parseReal.
bool parseInteger(const std::string& text, int64_t* out) {
    if (text.empty()) {
        return false;
    }
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno == ERANGE || end == text.c_str()) {
        return false;
    }
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') {
        ++end;
    }
    if (*end != '\0') {
        return false;
    }
    *out = v;
    return true;
}

// Unlike parseInteger, this ignores what follows the number, so "12.5px" gives 12.5. The words for
// infinity and NaN, which strtod accepts, are refused by isfinite.
bool parseReal(const std::string& text, double* out) {
    if (text.empty()) {
        return false;
    }
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    if (errno == ERANGE || end == text.c_str() || !std::isfinite(v)) {
        return false;
    }
    *out = v;
    return true;
}

int64_t clampedInt64(double v) {
    // Only NaN differs from itself. It would pass both range tests below, and casting it to an
    // integer is undefined.
    if (!(v == v)) {
        return 0;
    }
    // Casting a double outside the int64_t range is undefined too. The bound lies a little under
    // 2^63, about 9.223e18, so values from 9.2e18 up become the maximum instead of reaching the
    // cast.
    if (v >= 9.2e18) {
        return std::numeric_limits<int64_t>::max();
    }
    if (v <= -9.2e18) {
        return std::numeric_limits<int64_t>::min();
    }
    return static_cast<int64_t>(v);
}

}  // namespace

Value::Value(ValueVector v) : type_(Type::Array), vector_(std::move(v)) {}

Value::Value(ValueMap v) : type_(Type::Dictionary), map_(std::move(v)) {}

Value Value::data(std::string bytes) {
    Value v;
    // Data shares its field with strings; the tag keeps them apart, so asString gives an empty
    // text for data.
    v.type_ = Type::Data;
    v.text_ = std::move(bytes);
    return v;
}

Value Value::date(double seconds) {
    Value v;
    v.type_ = Type::Date;
    v.real_ = seconds;
    return v;
}

int64_t Value::asInt64(int64_t fallback) const {
    switch (type_) {
        case Type::Bool:
        case Type::Integer:
            return integer_;
        case Type::Real:
            return clampedInt64(real_);
        case Type::String: {
            int64_t i = 0;
            // The integer form is tried first because a double cannot hold every large integer:
            // "9007199254740993" would come back as 9007199254740992.
            if (parseInteger(text_, &i)) {
                return i;
            }
            double d = 0.0;
            return parseReal(text_, &d) ? clampedInt64(d) : fallback;
        }
        default:
            return fallback;
    }
}

int Value::asInt(int fallback) const {
    if (!(type_ == Type::Bool || type_ == Type::Integer || type_ == Type::Real ||
          type_ == Type::String)) {
        return fallback;
    }
    // Serves as a mark for text that is not a number: "abc" comes back as this value and gives the
    // fallback, while "3000000000" is clamped to 2147483647.
    const int64_t kMissing = std::numeric_limits<int64_t>::min();
    int64_t v = asInt64(kMissing);
    if (v == kMissing && type_ == Type::String) {
        return fallback;
    }
    if (v > std::numeric_limits<int>::max()) {
        return std::numeric_limits<int>::max();
    }
    if (v < std::numeric_limits<int>::min()) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(v);
}

double Value::asDouble(double fallback) const {
    switch (type_) {
        case Type::Bool:
        case Type::Integer:
            return static_cast<double>(integer_);
        case Type::Real:
            return real_;
        case Type::String: {
            double d = 0.0;
            return parseReal(text_, &d) ? d : fallback;
        }
        default:
            return fallback;
    }
}

float Value::asFloat(float fallback) const {
    double d = asDouble(static_cast<double>(fallback));
    // A cast from beyond the float range is undefined, so 1e39 becomes the largest float. NaN
    // fails both comparisons and stays NaN.
    const double kMax = static_cast<double>(std::numeric_limits<float>::max());
    if (d > kMax) {
        return std::numeric_limits<float>::max();
    }
    if (d < -kMax) {
        return -std::numeric_limits<float>::max();
    }
    return static_cast<float>(d);
}

bool Value::asBool(bool fallback) const {
    switch (type_) {
        case Type::Bool:
        case Type::Integer:
            return integer_ != 0;
        case Type::Real:
            return real_ != 0.0;
        case Type::String:
            // Only these exact spellings count: the text "2" or "TRUE" gives the fallback,
            // although the integer 2 reads as true.
            if (text_ == "true" || text_ == "yes" || text_ == "1") {
                return true;
            }
            if (text_ == "false" || text_ == "no" || text_ == "0") {
                return false;
            }
            return fallback;
        default:
            return fallback;
    }
}

std::string Value::asString() const {
    switch (type_) {
        case Type::String:
            return text_;
        case Type::Bool:
            return integer_ != 0 ? "true" : "false";
        case Type::Integer:
            return std::to_string(integer_);
        case Type::Real: {
            // The shortest digits that read back as the same number, never in exponent form: a
            // real written as 1000000 must not come back as "1e+06", which reads as 1.
            char buffer[512];
            auto result =
                std::to_chars(buffer, buffer + sizeof(buffer), real_, std::chars_format::fixed);
            return result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string();
        }
        default:
            return "";
    }
}

// The reference is to this value's own vector or the shared empty one, so it must not be kept
// longer than the value.
const ValueVector& Value::asValueVector() const {
    return type_ == Type::Array ? vector_ : kNoVector;
}

const ValueMap& Value::asValueMap() const {
    return type_ == Type::Dictionary ? map_ : kNoMap;
}

const Value& Value::operator[](const std::string& key) const {
    if (type_ != Type::Dictionary) {
        return kNull;
    }
    // find leaves the map unchanged, whereas the map's own operator[] would insert the missing key
    // and cannot be called on a const map.
    auto it = map_.find(key);
    return it == map_.end() ? kNull : it->second;
}

}  // namespace engine
