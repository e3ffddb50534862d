/*
 * Makes the set speaker say a bark through the talk system, and adds the bubble sound only when
 * that call reports success.
 */
#include "audio/PlayBark.h"

#include "audio/Sfx.h"
#include "audio/SoundUtility.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Transform.h"
#include "engine/talk/TalkSystem.h"

using namespace Gravik;

namespace Gravik {

void PlayBark::DoAction() {
    engine::Transform* speaker = Speaker.get();
    engine::talk::TalkSystem* talk = engine::talk::TalkSystem::Instance();
    // An empty title is dropped here, so it never reaches the talk system's lookup or its log.
    if (!speaker || !talk || Bark.empty()) return;
    if (talk->Bark(Bark, speaker))
        SoundUtility::PlaySound3DFollowTransformAndForget(Sfx::UISpeechBubble, *speaker);
}

}  // namespace Gravik

GRAVIK_REFLECT(PlayBark, "PlayBark") {
    type.Interface<IMachineAction>()
        .Field("Bark", &PlayBark::Bark)
        .Field("BarkId", &PlayBark::BarkId)
        .Field("Speaker", &PlayBark::Speaker);
}
