/*
 * Drives an entity's animator from two sides: events write parameters as they happen, and Update
 * samples the path agent at intervals for movement, facing and speed. Start sets the fixed
 * parameters and sound names, finds the related components, and only then subscribes, because
 * Subscribe hooks what those handles hold. The pairs and the speed are written through a cache of
 * parameter places, the rest by hash. A tower's link to the hero's events has its own flag, so
 * that it can end before the other subscriptions do. OnDestroy leaves the events and stops the
 * idle loop.
 */
#include "combat/EntityAnimator.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "ai/AIVariables.h"
#include "ai/AttackTarget.h"
#include "ai/Movement.h"
#include "ai/NpcIdle.h"
#include "audio/Sfx.h"
#include "audio/SoundHooks.h"
#include "combat/Attack.h"
#include "combat/Die.h"
#include "combat/Health.h"
#include "combat/StatusEffects.h"
#include "combat/Tag.h"
#include "core/scene/ComponentX.h"
#include "core/values/AnimatorX.h"
#include "core/values/StringX.h"
#include "engine/anim/Animator.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/base/Random.h"
#include "engine/bt/BehaviorTree.h"
#include "engine/path/Avoidance.h"
#include "engine/path/PathAgent.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "shared/EntityManager.h"
#include "spawning/GarrisonSpawner.h"
#include "towers/Build.h"
#include "towers/FireProjectile.h"

