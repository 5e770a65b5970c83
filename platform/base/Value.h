#pragma once
// The engine's dynamic value: what property lists are read into (dictionaries, arrays, texts,
// numbers, booleans, data and dates).
//
// Conversions never fail and never invoke undefined behaviour: a text that does not hold a
// number in range converts to the default, a number out of range of int is clamped.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::map<std::string, Value>;

class Value {
  public:
    enum class Type { Null, Bool, Integer, Real, String, Data, Date, Array, Dictionary };

    Value() = default;
    explicit Value(bool v) : type_(Type::Bool), integer_(v ? 1 : 0) {}
    explicit Value(int v) : type_(Type::Integer), integer_(v) {}
    explicit Value(int64_t v) : type_(Type::Integer), integer_(v) {}
    explicit Value(double v) : type_(Type::Real), real_(v) {}
    explicit Value(std::string v) : type_(Type::String), text_(std::move(v)) {}
    explicit Value(const char* v) : type_(Type::String), text_(v != nullptr ? v : "") {}
    explicit Value(ValueVector v);
    explicit Value(ValueMap v);
    static Value data(std::string bytes);
    // Seconds since 1 January 2001 (the property-list epoch).
    static Value date(double seconds);

    Type getType() const { return type_; }
    bool isNull() const { return type_ == Type::Null; }
    bool isMap() const { return type_ == Type::Dictionary; }
    bool isVector() const { return type_ == Type::Array; }
    bool isString() const { return type_ == Type::String; }
    bool isNumber() const { return type_ == Type::Integer || type_ == Type::Real; }

    // Numbers, booleans and numeric text convert; anything else gives the fallback.
    int asInt(int fallback = 0) const;
    int64_t asInt64(int64_t fallback = 0) const;
    double asDouble(double fallback = 0.0) const;
    float asFloat(float fallback = 0.0f) const;
    // true, non-zero numbers and the texts "true"/"yes"/"1" give true.
    bool asBool(bool fallback = false) const;
    // Texts as they are; integers in decimal, reals in the shortest decimal digits that read
    // back as the same number (no exponent: 1000000, 123456.7); booleans "true"/"false";
    // anything else "".
    std::string asString() const;

    // Empty containers when the value is of another kind.
    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;

    // Member of a dictionary; a null value when missing or not a dictionary.
    const Value& operator[](const std::string& key) const;

  private:
    Type type_ = Type::Null;
    int64_t integer_ = 0;
    double real_ = 0.0;
    std::string text_;
    ValueVector vector_;
    ValueMap map_;
};

}  // namespace engine
