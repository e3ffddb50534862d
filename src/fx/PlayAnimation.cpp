#include "fx/PlayAnimation.h"

#include "engine/anim/ClipPlayer.h"
#include "engine/reflect/Reflect.h"

namespace Gravik {

void PlayAnimation::Awake() {
    player = GetComponent<engine::ClipPlayer>();
}

void PlayAnimation::Play() {
    engine::ClipPlayer* p = player.get();
    IsPlaying = p && p->Play();
}

void PlayAnimation::LateUpdate() {
    if (IsPlaying && !(player && player->isPlaying())) IsPlaying = false;
}

}  // namespace Gravik

using namespace Gravik;

GRAVIK_REFLECT(PlayAnimation, "PlayAnimation") {
    type.Base<engine::Behaviour>();
}