namespace Gravik {

namespace {

// The parameters' hashes, made once for every animator.
struct Hashes {
    int32_t facingX = engine::Animator::StringToHash("FacingX"),
            facingY = engine::Animator::StringToHash("FacingY");
    int32_t movementX = engine::Animator::StringToHash("MovementX");
    int32_t movementY = engine::Animator::StringToHash("MovementY");
    int32_t speed = engine::Animator::StringToHash("Speed");
    int32_t attackX = engine::Animator::StringToHash("AttackX"),
            attackY = engine::Animator::StringToHash("AttackY");
    int32_t attack = engine::Animator::StringToHash("Attack");
    int32_t holdAttack = engine::Animator::StringToHash("HoldAttack");
    int32_t cont = engine::Animator::StringToHash("Continue");
    int32_t build = engine::Animator::StringToHash("Build");
    int32_t recall = engine::Animator::StringToHash("Recall");
    int32_t spawnCharacter = engine::Animator::StringToHash("SpawnCharacter");
    int32_t health = engine::Animator::StringToHash("Health");
    int32_t hit = engine::Animator::StringToHash("Hit");
    int32_t dash = engine::Animator::StringToHash("Dash");
    int32_t zapped = engine::Animator::StringToHash("Zapped");
    int32_t spawning = engine::Animator::StringToHash("Spawning");
    int32_t hasHitAnimation = engine::Animator::StringToHash("HasHitAnimation");
    int32_t dieAnimationSpeed = engine::Animator::StringToHash("DieAnimationSpeed");
};

const Hashes& H() {
    // Built on the first call and shared from then on.
    static const Hashes hashes;
    return hashes;
}

// The parameters kept by place, as EntityAnimator::Places lists them.
constexpr int kFacingX = 0, kFacingY = 1, kMovementX = 2, kMovementY = 3, kAttackX = 4, kAttackY = 5,
              kSpeed = 6, kPlaces = 7;
// Placed fills the slots with this mark, and PlaceOf looks a slot up only while it holds it.
constexpr int kNotLookedUp = -2;

int32_t HashOf(int which) {
    const Hashes& h = H();
    // The order must match kFacingX to kSpeed, because `which` is used as the index.
    const int32_t hashes[kPlaces] = {h.facingX, h.facingY, h.movementX, h.movementY,
                                     h.attackX, h.attackY, h.speed};
    return hashes[which];
}

bool IsZero(engine::Vector2 v) {
    return v.x == 0.0f && v.y == 0.0f;
}

// 0 right, 1 up, 2 left, 3 down.
int Sector(float angle) {
    // A quarter includes its lower edge, so 45 is up and 315 is right. The angle must lie in 0 to
    // 360: -90 would fall through to right, which is why MovementUpdate adds 360 to negative
    // angles.
    if (angle >= 45.0f && angle < 135.0f) return 1;
    if (angle >= 135.0f && angle < 225.0f) return 2;
    if (angle >= 225.0f && angle < 315.0f) return 3;
    return 0;
}

// The previous sector widened by the padding (15 degrees below, 16 above).
bool InWidened(int sector, float angle) {
    switch (sector) {
        case 1:
            return angle > 30.0f && angle < 151.0f;
        case 2:
            return angle > 120.0f && angle < 241.0f;
        case 3:
            return angle > 210.0f && angle < 331.0f;
        default:
            // The right-hand sector spans the jump from 360 to 0, so its two bounds are joined by
            // "or" where the others use "and".
            return angle > 300.0f || angle < 61.0f;
    }
}

engine::Vector2 SnapNoZero(float angle) {
    // The ranges overlap and the first match wins: 135.5 still gives up. Exactly 45 matches none
    // of them and gives right. The result is a unit step along one axis, never zero.
    if (angle > 45.0f && angle < 136.0f) return {0, 1};
    if (angle > 135.0f && angle < 226.0f) return {-1, 0};
    if (angle > 225.0f && angle < 316.0f) return {0, -1};
    return {1, 0};
}

bool Blank(const std::string& s) {
    // An empty string counts as blank too, since the search then finds nothing.
    return s.find_first_not_of(" \t\r\n") == std::string::npos;
}

}  // namespace

engine::Vector2 EntityAnimator::SnappedDirection(float angle, float& previousAngle,
                                                 engine::Vector2& previous) {
    // Keeps the facing from flickering at a sector's edge. With a previous angle of 100 (up), 140
    // lies in the left sector but inside up's widened 30 to 151, so up stays. At 151 the direction
    // turns left, and going back to 125 then keeps left, whose widened range starts above 120.
    // previousAngle is not moved while the old direction is held, so the tolerance is still
    // measured from the old sector.
    if (Sector(angle) != Sector(previousAngle) && InWidened(Sector(previousAngle), angle)) return previous;
    previous = SnapNoZero(angle);
    previousAngle = angle;
    return previous;
}

engine::Animator* EntityAnimator::Placed() {
    engine::Animator* a = Animator.get();
    // Cached places hold for one animator and one binding of it. When either changes, all of them
    // are dropped and found again on their next use.
    if (a && (a->InstanceId() != places.animatorId || a->bindCount() != places.bind)) {
        places.animatorId = a->InstanceId();
        places.bind = a->bindCount();
        std::fill(std::begin(places.at), std::end(places.at), kNotLookedUp);
    }
    return a;
}

int EntityAnimator::PlaceOf(engine::Animator& animator, int which) {
    // Call Placed first, or this slot may belong to an earlier binding. Speed is the one float
    // among the cached parameters.
    int& at = places.at[which];
    // Looked up when first written, so that a controller without it warns as a write by hash would.
    if (at == kNotLookedUp)
        at = animator.ParameterPlace(
            HashOf(which), which == kSpeed ? engine::AnimParamType::Float : engine::AnimParamType::Int);
    return at;
}

void EntityAnimator::SetPair(int x, engine::Vector2 value) {
    if (engine::Animator* a = Placed()) {
        // The y parameter must follow its x in the place order, as it is reached by x + 1. The
        // cast cuts toward zero: (1, -0.4) is written as 1 and 0.
        a->SetIntegerAt(PlaceOf(*a, x), static_cast<int>(value.x));
        a->SetIntegerAt(PlaceOf(*a, x + 1), static_cast<int>(value.y));
    }
}

void EntityAnimator::SetFacing(engine::Vector2 value) {
    // Truncated in the same way as the animator's integers, so GetFacing agrees with them. It is
    // kept even when there is no animator.
    facing = engine::Vector2(std::trunc(value.x), std::trunc(value.y));
    SetPair(kFacingX, value);
}

void EntityAnimator::SetMovement(engine::Vector2 v) {
    SetPair(kMovementX, v);
}

std::string EntityAnimator::SoundGroupFor(const std::string& tag, const std::string& given) const {
    // A name set on the state itself wins over the fields.
    if (!Blank(given)) return given;
    // Start already loops the idle sound in this case, so the idle state's blank name is left
    // blank and gets no group made up from EntityName.
    if (tag == "Idle" && AlwaysPlayIdleSound) return given;
    const std::string* field = tag == "Spawn"    ? &SpawnSound
                               : tag == "Idle"   ? &IdleSound
                               : tag == "Attack" ? &AttackSound
                               : tag == "Hit"    ? &HitSound
                               : tag == "Die"    ? &DieSound
                               : tag == "Died"   ? &DiedSound
                                                 : nullptr;
    // A tag outside the list has no field and goes straight to the combined name.
    if (field && !Blank(*field)) return *field;
    return EntityName + tag;
}

void EntityAnimator::SetupParameters() {
    // Runs from both Start and Rebind, so whatever must survive a reset to defaults belongs here.
    engine::Animator* a = Animator.get();
    if (!a) return;
    if (HoldAttack()) a->SetBool(H().holdAttack, true);
    if (Tag::IsTower(*this)) a->SetFloat(H().dieAnimationSpeed, TowerDieAnimationSpeed);
    if (Tag::IsCharacter(*this)) {
        a->SetBool(H().spawning, PlaySpawnAnimation);
        a->SetBool(H().hasHitAnimation, HasHitAnimation);
    }
}

void EntityAnimator::SetupSounds() {
    engine::Animator* a = Animator.get();
    if (!a) return;
    // The resolved name is written back into the state. A second run finds it filled in and keeps
    // it.
    for (PlaySoundEffectBehavior* b : a->GetBehaviours<PlaySoundEffectBehavior>())
        b->SoundGroupName = SoundGroupFor(b->Tag, b->SoundGroupName);
}

void EntityAnimator::Rebind() {
    // A hold left over from before the reset must not send "Continue" into the new life.
    holdAttackTimer = 0.0f;
    if (engine::Animator* a = Animator.get()) a->Rebind();
    // Has to follow the animator's own Rebind, which would wipe these values.
    SetupParameters();
}

void EntityAnimator::Fire() {
    // Looked up at each shot. An entity without a launcher does nothing.
    if (FireProjectile* launcher = EntityManager::Get<FireProjectile>(*this)) launcher->Fire();
}

void EntityAnimator::OnAttacked(engine::Vector2 direction) {
    SetPair(kAttackX, direction);
    // A zero direction still reaches the attack pair, but the entity keeps looking where it last
    // looked.
    if (!IsZero(direction)) SetFacing(direction);
}

void EntityAnimator::OnTreeAttacked(engine::Vector2 direction) {
    OnAttacked(direction);
    // Update counts this down and then releases the held attack. With a duration of 0 the timer
    // never starts.
    holdAttackTimer = HoldAttackDuration;
    // One attack animation per attack of the tree, where the controller has the trigger.
    if (engine::Animator* a = Animator.get(); a && !IsZero(direction) && a->HasParameter(H().attack))
        a->SetTrigger(H().attack);
}

void EntityAnimator::OnLookedAt(engine::Vector2 direction) {
    // Looking at a target means standing still, so the movement pair is cleared even when the
    // direction is zero.
    SetMovement(engine::Vector2::zero());
    if (!IsZero(direction)) SetFacing(direction);
}

void EntityAnimator::OnIdled(engine::Vector2Int direction) {
    SetMovement(engine::Vector2::zero());
    SetFacing(engine::Vector2(static_cast<float>(direction.x), static_cast<float>(direction.y)));
}

void EntityAnimator::OnTowerBuilt(int32_t, int32_t) {
    if (engine::Animator* a = Animator.get()) a->SetTrigger(H().build);
}

void EntityAnimator::OnHealthUpdated(int32_t, int32_t current, int32_t) {
    if (engine::Animator* a = Animator.get()) a->SetInteger(H().health, current);
}

void EntityAnimator::OnDamageTaken(int32_t, int32_t damage) {
    // Damage of 0 still raises the event but must not play the hit animation.
    if (engine::Animator* a = Animator.get(); a && damage > 0) a->SetTrigger(H().hit);
}

void EntityAnimator::OnMoved(engine::Vector2 direction, engine::Vector2 faced) {
    // Movement and facing come separately: an entity can stop, or move one way while facing
    // another, and a zero facing keeps the last one.
    SetMovement(direction);
    if (!IsZero(faced)) SetFacing(faced);
}

void EntityAnimator::OnDashStarted(engine::Vector2, engine::Vector2) {
    if (engine::Animator* a = Animator.get()) a->SetBool(H().dash, true);
}

void EntityAnimator::OnDashEnded(engine::Vector2, engine::Vector2) {
    if (engine::Animator* a = Animator.get()) a->SetBool(H().dash, false);
}

void EntityAnimator::OnEffectAdded(int32_t, IStatusEffect* effect) {
    engine::Animator* a = Animator.get();
    if (!a || !effect || effect->EffectType() != EffectType::Stunned) return;
    a->SetBool(H().zapped, true);
    // Steps the animator right after the flag is set, without waiting for its next regular update.
    a->Update(engine::Time::deltaTime());
}

void EntityAnimator::OnEffectRemoved(int32_t, IStatusEffect* effect) {
    engine::Animator* a = Animator.get();
    if (!a || !effect || effect->EffectType() != EffectType::Stunned) return;
    a->SetBool(H().zapped, false);
    // An inactive object gets the flag but no step.
    if (sceneObject().activeInHierarchy()) a->Update(engine::Time::deltaTime());
}

void EntityAnimator::Subscribe(bool join) {
    // Makes repeated calls harmless to the event lists, and lets OnDestroy call this even if Start
    // never ran.
    if (join == subscribed) return;
    subscribed = join;
    // Joining and leaving share one list of hooks, so an event added below is also left again.
    // Components that are absent at the time of the call are skipped.
    auto hook = [join, this](auto& event, auto method) {
        if (join)
            event.Add(this, method);
        else
            event.Remove(this, method);
    };
    if (Gravik::Attack* a = Attack.get()) hook(a->Attacked, &EntityAnimator::OnAttacked);
    if (Gravik::Build* b = Build.get()) hook(b->TowerBuilt, &EntityAnimator::OnTowerBuilt);
    if (Gravik::Health* h = Health.get()) {
        hook(h->HealthUpdated, &EntityAnimator::OnHealthUpdated);
        hook(h->DamageTaken, &EntityAnimator::OnDamageTaken);
        hook(h->Died, &EntityAnimator::OnDied);
    }
    if (Gravik::Movement* m = Movement.get()) {
        hook(m->Moved, &EntityAnimator::OnMoved);
        hook(m->DashStarted, &EntityAnimator::OnDashStarted);
        hook(m->DashEnded, &EntityAnimator::OnDashEnded);
    }
    if (Gravik::StatusEffects* s = StatusEffects.get()) {
        hook(s->EffectAdded, &EntityAnimator::OnEffectAdded);
        hook(s->EffectRemoved, &EntityAnimator::OnEffectRemoved);
    }
    // The tasks are searched for again on leaving, since no list of them is kept.
    if (engine::BehaviorTree* tree = BehaviorTree.get()) {
        for (AttackTarget* t : tree->FindTasks<AttackTarget>()) {
            hook(t->Attacked, &EntityAnimator::OnTreeAttacked);
            hook(t->LookedAt, &EntityAnimator::OnLookedAt);
        }
        for (NpcIdle* t : tree->FindTasks<NpcIdle>()) hook(t->Idled, &EntityAnimator::OnIdled);
    }
    if (GarrisonSpawner* g = garrison.get()) hook(g->SpawnsIncoming, &EntityAnimator::OnSpawnsIncoming);
    if (Die* die = towerDie.get())
        hook(die->RecallAnimationComplete, &EntityAnimator::OnRecallAnimationComplete);
    SubscribeTower(join);
}

void EntityAnimator::SubscribeTower(bool join) {
    Gravik::Build* build = heroBuild.get();
    // heroBuild is set in Start for towers alone, so other entities stop here. The separate flag
    // lets a tower leave on recall or death, after which the call from Subscribe(false) has
    // nothing left to do.
    if (!build || join == towerSubscribed) return;
    towerSubscribed = join;
    if (join) {
        build->TowerRecalled.Add(this, &EntityAnimator::OnTowerRecalled);
        build->TowerDied.Add(this, &EntityAnimator::OnTowerDied);
    } else {
        build->TowerRecalled.Remove(this, &EntityAnimator::OnTowerRecalled);
        build->TowerDied.Remove(this, &EntityAnimator::OnTowerDied);
    }
}

void EntityAnimator::OnDied(int32_t) {
    // The idle sound loops, so it would play on after death if it were not stopped.
    PlaySoundResultX::TryStopLoopingSound(idleSoundResult);
}

void EntityAnimator::OnSpawnsIncoming(int32_t, float incomingInSeconds, engine::Sprite*) {
    // The trigger goes half a second ahead of the spawn: notice of 2 s waits 1.5 s, while notice
    // of 0.5 s or less gives no trigger.
    const float delay = incomingInSeconds - 0.5f;
    if (delay <= 0.0f) return;
    // Captured by value so that the delayed call can test whether the animator is still there.
    engine::Handle<engine::Animator> animator = Animator;
    ComponentX::DoIn(
        this,
        [animator](const CallArgs&) {
            if (engine::Animator* a = animator.get(); a && a->HasParameter(H().spawnCharacter))
                a->SetTrigger(H().spawnCharacter);
        },
        delay);
}

void EntityAnimator::OnTowerRecalled(int32_t entityId) {
    // The hero's events carry the id of the tower concerned, and every subscribed tower hears
    // them, so each must pick out its own.
    if (!EntityManager::IsSelf(*this, entityId)) return;
    // Recall and death both end the subscription, so whichever comes first is the only one this
    // tower answers.
    SubscribeTower(false);
    if (engine::Animator* a = Animator.get(); a && a->HasParameter(H().recall)) a->SetTrigger(H().recall);
    PlaySoundResultX::TryStopLoopingSound(idleSoundResult);
    // The result is kept so that OnRecallAnimationComplete can fade this sound.
    recallSound = SoundUtility::PlaySound3DFollowTransform(
        isTrap ? Sfx::TrapCommonRecall : Sfx::TurretCommonRecall, transform());
}

void EntityAnimator::OnTowerDied(int32_t entityId) {
    if (!EntityManager::IsSelf(*this, entityId)) return;
    SubscribeTower(false);
    PlaySoundResultX::TryStopLoopingSound(idleSoundResult);
    SoundUtility::PlaySound3DAtTransformAndForget(DieSound, transform());
}

void EntityAnimator::OnRecallAnimationComplete(int32_t) {
    // Nothing is playing if the sound has already ended or no recall was started. Clearing the
    // result afterwards keeps a second call from fading it again.
    if (engine::SoundInstance* playing = recallSound.actingVariation.get()) playing->FadeOut(recallFadeOut);
    recallSound = {};
}

void EntityAnimator::Awake() {
    EntityManager::Register<EntityAnimator>(this);
    // An animator assigned in the scene takes precedence over one found on the object.
    if (!Animator) Animator = GetComponent<engine::Animator>();
    if (engine::Animator* a = Animator.get())
        cullCompletely = a->cullingMode == engine::AnimCulling::CullCompletely;
    // A random first wait spreads the movement updates of many entities over different frames.
    characterMovedUpdateTimer = engine::Random::Range(0.0f, characterMovedUpdateFrequency);
}

void EntityAnimator::Start() {
    SetupParameters();
    SetupSounds();
    if (AlwaysPlayIdleSound)
        idleSoundResult = SoundUtility::PlaySound3DFollowTransform(IdleSound, transform());
    garrison = EntityManager::Get<GarrisonSpawner>(*this);
    if (Tag::IsTower(*this)) {
        // Id 0 is the hero, whose Build reports what happens to the towers.
        heroBuild = EntityManager::Get<Gravik::Build>(0);
        // The Health field may be unset on a tower, so the registry is asked instead. Die is then
        // searched for from that health's object downwards.
        const Gravik::Health* health = Health ? Health.get() : EntityManager::Get<Gravik::Health>(*this);
        towerDie = health ? health->GetComponentInChildren<Die>(true) : nullptr;
    }
    // Must come after garrison, heroBuild and towerDie are found, as Subscribe would silently skip
    // them while empty.
    Subscribe(true);
    if (BehaviorTree)
        if (const AIVariables* vars = EntityManager::Get<AIVariables>(*this))
            maxSpeed = vars->GetFloat("StartSpeed");
    spriteRenderer = GetComponentInChildren<engine::SpriteRenderer>();
    rvoController = GetComponent<engine::AvoidanceAgent>();
    // Decides between the trap's and the turret's recall sound, by a case-sensitive search in the
    // name.
    isTrap = EntityName.find("Trap") != std::string::npos;
}

void EntityAnimator::MovementUpdate() {
    const engine::PathAgent* agent = AIPath.get();
    const engine::AvoidanceAgent* rvo = rvoController.get();
    // The agent is used without a test because Update calls this only while AIPath is set.
    const engine::Vector3 v = agent->velocity();
    const float speed = std::sqrt(v.x * v.x + v.y * v.y);
    // Standing still leaves the facing and the remembered direction as they were, so the entity
    // goes on looking the way it walked.
    if (agent->reachedDestination() || (rvo && rvo->locked) || speed == 0.0f) {
        SetMovement(engine::Vector2::zero());
        if (engine::Animator* a = Placed()) a->SetFloatAt(PlaceOf(*a, kSpeed), 0.0f);
        return;
    }
    // atan2 gives -180 to 180 degrees once converted. Straight down is -90 and becomes 270, the
    // form that Sector expects.
    float angle = std::atan2(v.y, v.x) * 57.29578f;
    if (angle < 0.0f) angle += 360.0f;
    const engine::Vector2 snapped = SnappedDirection(angle, previousDirectionAngle, previousSnappedDirection);
    // Below 0.05 the entity counts as standing for the movement pair, yet its facing can still
    // turn.
    SetMovement(speed < characterMovedSpeedThreshold ? engine::Vector2::zero() : snapped);
    if (agent->canMove) SetFacing(snapped);
    // Without a tree there is no maximum speed to measure by: the walk plays at rest speed.
    const float ratio = maxSpeed > 0.0f ? speed / maxSpeed * WalkAnimationSpeedFactor : 0.0f;
    // At a speed of 1.5, a maximum of 3 and a factor of 1 the parameter becomes 0.5.
    if (engine::Animator* a = Placed()) a->SetFloatAt(PlaceOf(*a, kSpeed), ratio);
}

void EntityAnimator::Update() {
    const float dt = engine::Time::deltaTime();
    // Only parameters are written below: the path agent stays while it runs.
    if (AIPath) {
        const engine::SpriteRenderer* sprite = spriteRenderer.get();
        // The timer itself stops while the sprite is out of view, so no movement is sampled then.
        // An entity without a sprite counts as visible.
        if (characterMovedUpdateTimer > 0.0f && (!sprite || sprite->isVisible())) {
            characterMovedUpdateTimer -= dt;
            if (characterMovedUpdateTimer <= 0.0f) {
                // The wait starts over in full and the overshoot is dropped: at 0.016 s a frame,
                // an update comes every seventh frame.
                characterMovedUpdateTimer = characterMovedUpdateFrequency;
                MovementUpdate();
            }
        }
        // The hold runs out only for entities with a path agent, as it sits inside that branch.
        if (HoldAttack() && holdAttackTimer > 0.0f) {
            holdAttackTimer -= dt;
            // The timer stays at or below 0 afterwards, so "Continue" is sent once per attack.
            if (holdAttackTimer <= 0.0f)
                if (engine::Animator* a = Animator.get()) a->SetTrigger(H().cont);
        }
    }
    if (engine::Animator* a = Animator.get())
        AnimatorX::TryFixCulling(*a, wasAnimatorEnabled, cullCompletely);
}

void EntityAnimator::OnDestroy() {
    // Also leaves the hero's tower events, through SubscribeTower, if the tower is still joined to
    // them.
    Subscribe(false);
    PlaySoundResultX::TryStopLoopingSound(idleSoundResult);
    EntityManager::Unregister<EntityAnimator>(this);
}

}  // namespace Gravik

