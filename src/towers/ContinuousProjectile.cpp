/*
 * Runs a lingering damage area on one countdown, shutdownTimer. Start parks the timer and disables
 * the collider, a delayed callback enables the collider and begins the real countdown, and each
 * hit rewinds it. When Update sees it run out, Shutdown leads to OnShutdown, which fades the
 * effects before the object goes.
 */
#include "towers/ContinuousProjectile.h"

#include <algorithm>

#include "combat/Damage.h"
#include "core/scene/ComponentX.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace Gravik {

void ContinuousProjectile::Start() {
    if (SceneObject* light = Light.get()) {
        light->transform().SetLocalScale(Vector3::zero());
        Tweens::Scale(light->transform(), 1.0f, 1.0f);
    }
    if (Damage* d = damage.get()) d->IsSingleTarget = false;
    damageCollider = GetComponent<Collider2D>();
    if (Collider2D* c = damageCollider.get()) c->SetEnabled(false);
    for (ParticleSystem* p : GetComponentsInChildren<ParticleSystem>()) particles.emplace_back(p);
    // A value far above the enable delay keeps Update from shutting the emitter down before its
    // collider has been switched on.
    shutdownTimer = 999.0f;
    ComponentX::DoIn(
        this,
        [this](const CallArgs&) {
            if (Collider2D* c = damageCollider.get()) c->SetEnabled(true);
            shutdownTimer = noTargetShutdownDelay;
        },
        enableDamageColliderDelay);
}

void ContinuousProjectile::Update() {
    // A negative timer means no countdown is running: it is the state before Start and after
    // expiry.
    if (shutdownTimer < 0.0f) return;
    shutdownTimer -= Time::deltaTime();
    if (shutdownTimer <= 0.0f) Shutdown();
}

void ContinuousProjectile::OnDamageDealt(int32_t) {
    shutdownTimer = noTargetShutdownDelay;
}

void ContinuousProjectile::OnShutdown() {
    if (isApplicationQuitting) {
        Object::Destroy(&sceneObject());
    } else {
        // The object must outlive its slowest particle system. With durations of 1 s and 3 s it is
        // destroyed after 3 s, while the light has shrunk away after 1.5 s.
        float longest = 0.0f;
        for (const Handle<ParticleSystem>& p : particles) {
            if (ParticleSystem* system = p.get()) {
                system->Stop();
                longest = std::max(longest, system->main.duration);
            }
        }
        if (SceneObject* light = Light.get()) Tweens::Scale(light->transform(), 0.0f, longest * 0.5f);
        TryStopSound(idleSoundResult);
        Object::Destroy(&sceneObject(), longest);
    }
    SoundUtility::PlaySound3DAtVector3AndForget(ShutdownSound, transform().position());
}

}  // namespace Gravik

using namespace Gravik;

GRAVIK_REFLECT(ContinuousProjectile, "ContinuousProjectile") {
    type.Base<BaseProjectile>()
        .Field("ShutdownSound", &ContinuousProjectile::ShutdownSound)
        .Field("Light", &ContinuousProjectile::Light);
}
