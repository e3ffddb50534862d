#pragma once
// Lets a class's registration (GRAVIK_REFLECT in its .cpp) reach its private members, without the
// weight of the type builder in the class's header.
namespace engine {
template <typename T>
struct Reflector;
}  // namespace engine

// Inside a class: lets its registration reach private members.
#define GRAVIK_REFLECT_FRIEND \
    template <typename>       \
    friend struct ::engine::Reflector
