#pragma once
#include <utility>

namespace Gravik {

// A value passed by reference into a mutation, which changes `Value` in place.
template <typename T>
class Ref {
public:
    explicit Ref(T value) : Value(std::move(value)) {}

    T Value;
};

}  // namespace Gravik
