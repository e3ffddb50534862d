/*
 * Launches projectiles and keeps track of the live ones. Awake checks the template and finds the
 * containers, Start gathers the status effects and sorts the modifiers, and Fire then takes an
 * object from the pool, configures it and announces it. The projectiles list backs the launch cap:
 * Fire adds to it and OnProjectileDestroyed removes from it. Targets are looked up at each shot,
 * so a change of target reaches the next projectile.
 */
#include "towers/FireProjectile.h"

#include <algorithm>

#include "ai/AttackTarget.h"
#include "ai/ILineOfSightOffset.h"
#include "ai/LineOfSightX.h"
#include "audio/SoundUtility.h"
#include "combat/Attack.h"
#include "combat/Damage.h"
#include "combat/EntityAnimator.h"
#include "combat/IStatusEffect.h"
#include "combat/Tag.h"
#include "core/collections/IntrospectiveSort.h"
#include "core/objects/ContainerManager.h"
#include "core/scene/PlacementComponents.h"
#include "core/scene/SceneObjectX.h"
#include "engine/base/Log.h"
#include "engine/bt/BehaviorTree.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Transform.h"
#include "shared/EntityManager.h"
#include "towers/BaseProjectile.h"
#include "towers/IProjectileModifier.h"
#include "towers/ProjectilePool.h"

using namespace engine;

