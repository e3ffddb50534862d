#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <utility>

// Enumerations whose members and names are written once, so that a member without a name cannot
// exist:
//
//   GRAVIK_ENUM(Team, int32_t, (Hero, 0), (Monster, 1), (None, 2));
//
// declares `enum class Team : int32_t { Hero = 0, Monster = 1, None = 2 };` and beside it the table
// of its names in declaration order, which engine::EnumEntries<Team>() gives. Every member carries
// its stored number explicitly. An enumeration inside a class is declared with GRAVIK_NESTED_ENUM
// (its table becomes a friend of the class). Registration reads the table:
//
//   GRAVIK_REFLECT(Team, "Team") { type.Values(); }        // .Flags() for a set of bit flags

// ---- A preprocessor loop over up to 256 arguments, each given to `macro` with `data` first.
#define GRAVIK_PP_PARENS ()
#define GRAVIK_PP_EXPAND(...) \
    GRAVIK_PP_EXPAND4(GRAVIK_PP_EXPAND4(GRAVIK_PP_EXPAND4(GRAVIK_PP_EXPAND4(__VA_ARGS__))))
#define GRAVIK_PP_EXPAND4(...) \
    GRAVIK_PP_EXPAND3(GRAVIK_PP_EXPAND3(GRAVIK_PP_EXPAND3(GRAVIK_PP_EXPAND3(__VA_ARGS__))))
#define GRAVIK_PP_EXPAND3(...) \
    GRAVIK_PP_EXPAND2(GRAVIK_PP_EXPAND2(GRAVIK_PP_EXPAND2(GRAVIK_PP_EXPAND2(__VA_ARGS__))))
#define GRAVIK_PP_EXPAND2(...) \
    GRAVIK_PP_EXPAND1(GRAVIK_PP_EXPAND1(GRAVIK_PP_EXPAND1(GRAVIK_PP_EXPAND1(__VA_ARGS__))))
#define GRAVIK_PP_EXPAND1(...) __VA_ARGS__
#define GRAVIK_PP_FOR_EACH(macro, data, ...) \
    __VA_OPT__(GRAVIK_PP_EXPAND(GRAVIK_PP_FOR_EACH_STEP(macro, data, __VA_ARGS__)))
#define GRAVIK_PP_FOR_EACH_STEP(macro, data, first, ...) \
    macro(data, first) __VA_OPT__(GRAVIK_PP_FOR_EACH_AGAIN GRAVIK_PP_PARENS(macro, data, __VA_ARGS__))
#define GRAVIK_PP_FOR_EACH_AGAIN() GRAVIK_PP_FOR_EACH_STEP
#define GRAVIK_PP_CALL(macro, ...) macro(__VA_ARGS__)
#define GRAVIK_PP_UNPAREN(...) __VA_ARGS__

// ---- The declarations. Each entry is (Member, number).
#define GRAVIK_ENUM_MEMBER_(E, member, value) member = value,
#define GRAVIK_ENUM_MEMBER(E, entry) GRAVIK_PP_CALL(GRAVIK_ENUM_MEMBER_, E, GRAVIK_PP_UNPAREN entry)
#define GRAVIK_ENUM_NAME_(E, member, value) std::pair<const char*, E>{#member, E::member},
#define GRAVIK_ENUM_NAME(E, entry) GRAVIK_PP_CALL(GRAVIK_ENUM_NAME_, E, GRAVIK_PP_UNPAREN entry)

#define GRAVIK_ENUM_DECLARE_(specifier, Name, Underlying, ...)                                  \
    enum class Name : Underlying { GRAVIK_PP_FOR_EACH(GRAVIK_ENUM_MEMBER, Name, __VA_ARGS__) }; \
    specifier constexpr auto GravikEnumEntries(Name) {                                          \
        return std::array{GRAVIK_PP_FOR_EACH(GRAVIK_ENUM_NAME, Name, __VA_ARGS__)};             \
    }

#define GRAVIK_ENUM(Name, Underlying, ...) \
    GRAVIK_ENUM_DECLARE_([[maybe_unused]], Name, Underlying, __VA_ARGS__)
#define GRAVIK_NESTED_ENUM(Name, Underlying, ...) GRAVIK_ENUM_DECLARE_(friend, Name, Underlying, __VA_ARGS__)

namespace engine {

// An enumeration declared with GRAVIK_ENUM or GRAVIK_NESTED_ENUM.
template <typename T>
concept DeclaredEnum = std::is_enum_v<T> && requires {
    GravikEnumEntries(T{});
};

// Its (name, member) pairs in declaration order.
template <DeclaredEnum T>
constexpr auto EnumEntries() {
    return GravikEnumEntries(T{});
}

// The member's declared name; empty for a value no member has.
template <DeclaredEnum T>
constexpr std::string_view EnumName(T value) {
    for (const auto& [name, member] : EnumEntries<T>())
        if (member == value) return name;
    return {};
}

}  // namespace engine
