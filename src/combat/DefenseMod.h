#pragma once
#include <vector>

#include "combat/AttackTypes.h"
#include "engine/base/Enum.h"

namespace engine {
class SceneObject;
}

namespace Gravik {

class Health;

// Adds or removes defense-type flags on an entity's Health.
struct DefenseMod {
    GRAVIK_NESTED_ENUM(OperationType, int, (Add, 0), (Remove, 1));

    Gravik::DefenseTypes DefenseTypes = Gravik::DefenseTypes::Default;
    OperationType Operation = OperationType::Add;

    void Apply(Health& health) const;
    // On the Health registered for the object's entity; nothing without one.
    void Apply(const engine::SceneObject& object) const;
};

struct DefenseModX {
    static void Apply(const std::vector<DefenseMod>& mods, Health& health);
    static void Apply(const std::vector<DefenseMod>& mods, const engine::SceneObject& object);
};

}  // namespace Gravik
