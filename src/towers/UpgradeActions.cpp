/*
 * Carries out upgrade actions by finding components on a tower or the hero and changing them in
 * place. Most lookups go through the entity registry, some through the target's own hierarchy, and
 * a missing component is passed over without an error. Nothing here remembers an old value or
 * undoes a change, so relative changes and multipliers build on what earlier nodes left, and the
 * order and number of Apply calls matter. Modifiers for a launcher stay owned by the action and
 * are handed over as raw pointers. The closing blocks register the actions and their fields for
 * reflection.
 */
#include "towers/UpgradeActions.h"

#include "ai/Movement.h"
#include "combat/Attack.h"
#include "combat/Damage.h"
#include "combat/Health.h"
#include "combat/IStatusEffect.h"
#include "core/scene/SceneObjectX.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "fx/LookAt2D.h"
#include "shared/EntityManager.h"
#include "towers/BoomerangAttack.h"
#include "towers/FireProjectile.h"
#include "towers/FireProjectileOnDie.h"
#include "towers/FireProjectileTimer.h"
#include "towers/ProjectileModifiers.h"

using namespace engine;
using namespace Gravik;
using namespace Gravik::UpgradeSystem;

namespace Gravik::UpgradeSystem {

namespace {
// With a current value of 10 and a value of 5, relative gives 15 and absolute gives 5. Both
// arguments must have the same type, since one T is deduced from the two.
template <typename T>
T Changed(T current, T value, bool relative) {
    return relative ? current + value : value;
}

// Wraps one modifier in an array because the launcher takes a list. The array lives only for this
// call, while the modifier stays owned by the calling action, which must outlive the launcher's
// use of it.
void AddModifier(FireProjectile& launcher, IProjectileModifier* modifier) {
    IProjectileModifier* const list[] = {modifier};
    launcher.AddProjectileModifiers(list);
}
}  // namespace

// The launcher and the damage trigger are looked up once, before the loop, and each is served on
// its own: a tower with both gets the effects on both, a tower with neither gets none.
void AddEffects::Apply(SceneObject& target, int32_t) {
    FireProjectile* launcher = EntityManager::Get<FireProjectile>(target);
    Gravik::Damage* damage = EntityManager::Get<Gravik::Damage>(target);
    for (const Handle<SceneObject>& entry : effects) {
        const SceneObject* templ = entry.get();
        // An empty slot skips just that template; the ones after it are still copied.
        if (!templ) continue;
        for (const IStatusEffect* effect : templ->GetComponents<IStatusEffect>()) {
            // IStatusEffect is only an interface, so the cast reaches the component behind it. The
            // type is then taken from the object itself, so that the copy is made as the concrete
            // effect class.
            const auto* component = dynamic_cast<const Component*>(effect);
            const TypeInfo* type = component ? TypeRegistry::OfObject(*component) : nullptr;
            if (!type) continue;
            if (launcher) SceneObjectX::CopyComponent(launcher->sceneObject(), *component, *type);
            if (damage) SceneObjectX::CopyComponent(damage->sceneObject(), *component, *type);
        }
    }
}

// The tower's own effects are changed first, since that part needs no launcher; the early return
// then skips only the projectile half.
void ModifyEffectStats::Apply(SceneObject& target, int32_t) {
    Gravik::EffectsStats::InitializeEffects(target, EffectsStats, Modification, IgnoreZero);
    FireProjectile* launcher = EntityManager::Get<FireProjectile>(target);
    if (!launcher) return;
    // The tower's projectiles take the same change as the tower's own effects.
    if (!modifier) {
        // Built on the first call that meets a launcher and reused for every later tower. It holds
        // copies of the three fields, so changing them on the action afterwards does not reach a
        // modifier that already exists.
        auto effects = std::make_shared<ProjectileModifiers::EffectMod>();
        effects->EffectsStats = EffectsStats;
        effects->Modification = Modification;
        effects->IgnoreZero = IgnoreZero;
        modifier = effects;
    }
    AddModifier(*launcher, modifier.get());
}

// The collider must sit on the same object as the Attack component; one on a child or parent
// object is not looked for. A current radius of 3 with a relative Range of 0.5 becomes 3.5.
void SetAttackRange::Apply(SceneObject& target, int32_t) {
    const Attack* attack = EntityManager::Get<Attack>(target);
    CircleCollider2D* circle = attack ? attack->GetComponent<CircleCollider2D>() : nullptr;
    if (circle) circle->SetRadius(Changed(circle->radius(), Range, Relative));
}

void SetAttackSpeed::Apply(SceneObject& target, int32_t) {
    // The name is shared with the projectile timer through its constant, so both use the same
    // animator parameter.
    static constexpr const char* kParameter = FireProjectileTimer::attackSpeedParameter;
    // Because the current value is multiplied, upgrades compound: from 1.0, multipliers of 1.5 and
    // 2 leave 3.0. A multiplier of 1 changes nothing.
    if (Animator* animator = target.GetComponentInChildren<Animator>(true))
        animator->SetFloat(kParameter, animator->GetFloat(kParameter) * Multiplier);
}

// Without a launcher the attack types are changed on the target directly and no modifier is made.
// With one, the target's own attack types are left as they are and only the modifier is added.
void SetAttackType::Apply(SceneObject& target, int32_t) {
    FireProjectile* launcher = EntityManager::Get<FireProjectile>(target);
    if (!launcher) {
        AttackModX::Apply(AttackMods, target);
        return;
    }
    // Made once from the AttackMods of that moment, then shared by all towers this action is
    // applied to.
    if (!modifier) modifier = std::make_shared<ProjectileModifiers::AttackTypeMod>(AttackMods);
    AddModifier(*launcher, modifier.get());
}

// Inside this action the plain name Damage means its own field, so the component type has to be
// written as Gravik::Damage. The launcher is asked first, and the second branch runs only when
// there is none.
void SetDamage::Apply(SceneObject& target, int32_t) {
    if (FireProjectile* launcher = EntityManager::Get<FireProjectile>(target)) {
        launcher->Damage = Changed(launcher->Damage, Damage, Relative);
    } else if (Gravik::Damage* damage = EntityManager::Get<Gravik::Damage>(target)) {
        damage->Amount = Changed(damage->Amount, Damage, Relative);
    }
}

void SetDamageSize::Apply(SceneObject& target, int32_t) {
    Gravik::Damage* damage = EntityManager::Get<Gravik::Damage>(target);
    if (!damage) return;
    SceneObject& object = damage->sceneObject();
    // Mode decides which field counts: Radius for the circle, Size for the box and the scale. A
    // mode whose collider is not on the damage trigger's object changes nothing.
    switch (Mode) {
        case SetMode::CircleCollider:
            if (auto* circle = object.GetComponent<CircleCollider2D>())
                circle->SetRadius(Changed(circle->radius(), Radius, Relative));
            break;
        case SetMode::BoxCollider:
            if (auto* box = object.GetComponent<BoxCollider2D>())
                box->SetSize(Changed(box->size(), Size, Relative));
            break;
        case SetMode::LocalScale: {
            Transform& transform = object.transform();
            const Vector3 scale = transform.localScale();
            // The relative form adds to x and y and keeps z: a scale of (1, 1, 1) with a Size of
            // (0.5, 0.5) becomes (1.5, 1.5, 1).
            transform.SetLocalScale(Relative ? Vector3(scale.x + Size.x, scale.y + Size.y, scale.z)
                                             : Vector3(Size.x, Size.y, 0.0f));
            break;
        }
    }
}

// Works on the target itself, without the registry. The death component is added even when no
// template is set; the template launcher is copied beside it only when there is one.
void SetDeathProjectiles::Apply(SceneObject& target, int32_t) {
    target.AddComponent<FireProjectileOnDie>()->Amount = Amount;
    if (const FireProjectile* templ = Projectile.get()) SceneObjectX::CopyComponent(target, *templ);
}

// Hands the whole list over in one call; finding the component to change is left to DefenseModX.
void SetDefenseType::Apply(SceneObject& target, int32_t) {
    DefenseModX::Apply(DefenseMods, target);
}

void SetHealth::Apply(SceneObject& target, int32_t) {
    Gravik::Health* health = EntityManager::Get<Gravik::Health>(target);
    if (!health) return;
    // The new maximum is stored before the heal, so that the heal works against it. A maximum of
    // 100 with a relative Health of 50 becomes 150.
    health->MaxHealth = Changed(health->MaxHealth, Health, Relative);
    health->Heal(0);
}

// Unlike the damage amount, the flag goes to both components when a tower has both, so the two do
// not disagree.
void SetIsSingleTarget::Apply(SceneObject& target, int32_t) {
    if (Gravik::Damage* damage = EntityManager::Get<Gravik::Damage>(target))
        damage->IsSingleTarget = IsSingleTarget;
    if (FireProjectile* launcher = EntityManager::Get<FireProjectile>(target))
        launcher->IsSingleTarget = IsSingleTarget;
}

// Speed is a whole number here but a float on the component, so it is converted to let Changed
// deduce a single type.
void SetLookAtSpeed::Apply(SceneObject& target, int32_t) {
    if (LookAt2D* lookAt = EntityManager::Get<LookAt2D>(target))
        lookAt->Speed = Changed(lookAt->Speed, static_cast<float>(Speed), Relative);
}

void SetProjectileMods::Apply(SceneObject& target, int32_t) {
    FireProjectile* launcher = EntityManager::Get<FireProjectile>(target);
    if (!launcher) return;
    // Collects plain pointers in the order of the field; the shared pointers, and with them the
    // ownership, stay in the action.
    std::vector<IProjectileModifier*> list;
    for (const auto& modifier : ProjectileModifiers) list.push_back(modifier.get());
    launcher->AddProjectileModifiers(list);
}

// Builds a single defense change on the spot: true adds ArrowProtection, false removes it.
void SetProjectileResistance::Apply(SceneObject& target, int32_t) {
    DefenseMod mod;
    mod.DefenseTypes = DefenseTypes::ArrowProtection;
    mod.Operation = ProjectileResistance ? DefenseMod::OperationType::Add : DefenseMod::OperationType::Remove;
    mod.Apply(target);
}

// The search includes inactive objects, because the boomerang's object may be switched off until
// this call turns it on.
void GiveBoomerang::Apply(SceneObject& target, int32_t) {
    if (BoomerangAttack* boomerang = target.GetComponentInChildren<BoomerangAttack>(true))
        boomerang->sceneObject().SetActive(true);
}

// Ignores the target and takes the Movement registered for entity 0, the hero's id.
void GiveDash::Apply(SceneObject&, int32_t) {
    if (Movement* movement = EntityManager::Get<Movement>(0)) movement->IsDashEnabled = true;
}

// Also goes by entity 0. Both the dash and the Damage it refers to must exist; if either is
// missing, nothing is added.
void GivePickaxe::Apply(SceneObject&, int32_t) {
    DashDamage* dash = EntityManager::Get<DashDamage>(0);
    if (Gravik::Damage* damage = dash ? dash->Damage() : nullptr)
        damage->AddAttackType(static_cast<int32_t>(AttackTypes::Pickaxe));
}

}  // namespace Gravik::UpgradeSystem

