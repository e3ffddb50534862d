#pragma once
#include <nlohmann/json_fwd.hpp>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class Object;
class StateWriter;

// Names the engine objects that fields refer to while state is written (the scene walk installs
// one): a place in a scene, an asset path. Without one a reference is written as null.
class StateReferenceNamer {
public:
    virtual ~StateReferenceNamer() = default;
    virtual void WriteReference(const Object& object, StateWriter& out) = 0;
};

// The simulation state as a stream of values, in one stable order: what the state hash digests
// and the state dump writes as JSON. Both see the same calls, so a dump shows exactly what the
// hash covered.
class StateWriter {
public:
    virtual ~StateWriter() = default;

    virtual void BeginObject() = 0;
    virtual void Key(std::string_view key) = 0;
    virtual void EndObject() = 0;
    virtual void BeginList() = 0;
    virtual void EndList() = 0;
    virtual void Null() = 0;
    virtual void Bool(bool value) = 0;
    virtual void Int(int64_t value) = 0;
    virtual void UInt(uint64_t value) = 0;
    virtual void Float(float value) = 0;
    virtual void Double(double value) = 0;
    virtual void Text(std::string_view value) = 0;

    // A value known only as a JSON tree (through its codec).
    void Json(const nlohmann::json& value);
    // An object a field refers to, as the installed namer names it.
    void Reference(const Object* object) {
        if (object && namer_)
            namer_->WriteReference(*object, *this);
        else
            Null();
    }
    void SetReferenceNamer(StateReferenceNamer* namer) { namer_ = namer; }

private:
    StateReferenceNamer* namer_ = nullptr;
};

// How a value of type T is written to a StateWriter. Registered classes write their hashed fields
// (TypeInfo::WriteState); a type with neither a specialization nor a registration goes through
// its codec. The fallback is defined in TypeBuilder.h, which has the JSON library.
template <typename T, typename Enable = void>
struct StateOf;

template <>
struct StateOf<bool> {
    static void Write(StateWriter& w, bool v) { w.Bool(v); }
};

template <typename T>
struct StateOf<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Write(StateWriter& w, T v) {
        if constexpr (std::is_signed_v<T>)
            w.Int(v);
        else
            w.UInt(v);
    }
};

template <>
struct StateOf<float> {
    static void Write(StateWriter& w, float v) { w.Float(v); }
};

template <>
struct StateOf<double> {
    static void Write(StateWriter& w, double v) { w.Double(v); }
};

template <typename T>
struct StateOf<T, std::enable_if_t<std::is_enum_v<T>>> {
    static void Write(StateWriter& w, T v) { w.Int(static_cast<int64_t>(v)); }
};

template <>
struct StateOf<std::string> {
    static void Write(StateWriter& w, const std::string& v) { w.Text(v); }
};

template <typename T>
struct StateOf<std::optional<T>> {
    static void Write(StateWriter& w, const std::optional<T>& v) {
        if (v)
            StateOf<T>::Write(w, *v);
        else
            w.Null();
    }
};

template <typename A, typename B>
struct StateOf<std::pair<A, B>> {
    static void Write(StateWriter& w, const std::pair<A, B>& v) {
        w.BeginList();
        StateOf<std::remove_const_t<A>>::Write(w, v.first);
        StateOf<B>::Write(w, v.second);
        w.EndList();
    }
};

namespace detail {
template <typename Seq, typename Elem>
struct SequenceState {
    static void Write(StateWriter& w, const Seq& v) {
        w.BeginList();
        for (const auto& e : v) StateOf<Elem>::Write(w, e);
        w.EndList();
    }
};
}  // namespace detail

template <typename T, typename A>
struct StateOf<std::vector<T, A>> : detail::SequenceState<std::vector<T, A>, T> {};
template <typename T, typename C, typename A>
struct StateOf<std::set<T, C, A>> : detail::SequenceState<std::set<T, C, A>, T> {};
template <typename K, typename V, typename C, typename A>
struct StateOf<std::map<K, V, C, A>> : detail::SequenceState<std::map<K, V, C, A>, std::pair<const K, V>> {};

// Written in key order: the table's own order follows its hashing and its history.
template <typename K, typename V, typename H, typename E, typename A>
struct StateOf<std::unordered_map<K, V, H, E, A>> {
    static void Write(StateWriter& w, const std::unordered_map<K, V, H, E, A>& m) {
        std::vector<const std::pair<const K, V>*> entries;
        entries.reserve(m.size());
        for (const auto& e : m) entries.push_back(&e);
        std::sort(entries.begin(), entries.end(), [](auto* a, auto* b) { return a->first < b->first; });
        w.BeginList();
        for (const auto* e : entries) StateOf<std::pair<const K, V>>::Write(w, *e);
        w.EndList();
    }
};

}  // namespace engine
