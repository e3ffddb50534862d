#pragma once
#include <typeindex>
#include <vector>

namespace Gravik {

// The component types a component type needs on its object, declared once beside its registration
// and fixed from static initialisation on:
//
//   GRAVIK_REQUIRE_COMPONENT(Sight, Eyes);  // in Sight.cpp, outside the namespace
//
// The death handling switches a component off before the ones it requires. Declarations only:
// nothing is added to an object.
struct RequireComponent {
    static void Declare(std::type_index type, std::type_index required);
    // The types declared for `type`, in declaration order; empty when none.
    static const std::vector<std::type_index>& Of(std::type_index type);
};

}  // namespace Gravik

#define GRAVIK_REQUIRE_COMPONENT_JOIN2(a, b) a##b
#define GRAVIK_REQUIRE_COMPONENT_JOIN(a, b) GRAVIK_REQUIRE_COMPONENT_JOIN2(a, b)
#define GRAVIK_REQUIRE_COMPONENT(Type, Required)                                 \
    static const bool GRAVIK_REQUIRE_COMPONENT_JOIN(gravikRequires_, __LINE__) = \
        (::Gravik::RequireComponent::Declare(typeid(Type), typeid(Required)), true)
