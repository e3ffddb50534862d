/*
 * Reads a dynamically typed value as a truth value, number or text, and carries it to and from
 * JSON. Each conversion branches on the kind held and gives the caller's fallback, or an empty
 * result, when that kind has no such reading. Texts reach numbers through ParseNumber, and the
 * Codec at the end relies on ToJson and FromJson, adding an error for JSON that cannot be a value.
 */
#include "engine/talk/Value.h"

#include <charconv>
#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/reflect/Codec.h"

namespace engine::talk {
namespace {

// Accepts a text only if all of it, apart from surrounding white space, spells a number: " 12 "
// gives 12, while "12abc" and "" give none. The parsing ignores the locale, so the decimal
// separator is a point, and a leading plus sign is refused.
std::optional<double> ParseNumber(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    if (text.empty()) return std::nullopt;
    double d = 0.0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
    // Parsing stops at the first character that does not fit, so the end position must be checked
    // as well as the error code.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return d;
}

}  // namespace

bool Value::AsBool(bool fallback) const {
    // kind() is the index of the alternative held in v_, so the numbers of Kind must follow the
    // order of the variant's types, or std::get would throw.
    switch (kind()) {
        case Kind::Bool:
            return std::get<bool>(v_);
        case Kind::Int:
            return std::get<int64_t>(v_) != 0;
        case Kind::Real:
            return std::get<double>(v_) != 0.0;
        case Kind::Text: {
            const auto& s = std::get<std::string>(v_);
            // The match is exact: "True" and "1" both give the fallback.
            if (s == "true") return true;
            if (s == "false") return false;
            return fallback;
        }
        default:
            return fallback;
    }
}

int64_t Value::AsInt(int64_t fallback) const {
    switch (kind()) {
        case Kind::Bool:
            return std::get<bool>(v_) ? 1 : 0;
        case Kind::Int:
            return std::get<int64_t>(v_);
        case Kind::Real: {
            const double d = std::get<double>(v_);
            // Out of range or NaN has no whole-number reading.
            if (!(d > -9.2e18 && d < 9.2e18)) return fallback;
            // The cast drops the fraction towards zero, so -2.7 becomes -2.
            return static_cast<int64_t>(d);
        }
        case Kind::Text:
            // The text is read as a real number first, so "3.9" gives 3 and "1e3" gives 1000. The
            // range test comes before the cast because casting a double outside int64_t is
            // undefined.
            if (auto d = ParseNumber(std::get<std::string>(v_)); d && *d > -9.2e18 && *d < 9.2e18)
                return static_cast<int64_t>(*d);
            return fallback;
        default:
            return fallback;
    }
}

double Value::AsReal(double fallback) const {
    switch (kind()) {
        case Kind::Bool:
            return std::get<bool>(v_) ? 1.0 : 0.0;
        case Kind::Int:
            return static_cast<double>(std::get<int64_t>(v_));
        case Kind::Real:
            return std::get<double>(v_);
        case Kind::Text:
            return ParseNumber(std::get<std::string>(v_)).value_or(fallback);
        default:
            return fallback;
    }
}

std::string Value::AsText() const {
    switch (kind()) {
        case Kind::Bool:
            return std::get<bool>(v_) ? "true" : "false";
        case Kind::Int:
            return std::to_string(std::get<int64_t>(v_));
        case Kind::Real:
            // Writes the shortest digits that read back as the same double, so 0.1 stays "0.1".
            return fmt::format("{}", std::get<double>(v_));
        case Kind::Text:
            return std::get<std::string>(v_);
        default:
            return {};
    }
}

// A NaN or infinity is written as null and therefore comes back as Nil, not as a Real.
nlohmann::json Value::ToJson() const {
    switch (kind()) {
        case Kind::Bool:
            return std::get<bool>(v_);
        case Kind::Int:
            return std::get<int64_t>(v_);
        case Kind::Real: {
            const double d = std::get<double>(v_);
            // JSON has no NaN or infinities; such a value is saved as nothing rather than as a
            // file that will not parse.
            if (!std::isfinite(d)) return nullptr;
            return d;
        }
        case Kind::Text:
            return std::get<std::string>(v_);
        default:
            return nullptr;
    }
}

std::optional<Value> Value::FromJson(const nlohmann::json& json) {
    // Null is a valid value, so this returns a filled optional holding Nil; an empty optional
    // means the JSON cannot be a value.
    if (json.is_null()) return std::optional<Value>(std::in_place);
    if (json.is_boolean()) return Value(json.get<bool>());
    if (json.is_number_integer()) return Value(json.get<int64_t>());
    if (json.is_number_unsigned()) {
        const auto u = json.get<uint64_t>();
        if (u > static_cast<uint64_t>(INT64_MAX)) return Value(static_cast<double>(u));
        return Value(static_cast<int64_t>(u));
    }
    if (json.is_number_float()) return Value(json.get<double>());
    // A text stays a text even if it spells a number; only the typed reads parse it.
    if (json.is_string()) return Value(json.get<std::string>());
    return std::nullopt;
}

// The phrases carry their article so they fit into a sentence; Nil takes the default branch.
const char* DescribeKind(Value::Kind kind) {
    switch (kind) {
        case Value::Kind::Bool:
            return "a truth value";
        case Value::Kind::Int:
            return "a whole number";
        case Value::Kind::Real:
            return "a number";
        case Value::Kind::Text:
            return "a text";
        default:
            return "nothing";
    }
}

}  // namespace engine::talk

namespace engine {

nlohmann::json Codec<talk::Value>::Encode(const talk::Value& v) {
    return v.ToJson();
}

void Codec<talk::Value>::Decode(const nlohmann::json& j, talk::Value& v) {
    auto value = talk::Value::FromJson(j);
    if (!value) detail::ThrowWrongType("a value (null, boolean, number or text)", j);
    // Assigned only after the check, so v keeps its old content when the JSON is rejected.
    v = std::move(*value);
}

}  // namespace engine
