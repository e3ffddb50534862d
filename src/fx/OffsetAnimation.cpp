/*
 * Once, at start, draws a random phase and replays the animator's current state from it. The phase
 * stays in Offset, where SyncShadowAnimation reads it.
 */
#include "fx/OffsetAnimation.h"

#include "engine/anim/Animator.h"
#include "engine/base/Random.h"
#include "engine/reflect/Reflect.h"

using namespace engine;

namespace Gravik {

void OffsetAnimation::Start() {
    // Drawn before the checks, so Offset is set even without an animator or a valid layer.
    Offset = Random::Range(0.0f, 1.0f);
    Animator* animator = GetComponent<Animator>();
    if (!animator || Layer < 0 || Layer >= animator->layerCount()) return;
    animator->Play(animator->GetCurrentStateInfo(Layer).fullPathHash, Layer, Offset);
}

}  // namespace Gravik

using namespace Gravik;

GRAVIK_REFLECT(OffsetAnimation, "OffsetAnimation") {
    type.Base<Behaviour>().Field("Offset", &OffsetAnimation::Offset).Field("Layer", &OffsetAnimation::Layer);
}
