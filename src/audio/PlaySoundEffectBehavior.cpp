/*
 * Starts a named sound on the animated object at each entry into the state; no result is kept, so
 * leaving the state does not stop it.
 */
#include "audio/PlaySoundEffectBehavior.h"

#include "audio/SoundUtility.h"
#include "engine/reflect/Reflect.h"

namespace Gravik {

void PlaySoundEffectBehavior::OnStateEnter(engine::Animator& animator, const engine::AnimStateInfo& /*state*/,
                                           int /*layer*/) {
    // An empty SoundGroupName keeps the state silent; Tag is not consulted here.
    if (!SoundGroupName.empty())
        SoundUtility::PlaySound3DFollowTransformAndForget(SoundGroupName, animator.transform());
}

}  // namespace Gravik

using namespace Gravik;

GRAVIK_REFLECT(PlaySoundEffectBehavior, "PlaySoundEffectBehavior") {
    type.Base<engine::StateBehaviour>()
        .Field("Tag", &PlaySoundEffectBehavior::Tag)
        .Field("SoundGroupName", &PlaySoundEffectBehavior::SoundGroupName);
}
