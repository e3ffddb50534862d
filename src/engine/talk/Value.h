#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json_fwd.hpp>

#include "engine/reflect/CodecFwd.h"

#include "engine/base/Enum.h"

namespace engine::talk {

// What a conversation variable or a record field holds: nothing, a truth value, a whole number, a
// real number or a text. Lua's own value kinds map onto these one to one, so a value read back from
// a script keeps the kind it was written with.
class Value {
public:
    GRAVIK_NESTED_ENUM(Kind, int, (Nil, 0), (Bool, 1), (Int, 2), (Real, 3), (Text, 4));

    Value() = default;
    Value(bool v) : v_(v) {}
    Value(int v) : v_(static_cast<int64_t>(v)) {}
    Value(int64_t v) : v_(v) {}
    Value(float v) : v_(static_cast<double>(v)) {}
    Value(double v) : v_(v) {}
    Value(std::string v) : v_(std::move(v)) {}
    Value(const char* v) : v_(std::string(v)) {}

    Kind kind() const { return static_cast<Kind>(v_.index()); }
    bool IsNil() const { return kind() == Kind::Nil; }
    bool IsNumber() const { return kind() == Kind::Int || kind() == Kind::Real; }

    // Conversions for typed reads. A number reads as true when not zero; a text as a number when
    // it spells one, and as a truth value when it is "true" or "false"; anything else gives the
    // fallback.
    bool AsBool(bool fallback = false) const;
    int64_t AsInt(int64_t fallback = 0) const;
    double AsReal(double fallback = 0.0) const;
    // Texts as they are, numbers and truth values as Lua writes them, nothing as "".
    std::string AsText() const;

    // Plain JSON: null, a boolean, a number or a text.
    nlohmann::json ToJson() const;
    // None for anything else (arrays and objects are not values).
    static std::optional<Value> FromJson(const nlohmann::json& json);

    friend bool operator==(const Value& a, const Value& b) = default;

private:
    std::variant<std::monostate, bool, int64_t, double, std::string> v_;
};

// Kind names for log lines ("a text", "a whole number").
const char* DescribeKind(Value::Kind kind);

}  // namespace engine::talk

namespace engine {

// A value in a file: null, a boolean, a number or a text.
template <>
struct Codec<talk::Value> {
    static nlohmann::json Encode(const talk::Value& value);
    static void Decode(const nlohmann::json& json, talk::Value& value);
};

}  // namespace engine
