/*
 * Fires a fan of projectiles by turning one nested launcher to each angle in turn. Initialize
 * gives the launcher its template and limit, Init copies the owner's combat settings into it, and
 * a routine then fires the volley and waits. Immediate mode fires within one call, while the other
 * modes run a second routine with a pause after each shot. The two routines meet in doneFiring:
 * the carrier is destroyed only when it is set and the launcher has no projectiles left or is
 * gone.
 */
#include "towers/SpreadProjectile.h"

#include "core/collections/CollectionX.h"
#include "core/scene/TransformX.h"
#include "engine/base/Random.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Transform.h"
#include "shared/EntityManager.h"
#include "towers/FireProjectile.h"

using namespace engine;

namespace Gravik {

// An open fan uses both ends, so it has one step fewer than it has shots: 5 over 90 degrees gives
// a step of 22.5 and the angles -45, -22.5, 0, 22.5 and 45. A full circle leaves out its end,
// which would repeat the first direction: 4 over 360 gives -180, -90, 0 and 90. Only exactly 360
// counts as a circle.
std::vector<float> SpreadProjectile::Angles(int32_t count, float spreadAngle) {
    std::vector<float> angles;
    if (count <= 0) return angles;
    float step = 0.0f;
    if (spreadAngle == 360.0f)
        step = spreadAngle / static_cast<float>(count);
    else if (count > 1)
        step = spreadAngle / static_cast<float>(count - 1);
    // One child of an open fan has no step to divide by: it flies along the spread's facing.
    const float start = count == 1 && spreadAngle != 360.0f ? 0.0f : -spreadAngle * 0.5f;
    for (int32_t i = 0; i < count; ++i) angles.push_back(start + step * static_cast<float>(i));
    return angles;
}

void SpreadProjectile::Initialize() {
    BaseProjectile::Initialize();
    // During creation the children do not count as active yet.
    if (!ChildFireProjectile) ChildFireProjectile = GetComponentInChildren<FireProjectile>(true);
    if (FireProjectile* child = ChildFireProjectile.get()) {
        child->ProjectileTemplate = ProjectileTemplate;
        // Allows as many live projectiles as there are shots, so that early ones still in flight
        // do not use up the limit for later ones.
        child->MaxProjectiles = NumProjectiles;
    }
}

bool SpreadProjectile::Init(Transform* newTarget, int32_t newOwnerId) {
    ownerFireProjectile = EntityManager::Get<FireProjectile>(newOwnerId);
    FireProjectile* child = ChildFireProjectile.get();
    if (child) {
        // The values are copied once, so later changes to the owner do not affect this volley.
        // Without an owner the launcher keeps its own settings.
        if (const FireProjectile* owner = ownerFireProjectile.get()) {
            child->Team = owner->Team;
            child->TravelSpeed = owner->TravelSpeed;
            child->MaxDistance = owner->MaxDistance;
            child->Damage = owner->Damage;
            child->IsSingleTarget = owner->IsSingleTarget;
        }
        child->DoesNotRequireTarget = true;
    }
    BaseProjectile::Init(newTarget, newOwnerId);
    watchRoutine = StartRoutine(FireAndWatch());
    return true;
}

Routine SpreadProjectile::FireAndWatch() {
    // Firing waits for the end of the frame, which lets the code that called Init finish first.
    co_await EndOfFrame{};
    FireProjectiles();
    while (true) {
        const FireProjectile* child = ChildFireProjectile.get();
        // The count alone is not enough: with a delay between shots it can fall to 0 before the
        // next one, and the carrier would vanish in mid-volley.
        if (doneFiring && (!child || child->ProjectileCount() == 0)) {
            Object::Destroy(&sceneObject());
            co_return;
        }
        co_await EndOfFrame{};
    }
}

void SpreadProjectile::FireProjectiles() {
    // Refilled around the spread: a refill around the provider's last origin would search around
    // the zero point on the first volley.
    if (TargetProvider) TargetProvider->Reset(Vector2(transform().position()));
    std::vector<float> angles = Angles(NumProjectiles, SpreadAngle);
    // Each angle gets its own offset: with a variance of 5, a shot at 22.5 lands between 17.5 and
    // 27.5.
    if (RandomVariance != 0.0f)
        for (float& angle : angles) angle += Random::Range(-RandomVariance, RandomVariance);
    switch (Mode) {
        case SpreadMode::Immediate:
            // The order matters even when the shots leave together, because each one takes the
            // provider's next target.
            for (float angle : CollectionX::Shuffle(angles)) FireChildProjectile(angle);
            doneFiring = true;
            break;
        case SpreadMode::InOrder:
            fireRoutine = StartRoutine(FireInOrder(std::move(angles)));
            break;
        case SpreadMode::Random:
            fireRoutine = StartRoutine(FireInOrder(CollectionX::Shuffle(angles)));
            break;
    }
}

// The angles are taken by value because the routine outlives the local vector in FireProjectiles;
// a reference would dangle after the first wait.
Routine SpreadProjectile::FireInOrder(std::vector<float> angles) {
    for (float angle : angles) {
        FireChildProjectile(angle);
        // The pause also follows the last shot: 3 shots with a delay of 0.2 set doneFiring after
        // about 0.6 seconds, not 0.4.
        co_await Seconds{FireDelay};
    }
    doneFiring = true;
}

void SpreadProjectile::FireChildProjectile(float angle) {
    FireProjectile* child = ChildFireProjectile.get();
    if (!child) return;
    // The turn is relative to the carrier and has to come before Fire, or the shot would leave at
    // the previous angle.
    TransformX::SetLocalRotationZ(child->transform(), angle);
    // Once the queue is empty the override is set to null, so a shot does not inherit the target
    // of the one before. Without a provider the override is left alone.
    if (TargetProvider)
        child->OverridedTargetTransform(TargetProvider->HasQueuedTargets()
                                            ? TargetProvider->GetNextTarget(Vector2(transform().position()))
                                            : nullptr);
    child->Fire();
}

void SpreadProjectile::CancelFire() {
    BaseProjectile::CancelFire();
    if (FireProjectile* child = ChildFireProjectile.get()) child->CancelFire();
    if (fireRoutine) StopRoutine(fireRoutine);
    fireRoutine = {};
}

}  // namespace Gravik

using namespace Gravik;

GRAVIK_REFLECT(SpreadProjectile::SpreadMode, "SpreadProjectile.SpreadMode") {
    type.Values();
}

GRAVIK_REFLECT(SpreadProjectile, "SpreadProjectile") {
    type.Base<BaseProjectile>()
        .Field("ChildFireProjectile", &SpreadProjectile::ChildFireProjectile)
        .Field("ProjectileTemplate", &SpreadProjectile::ProjectileTemplate)
        .Field("NumProjectiles", &SpreadProjectile::NumProjectiles)
        .Field("SpreadAngle", &SpreadProjectile::SpreadAngle)
        .Field("RandomVariance", &SpreadProjectile::RandomVariance)
        .Field("Mode", &SpreadProjectile::Mode)
        .Field("FireDelay", &SpreadProjectile::FireDelay)
        .Field("TargetProvider", &SpreadProjectile::TargetProvider);
}
