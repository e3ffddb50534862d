#pragma once
#include <type_traits>

namespace engine {

// How a value becomes a JSON tree and back; defined in Codec.h. Declared here so a type's own
// header can give its specialization without the JSON library.
template <typename T, typename Enable = void>
struct Codec;

// Whether a record held by reference (std::shared_ptr<T>) may be any registered type derived from
// T, naming its type in "$type". Abstract types always are; a concrete base whose slots take its
// derived types too opts in by specializing this to true beside its declaration.
template <typename T>
inline constexpr bool kHeldByBase = std::is_abstract_v<T>;

}  // namespace engine
