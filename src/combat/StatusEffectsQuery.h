#pragma once
#include <cstdint>

namespace Gravik {

class Health;

// What combat and the beams ask of an entity's status effects, by entity id. An entity without
// status effects answers as one with none active, no immunity and no resistance; its harpoon
// knockback is still marked (per World), so that a second harpoon does not hook it.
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