GRAVIK_REFLECT(AddEffects, "UpgradeSystem.AddEffects") {
    type.Interface<IUpgradeAction>().Field("effects", &AddEffects::effects);
}

// Only the settings are registered. The cached modifier is left out, as Apply builds it from them
// when needed.
GRAVIK_REFLECT(ModifyEffectStats, "UpgradeSystem.ModifyEffectStats") {
    type.Interface<IUpgradeAction>()
        .Field("EffectsStats", &ModifyEffectStats::EffectsStats)
        .Field("Modification", &ModifyEffectStats::Modification)
        .Field("IgnoreZero", &ModifyEffectStats::IgnoreZero);
}

GRAVIK_REFLECT(SetAttackRange, "UpgradeSystem.SetAttackRange") {
    type.Interface<IUpgradeAction>()
        .Field("Range", &SetAttackRange::Range)
        .Field("Relative", &SetAttackRange::Relative);
}

GRAVIK_REFLECT(SetAttackSpeed, "UpgradeSystem.SetAttackSpeed") {
    type.Interface<IUpgradeAction>().Field("Multiplier", &SetAttackSpeed::Multiplier);
}

GRAVIK_REFLECT(SetAttackType, "UpgradeSystem.SetAttackType") {
    type.Interface<IUpgradeAction>().Field("AttackMods", &SetAttackType::AttackMods);
}

