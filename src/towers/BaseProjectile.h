#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "audio/SoundUtility.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Routine.h"
#include "engine/scene/SceneObject.h"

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

    void Awake() override { Initialize(); }
    void OnEnable() override { OnEnabled(); }
    void OnDisable() override { OnDisabled(); }
    void OnTriggerEnter2D(engine::Collider2D& other) override { OnContactBegan(other); }
    void OnApplicationQuit() override { OnQuitting(); }
    void OnDestroy() override { OnDestroyed(); }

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
};

}  // namespace Gravik
