/*
 * Times freeze frames without touching the time scale. The static call starts the Freeze routine
 * on the scene's instance, and isFreezeFrameOnCooldown turns further calls away until that routine
 * ends.
 */
#include "fx/TimeEffectManager.h"

#include "engine/reflect/Reflect.h"

using namespace engine;
using namespace Gravik;

namespace Gravik {

void TimeEffectManager::FreezeFrame() {
    if (!HasInstance()) return;
    TimeEffectManager& manager = Instance();
    if (manager.isFreezeFrameOnCooldown) return;
    manager.StartRoutine(manager.Freeze());
}

Routine TimeEffectManager::Freeze() {
    // The flag spans both waits: with the defaults, 0.05 s and then 0.2 s, it stays set for 0.25
    // s.
    isFreezeFrameOnCooldown = true;
    co_await RealSeconds{FreezeFrameDuration};
    co_await RealSeconds{FreezeFrameCooldown};
    isFreezeFrameOnCooldown = false;
}

}  // namespace Gravik

GRAVIK_REFLECT(TimeEffectManager, "TimeEffectManager") {
    type.Base<Behaviour>()
        .Field("FreezeFrameTimeScale", &TimeEffectManager::FreezeFrameTimeScale)
        .Field("FreezeFrameDuration", &TimeEffectManager::FreezeFrameDuration)
        .Field("FreezeFrameCooldown", &TimeEffectManager::FreezeFrameCooldown)
        .Field("isFreezeFrameOnCooldown", &TimeEffectManager::isFreezeFrameOnCooldown);
}
