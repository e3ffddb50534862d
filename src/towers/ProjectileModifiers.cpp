/*
 * Changes a projectile's numbers in place around its setup: most modifiers write fields before it,
 * while effects and attack types are applied to the scene object after it. Those meant for one
 * kind of projectile find it by a cast and return quietly on any other. Since they write to the
 * same fields, the order in which modifiers run can change the result.
 */
#include "towers/ProjectileModifiers.h"

#include "core/scene/TransformX.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Transform.h"
#include "towers/BeamProjectiles.h"
#include "towers/FireProjectile.h"
#include "towers/Projectile.h"
#include "towers/SpreadProjectile.h"

using namespace engine;

namespace Gravik::ProjectileModifiers {

namespace {

// Order matters when both modes meet: from 3, adding 2 and then setting 4 gives 4, but setting 4
// and then adding 2 gives 6.
template <typename T>
void SetOrAdd(T& value, T by, bool relative) {
    value = relative ? value + by : by;
}

}  // namespace

void EffectMod::ModifyProjectile_AfterSetup(BaseProjectile& projectile) {
    Gravik::EffectsStats::InitializeEffects(projectile.sceneObject(), EffectsStats, Modification, IgnoreZero);
}

void BounceCountMod::ModifyProjectile_BeforeSetup(BaseProjectile& projectile) {
    if (auto* path = dynamic_cast<BeamPathProjectile*>(&projectile))
        SetOrAdd(path->BounceCount, Bounces, Relative);
}

void IsSingleTargetMod::ModifyProjectile_BeforeSetup(BaseProjectile& projectile) {
    if (FireProjectile* launcher = projectile.Launcher()) launcher->IsSingleTarget = IsSingleTarget;
}

void LifespanMod::ModifyProjectile_BeforeSetup(BaseProjectile& projectile) {
    if (auto* lightning = dynamic_cast<LightningBeamProjectile*>(&projectile))
        SetOrAdd(lightning->Lifespan, Lifespan, Relative);
}

void SpeedMod::ModifyProjectile_BeforeSetup(BaseProjectile& projectile) {
    SetOrAdd(projectile.TravelSpeed, TravelSpeed, Relative);
}

void AttackTypeMod::ModifyProjectile_AfterSetup(BaseProjectile& projectile) {
    AttackModX::Apply(AttackMods, projectile.sceneObject());
}

void PiercingMod::ModifyProjectile_BeforeSetup(BaseProjectile& projectile) {
    auto* straight = dynamic_cast<Projectile*>(&projectile);
    if (!straight) return;
    // Both fields are needed: CanPierce ignores the count while Piercing is false.
    straight->Piercing = true;
    straight->PierceCount = PierceCount;
}

void SpreadMod::ModifyProjectile_BeforeSetup(BaseProjectile& projectile) {
    auto* spread = dynamic_cast<SpreadProjectile*>(&projectile);
    if (!spread) return;
    // The test looks at the spread's own count, not at the modifier's. The child launcher's cap
    // changes under the same test, so that it moves along with the count: adding 2 to a count and
    // a cap of 3 makes both 5.
    if (spread->NumProjectiles != 0 || !IgnoreZero) {
        SetOrAdd(spread->NumProjectiles, NumProjectiles, NumProjectilesRelative);
        if (FireProjectile* child = spread->ChildFireProjectile.get())
            SetOrAdd(child->MaxProjectiles, NumProjectiles, NumProjectilesRelative);
    }
    if (spread->SpreadAngle != 0.0f || !IgnoreZero)
        SetOrAdd(spread->SpreadAngle, SpreadAngle, SpreadAngleRelative);
}

void RangeMod::ModifyProjectile_BeforeSetup(BaseProjectile& projectile) {
    SetOrAdd(projectile.MaxDistance, Range, Relative);
}

void ConeMod::ModifyProjectile_BeforeSetup(BaseProjectile& projectile) {
    if (auto* polygon = projectile.GetComponent<PolygonCollider2D>(); polygon && polygon->pathCount() > 0) {
        // This is a copy, so the collider changes only through SetPath. Points 2 and 3 must be the
        // far edge's lower and upper corners, in that order. A far edge from (5, -1) to (5, 1)
        // with length 2 and width 0.5 added becomes (7, -1.5) to (7, 1.5): it widens by twice
        // ConeWidthAdd.
        std::vector<Vector2> path = polygon->GetPath(0);
        if (path.size() >= 4) {
            path[2].x += ConeLengthAdd;
            path[3].x += ConeLengthAdd;
            path[2].y -= ConeWidthAdd;
            path[3].y += ConeWidthAdd;
            polygon->SetPath(0, std::move(path));
        }
    }
    Transform* fire = TransformX::FindLike(projectile.transform(), {"Fire"});
    ParticleSystem* particles = fire ? fire->sceneObject().GetComponent<ParticleSystem>() : nullptr;
    if (!particles) return;
    particles->main.startLifetime += ParticleLifetimeAdd;
    // Old particles are cleared before the restart, so the new cycle, as long as the new lifetime,
    // begins empty.
    particles->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    particles->main.duration = particles->main.startLifetime;
    particles->Play(true);
    particles->shape.angle += ParticleAngleAdd;
    particles->emission.rateOverTime += ParticleEmitAdd;
}

}  // namespace Gravik::ProjectileModifiers
