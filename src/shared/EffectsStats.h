#pragma once
#include "engine/base/Enum.h"

namespace engine {
class SceneObject;
}

namespace Gravik {

// The tunable numbers of an entity's knockback and slow, which modifiers and upgrades set, add to or
// multiply. The record sits below the services because tower data carries it; combat, which owns the
// effects, defines InitializeEffects.
struct EffectsStats {
    GRAVIK_NESTED_ENUM(ModificationType, int, (Set, 0), (Add, 1), (Mult, 2));

    float KnockbackAmount = 0.0f;
    float SlowAmount = 0.0f;
    float SlowDuration = 0.0f;

    // Combines the stats into the entity's registered knockback and slow; a missing one is skipped.
    // With ignoreZero a stat of exactly 0 leaves its field as it is.
    static void InitializeEffects(const engine::SceneObject& entity, const EffectsStats& stats,
                                  ModificationType modification, bool ignoreZero);
    static void InitializeEffectHelper(float& value, float setValue, ModificationType modification,
                                       bool ignoreZero);
};

}  // namespace Gravik
