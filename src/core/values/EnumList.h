#pragma once

namespace Gravik {

// An enum whose names and values are written once, as a list macro taking an entry macro and the
// enum's name: #define FRUIT_LIST(X, E) X(E, Apple, 0) X(E, Pear, 1)
//   enum class Fruit : int32_t { GRAVIK_ENUM_MEMBERS(FRUIT_LIST) };
//   type.Values({GRAVIK_ENUM_NAMES(Fruit, FRUIT_LIST)});   // in the registration
#define GRAVIK_ENUM_MEMBER_(E, name, value) name = value,
#define GRAVIK_ENUM_NAME_(E, name, value) {#name, E::name},
#define GRAVIK_ENUM_MEMBERS(LIST) LIST(GRAVIK_ENUM_MEMBER_, )
#define GRAVIK_ENUM_NAMES(E, LIST) LIST(GRAVIK_ENUM_NAME_, E)

}  // namespace Gravik
