#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "combat/AttackMod.h"
#include "combat/DefenseMod.h"
#include "engine/base/Vector2.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "shared/EffectsStats.h"
#include "towers/IProjectileModifier.h"
#include "towers/Upgrade.h"

namespace Gravik {
class FireProjectile;
}

namespace Gravik::UpgradeSystem {

// The effects an upgrade node carries, set in the scene. "The tower's X" is the X the entity
// registry holds for the target's entity; an action whose component is missing does nothing.
// "Relative" adds the value to the current one, else the value replaces it. The Give actions
// take the hero; the others a tower.

// Copies the status effects of each effect template onto the tower's launcher (which hands them to
// its projectiles) and onto its damage trigger's object.
struct AddEffects : IUpgradeAction {
    std::vector<engine::Handle<engine::SceneObject>> effects;
    void Apply(engine::SceneObject& target, int32_t level) override;
};

// Changes the tower's own knockback and slow numbers, and its projectiles' through an effect
// modifier on its launcher.
struct ModifyEffectStats : IUpgradeAction {
    Gravik::EffectsStats EffectsStats;
    Gravik::EffectsStats::ModificationType Modification = Gravik::EffectsStats::ModificationType::Set;
    bool IgnoreZero = false;
    void Apply(engine::SceneObject& target, int32_t level) override;

private:
    std::shared_ptr<IProjectileModifier> modifier;
};

// The radius of the circle collider on the tower's attack's object.
struct SetAttackRange : IUpgradeAction {
    float Range = 0.0f;
    bool Relative = false;
    void Apply(engine::SceneObject& target, int32_t level) override;
};

// Multiplies "AttackAnimationSpeed" of the first animator in the target's hierarchy. A new tower
// is still switched off when its upgrades apply, so inactive objects are searched too.
struct SetAttackSpeed : IUpgradeAction {
    float Multiplier = 1.0f;
    void Apply(engine::SceneObject& target, int32_t level) override;
};

// Attack types: on the tower's Damage, or, with a launcher, on its projectiles' through a
// modifier.
struct SetAttackType : IUpgradeAction {
    std::vector<AttackMod> AttackMods;
    void Apply(engine::SceneObject& target, int32_t level) override;

private:
    std::shared_ptr<IProjectileModifier> modifier;
};

// The launcher's damage when the tower has one (its Damage left alone), else its Damage's amount.
struct SetDamage : IUpgradeAction {
    int32_t Damage = 0;
    bool Relative = false;
    void Apply(engine::SceneObject& target, int32_t level) override;
};

// The size of the tower's damage trigger: a circle's radius, a box's size, or its object's scale.
struct SetDamageSize : IUpgradeAction {
    GRAVIK_NESTED_ENUM(SetMode, int, (CircleCollider, 0), (BoxCollider, 1), (LocalScale, 2));
    float Radius = 0.0f;
    engine::Vector2 Size;
    SetMode Mode = SetMode::CircleCollider;
    bool Relative = false;
    void Apply(engine::SceneObject& target, int32_t level) override;
};

// A volley of Amount shots from the template launcher when the tower dies.
struct SetDeathProjectiles : IUpgradeAction {
    engine::Handle<Gravik::FireProjectile> Projectile;
    int32_t Amount = 0;
    void Apply(engine::SceneObject& target, int32_t level) override;
};

struct SetDefenseType : IUpgradeAction {
    std::vector<DefenseMod> DefenseMods;
    void Apply(engine::SceneObject& target, int32_t level) override;
};

// The tower's maximum health, then healed to full.
struct SetHealth : IUpgradeAction {
    int32_t Health = 0;
    bool Relative = false;
    void Apply(engine::SceneObject& target, int32_t level) override;
};

// On the tower's Damage and on its launcher, whichever it has.
struct SetIsSingleTarget : IUpgradeAction {
    bool IsSingleTarget = false;
    void Apply(engine::SceneObject& target, int32_t level) override;
};

// How fast the tower's head turns.
struct SetLookAtSpeed : IUpgradeAction {
    int32_t Speed = 0;
    bool Relative = false;
    void Apply(engine::SceneObject& target, int32_t level) override;
};

// Added to the tower's launcher, which keeps its modifiers sorted by priority. The records serve
// every tower the node is applied to, so they live as long as the node.
struct SetProjectileMods : IUpgradeAction {
    std::vector<std::shared_ptr<IProjectileModifier>> ProjectileModifiers;
    void Apply(engine::SceneObject& target, int32_t level) override;
};

// Sets or clears the ArrowProtection defense of the tower's Health.
struct SetProjectileResistance : IUpgradeAction {
    bool ProjectileResistance = false;
    void Apply(engine::SceneObject& target, int32_t level) override;
};

// Switches on the object of the first boomerang attack in the hero's hierarchy.
struct GiveBoomerang : IUpgradeAction {
    void Apply(engine::SceneObject& target, int32_t level) override;
};

// Lets the hero's controllers ask for dashes.
struct GiveDash : IUpgradeAction {
    void Apply(engine::SceneObject& target, int32_t level) override;
};

// The hero's dash breaks what a pickaxe breaks.
struct GivePickaxe : IUpgradeAction {
    void Apply(engine::SceneObject& target, int32_t level) override;
};

}  // namespace Gravik::UpgradeSystem
