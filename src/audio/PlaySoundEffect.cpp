/*
 * Plays the action's sound through SoundUtility, choosing the 3D or the plain call by whether a
 * target is set.
 */
#include "audio/PlaySoundEffect.h"

#include "audio/SoundUtility.h"
#include "engine/reflect/Reflect.h"

namespace Gravik {

void PlaySoundEffect::DoAction() {
    // A handle that yields null counts as no target, so the sound plays without a position.
    if (engine::Transform* target = Transform.get())
        SoundUtility::PlaySound3DFollowTransformAndForget(SoundEffect, *target);
    else
        SoundUtility::PlaySoundAndForget(SoundEffect);
}

}  // namespace Gravik

using namespace Gravik;

GRAVIK_REFLECT(PlaySoundEffect, "PlaySoundEffect") {
    type.Interface<IMachineAction>()
        .Field("SoundEffect", &PlaySoundEffect::SoundEffect)
        .Field("Transform", &PlaySoundEffect::Transform);
}