GRAVIK_REFLECT(SetDamage, "UpgradeSystem.SetDamage") {
    type.Interface<IUpgradeAction>()
        .Field("Damage", &SetDamage::Damage)
        .Field("Relative", &SetDamage::Relative);
}

// The enum gets its own registration because the Mode field below is of this type.
GRAVIK_REFLECT(SetDamageSize::SetMode, "UpgradeSystem.SetDamageSize.SetMode") {
    type.Values();
}

GRAVIK_REFLECT(SetDamageSize, "UpgradeSystem.SetDamageSize") {
    type.Interface<IUpgradeAction>()
        .Field("Radius", &SetDamageSize::Radius)
        .Field("Size", &SetDamageSize::Size)
        .Field("Mode", &SetDamageSize::Mode)
        .Field("Relative", &SetDamageSize::Relative);
}

GRAVIK_REFLECT(SetDeathProjectiles, "UpgradeSystem.SetDeathProjectiles") {
    type.Interface<IUpgradeAction>()
        .Field("Projectile", &SetDeathProjectiles::Projectile)
        .Field("Amount", &SetDeathProjectiles::Amount);
}

GRAVIK_REFLECT(SetDefenseType, "UpgradeSystem.SetDefenseType") {
    type.Interface<IUpgradeAction>().Field("DefenseMods", &SetDefenseType::DefenseMods);
}

