/*
 * Plays one impact and reports when all its parts are over. Play fixes the position, starts the
 * animations, shake and sound, and leaves the particles to a deferred callback. LateUpdate holds
 * the object in place and polls the parts until they have stopped, then raises Done, on which
 * Damage returns the effect to its pool. Play can then run again on the same object.
 */
#include "combat/DamageImpactEffect.h"

#include "core/scene/ComponentX.h"
#include "core/values/Vector3X.h"
#include "engine/anim/Animator.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "fx/CameraEffectsUtility.h"
#include "fx/PlayAnimation.h"

using namespace engine;

namespace Gravik {

namespace {
const int32_t directionXHash = Animator::StringToHash("DirectionX");
const int32_t directionYHash = Animator::StringToHash("DirectionY");
}  // namespace

// Gathered once, so parts added later are neither played nor waited for.
void DamageImpactEffect::Awake() {
    for (ParticleSystem* p : GetComponentsInChildren<ParticleSystem>(true)) particles.emplace_back(p);
    for (PlayAnimation* a : GetComponentsInChildren<PlayAnimation>(true)) animations.emplace_back(a);
}

void DamageImpactEffect::Play(const Vector3& damagePosition, const Vector3& attackerPosition,
                              const Vector3& defenderPosition) {
    isDone = false;
    playedFrame = Time::frameCount();
    for (const Handle<PlayAnimation>& a : animations)
        if (PlayAnimation* animation = a.get()) animation->Play();
    if (Animator* animator = DirectionalAnimator.get()) {
        // Points from the attacker to the damage position: (3, 0) seen from (1, 0) is (2, 0)
        // before snapping.
        const Vector3 direction = Vector3X::SnapDirection(damagePosition - attackerPosition);
        animator->SetInteger(directionXHash, static_cast<int>(direction.x));
        animator->SetInteger(directionYHash, static_cast<int>(direction.y));
    }
    switch (Location) {
        case ImpactLocation::Damage:
            impactPosition = damagePosition;
            break;
        case ImpactLocation::Attacker:
            impactPosition = attackerPosition;
            break;
        case ImpactLocation::Defender:
            impactPosition = defenderPosition;
            break;
    }
    // Set at once, without waiting for LateUpdate, so that the sound following this transform
    // starts at the impact.
    transform().SetPosition(impactPosition);
    // The handles are checked when the callback runs, as a particle system may have gone since
    // Play.
    ComponentX::DoNextFrame(this, [this](const CallArgs&) {
        for (const Handle<ParticleSystem>& p : particles)
            if (ParticleSystem* system = p.get()) system->Play(false);
    });
    if (ShakeCamera) CameraEffectsUtility::EarthQuakeShake(shakeDuration, shakeSpeed, shakeSize);
    if (!ImpactSound.empty())
        playSoundResult = SoundUtility::PlaySound3DFollowTransform(ImpactSound, transform());
}

// A directional animation counts as running while either direction integer is nonzero. Play sets
// them and nothing in this class puts them back to 0, so the effect waits until that happens
// elsewhere, such as in the animation itself.
bool DamageImpactEffect::HasFinishedPlaying() const {
    for (const Handle<ParticleSystem>& p : particles)
        if (const ParticleSystem* system = p.get(); system && system->IsAlive(false)) return false;
    for (const Handle<PlayAnimation>& a : animations)
        if (const PlayAnimation* animation = a.get(); animation && animation->IsPlaying()) return false;
    if (PlaySoundResultX::IsPlaying(playSoundResult)) return false;
    if (const Animator* animator = DirectionalAnimator.get())
        if (animator->GetInteger(directionXHash) != 0 || animator->GetInteger(directionYHash) != 0)
            return false;
    return true;
}

void DamageImpactEffect::LateUpdate() {
    // Written each time so that a moving parent does not drag the impact along.
    transform().SetPosition(impactPosition);
    // Its particles start at the end of the frame it was played in: it cannot have finished before.
    if (isDone || Time::frameCount() == playedFrame || !HasFinishedPlaying()) return;
    for (const Handle<ParticleSystem>& p : particles) {
        if (ParticleSystem* system = p.get()) {
            system->Stop(false);
            system->Clear(false);
        }
    }
    // Set before Done is raised, so a handler that calls Play again does not have its fresh state
    // overwritten.
    isDone = true;
    Done.Invoke(this);
}

}  // namespace Gravik

using namespace Gravik;

GRAVIK_REFLECT(ImpactLocation, "ImpactLocation") {
    type.Values();
}

GRAVIK_REFLECT(DamageImpactEffect, "DamageImpactEffect") {
    type.Base<engine::Behaviour>()
        .Field("Location", &DamageImpactEffect::Location)
        .Field("DirectionalAnimator", &DamageImpactEffect::DirectionalAnimator)
        .Field("ShakeCamera", &DamageImpactEffect::ShakeCamera)
        .Field("ImpactSound", &DamageImpactEffect::ImpactSound);
}
