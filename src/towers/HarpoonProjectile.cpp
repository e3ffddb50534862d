/*
 * Runs a harpoon shot as a chain of callbacks. Init caches the target and waits for the beam to
 * report its arrival, OnDestinationReached opens the damage window and decides between hooking and
 * coming back empty, and Return tweens one transform home before the projectile shuts down. The
 * hooked flag steers the later steps: while it is set the target itself is moved, otherwise a
 * placeholder stands in for the head. Each new Return replaces the running tween, so a target's
 * death or an early release can turn the trip around at any point.
 */
#include "towers/HarpoonProjectile.h"

#include "combat/AttackTypes.h"
#include "combat/Damage.h"
#include "combat/EntityUtility.h"
#include "combat/Health.h"
#include "combat/StatusEffectsQuery.h"
#include "core/objects/ContainerManager.h"
#include "core/scene/ComponentX.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "shared/EntityManager.h"
#include "spawning/SpawnerKinds.h"
#include "towers/BeamRenderers.h"
#include "towers/UpgradeUtility.h"
#include "world/PositionUtility.h"

using namespace engine;

namespace Gravik {

namespace {

// Switches the component and its trigger collider together; a missing damage or trigger is
// skipped, so callers may pass an empty handle's null.
void SetDamageOn(Damage* damage, bool on) {
    if (!damage) return;
    damage->SetEnabled(on);
    if (Collider2D* trigger = damage->Trigger()) trigger->SetEnabled(on);
}

}  // namespace

bool HarpoonProjectile::Init(Transform* newTarget, int32_t newOwnerId) {
    if (!BeamProjectile::Init(newTarget, newOwnerId)) return false;
    BeamRenderer* r = renderer.get();
    harpoonDamage = r ? r->sceneObject().GetComponentInChildren<Damage>(true) : nullptr;
    // The head must not hurt on its way out; OnDestinationReached switches the damage on.
    SetDamageOn(harpoonDamage.get(), false);
    const int32_t targetId = EntityManager::GetID(newTarget->sceneObject());
    targetHealth = EntityManager::Get<Health>(targetId);
    if (r) r->DestinationReached.Add(this, &HarpoonProjectile::OnDestinationReached);
    // The target transform may be part of a larger entity. The pull has to move the whole entity,
    // so the given object is used only when no entity is found for it.
    SceneObject* entity = EntityManager::Get(newTarget->sceneObject());
    targetSceneObject = entity ? entity : &newTarget->sceneObject();
    targetTransform = &targetSceneObject->transform();
    targetHealthRadius = targetHealth ? targetHealth->TriggerRadius() : 0.0f;
    // An empty return moves this object instead of the target, and the beam's end follows it.
    SceneObject* placeholder = SceneObject::Create(sceneObject().name() + "Head");
    if (Transform* misc = ContainerManager::TryGet(ContainerType::Misc, this))
        placeholder->transform().SetParent(misc);
    tweenPlaceholderTransform = &placeholder->transform();
    return true;
}

// Both flags are needed: a shielded target stops the pull only if this harpoon's damage carries
// the Harpoon attack type. Without a health or a damage there is no deflection.
bool HarpoonProjectile::DeflectsOffShield() const {
    const Health* health = targetHealth.get();
    const Damage* d = harpoonDamage.get();
    return health && d &&
           (static_cast<int>(health->DefenseTypes) & static_cast<int>(DefenseTypes::Shielded)) != 0 &&
           (static_cast<int>(d->AttackTypes) & static_cast<int>(AttackTypes::Harpoon)) != 0;
}

void HarpoonProjectile::OnDestinationReached(Vector3, Vector3) {
    // One arrival for each shot: a second one would reopen the damage window and start another
    // return.
    if (BeamRenderer* r = renderer.get())
        r->DestinationReached.Remove(this, &HarpoonProjectile::OnDestinationReached);
    SetDamageOn(harpoonDamage.get(), true);
    // The delayed call captures the handle by value, so it looks the damage up again when the
    // window ends instead of keeping a raw pointer.
    const Handle<Damage> window = harpoonDamage;
    ComponentX::DoIn(
        this, [window](const CallArgs&) { SetDamageOn(window.get(), false); }, damageWindow);
    // HookTargetAndReturn marks its target with a knockback, so a second harpoon arriving at the
    // same target fails this check and comes back empty.
    const Health* health = targetHealth.get();
    if (!endsAtWall && health && health->CurrentHealth() > 0 && !DeflectsOffShield() &&
        !StatusEffectsQuery::HasKnockback(EntityManager::GetID(*health))) {
        HookTargetAndReturn();
        return;
    }
    Return(0.0f);
}

// With TravelSpeed 10 and resistance 0.5 the pull runs at 10 * (1 - 0.5) * 0.6 = 3, and with the
// enhanced reel at 10 * (1 - 0.25) * 0.6 = 4.5. Full resistance without the reel gives 0, which
// HookTargetAndReturn treats as too weak.
float HarpoonProjectile::PullSpeed() const {
    const bool enhanced = UpgradeUtility::HasUpgrade(UpgradeType::HarpoonTurret_EnhancedReel);
    const float reel = enhanced ? 0.5f : 1.0f;
    const Health* health = targetHealth.get();
    const float resistance =
        health ? StatusEffectsQuery::KnockbackResistance(EntityManager::GetID(*health)) : 0.0f;
    return TravelSpeed * (1.0f - reel * resistance) * returnSpeedMultiplier;
}

void HarpoonProjectile::HookTargetAndReturn() {
    if (!ImpactSound.empty()) SoundUtility::PlaySound3DFollowTransformAndForget(ImpactSound, transform());
    const float speed = PullSpeed();
    Health* health = targetHealth.get();
    if (speed < minReturnSpeed || !health) {
        Return(0.0f);
        return;
    }
    // Set before Return, which reads it to choose what to move and how far.
    hooked = true;
    health->Died.Add(this, &HarpoonProjectile::OnTargetDied);
    StatusEffectsQuery::AddKnockback(EntityManager::GetID(*health), EntityManager::GetID(*this));
    Vector3 pit;
    if (CheckIfWillFallIntoPit(pit)) {
        // This callback takes the place of OnReturn, so reaching the pit does not shut the
        // projectile down by itself; OnTargetDied, subscribed above, sends the head home on the
        // target's death.
        Return(speed, pit, [this]() { KillTarget(); });
        return;
    }
    Return(speed);
}

void HarpoonProjectile::KillTarget() {
    if (SceneObject* target = targetSceneObject.get())
        if (auto* spawner = target->GetComponent<DropSpawner>()) spawner->KillSpawnerAndSpawns();
    if (Health* health = targetHealth.get()) health->Kill();
}

// Searches from the beam's far end back toward the tower, over the beam's current length, and
// fills pit only for a target that does not fly.
bool HarpoonProjectile::CheckIfWillFallIntoPit(Vector3& pit) const {
    const SceneObject* target = targetSceneObject.get();
    const BeamRenderer* r = renderer.get();
    if (!target || !r || EntityUtility::IsFlying(*target)) return false;
    return PositionUtility::IsPitInDirection(r->ActiveToPosition(), r->Direction() * -1.0f, r->Magnitude(),
                                             pit, 1.0f);
}

void HarpoonProjectile::Return(float speed, std::optional<Vector3> returnToOverride,
                               std::function<void()> onReturnOverride) {
    tween.Kill(false);
    // Callers pass 0 for an empty return at the beam's own speed.
    if (speed <= 0.0f) speed = TravelSpeed;
    BeamRenderer* r = renderer.get();
    Transform* target = targetTransform.get();
    Transform* placeholder = tweenPlaceholderTransform.get();
    if (!r || !target || !placeholder) {
        ReturnNow();
        return;
    }
    const Vector3 p = target->position();
    const Vector3 to = returnToOverride ? *returnToOverride : r->ActiveFromPosition();
    const Vector3 dir = (to - p).normalized();
    // A hooked target stops with its edge, not its centre, at the goal: 5 units away with a radius
    // of 0.5 it moves 4.5. The result can be negative for a wide target close by, which the next
    // check also catches.
    const float dist = Vector3::Distance(to, p) - (hooked ? targetHealthRadius : 0.0f);
    if (dist < minReturnDistance) {
        ReturnNow();
        return;
    }
    placeholder->SetPosition(p);
    Transform& moved = hooked ? *target : *placeholder;
    // The beam is drawn between the tower's end and whatever moves, so the line shortens with the
    // pull.
    r->UseTransforms = true;
    r->FromTransform = &transform();
    r->ToTransform = &moved;
    tween = Tweens::Move(moved, p + dir * dist, speed).SetSpeedBased().SetEase(Ease::Linear);
    if (onReturnOverride)
        tween.OnComplete(std::move(onReturnOverride));
    else
        tween.OnComplete([this]() { OnReturn(); });
}

// Puts the end off to the next fixed update, so OnReturn does not run inside the call that started
// the return.
void HarpoonProjectile::ReturnNow() {
    ComponentX::DoNextFixedUpdate(this, [this](const CallArgs&) { OnReturn(); });
}

// hooked stays set here, so a held target is released only when OnShutdown runs.
void HarpoonProjectile::OnReturn() {
    const SceneObject* target = targetSceneObject.get();
    if (hooked && target && EntityUtility::IsRanged(*target))
        Shutdown(HoldDuration);
    else
        Shutdown();
}

void HarpoonProjectile::OnTargetDied(int32_t) {
    // Clears hooked first, so that Return leaves the dead target where it is and moves the
    // placeholder.
    ReleaseTarget();
    Return(0.0f);
}

void HarpoonProjectile::ReleaseTarget() {
    hooked = false;
    if (Health* health = targetHealth.get()) {
        health->Died.Remove(this, &HarpoonProjectile::OnTargetDied);
        StatusEffectsQuery::ForceRemoveKnockbackAndSlow(EntityManager::GetID(*health));
    }
}

void HarpoonProjectile::ReleaseTargetAndReturn() {
    ReleaseTarget();
    Return(TravelSpeed);
}

// Covers a shot that ends with its target still hooked, at the tower or before it.
void HarpoonProjectile::OnShutdown() {
    if (hooked) ReleaseTarget();
    BeamProjectile::OnShutdown();
}

void HarpoonProjectile::OnDestroyed() {
    BeamProjectile::OnDestroyed();
    // A pull outliving its harpoon would drag the target on toward a tower that let it go.
    tween.Kill(false);
    if (Health* health = targetHealth.get()) health->Died.Remove(this, &HarpoonProjectile::OnTargetDied);
    if (BeamRenderer* r = renderer.get())
        r->DestinationReached.Remove(this, &HarpoonProjectile::OnDestinationReached);
    // The placeholder is not a child of this object, so it has to be destroyed separately.
    if (Transform* placeholder = tweenPlaceholderTransform.get())
        Object::Destroy(&placeholder->sceneObject());
}

}  // namespace Gravik

using namespace Gravik;

GRAVIK_REFLECT(HarpoonProjectile, "HarpoonProjectile") {
    type.Base<BeamProjectile>().Field("HoldDuration", &HarpoonProjectile::HoldDuration);
}
