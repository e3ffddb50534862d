/*
 * Carries a projectile from set-up to its end. Setup calls the virtual Init, which stores target
 * and owner and listens for the owner's death. Wall contacts and outside callers meet in
 * HandleCollision, timed or direct endings in Shutdown, and the base reactions of both finish in
 * End. OnDestroyed undoes the registrations of Initialize and Init, whether the object is
 * destroyed or goes idle in the pool. Reuse zeroes the owner id and registers afresh, so it relies
 * on GoIdle having run that teardown first.
 */
#include "towers/BaseProjectile.h"

#include "ai/BehaviorTreeX.h"
#include "combat/Damage.h"
#include "combat/Health.h"
#include "combat/Tag.h"
#include "core/objects/ContainerManager.h"
#include "core/scene/ComponentX.h"
#include "core/scene/LayerUtility.h"
#include "core/scene/SceneObjectX.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/bt/BehaviorTree.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Transform.h"
#include "shared/EntityManager.h"
#include "towers/FireProjectile.h"
#include "towers/IProjectileModifier.h"

using namespace engine;

namespace Gravik {

namespace {
// How long a looping sound takes to fade when its projectile stops it.
constexpr float kLoopFadeSeconds = 0.3f;
}  // namespace

void BaseProjectile::Initialize() {
    EntityManager::Register<BaseProjectile>(this);
    damage = GetComponent<Damage>();
    if (Damage* d = damage.get()) {
        d->DamageDealt.Add(this, &BaseProjectile::DamageDealtHandler);
        d->sceneObject().SetTag(Tag::Projectile);
    }
    trigger = GetComponent<Collider2D>();
}

void BaseProjectile::OnEnabled() {
    if (Collider2D* t = trigger.get()) t->SetEnabled(true);
}

void BaseProjectile::OnDisabled() {
    if (Collider2D* t = trigger.get()) t->SetEnabled(false);
}

FireProjectile* BaseProjectile::Launcher() const {
    return launcher.get();
}

void BaseProjectile::Launcher(FireProjectile* value) {
    launcher = value;
}

bool BaseProjectile::Init(Transform* newTarget, int32_t newOwnerId) {
    target = newTarget;
    ownerId = newOwnerId;
    // The owner is kept as an id and looked up again on unsubscribing, so an owner that is gone by
    // then is skipped. One without Health gets no subscription.
    if (Health* owner = EntityManager::Get<Health>(ownerId))
        owner->Died.Add(this, &BaseProjectile::HandleOwnerDied);
    return true;
}

void BaseProjectile::Setup(Transform* newTarget, int32_t newOwnerId) {
    // Init is virtual and may refuse, as a beam does for a dead target; isInit then stays false
    // and no sound starts.
    init = Init(newTarget, newOwnerId);
    if (!init) return;
    spawnSoundResult = SoundUtility::PlaySound3DFollowTransform(SpawnSound, transform());
    idleSoundResult = SoundUtility::PlaySound3DFollowTransform(IdleSound, transform());
}

void BaseProjectile::ApplyModifiers_BeforeSetup(
    const std::vector<IProjectileModifier*>& projectileModifiers) {
    for (IProjectileModifier* modifier : projectileModifiers) modifier->ModifyProjectile_BeforeSetup(*this);
    // Launchers carried by this projectile receive the same list.
    for (FireProjectile* nested : GetComponentsInChildren<FireProjectile>())
        nested->AddProjectileModifiers(projectileModifiers);
}

void BaseProjectile::ApplyModifiers_AfterSetup(const std::vector<IProjectileModifier*>& projectileModifiers) {
    for (IProjectileModifier* modifier : projectileModifiers) modifier->ModifyProjectile_AfterSetup(*this);
}

void BaseProjectile::OnContactBegan(Collider2D& other) {
    SceneObject& object = other.sceneObject();
    // Walls alone count here; victims are reported through the Damage component's event.
    if (LayerUtility::IsWallLayer(object.layer())) HandleCollision(&object);
}

void BaseProjectile::HandleCollision(SceneObject* collidedWith) {
    if (hasCollided) return;
    // Set before the reactions run, so a collision raised from inside them returns at once.
    hasCollided = true;
    OnCollidedCommon(collidedWith);
    OnCollided(collidedWith);
}

void BaseProjectile::OnCollidedCommon(SceneObject*) {
    if (const SceneObject* effect = ImpactParticleTemplate.get()) {
        // The effect is parented to the VisualEffects container and not to the projectile, which
        // may end right after this.
        SceneObject* copy = Instantiate(*effect, transform().position(), Quaternion::identity(),
                                        ContainerManager::TryGet(ContainerType::VisualEffects, this));
        if (copy) {
            copy->SetName(SceneObjectX::WithoutTemplate(effect->name()));
            impactParticle = copy;
        }
    }
    SoundUtility::PlaySound3DFollowTransformAndForget(ImpactSound, transform());
    if (stopSpawnSoundOnCollide) TryStopSound(spawnSoundResult);
    if (stopIdleSoundOnImpact) TryStopSound(idleSoundResult);
}

void BaseProjectile::OnCollided(SceneObject*) {
    End();
}

void BaseProjectile::Shutdown() {
    if (isShuttingDown) return;
    isShuttingDown = true;
    TryStopShutdownRoutine();
    // Dropped before OnShutdown, so the owner's death can't call into a projectile that is already
    // ending.
    UnsubscribeOwner();
    OnShutdown();
}

void BaseProjectile::Shutdown(float delay) {
    // The latest call wins: Shutdown(2) followed one second later by Shutdown(0.5) ends the
    // projectile 1.5 s after the first call.
    TryStopShutdownRoutine();
    shutdownRoutine = ComponentX::DoIn(
        this, [this](const CallArgs&) { Shutdown(); }, delay);
}

void BaseProjectile::TryStopShutdownRoutine() {
    if (!shutdownRoutine) return;
    StopRoutine(shutdownRoutine);
    shutdownRoutine = {};
}

void BaseProjectile::OnShutdown() {
    End();
}

void BaseProjectile::End() {
    if (!ProjectilePool::Release(*this)) Object::Destroy(&sceneObject());
}

void BaseProjectile::TakenFrom(const SceneObject& projectileTemplate, SceneObject& root) {
    pooledFrom = const_cast<SceneObject*>(&projectileTemplate);
    pooledRoot = &root;
}

void BaseProjectile::GoIdle() {
    // OnDestroyed raises ProjectileDestroyed, so the subscribers may be cleared only afterwards;
    // the other way round the launcher would never hear of the end.
    OnDestroyed();
    ProjectileDestroyed.Clear();
    if (Damage* d = damage.get()) d->GoIdle();
    idle = true;
}

void BaseProjectile::Reuse() {
    idle = false;
    TryStopShutdownRoutine();
    distanceTraveled = 0.0f;
    isApplicationQuitting = false;
    idleSoundResult = {};
    spawnSoundResult = {};
    target = {};
    launcher = {};
    ownerId = 0;
    init = false;
    impactParticle = {};
    isShuttingDown = false;
    hasCollided = false;
    if (Damage* d = GetComponent<Damage>()) d->Reuse();
    // Stands in for Awake, which doesn't run again on a pooled copy. It follows the resets, and
    // OnReused comes last so that a kind can adjust the finished state.
    Initialize();
    OnReused();
}

void BaseProjectile::HandleOwnerDied(int32_t) {
    // The base hook does nothing, so a projectile outlives its owner unless its kind overrides
    // OnOwnerDied.
    UnsubscribeOwner();
    OnOwnerDied();
}

void BaseProjectile::UnsubscribeOwner() {
    if (Health* owner = EntityManager::Get<Health>(ownerId))
        owner->Died.Remove(this, &BaseProjectile::HandleOwnerDied);
}

void BaseProjectile::TryResetAttackTimer() {
    if (BehaviorTree* tree = EntityManager::Get<BehaviorTree>(ownerId))
        BehaviorTreeX::ResetAttackTimer(*tree);
}

void BaseProjectile::TryStopSound(const PlaySoundResult& soundResult) {
    SoundInstance* playing = soundResult.actingVariation.get();
    if (!playing || !playing->IsPlaying()) return;
    if (playing->IsLooping())
        playing->FadeOut(kLoopFadeSeconds);
    else
        playing->Stop();
}

void BaseProjectile::OnDestroyed() {
    EntityManager::Unregister<BaseProjectile>(this);
    if (Damage* d = damage.get()) d->DamageDealt.Remove(this, &BaseProjectile::DamageDealtHandler);
    UnsubscribeOwner();
    // While quitting, sounds are neither stopped nor started. Otherwise the idle sound stops
    // whatever stopIdleSoundOnImpact says, but a spawn sound without its flag plays to its end.
    if (!isApplicationQuitting) {
        if (stopSpawnSoundOnCollide) TryStopSound(spawnSoundResult);
        TryStopSound(idleSoundResult);
        SoundUtility::PlaySound3DAtVector3AndForget(DestroySound, transform().position());
    }
    // Comes last, so listeners get a projectile that is already unregistered but still a valid
    // pointer.
    ProjectileDestroyed.Invoke(this);
}

}  // namespace Gravik

using namespace Gravik;

GRAVIK_REFLECT(BaseProjectile, "BaseProjectile") {
    // Lists the scene fields; flight state such as the owner id and the collision flag stays out
    // and is reset in Reuse.
    type.Base<engine::Behaviour>()
        .Field("TravelSpeed", &BaseProjectile::TravelSpeed)
        .Field("MaxDistance", &BaseProjectile::MaxDistance)
        .Field("AutoInit", &BaseProjectile::AutoInit)
        .Field("ImpactParticleTemplate", &BaseProjectile::ImpactParticleTemplate)
        .Field("ParentToFireProjectile", &BaseProjectile::ParentToFireProjectile)
        .Field("SpawnSound", &BaseProjectile::SpawnSound)
        .Field("stopSpawnSoundOnCollide", &BaseProjectile::stopSpawnSoundOnCollide)
        .Field("IdleSound", &BaseProjectile::IdleSound)
        .Field("stopIdleSoundOnImpact", &BaseProjectile::stopIdleSoundOnImpact)
        .Field("ImpactSound", &BaseProjectile::ImpactSound)
        .Field("DestroySound", &BaseProjectile::DestroySound);
}
