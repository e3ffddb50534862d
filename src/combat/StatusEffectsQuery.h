#pragma once

namespace Gravik {

class Health;

// What the combat rules ask of an entity's status effects. Not built yet: no entity carries status
// effects, so none is immune to a stun and every zap applies.
struct StatusEffectsQuery {
    static bool IsImmuneToStun(const Health& health) {
        (void)health;
        return false;
    }
};

}  // namespace Gravik
