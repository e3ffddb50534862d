#pragma once
#include <concepts>
#include <cstdint>
#include <type_traits>

namespace Gravik {

// A flag argument: a 32-bit integer or an enum stored in 32 bits. Anything else does not compile,
// which is where an untyped reading of a wider or narrower value would have failed.
template <typename T>
concept Flag32 = (std::is_integral_v<T> && !std::is_same_v<T, bool> && sizeof(T) == 4) ||
                 (std::is_enum_v<T> && sizeof(T) == 4);

// Bit-flag tests and combinations that do not care which flag enum they are given. Results are
// plain 32-bit integers; the caller casts them back to its own enum.
struct FlagsUtility {
    template <Flag32 T>
    static constexpr int32_t ToInt(T value) {
        if constexpr (std::is_enum_v<T>)
            return static_cast<int32_t>(static_cast<std::underlying_type_t<T>>(value));
        else
            return static_cast<int32_t>(value);
    }

    // Every bit of `has` is set in `flags` (so true for has == 0).
    template <Flag32 F, Flag32 H>
    static constexpr bool HasFlag(F flags, H has) {
        return (ToInt(flags) & ToInt(has)) == ToInt(has);
    }

    template <Flag32 F, Flag32 H>
    static constexpr bool HasCommonFlags(F flags, H has) {
        return (ToInt(flags) & ToInt(has)) != 0;
    }

    template <Flag32 F, Flag32... A>
    static constexpr int32_t WithFlag(F flags, A... addFlags) {
        return (ToInt(flags) | ... | ToInt(addFlags));
    }

    template <Flag32 F, Flag32... R>
    static constexpr int32_t WithoutFlag(F flags, R... removeFlags) {
        int32_t result = ToInt(flags);
        ((result &= ~ToInt(removeFlags)), ...);
        return result;
    }

    // Adds the flags when `value` is true and clears them otherwise.
    template <Flag32 F, Flag32... M>
    static constexpr int32_t WithFlag(F flags, bool value, M... modifyFlags) {
        return value ? WithFlag(flags, modifyFlags...) : WithoutFlag(flags, modifyFlags...);
    }

    // Sets bit (index mod 32) for each index, so 33 sets bit 1 and -1 sets bit 31.
    template <Flag32 F, std::integral... I>
    static constexpr int32_t WithFlagIndex(F flags, I... add) {
        uint32_t result = static_cast<uint32_t>(ToInt(flags));
        ((result |= uint32_t{1} << (static_cast<int32_t>(add) & 31)), ...);
        return static_cast<int32_t>(result);
    }

    template <std::integral... I>
    static constexpr int32_t IndexToFlags(I... indices) {
        return WithFlagIndex(0, indices...);
    }
};

}  // namespace Gravik