GRAVIK_REFLECT(SetHealth, "UpgradeSystem.SetHealth") {
    type.Interface<IUpgradeAction>()
        .Field("Health", &SetHealth::Health)
        .Field("Relative", &SetHealth::Relative);
}

GRAVIK_REFLECT(SetIsSingleTarget, "UpgradeSystem.SetIsSingleTarget") {
    type.Interface<IUpgradeAction>().Field("IsSingleTarget", &SetIsSingleTarget::IsSingleTarget);
}

GRAVIK_REFLECT(SetLookAtSpeed, "UpgradeSystem.SetLookAtSpeed") {
    type.Interface<IUpgradeAction>()
        .Field("Speed", &SetLookAtSpeed::Speed)
        .Field("Relative", &SetLookAtSpeed::Relative);
}

GRAVIK_REFLECT(SetProjectileMods, "UpgradeSystem.SetProjectileMods") {
    type.Interface<IUpgradeAction>().Field("ProjectileModifiers", &SetProjectileMods::ProjectileModifiers);
}

GRAVIK_REFLECT(SetProjectileResistance, "UpgradeSystem.SetProjectileResistance") {
    type.Interface<IUpgradeAction>().Field("ProjectileResistance",
                                           &SetProjectileResistance::ProjectileResistance);
}

// Has no fields to register, like the two actions after it; the interface alone makes it known as
// an upgrade action.
GRAVIK_REFLECT(GiveBoomerang, "UpgradeSystem.GiveBoomerang") {
    type.Interface<IUpgradeAction>();
}

GRAVIK_REFLECT(GiveDash, "UpgradeSystem.GiveDash") {
    type.Interface<IUpgradeAction>();
}

GRAVIK_REFLECT(GivePickaxe, "UpgradeSystem.GivePickaxe") {
    type.Interface<IUpgradeAction>();
}
