#pragma once
#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/reflect/CodecFwd.h"
#include "engine/reflect/DecodeError.h"
#include "engine/reflect/TolerantList.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/WalkPath.h"

// How a value becomes a JSON tree and back: the one conversion behind scene files, saves, copies and
// by-name access. Enums are their integer value (a name is accepted when reading); registered
// classes are an object of their serialized fields; maps with text keys are objects, other maps
// arrays of [key, value] pairs; an empty optional is null, so an absent text stays apart from "".
namespace engine {

// The primary template serves registered classes and records through the registry; every other
// kind of value has a specialization below, or next to its own type (math types, handles).
template <typename T, typename Enable>
struct Codec {
    static_assert(std::is_class_v<T>, "no codec for this type");
    static nlohmann::json Encode(const T& v);
    static void Decode(const nlohmann::json& j, T& v);
};

template <typename T>
nlohmann::json Encode(const T& value) {
    return Codec<T>::Encode(value);
}

template <typename T>
void Decode(const nlohmann::json& json, T& value) {
    Codec<T>::Decode(json, value);
}

template <typename T>
T DecodeAs(const nlohmann::json& json) {
    T value{};
    Codec<T>::Decode(json, value);
    return value;
}

namespace detail {
const char* JsonTypeName(const nlohmann::json& json);
// A bounded quote of a JSON value for error lines.
std::string JsonExcerpt(const nlohmann::json& json);
[[noreturn]] void ThrowWrongType(const char* expected, const nlohmann::json& json);
int64_t DecodeEnumValue(const TypeInfo* type, const nlohmann::json& json);
nlohmann::json EncodeRegistered(std::type_index id, const void* value);
void DecodeRegistered(std::type_index id, const nlohmann::json& json, void* value);
}  // namespace detail

template <>
struct Codec<bool> {
    static nlohmann::json Encode(bool v) { return v; }
    static void Decode(const nlohmann::json& j, bool& v) {
        if (!j.is_boolean()) detail::ThrowWrongType("a boolean", j);
        v = j.get<bool>();
    }
};

template <typename T>
struct Codec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static nlohmann::json Encode(T v) { return v; }
    static void Decode(const nlohmann::json& j, T& v) {
        if (j.is_number_unsigned()) {
            auto u = j.get<uint64_t>();
            if (u > static_cast<uint64_t>(std::numeric_limits<T>::max()))
                throw DecodeError("integer " + std::to_string(u) + " is out of range");
            v = static_cast<T>(u);
        } else if (j.is_number_integer()) {
            auto s = j.get<int64_t>();
            if constexpr (std::is_unsigned_v<T>) {
                if (s < 0) throw DecodeError("integer " + std::to_string(s) + " is out of range");
                if (static_cast<uint64_t>(s) > static_cast<uint64_t>(std::numeric_limits<T>::max()))
                    throw DecodeError("integer " + std::to_string(s) + " is out of range");
            } else {
                if (s < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
                    s > static_cast<int64_t>(std::numeric_limits<T>::max()))
                    throw DecodeError("integer " + std::to_string(s) + " is out of range");
            }
            v = static_cast<T>(s);
        } else {
            detail::ThrowWrongType("an integer", j);
        }
    }
};

template <typename T>
struct Codec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static nlohmann::json Encode(T v) {
        // JSON has no infinities or NaN; they travel as text so a round trip keeps them.
        if (std::isnan(v)) return "NaN";
        if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
        return v;
    }
    static void Decode(const nlohmann::json& j, T& v) {
        if (j.is_number_float()) {
            // A finite number too large for the field would silently become an infinity. Values
            // that round to the largest float (its usual printed forms) are kept.
            double d = j.get<double>();
            if constexpr (std::is_same_v<T, float>) {
                if (std::isfinite(d) && std::fabs(d) >= 0x1.ffffffp127)
                    throw DecodeError("number " + j.dump() + " is out of range");
            }
            v = static_cast<T>(d);
        } else if (j.is_number()) {
            v = j.get<T>();
        } else if (j.is_string()) {
            const auto& s = j.get_ref<const std::string&>();
            if (s == "NaN")
                v = std::numeric_limits<T>::quiet_NaN();
            else if (s == "Infinity")
                v = std::numeric_limits<T>::infinity();
            else if (s == "-Infinity")
                v = -std::numeric_limits<T>::infinity();
            else
                detail::ThrowWrongType("a number", j);
        } else {
            detail::ThrowWrongType("a number", j);
        }
    }
};

template <>
struct Codec<std::string> {
    static nlohmann::json Encode(const std::string& v) { return v; }
    static void Decode(const nlohmann::json& j, std::string& v) {
        if (!j.is_string()) detail::ThrowWrongType("a text", j);
        v = j.get<std::string>();
    }
};

