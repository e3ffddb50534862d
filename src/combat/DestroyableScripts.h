#pragma once
#include <vector>

namespace engine {
class Behaviour;
class SceneObject;
class TypeInfo;
}  // namespace engine

namespace Gravik {

// The components that stop with an entity, in the order its death switches them off: a component
// before the components it requires (GRAVIK_REQUIRE_COMPONENT), so that nothing runs on without a part
// it needs.
struct DestroyableScripts {
    // The platform components that die with every entity: path agent, behaviour tree, avoidance
    // agent, seeker, path smoother and light collider, in this order.
    static const std::vector<const engine::TypeInfo*>& ThirdPartyScripts();

    // The types: the platform ones, then that of every IDestroyOnDie among the root's active
    // children, each once, in the order found, sorted so that each comes after the types it requires
    // (required types not in the list are added). Each type's behaviours among the root's active
    // children follow in that order, each component once, and the whole list is reversed. A cycle of
    // requirements logs "Cyclic dependency found" and keeps the order found.
    static std::vector<engine::Behaviour*> Get(engine::SceneObject& root);
};

}  // namespace Gravik
