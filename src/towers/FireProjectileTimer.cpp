/*
 * Fires the entity's launcher at a steady interval while the entity lives. Update counts the timer
 * down, scaled by the animator's attack speed, and any shot by the launcher, whoever asked for it,
 * restarts the wait through OnProjectileFired.
 */
#include "towers/FireProjectileTimer.h"

#include "combat/Health.h"
#include "engine/anim/Animator.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Time.h"
#include "shared/EntityManager.h"
#include "towers/FireProjectile.h"

namespace Gravik {

void FireProjectileTimer::Start() {
    hasStarted = true;
    health = EntityManager::Get<Health>(*this);
    fireProjectile = EntityManager::Get<FireProjectile>(*this);
    animator = GetComponent<engine::Animator>();
    if (FireProjectile* f = fireProjectile.get())
        f->ProjectileFired.Add(this, &FireProjectileTimer::OnProjectileFired);
    timer = Delay;
}

void FireProjectileTimer::OnEnable() {
    // The first enabling comes before Start, when the handles are still empty; Start does the
    // subscribing then.
    if (!hasStarted) return;
    if (FireProjectile* f = fireProjectile.get()) {
        // Removing first keeps a single subscription.
        f->ProjectileFired.Remove(this, &FireProjectileTimer::OnProjectileFired);
        f->ProjectileFired.Add(this, &FireProjectileTimer::OnProjectileFired);
    }
    timer = Delay;
}

void FireProjectileTimer::OnDisable() {
    if (FireProjectile* f = fireProjectile.get())
        f->ProjectileFired.Remove(this, &FireProjectileTimer::OnProjectileFired);
}

void FireProjectileTimer::Update() {
    const Health* h = health.get();
    // A Delay of 0 or less therefore never fires.
    if (!h || h->IsDead() || timer <= 0.0f) return;
    // With a Delay of 2 and an attack speed of 1.5, a shot comes about every 1.33 s.
    timer -= engine::Time::deltaTime() * AttackSpeed();
    if (timer > 0.0f) return;
    if (FireProjectile* f = fireProjectile.get()) f->Fire();
    // Needed when Fire launches nothing and so raises no event: the next try waits a full Delay.
    timer = Delay;
}

float FireProjectileTimer::AttackSpeed() const {
    static const int32_t parameter = engine::Animator::StringToHash(attackSpeedParameter);
    const engine::Animator* a = animator.get();
    return a && a->HasParameter(parameter) ? a->GetFloat(parameter) : 1.0f;
}

void FireProjectileTimer::OnProjectileFired(BaseProjectile*) {
    timer = Delay;
}

}  // namespace Gravik

using namespace Gravik;

GRAVIK_REFLECT(FireProjectileTimer, "FireProjectileTimer") {
    type.Base<engine::Behaviour>()
        .Field("Delay", &FireProjectileTimer::Delay)
        .Method("ResetTimer", &FireProjectileTimer::ResetTimer);
}
