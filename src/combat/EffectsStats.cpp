/*
 * Applies knockback and slow stats to whichever of those effects an entity has, passing the same
 * modification and zero setting along with each value.
 */
#include "shared/EffectsStats.h"

#include "combat/KnockbackEffect.h"
#include "combat/SlowEffect.h"
#include "shared/EntityManager.h"

namespace Gravik {

void EffectsStats::InitializeEffects(const engine::SceneObject& entity, const EffectsStats& stats,
                                     ModificationType modification, bool ignoreZero) {
    if (KnockbackEffect* knockback = EntityManager::Get<KnockbackEffect>(entity))
        InitializeEffectHelper(knockback->Amount, stats.KnockbackAmount, modification, ignoreZero);
    SlowEffect* slow = EntityManager::Get<SlowEffect>(entity);
    // This return has to stay below the knockback step, or an entity without a slow would lose its
    // knockback stats.
    if (!slow) return;
    InitializeEffectHelper(slow->Amount, stats.SlowAmount, modification, ignoreZero);
    InitializeEffectHelper(slow->Duration, stats.SlowDuration, modification, ignoreZero);
}

}  // namespace Gravik
