#pragma once
#include <cstdint>

namespace Gravik {

class Health;

// What combat and the beams ask of an entity's status effects. Not built yet: no entity carries
// status effects, so every entity answers as if it carried them with no effect active, no
// immunity and no resistance. A harpoon's knockback mark is kept here per entity, so that a
// second harpoon does not hook a target another one holds.
struct StatusEffectsQuery {
    static bool IsImmuneToStun(const Health& health);
    // The knockback resistance, 0 to 1.
    static float KnockbackResistance(int32_t entityId);
    static bool HasKnockback(int32_t entityId);
    // A placeholder knockback that only carries its type and caster; it does not stack.
    static void AddKnockback(int32_t entityId, int32_t casterId);
    // Removes the knockback and then the slow at once, without immunity.
    static void ForceRemoveKnockbackAndSlow(int32_t entityId);
    // Removes the stun the caster put on the entity, without immunity.
    static void RemoveStun(int32_t entityId, int32_t casterId);
};

}  // namespace Gravik
