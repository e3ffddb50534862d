#pragma once

namespace engine {

// How a value becomes a JSON tree and back; defined in Codec.h. Declared here so a type's own
// header can give its specialization without the JSON library.
template <typename T, typename Enable = void>
struct Codec;

}  // namespace engine