namespace Gravik {

void FireProjectile::Awake() {
    EntityManager::Register<FireProjectile>(this);
    const SceneObject* projectileTemplate = ProjectileTemplate.get();
    const BaseProjectile* projectile =
        projectileTemplate ? projectileTemplate->GetComponentInChildren<BaseProjectile>(true) : nullptr;
    // Fire dereferences the template without another check, so this flag is what guards it.
    hasProjectile = projectile != nullptr;
    if (!hasProjectile)
        Log::Error(
            "FireProjectile: the ProjectileTemplate is missing or carries no BaseProjectile; it fires "
            "nothing.",
            this);
    parentProjectile = projectile && projectile->ParentToFireProjectile;
    projectileContainer = ContainerManager::TryGet(ContainerType::Projectiles, this);
    particlesContainer = ContainerManager::TryGet(ContainerType::Particles, this);
}

void FireProjectile::Start() {
    entityId = EntityManager::GetID(*this);
    // An entity named "Archer" gets "ArcherAttack"; a sound set in the scene is kept.
    if (FireSound.empty())
        if (const EntityAnimator* animator = EntityManager::Get<EntityAnimator>(*this))
            FireSound = animator->EntityName + "Attack";
    statusEffects.clear();
    for (IStatusEffect* effect : GetComponents<IStatusEffect>()) statusEffects.emplace_back(effect);
    SortProjectileModifiersByPriority(projectileModifiers);
}

void FireProjectile::SortProjectileModifiersByPriority(std::vector<IProjectileModifier*>& modifiers) {
    IntroSort(std::span<IProjectileModifier*>(modifiers),
              [](const IProjectileModifier* x, const IProjectileModifier* y) {
                  // Null counts as 0 and a real entry as 1, so null against an entry gives -1 and
                  // sorts first, and two nulls tie. Priorities 5, null, -1 end up as null, -1, 5.
                  if (!x || !y) return (x ? 1 : 0) - (y ? 1 : 0);
                  const int a = x->GetPriority();
                  const int b = y->GetPriority();
                  return a < b ? -1 : (a > b ? 1 : 0);
              });
}

void FireProjectile::OnDestroy() {
    EntityManager::Unregister<FireProjectile>(this);
    // The list as it stands now: the shutdowns' destructions come after the walk.
    const std::vector<Handle<BaseProjectile>> live = projectiles;
    for (const Handle<BaseProjectile>& p : live) {
        if (BaseProjectile* projectile = p.get()) {
            // Detached before the shutdown, so that a projectile parented under the launcher is
            // not destroyed along with it and can finish its own ending.
            projectile->transform().SetParent(nullptr);
            projectile->Shutdown();
        }
    }
}

bool FireProjectile::IsProjectileAttachedToParent() const {
    // The first live projectile answers for all of them; with none alive the result is false.
    const BaseProjectile* first = projectiles.empty() ? nullptr : projectiles.front().get();
    return first && first->ParentToFireProjectile;
}

Transform* FireProjectile::targetTransform() const {
    if (Transform* target = overridedTarget.get()) return target;
    if (!attack) attack = EntityManager::Get<Gravik::Attack>(*this);
    // Once an attack is found its answer is final, even when null: the behaviour tree serves only
    // entities without one. Both lookups are cached on success and repeated after a failure.
    if (const Gravik::Attack* a = attack.get()) return a->TargetTransform();
    if (!tree) {
        BehaviorTree* found = GetComponentInParent<BehaviorTree>(true);
        // A boss never takes its target from the tree, so without an override or an attack it has
        // none.
        if (found && !Tag::IsBoss(*this)) tree = found;
    }
    if (const BehaviorTree* t = tree.get())
        if (const AttackTarget* task = t->FindTask<AttackTarget>()) return task->TargetTransform();
    return nullptr;
}

void FireProjectile::Fire() {
    if (!hasProjectile || !CanFireProjectile()) return;
    const Vector3 origin = transform().position() + LineOfSightX::GetLineOfSightOffset(*this);
    SceneObject* object =
        ProjectilePool::Take(*ProjectileTemplate, origin, transform().rotation(), projectileContainer.get());
    if (!object) return;
    // Copies the effects gathered in Start, so one added to the launcher later is not passed on.
    // The cast is needed because reflection works on the component, not on the interface.
    for (const Handle<IStatusEffect>& e : statusEffects) {
        const auto* effect = dynamic_cast<const Component*>(e.get());
        if (const TypeInfo* type = effect ? TypeRegistry::OfObject(*effect) : nullptr)
            SceneObjectX::CopyComponent(*object, *effect, *type);
    }
    if (FireOffset > 0.0f)
        object->transform().SetPosition(object->transform().position() +
                                        object->transform().right() * FireOffset);
    object->SetName(SceneObjectX::WithoutTemplate(ProjectileTemplate->name()));

    BaseProjectile* projectile = EntityManager::Get<BaseProjectile>(*object);
    if (!projectile) {
        Log::Error("FireProjectile: the fired projectile registered no BaseProjectile; it is removed.", this);
        Object::Destroy(object);
        return;
    }
    // The order from here matters: flight values and the first modifier pass precede Setup, and
    // damage values are written before the second pass, so that whatever a modifier changes there
    // is not overwritten.
    projectile->TravelSpeed = TravelSpeed;
    projectile->MaxDistance = MaxDistance;
    projectile->Launcher(this);
    projectile->ApplyModifiers_BeforeSetup(projectileModifiers);
    projectile->Setup(targetTransform(), entityId);
    if (Gravik::Damage* damage = EntityManager::Get<Gravik::Damage>(*object)) {
        damage->Team(Team);
        damage->Amount = Damage;
        damage->IsSingleTarget = IsSingleTarget;
    }
    projectile->ApplyModifiers_AfterSetup(projectileModifiers);
    // Subscribing and listing belong together: the handler is what takes the projectile off the
    // list and frees its place under MaxProjectiles. With a cap of 3 and 3 alive, Fire does
    // nothing until one is destroyed.
    projectile->ProjectileDestroyed.Add(this, &FireProjectile::OnProjectileDestroyed);
    projectiles.emplace_back(projectile);

    if (parentProjectile) {
        auto* offset = EntityManager::Get<ILineOfSightOffset>(*this);
        // The projectile follows the launcher through a component instead of becoming its child,
        // and stays under the projectile container.
        object->AddComponent<FollowTransform>()->Follow(&transform(), true, true, offset);
    }
    if (const SceneObject* particle = FireParticleTemplate.get())
        Instantiate(*particle, transform().position(), Quaternion::identity(), particlesContainer.get());
    ProjectileFired.Invoke(projectile);
    SoundUtility::PlaySound3DFollowTransformAndForget(FireSound, transform());
}

void FireProjectile::CancelFire() {
    // Walks a copy, because a cancelled projectile that gets destroyed would erase itself from the
    // member list during the loop.
    const std::vector<Handle<BaseProjectile>> live = projectiles;
    for (const Handle<BaseProjectile>& p : live)
        if (BaseProjectile* projectile = p.get()) projectile->CancelFire();
}

void FireProjectile::AddProjectileModifiers(std::span<IProjectileModifier* const> modifiers) {
    // Only pointers are stored and no ownership is taken, so a modifier must stay alive as long as
    // this launcher can fire. Duplicates are kept.
    projectileModifiers.insert(projectileModifiers.end(), modifiers.begin(), modifiers.end());
    SortProjectileModifiersByPriority(projectileModifiers);
}

void FireProjectile::OnProjectileDestroyed(BaseProjectile* projectile) {
    projectile->ProjectileDestroyed.Remove(this, &FireProjectile::OnProjectileDestroyed);
    // Erased before the event is passed on, so listeners already see the lower projectile count
    // and may fire a replacement.
    std::erase(projectiles, Handle<BaseProjectile>(projectile));
    ProjectileDestroyed.Invoke(projectile);
}

}  // namespace Gravik

using namespace Gravik;

GRAVIK_REFLECT(FireProjectile, "FireProjectile") {
    type.Base<engine::Behaviour>()
        .Field("Team", &FireProjectile::Team)
        .Field("ProjectileTemplate", &FireProjectile::ProjectileTemplate)
        .Field("TravelSpeed", &FireProjectile::TravelSpeed)
        .Field("MaxDistance", &FireProjectile::MaxDistance)
        .Field("FireOffset", &FireProjectile::FireOffset)
        .Field("MaxProjectiles", &FireProjectile::MaxProjectiles)
        .Field("Damage", &FireProjectile::Damage)
        .Field("IsSingleTarget", &FireProjectile::IsSingleTarget)
        .Field("DoesNotRequireTarget", &FireProjectile::DoesNotRequireTarget)
        .Field("FireParticleTemplate", &FireProjectile::FireParticleTemplate)
        .Field("FireSound", &FireProjectile::FireSound);
}
