/*
 * Applies one stat to one effect field and registers the stats and their modes for reflection.
 */
#include "shared/EffectsStats.h"

#include "engine/reflect/Reflect.h"

namespace Gravik {

// Changes value in place: from 4, a setValue of 2 gives 2 with Set, 6 with Add and 8 with Mult.
void EffectsStats::InitializeEffectHelper(float& value, float setValue, ModificationType modification,
                                          bool ignoreZero) {
    // Matters for Set and Mult, where a 0 would wipe the field.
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