using namespace Gravik;

GRAVIK_REFLECT(EntityAnimator, "EntityAnimator") {
    // Fire is registered by name so that the animation event can reach it. Handles such as
    // garrison and towerDie are not listed, because Start finds them.
    type.Base<engine::Behaviour>()
        .Field("HoldAttackDuration", &EntityAnimator::HoldAttackDuration)
        .Field("WalkAnimationSpeedFactor", &EntityAnimator::WalkAnimationSpeedFactor)
        .Field("HasHitAnimation", &EntityAnimator::HasHitAnimation)
        .Field("TowerDieAnimationSpeed", &EntityAnimator::TowerDieAnimationSpeed)
        .Field("PlaySpawnAnimation", &EntityAnimator::PlaySpawnAnimation)
        .Field("Attack", &EntityAnimator::Attack)
        .Field("Build", &EntityAnimator::Build)
        .Field("Health", &EntityAnimator::Health)
        .Field("Movement", &EntityAnimator::Movement)
        .Field("AIPath", &EntityAnimator::AIPath)
        .Field("StatusEffects", &EntityAnimator::StatusEffects)
        .Field("BehaviorTree", &EntityAnimator::BehaviorTree)
        .Field("Animator", &EntityAnimator::Animator)
        .Field("EntityName", &EntityAnimator::EntityName)
        .Field("SpawnSound", &EntityAnimator::SpawnSound)
        .Field("IdleSound", &EntityAnimator::IdleSound)
        .Field("AlwaysPlayIdleSound", &EntityAnimator::AlwaysPlayIdleSound)
        .Field("AttackSound", &EntityAnimator::AttackSound)
        .Field("HitSound", &EntityAnimator::HitSound)
        .Field("DieSound", &EntityAnimator::DieSound)
        .Field("DiedSound", &EntityAnimator::DiedSound)
        .Method("Fire", &EntityAnimator::Fire);
}
