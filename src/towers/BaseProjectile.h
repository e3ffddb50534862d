#pragma once
#include <cstdint>
#include <string>
#include <typeinfo>
#include <vector>

#include "audio/SoundUtility.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Routine.h"
#include "engine/scene/SceneObject.h"
#include "towers/ProjectilePool.h"

namespace engine {
class Collider2D;
class Transform;
}  // namespace engine

namespace Gravik {

class Damage;
class FireProjectile;
class IProjectileModifier;

// What every projectile shares: the flight values its launcher fills in, its owner and the owner's
// death, one collision (a wall, a victim, the end of its range) with its impact effect and sound,
// one shutdown, its sounds, and the event that tells the launcher it is gone. Its Damage on the same
// object does the hurting; hits come back as OnDamageDealt.
class BaseProjectile : public engine::Behaviour {
public:
    static constexpr float defaultMaxDistance = 20.0f;

    // Scene fields.
    float TravelSpeed = 0.0f;
    float MaxDistance = defaultMaxDistance;
    bool AutoInit = false;
    engine::Handle<engine::SceneObject> ImpactParticleTemplate;
    bool ParentToFireProjectile = false;
    std::string SpawnSound;
    bool stopSpawnSoundOnCollide = false;
    std::string IdleSound;
    bool stopIdleSoundOnImpact = false;
    std::string ImpactSound;
    std::string DestroySound;

    engine::Event<BaseProjectile*> ProjectileDestroyed;

    engine::Transform* Target() const { return target.get(); }
    int32_t OwnerId() const { return ownerId; }
    void OwnerId(int32_t value) { ownerId = value; }
    bool isInit() const { return init; }
    void isInit(bool value) { init = value; }
    engine::SceneObject* ImpactParticle() const { return impactParticle.get(); }
    float DistanceTraveled() const { return distanceTraveled; }
    // The launcher that fired it, while that lives; none for a projectile placed or cloned.
    FireProjectile* Launcher() const;
    void Launcher(FireProjectile* value);

    // Init, and when it succeeds the spawn and idle sounds.
    void Setup(engine::Transform* target, int32_t ownerId);
    void ApplyModifiers_BeforeSetup(const std::vector<IProjectileModifier*>& projectileModifiers);
    void ApplyModifiers_AfterSetup(const std::vector<IProjectileModifier*>& projectileModifiers);
    // Once per projectile: the impact, then OnCollided. No target: the end of range or a cancel.
    void HandleCollision(engine::SceneObject* target);
    // The impact effect and sounds, without the once-only guard.
    void OnCollidedCommon(engine::SceneObject* target);
    // Once per projectile.
    void Shutdown();
    // Replaces a pending delayed shutdown; 0 or less shuts down at once.
    void Shutdown(float delay);
    void TryStopShutdownRoutine();
    void TryResetAttackTimer();
    // Fades out and stops a looping variation still playing, stops any other at once.
    static void TryStopSound(const PlaySoundResult& soundResult);

    virtual void CancelFire() { HandleCollision(nullptr); }

    // ---- Reuse (ProjectilePool). A kind may be reused when its whole state is its fields and
    // what Reuse gives again; only the kinds that say so are, never a subclass that does not.
    bool IsReusable() const { return typeid(*this) == ReusableKind(); }
    // Where a pooled copy came from: the template and the copy's root.
    void TakenFrom(const engine::SceneObject& projectileTemplate, engine::SceneObject& root);
    // What destruction would run, on an idle copy switched off: OnDestroyed, the Damage's
    // teardown, and every subscription to their events dropped.
    void GoIdle();
    // As a new copy wakes, on a copy refilled from its template: no trace of its last flight.
    void Reuse();

    void Awake() override { Initialize(); }
    void OnEnable() override { OnEnabled(); }
    void OnDisable() override { OnDisabled(); }
    void OnTriggerEnter2D(engine::Collider2D& other) override { OnContactBegan(other); }
    void OnApplicationQuit() override { OnQuitting(); }
    // An idle copy has already gone through what destruction runs.
    void OnDestroy() override {
        if (!idle) OnDestroyed();
    }

protected:
    virtual bool Init(engine::Transform* target, int32_t ownerId);
    virtual void Initialize();
    virtual void OnEnabled();
    virtual void OnDisabled();
    virtual void OnContactBegan(engine::Collider2D& other);
    virtual void OnShutdown();
    virtual void OnCollided(engine::SceneObject* target);
    virtual void OnDamageDealt(int32_t entityId) { (void)entityId; }
    virtual void OnOwnerDied() {}
    virtual void OnQuitting() { isApplicationQuitting = true; }
    virtual void OnDestroyed();
    // The kind a reused copy may be (none in the base); a kind with state beyond its fields clears
    // it in OnReused before it names itself here.
    virtual const std::type_info& ReusableKind() const { return typeid(void); }
    virtual void OnReused() {}
    // The base reactions' end: back to the pool when it came from one and can be reused, else
    // destroyed.
    void End();

    float distanceTraveled = 0.0f;
    engine::Handle<Damage> damage;
    engine::Handle<engine::Collider2D> trigger;
    bool isApplicationQuitting = false;
    PlaySoundResult idleSoundResult;
    PlaySoundResult spawnSoundResult;

private:
    void HandleOwnerDied(int32_t ownerId);
    void DamageDealtHandler(int32_t entityId) { OnDamageDealt(entityId); }
    void UnsubscribeOwner();
    engine::Routine DelayedShutdown(float delay);

    engine::Handle<engine::Transform> target;
    engine::Handle<FireProjectile> launcher;
    int32_t ownerId = 0;
    bool init = false;
    engine::Handle<engine::SceneObject> impactParticle;
    bool isShuttingDown = false;
    bool hasCollided = false;
    engine::RoutineHandle shutdownRoutine;
    engine::Handle<engine::SceneObject> pooledFrom;
    engine::Handle<engine::SceneObject> pooledRoot;
    bool idle = false;
    // The tree's shape when it was last found reusable (ProjectilePool).
    std::vector<uint64_t> reusableStamp;

    friend bool ProjectilePool::Release(BaseProjectile& projectile);
};

}  // namespace Gravik
