#pragma once
#include "core/objects/SingletonBehaviour.h"
#include "engine/reflect/ReflectFriend.h"
#include "engine/scene/Routine.h"

namespace Gravik {

// The scene's freeze frames. A freeze runs its duration and then its cooldown, in real time; calls
// meanwhile are ignored. Nothing else is changed by it: the time scale is the game's own.
class TimeEffectManager : public SingletonBehaviour<TimeEffectManager> {
public:
    float FreezeFrameTimeScale = 0.0f;
    float FreezeFrameDuration = 0.05f;
    float FreezeFrameCooldown = 0.2f;

    // Starts a freeze on the scene's manager; nothing without one, or while one runs.
    static void FreezeFrame();
    bool IsFreezeFrameOnCooldown() const { return isFreezeFrameOnCooldown; }

private:
    GRAVIK_REFLECT_FRIEND;
    engine::Routine Freeze();
    bool isFreezeFrameOnCooldown = false;
};

}  // namespace Gravik
