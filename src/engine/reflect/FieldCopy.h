#pragma once
// Copying a field's value from an original to its copy (Instantiate). Values that cannot refer to
// an object are assigned; handles are remapped (engine/scene/Handle.h); containers copy element by
// element; anything else goes through its codec, which remaps the references inside it as loading
// a file would. The field list stays the one the type registered.
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

// Types that hold no reference to an object, so that a copy is an assignment. Math types opt in
// beside their codecs.
template <typename T>
inline constexpr bool kPlainCopy = std::is_arithmetic_v<T> || std::is_enum_v<T>;
template <>
inline constexpr bool kPlainCopy<std::string> = true;

// The fallback (through the codec) is defined in TypeBuilder.h, which has the JSON library.
template <typename T>
struct FieldCopy;

namespace detail {

template <typename T>
void CopyField(const T& from, T& to) {
    if constexpr (kPlainCopy<T>)
        to = from;
    else
        FieldCopy<T>::Copy(from, to);
}

}  // namespace detail

template <typename T>
inline constexpr bool kPlainCopy<std::vector<T>> = kPlainCopy<T>;
template <typename T>
inline constexpr bool kPlainCopy<std::optional<T>> = kPlainCopy<T>;
template <typename K, typename V>
inline constexpr bool kPlainCopy<std::map<K, V>> = kPlainCopy<K>&& kPlainCopy<V>;

template <typename T>
struct FieldCopy<std::vector<T>> {
    static void Copy(const std::vector<T>& from, std::vector<T>& to) {
        to.resize(from.size());
        for (size_t i = 0; i < from.size(); ++i) detail::CopyField(from[i], to[i]);
    }
};

template <typename T>
struct FieldCopy<std::optional<T>> {
    static void Copy(const std::optional<T>& from, std::optional<T>& to) {
        if (!from) {
            to.reset();
            return;
        }
        if (!to) to.emplace();
        detail::CopyField(*from, *to);
    }
};

}  // namespace engine
