#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "combat/IDestroyOnDieWithDelay.h"
#include "combat/Team.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"

namespace engine {
class BehaviorTree;
class Transform;
}  // namespace engine

namespace Gravik {

class Attack;
class BaseProjectile;
class IProjectileModifier;
class IStatusEffect;

// The launcher of a tower, a monster or the hero: creates projectiles from its template and sends
// them at its target (an override, its entity's attack, or the attack task of its behaviour tree),
// handing each the launcher's status effects, flight values, damage values and modifiers in a fixed
// order. It does not decide when to shoot: animation events, timers and deaths call Fire.
class FireProjectile : public engine::Behaviour, public IDestroyOnDieWithDelay {
public:
    // Scene fields.
    Gravik::Team Team = Gravik::Team::Hero;
    engine::Handle<engine::SceneObject> ProjectileTemplate;
    float TravelSpeed = 0.0f;
    float MaxDistance = 0.0f;
    // Pushes each new projectile forward along its right axis (only when above 0).
    float FireOffset = 0.0f;
    // A cap on live projectiles; 0 or less is none.
    int32_t MaxProjectiles = 0;
    int32_t Damage = 0;
    bool IsSingleTarget = false;
    bool DoesNotRequireTarget = false;
    engine::Handle<engine::SceneObject> FireParticleTemplate;
    // Played at each shot; left empty, the entity animator's name followed by "Attack".
    std::string FireSound;

    // After a projectile has been fully set up.
    engine::Event<BaseProjectile*> ProjectileFired;
    // When one of its projectiles has been destroyed.
    engine::Event<BaseProjectile*> ProjectileDestroyed;

    float DieDelay() const override { return 1.0f; }
    const std::vector<engine::Handle<BaseProjectile>>& Projectiles() const { return projectiles; }
    int NumProjectiles() const { return static_cast<int>(projectiles.size()); }
    int ProjectileCount() const { return NumProjectiles(); }
    bool HasProjectile() const { return MaxProjectiles <= 0 || NumProjectiles() < MaxProjectiles; }
    bool HasTarget() const { return targetTransform() != nullptr; }
    bool CanFireProjectile() const { return HasProjectile() && (DoesNotRequireTarget || HasTarget()); }
    bool IsProjectileAttachedToParent() const;
    engine::Transform* OverridedTargetTransform() const { return overridedTarget.get(); }
    void OverridedTargetTransform(engine::Transform* target) { overridedTarget = target; }
    bool HasOverrideTargetTransform() const { return static_cast<bool>(overridedTarget); }
    engine::Transform* targetTransform() const;

    // One shot when the launcher can fire; nothing otherwise.
    void Fire();
    void CancelFire();
    // Appends the modifiers in their order and sorts the whole list once.
    void AddProjectileModifiers(std::span<IProjectileModifier* const> modifiers);
    const std::vector<IProjectileModifier*>& ProjectileModifiers() const { return projectileModifiers; }
    // Lower priorities first, empty entries before all; the unstable introspective sort, so that
    // equal priorities land where the game has always put them.
    static void SortProjectileModifiersByPriority(std::vector<IProjectileModifier*>& modifiers);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnProjectileDestroyed(BaseProjectile* projectile);

    engine::Handle<engine::Transform> overridedTarget;
    std::vector<engine::Handle<BaseProjectile>> projectiles;
    mutable engine::Handle<Gravik::Attack> attack;
    mutable engine::Handle<engine::BehaviorTree> tree;
    std::vector<IProjectileModifier*> projectileModifiers;
    bool parentProjectile = false;
    bool hasProjectile = false;
    int32_t entityId = 0;
    std::vector<engine::Handle<IStatusEffect>> statusEffects;
    engine::Handle<engine::Transform> projectileContainer;
    engine::Handle<engine::Transform> particlesContainer;
};

}  // namespace Gravik