template <typename T>
struct Codec<std::optional<T>> {
    static nlohmann::json Encode(const std::optional<T>& v) { return v ? Codec<T>::Encode(*v) : nullptr; }
    static void Decode(const nlohmann::json& j, std::optional<T>& v) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        T inner{};
        Codec<T>::Decode(j, inner);
        v = std::move(inner);
    }
};

namespace detail {
// A value held through an abstract type: its fields with "$type", the registered name of its own
// type. Reading takes that name only from the registered types that derive from `base` (a closed
// set compiled into the program), and throws DecodeError for any other.
nlohmann::json EncodePolymorphic(const TypeInfo& base, const TypeInfo* dynamicType, const void* mostDerived);
// Owned by the caller: the new object, pointing at `base`, and how to destroy it.
void* DecodePolymorphic(const TypeInfo& base, const nlohmann::json& json, const TypeInfo*& madeType);
}  // namespace detail

// A record held by reference: written as the record itself, or null for none; reading makes a
// new one. Held through an abstract type (a slot that takes any of the type's implementations), or
// a base that opts in with kHeldByBase, the record names its type (detail::EncodePolymorphic).
template <typename T>
struct Codec<std::shared_ptr<T>> {
    static nlohmann::json Encode(const std::shared_ptr<T>& v) {
        if (!v) return nullptr;
        if constexpr (kHeldByBase<T>) {
            return detail::EncodePolymorphic(*BaseType(), TypeRegistry::OfObject(*v),
                                             dynamic_cast<const void*>(v.get()));
        } else {
            return Codec<T>::Encode(*v);
        }
    }
    static void Decode(const nlohmann::json& j, std::shared_ptr<T>& v) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        if constexpr (kHeldByBase<T>) {
            const TypeInfo* made = nullptr;
            void* raw = detail::DecodePolymorphic(*BaseType(), j, made);
            v = std::shared_ptr<T>(static_cast<T*>(raw));
        } else {
            auto record = std::make_shared<T>();
            Codec<T>::Decode(j, *record);
            v = std::move(record);
        }
    }

private:
    static const TypeInfo* BaseType() {
        const TypeInfo* base = TypeRegistry::Find<T>();
        if (!base) throw DecodeError(std::string("type ") + typeid(T).name() + " is not registered");
        return base;
    }
};

template <typename T>
struct Codec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static nlohmann::json Encode(T v) { return static_cast<std::underlying_type_t<T>>(v); }
    static void Decode(const nlohmann::json& j, T& v) {
        int64_t raw = detail::DecodeEnumValue(TypeRegistry::Find<T>(), j);
        using U = std::underlying_type_t<T>;
        if constexpr (std::is_unsigned_v<U>) {
            if (raw < 0 || static_cast<uint64_t>(raw) > std::numeric_limits<U>::max())
                throw DecodeError("enum value " + std::to_string(raw) + " is out of range");
        } else {
            if (raw < std::numeric_limits<U>::min() || raw > std::numeric_limits<U>::max())
                throw DecodeError("enum value " + std::to_string(raw) + " is out of range");
        }
        v = static_cast<T>(raw);
    }
};

namespace detail {
template <typename Seq, typename Elem>
struct SequenceCodec {
    static nlohmann::json Encode(const Seq& v) {
        nlohmann::json out = nlohmann::json::array();
        for (const auto& e : v) out.push_back(Codec<Elem>::Encode(e));
        return out;
    }
    static void Decode(const nlohmann::json& j, Seq& v) {
        if (!j.is_array()) ThrowWrongType("a list", j);
        Seq result;
        size_t i = 0;
        for (const auto& e : j) {
            Elem elem{};
            try {
                WalkElement element(i);
                Codec<Elem>::Decode(e, elem);
            } catch (const DecodeError& err) {
                throw err.Within("[" + std::to_string(i) + "]");
            }
            result.insert(result.end(), std::move(elem));
            ++i;
        }
        v = std::move(result);
    }
};

template <typename K>
constexpr bool kTextKey = std::is_same_v<K, std::string>;

template <typename Map, typename K, typename V>
struct MapCodec {
    static nlohmann::json Encode(const Map& m) {
        if constexpr (kTextKey<K>) {
            nlohmann::json out = nlohmann::json::object();
            for (const auto& [k, val] : m) out[k] = Codec<V>::Encode(val);
            return out;
        } else {
            nlohmann::json out = nlohmann::json::array();
            for (const auto& [k, val] : m)
                out.push_back(nlohmann::json::array({Codec<K>::Encode(k), Codec<V>::Encode(val)}));
            return out;
        }
    }
    static void Decode(const nlohmann::json& j, Map& m) {
        Map result;
        if constexpr (kTextKey<K>) {
            if (!j.is_object()) ThrowWrongType("a map", j);
            for (auto it = j.begin(); it != j.end(); ++it) {
                V val{};
                try {
                    WalkElement element(it.key());
                    Codec<V>::Decode(it.value(), val);
                } catch (const DecodeError& err) {
                    throw err.Within("[" + it.key() + "]");
                }
                result.emplace(it.key(), std::move(val));
            }
        } else {
            if (!j.is_array()) ThrowWrongType("a list of pairs", j);
            size_t i = 0;
            for (const auto& pair : j) {
                if (!pair.is_array() || pair.size() != 2)
                    throw DecodeError("expected a [key, value] pair", "[" + std::to_string(i) + "]");
                K key{};
                V val{};
                try {
                    WalkElement element(i);
                    Codec<K>::Decode(pair[0], key);
                    Codec<V>::Decode(pair[1], val);
                } catch (const DecodeError& err) {
                    throw err.Within("[" + std::to_string(i) + "]");
                }
                result.emplace(std::move(key), std::move(val));
                ++i;
            }
        }
        m = std::move(result);
    }
};
}  // namespace detail

