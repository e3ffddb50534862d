#pragma once
#include <vector>

#include "combat/AttackTypes.h"
#include "engine/base/Enum.h"

namespace engine {
class SceneObject;
}

namespace Gravik {

class Damage;

// Adds or removes attack-type flags on an entity's Damage.
struct AttackMod {
    GRAVIK_NESTED_ENUM(OperationType, int, (Add, 0), (Remove, 1));

    Gravik::AttackTypes AttackTypes = Gravik::AttackTypes::Default;
    OperationType Operation = OperationType::Add;

    void Apply(Damage& damage) const;
    // On the Damage registered for the object's entity; nothing without one.
    void Apply(const engine::SceneObject& object) const;
};

struct AttackModX {
    static void Apply(const std::vector<AttackMod>& mods, Damage& damage);
    static void Apply(const std::vector<AttackMod>& mods, const engine::SceneObject& object);
};

}  // namespace Gravik
