#pragma once
#include <cstdint>
#include <string>

#include "audio/SoundUtility.h"
#include "engine/base/Vector2.h"
#include "engine/base/VectorInt.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine {
class Animator;
class AvoidanceAgent;
class BehaviorTree;
class PathAgent;
class Sprite;
class SpriteRenderer;
}  // namespace engine

namespace Gravik {

class Attack;
class Build;
class Die;
class GarrisonSpawner;
class Health;
class IStatusEffect;
class Movement;
class StatusEffects;

// Turns an entity's gameplay events into the parameters of its animator: facing, movement and
// speed, attacks, hits, health, dashes, stuns, builds. It names the sound groups its animator's
// states play (EntityName + the state's tag unless a field names one), and fires the entity's
// launcher on the attack animation's "Fire" event. It keeps the entity's looping idle sound, plays a
// tower's recall and destruction sounds, and announces a garrison's spawns to its animator.
class EntityAnimator : public engine::Behaviour {
public:
    static constexpr float characterMovedSpeedThreshold = 0.05f;
    static constexpr float characterMovedUpdateFrequency = 0.1f;
    static constexpr float changeDirectionPaddingInDegrees = 15.0f;
    // Seconds over which a recall's sound fades once the recall animation has ended.
    static constexpr float recallFadeOut = 0.25f;

    // Scene fields.
    float HoldAttackDuration = 0.0f;
    float WalkAnimationSpeedFactor = 1.0f;
    bool HasHitAnimation = false;
    float TowerDieAnimationSpeed = 1.0f;
    bool PlaySpawnAnimation = false;
    engine::Handle<Gravik::Attack> Attack;
    engine::Handle<Gravik::Build> Build;
    engine::Handle<Gravik::Health> Health;
    engine::Handle<Gravik::Movement> Movement;
    engine::Handle<engine::PathAgent> AIPath;
    engine::Handle<Gravik::StatusEffects> StatusEffects;
    engine::Handle<engine::BehaviorTree> BehaviorTree;
    engine::Handle<engine::Animator> Animator;
    // The entity's name for its sound groups ("CrossbowTurret" gives "CrossbowTurretAttack").
    std::string EntityName;
    std::string SpawnSound, IdleSound, AttackSound, HitSound, DieSound, DiedSound;
    bool AlwaysPlayIdleSound = false;

    bool HoldAttack() const { return HoldAttackDuration > 0.0f; }
    // ("FacingX", "FacingY"), as last written.
    engine::Vector2 GetFacing() const { return facing; }
    void SetFacing(engine::Vector2 value);
    // The animator back to its defaults and the set-up parameters again (a pooled monster's new life).
    void Rebind();
    // The attack animation's event: the entity's launcher fires.
    void Fire();
    // The sound group a state of this tag plays, given the name the state carries.
    std::string SoundGroupFor(const std::string& tag, const std::string& given) const;
    // The snapped way a path agent moving at this angle (degrees) faces, given the last one.
    static engine::Vector2 SnappedDirection(float angle, float& previousAngle, engine::Vector2& previous);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SetupParameters();
    void SetupSounds();
    void Subscribe(bool join);
    void MovementUpdate();
    // The parameters written most often go by their place in the animator, found on first use
    // and again whenever the animator binds anew.
    struct Places {
        int32_t animatorId = 0;
        uint32_t bind = 0;
        int at[7] = {};  // FacingX, FacingY, MovementX, MovementY, AttackX, AttackY, Speed; -2: not looked up
    };
    engine::Animator* Placed();
    int PlaceOf(engine::Animator& animator, int which);
    // An (x, y) pair of int parameters, the components truncated; `x` is the first one's place index.
    void SetPair(int x, engine::Vector2 value);
    void SetMovement(engine::Vector2 v);
    void OnAttacked(engine::Vector2 direction);
    void OnTreeAttacked(engine::Vector2 direction);
    void OnLookedAt(engine::Vector2 direction);
    void OnIdled(engine::Vector2Int direction);
    void OnTowerBuilt(int32_t entityId, int32_t towerIndex);
    void OnHealthUpdated(int32_t entityId, int32_t current, int32_t max);
    void OnDamageTaken(int32_t entityId, int32_t damage);
    void OnMoved(engine::Vector2 direction, engine::Vector2 facing);
    void OnDashStarted(engine::Vector2 direction, engine::Vector2 facing);
    void OnDashEnded(engine::Vector2 direction, engine::Vector2 facing);
    void OnEffectAdded(int32_t entityId, IStatusEffect* effect);
    void OnEffectRemoved(int32_t entityId, IStatusEffect* effect);
    void OnDied(int32_t entityId);
    void OnSpawnsIncoming(int32_t entityId, float incomingInSeconds, engine::Sprite* icon);
    void OnTowerRecalled(int32_t entityId);
    void OnTowerDied(int32_t entityId);
    void OnRecallAnimationComplete(int32_t entityId);
    // The hero's tower events, joined or left (each tower leaves them once it has gone).
    void SubscribeTower(bool join);

    engine::Vector2 facing = engine::Vector2::zero();
    engine::Handle<engine::AvoidanceAgent> rvoController;
    engine::Handle<engine::SpriteRenderer> spriteRenderer;
    float characterMovedUpdateTimer = 0.0f;
    float maxSpeed = 0.0f;
    float previousDirectionAngle = 270.0f;
    engine::Vector2 previousSnappedDirection = engine::Vector2(0, -1);
    bool wasAnimatorEnabled = false;
    bool cullCompletely = false;
    float holdAttackTimer = 0.0f;
    bool isTrap = false;
    bool subscribed = false;
    bool towerSubscribed = false;
    engine::Handle<GarrisonSpawner> garrison;
    engine::Handle<Gravik::Build> heroBuild;
    engine::Handle<Die> towerDie;
    PlaySoundResult idleSoundResult;
    PlaySoundResult recallSound;
    Places places;
};

}  // namespace Gravik