template <typename T, typename A>
struct Codec<std::vector<T, A>> : detail::SequenceCodec<std::vector<T, A>, T> {};

template <typename T>
struct Codec<TolerantList<T>> {
    static nlohmann::json Encode(const TolerantList<T>& v) { return Codec<std::vector<T>>::Encode(v); }
    static void Decode(const nlohmann::json& j, TolerantList<T>& v) {
        if (!j.is_array()) detail::ThrowWrongType("a list", j);
        TolerantList<T> result;
        for (size_t i = 0; i < j.size(); ++i) {
            T elem{};
            try {
                detail::WalkElement element(i);
                Codec<T>::Decode(j[i], elem);
            } catch (const DecodeError& err) {
                const DecodeError within = err.Within("[" + std::to_string(i) + "]");
                if (!detail::ReportLeftOut(within)) throw within;
                continue;
            }
            result.push_back(std::move(elem));
            result.positions.push_back(i);
        }
        v = std::move(result);
    }
};
template <typename T, typename C, typename A>
struct Codec<std::set<T, C, A>> : detail::SequenceCodec<std::set<T, C, A>, T> {};
template <typename K, typename V, typename C, typename A>
struct Codec<std::map<K, V, C, A>> : detail::MapCodec<std::map<K, V, C, A>, K, V> {};

template <typename V>
struct Codec<TolerantMap<V>> {
    static nlohmann::json Encode(const TolerantMap<V>& m) {
        nlohmann::json out = nlohmann::json::object();
        for (const auto& [k, val] : m) out[k] = Codec<V>::Encode(val);
        return out;
    }
    static void Decode(const nlohmann::json& j, TolerantMap<V>& m) {
        if (!j.is_object()) detail::ThrowWrongType("a map", j);
        TolerantMap<V> result;
        for (auto it = j.begin(); it != j.end(); ++it) {
            V val{};
            try {
                detail::WalkElement element(it.key());
                Codec<V>::Decode(it.value(), val);
            } catch (const DecodeError& err) {
                const DecodeError within = err.Within("[" + it.key() + "]");
                if (!detail::ReportLeftOut(within)) throw within;
                continue;
            }
            result.emplace(it.key(), std::move(val));
        }
        m = std::move(result);
    }
};
template <typename K, typename V, typename H, typename E, typename A>
struct Codec<std::unordered_map<K, V, H, E, A>> : detail::MapCodec<std::unordered_map<K, V, H, E, A>, K, V> {
};

template <typename A, typename B>
struct Codec<std::pair<A, B>> {
    static nlohmann::json Encode(const std::pair<A, B>& v) {
        return nlohmann::json::array({Codec<A>::Encode(v.first), Codec<B>::Encode(v.second)});
    }
    static void Decode(const nlohmann::json& j, std::pair<A, B>& v) {
        if (!j.is_array() || j.size() != 2) detail::ThrowWrongType("a pair", j);
        Codec<A>::Decode(j[0], v.first);
        Codec<B>::Decode(j[1], v.second);
    }
};

template <>
struct Codec<nlohmann::json> {
    static nlohmann::json Encode(const nlohmann::json& v) { return v; }
    static void Decode(const nlohmann::json& j, nlohmann::json& v) { v = j; }
};

template <typename T, typename Enable>
nlohmann::json Codec<T, Enable>::Encode(const T& v) {
    return detail::EncodeRegistered(typeid(T), &v);
}

template <typename T, typename Enable>
void Codec<T, Enable>::Decode(const nlohmann::json& j, T& v) {
    detail::DecodeRegistered(typeid(T), j, &v);
}

}  // namespace engine

// Math types have their own codecs; every user of Codec sees them.
#include "engine/reflect/MathCodecs.h"
