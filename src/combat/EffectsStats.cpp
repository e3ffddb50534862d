#include "combat/EffectsStats.h"

#include "combat/KnockbackEffect.h"
#include "combat/SlowEffect.h"
#include "engine/reflect/Reflect.h"
#include "shared/EntityManager.h"

namespace Gravik {

void EffectsStats::InitializeEffectHelper(float& value, float setValue, ModificationType modification,
                                          bool ignoreZero) {
    if (ignoreZero && setValue == 0.0f) return;
    switch (modification) {
        case ModificationType::Set:
            value = setValue;
            break;
        case ModificationType::Add:
            value += setValue;
            break;
        case ModificationType::Mult:
            value *= setValue;
            break;
    }
}

void EffectsStats::InitializeEffects(const engine::SceneObject& entity, const EffectsStats& stats,
                                     ModificationType modification, bool ignoreZero) {
    if (KnockbackEffect* knockback = EntityManager::Get<KnockbackEffect>(entity))
        InitializeEffectHelper(knockback->Amount, stats.KnockbackAmount, modification, ignoreZero);
    SlowEffect* slow = EntityManager::Get<SlowEffect>(entity);
    if (!slow) return;
    InitializeEffectHelper(slow->Amount, stats.SlowAmount, modification, ignoreZero);
    InitializeEffectHelper(slow->Duration, stats.SlowDuration, modification, ignoreZero);
}

}  // namespace Gravik

using namespace Gravik;

GRAVIK_REFLECT(EffectsStats::ModificationType, "EffectsStats.ModificationType") {
    type.Values();
}

GRAVIK_REFLECT(EffectsStats, "EffectsStats") {
    type.Field("KnockbackAmount", &EffectsStats::KnockbackAmount)
        .Field("SlowAmount", &EffectsStats::SlowAmount)
        .Field("SlowDuration", &EffectsStats::SlowDuration);
}
