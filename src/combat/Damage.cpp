/*
 * Gathers the healths a trigger touches during a swing and turns them into hits. TryDealDamage
 * records a contact; a multi-target trigger strikes at once, while a single-target one leaves the
 * choice of the nearest victim to Update. Both routes ask the combat rules in DealDamageInternal
 * before ForceDealDamage applies the amount. Update compares the trigger's state with the last
 * frame's to find where a swing starts and ends, and the victims and attacked live between those
 * two points. Handlers called along the way may destroy or idle the object, so handles are checked
 * again after such calls.
 */
#include "combat/Damage.h"

#include <limits>

#include "ai/LineOfSightX.h"
#include "ai/Movement.h"
#include "combat/CombatRuleManager.h"
#include "combat/DamageImpactEffect.h"
#include "combat/Health.h"
#include "core/objects/ContainerManager.h"
#include "core/scene/Layer.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "shared/EntityManager.h"

using namespace engine;

namespace Gravik {

namespace {

using EffectHandle = Handle<DamageImpactEffect>;

// An empty handle gives false, so Update then still goes on to borrow an effect.
bool StandsAtDefender(const EffectHandle& effect) {
    return effect && effect->Location == ImpactLocation::Defender;
}

}  // namespace

// InitializeLayer is virtual, so this same setter puts a Heal on the opposite layer.
void Damage::Team(Gravik::Team value) {
    team = value;
    InitializeLayer();
}

// Swaps the handle alone: the new collider's object keeps its layer until InitializeLayer runs
// again, for example through Team. Reuse looks the collider up afresh and drops a value set here.
void Damage::Trigger(Collider2D* value) {
    trigger = value;
}

void Damage::Awake() {
    EntityManager::Register<Damage>(this);
    trigger = GetComponentInChildren<Collider2D>(true);
    InitializeLayer();
    // Without a template there is no pool, so users of the pool test the pointer first.
    // PlayImpactEffect leaves that test to its callers.
    if (!ImpactEffectTemplate) return;
    impactEffectPool =
        std::make_unique<Pool<EffectHandle>>(0, Pool<EffectHandle>::Unlimited, damageEffectPoolSize);
    impactEffectPool
        ->SetGenerate([this]() -> EffectHandle {
            // Read through the handle for each new copy, since the template may have gone after
            // Awake.
            const SceneObject* effectTemplate = ImpactEffectTemplate.get();
            if (!effectTemplate) return {};
            SceneObject* copy =
                Instantiate(*effectTemplate, ContainerManager::TryGet(ContainerType::VisualEffects, this));
            if (!copy) return {};
            // A copy stays inactive until it is borrowed.
            copy->SetActive(false);
            return EffectHandle(copy->GetComponentInChildren<DamageImpactEffect>(true));
        })
        .SetOnBorrow([](const EffectHandle& effect) { effect->sceneObject().SetActive(true); })
        .SetOnReturn([](const EffectHandle& effect) { effect->sceneObject().SetActive(false); })
        .SetDispose([](const EffectHandle& effect) {
            // An effect destroyed elsewhere leaves an empty handle and is skipped.
            if (DamageImpactEffect* e = effect.get()) Object::Destroy(&e->sceneObject());
        });
}

void Damage::OnDestroy() {
    // GoIdle has already unregistered an idle trigger, so it is not taken out a second time.
    if (!idle) EntityManager::Unregister<Damage>(this);
    if (impactEffectPool) impactEffectPool->Dispose();
}

void Damage::GoIdle() {
    EntityManager::Unregister<Damage>(this);
    // Destruction would take the playing effects along; the idle ones stay for the next flight.
    if (impactEffectPool)
        for (const EffectHandle& effect : impactEffectPool->BorrowedItems())
            if (effect) {
                // PlayImpactEffect subscribes at each borrow. A subscription left here would pile
                // up with the next one and return the effect twice when it ends.
                effect->Done.Remove(this, &Damage::OnImpactEffectDone);
                impactEffectPool->Return(effect);
            }
    ClearVictims();
    triggerWasEnabled = false;
    DamageDealt.Clear();
    AttackHit.Clear();
    // ForceDealDamage reads this after DamageDealt to learn that a handler has retired the
    // projectile.
    idle = true;
}

void Damage::Reuse() {
    idle = false;
    // Needed although GoIdle cleared them too: when a hit sends the projectile idle,
    // DealDamageInternal still sets attacked after GoIdle has returned, and Update may still write
    // triggerWasEnabled.
    ClearVictims();
    triggerWasEnabled = false;
    EntityManager::Register<Damage>(this);
    trigger = GetComponentInChildren<Collider2D>(true);
    InitializeLayer();
}

// The layer goes on the trigger's own object, which may be a child of this one. A team other than
// Hero gets the monster damage layer.
void Damage::InitializeLayer() {
    if (Collider2D* t = trigger.get())
        t->sceneObject().SetLayer(
            static_cast<int>(team == Gravik::Team::Hero ? Layer::HeroDamage : Layer::MonsterDamage));
}

void Heal::InitializeLayer() {
    if (Collider2D* t = Trigger())
        t->sceneObject().SetLayer(
            static_cast<int>(team == Gravik::Team::Hero ? Layer::MonsterDamage : Layer::HeroDamage));
}

// The victim is recorded before the rules are asked, so one they refuse is not tried again until
// ClearVictims. The line of sight is tested before recording, so a health hidden now can still be
// hit later in the same swing.
void Damage::TryDealDamage(Health& victim, float factor) {
    if (IsSingleTarget && attacked) return;
    const Handle<Health> handle(&victim);
    if (std::find(victims.begin(), victims.end(), handle) != victims.end()) return;
    if (RequiresLos && !LineOfSightX::HasLineOfSight(*this, victim.transform(), victim.sceneObject().layer(),
                                                     0.5f, true, false))
        return;
    victims.push_back(handle);
    if (!IsSingleTarget) DealDamageInternal(victim, factor);
}

// Sets attacked even when the rules refuse the hit, which ends a single-target trigger's search
// and makes AttackHit report true. The handle guards that write, as the hit may have destroyed
// this object.
void Damage::DealDamageInternal(Health& victim, float factor) {
    const Handle<Damage> self(this);
    if (CombatRuleManager::TryHandleCombatCollision(victim, *this)) ForceDealDamage(victim, factor);
    if (self) attacked = true;
}

// If the victim was destroyed by the damage, DamageDealt carries the instance id kept in the
// handle, as the entity can no longer be asked.
void Damage::ForceDealDamage(Health& victim, float factor) {
    const Handle<Health> victimHandle(&victim);
    const Handle<Damage> self(this);
    victim.TakeDamage(GetDamageAmount(victim, factor));
    // A handler may end the victim or this trigger (a projectile that stops in its victim).
    const int32_t victimId = victimHandle ? EntityManager::GetID(victim) : victimHandle.InstanceId();
    DamageDealt.Invoke(victimId);
    // A pooled projectile that stopped in its victim goes idle rather than being destroyed.
    if (!self || idle) return;
    attacked = true;
    // Effects placed elsewhere are started by Update when the swing begins. The victim's position
    // also serves as the damage position, so a directional effect points from this object to the
    // victim.
    if (impactEffectPool && ImpactLocationOfTemplate() == ImpactLocation::Defender && victimHandle) {
        const Vector3 at = victim.transform().position();
        PlayImpactEffect(at, at);
    }
}

// The cast cuts towards zero: Amount 5 with factor 1.5 gives 7. Against a health that counts hits,
// a base of 1 with factor 0.5 gives 0.
int32_t Damage::GetDamageAmount(const Health& victim, float factor) const {
    const int32_t base = victim.UseNumHits ? (UseHits ? Hits : 1) : Amount;
    return static_cast<int32_t>(static_cast<float>(base) * factor);
}

// Negated after the cut, so 5 with factor 1.5 heals by -7.
int32_t Heal::GetDamageAmount(const Health& victim, float factor) const {
    return -Damage::GetDamageAmount(victim, factor);
}

// Asks the template, so no pooled copy is needed. Without a template or effect component the
// answer is Damage, and ForceDealDamage plays nothing.
ImpactLocation Damage::ImpactLocationOfTemplate() const {
    const SceneObject* effectTemplate = ImpactEffectTemplate.get();
    const DamageImpactEffect* effect =
        effectTemplate ? effectTemplate->GetComponentInChildren<DamageImpactEffect>(true) : nullptr;
    return effect ? effect->Location : ImpactLocation::Damage;
}

// Resetting attacked lets a single-target trigger choose again within the same swing, and
// AttackHit then tells only of hits since this call.
void Damage::ClearVictims() {
    victims.clear();
    attacked = false;
}

// Handles already held are skipped, keeping one entry per health as TryDealDamage does.
void Damage::AddVictims(const Damage& other) {
    for (const Handle<Health>& v : other.victims)
        if (std::find(victims.begin(), victims.end(), v) == victims.end()) victims.push_back(v);
}

// Flags are bits and are not counted: adding one twice is undone by a single RemoveAttackType.
void Damage::AddAttackType(int32_t flags) {
    AttackTypes = static_cast<Gravik::AttackTypes>(static_cast<int32_t>(AttackTypes) | flags);
}

void Damage::RemoveAttackType(int32_t flags) {
    AttackTypes = static_cast<Gravik::AttackTypes>(static_cast<int32_t>(AttackTypes) & ~flags);
}

// The first living victim is taken whatever its distance, and a later one must be strictly nearer:
// distances 3, 2, 2 give the second. Null when no victim is left alive.
Health* Damage::NearestVictim() const {
    const Vector3 origin = transform().position();
    Health* nearest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    // A destroyed victim is infinitely far; on equal distances the earliest contact stays.
    for (const Handle<Health>& v : victims) {
        Health* h = v.get();
        if (!h) continue;
        const float distance = Vector3::Distance(origin, h->transform().position());
        if (!nearest || distance < best) {
            nearest = h;
            best = distance;
        }
    }
    return nearest;
}

void Damage::Update() {
    Collider2D* t = trigger.get();
    if (!t) return;
    const bool triggerEnabled = t->enabled();
    const Handle<Damage> self(this);
    // A swing starts when the trigger is on now and was off in the last frame.
    if (impactEffectPool && triggerEnabled && !triggerWasEnabled &&
        !StandsAtDefender(impactEffectPool->Peek()))
        PlayImpactEffect(t->bounds().center, Vector3::zero());
    // This comes before the end-of-swing check, so a contact still counts when the trigger has
    // been switched off since. The factor given to TryDealDamage is not kept; the hit uses 1.
    if (IsSingleTarget && !attacked && !victims.empty())
        if (Health* nearest = NearestVictim()) DealDamageInternal(*nearest, 1.0f);
    if (!self || !trigger) return;
    // The state is read again because a handler of the hit may have switched the trigger off.
    if (triggerWasEnabled && !trigger->enabled()) {
        // Copied first because ClearVictims resets it; handlers of AttackHit then find an empty
        // victim list.
        const bool reached = attacked;
        ClearVictims();
        AttackHit.Invoke(reached);
        if (!self || !trigger) return;
    }
    triggerWasEnabled = trigger->enabled();
}

// The Done subscription lasts for one play, and OnImpactEffectDone ends it.
void Damage::PlayImpactEffect(const Vector3& damagePosition, const Vector3& defenderPosition) {
    const EffectHandle effect = impactEffectPool->Borrow();
    if (!effect) return;
    effect->Done.Add(this, &Damage::OnImpactEffectDone);
    effect->Play(damagePosition, transform().position(), defenderPosition);
}

void Damage::OnImpactEffectDone(DamageImpactEffect* effect) {
    effect->Done.Remove(this, &Damage::OnImpactEffectDone);
    if (impactEffectPool) impactEffectPool->Return(EffectHandle(effect));
}

void DamageOverTime::Awake() {
    damage = GetComponent<Damage>();
}

// Starts again from Delay without carrying over the overshoot, so a round lasts Delay plus up to a
// frame. With a Delay of 0 the victims are cleared once, after the first 0.1 s, and the timer then
// stays stopped.
void DamageOverTime::Update() {
    if (currentTime <= 0.0f) return;
    currentTime -= Time::deltaTime();
    if (currentTime > 0.0f) return;
    if (Damage* d = damage.get()) d->ClearVictims();
    currentTime = Delay;
}

// Looked up again whenever the handle is empty. Within this class Damage names this method, so the
// type is written Gravik::Damage.
Damage* DashDamage::Damage() {
    if (!damage) damage = EntityManager::Get<Gravik::Damage>(*this);
    return damage.get();
}

void DashDamage::Awake() {
    EntityManager::Register<DashDamage>(0, this);
}

// The lookups wait for Start because Damage registers itself in Awake. The trigger stays off until
// the first dash.
void DashDamage::Start() {
    movement = EntityManager::Get<Movement>(0);
    health = EntityManager::Get<Health>(*this);
    if (Gravik::Damage* d = Damage(); d && d->Trigger()) d->Trigger()->SetEnabled(false);
    if (Movement* m = movement.get()) {
        m->DashStarted.Add(this, &DashDamage::OnDashStarted);
        m->DashEnded.Add(this, &DashDamage::OnDashEnded);
    }
}

void DashDamage::OnDestroy() {
    EntityManager::Unregister<DashDamage>(this, 0);
    if (Movement* m = movement.get()) {
        m->DashStarted.Remove(this, &DashDamage::OnDashStarted);
        m->DashEnded.Remove(this, &DashDamage::OnDashEnded);
    }
}

// The offset scales with the direction: (1, 0) puts the trigger at local (0.5, 0, 0).
void DashDamage::OnDashStarted(engine::Vector2 direction, engine::Vector2) {
    if (Health* h = health.get()) h->SetEnabled(false);
    if (Gravik::Damage* d = Damage(); d && d->Trigger()) d->Trigger()->SetEnabled(true);
    transform().SetLocalPosition(Vector3(direction.x, direction.y, 0) * 0.5f);
}

// Damage::Update sees the disabled trigger as the end of a swing, so the victims are forgotten and
// the next dash can hit them again.
void DashDamage::OnDashEnded(engine::Vector2, engine::Vector2) {
    if (Health* h = health.get()) h->SetEnabled(true);
    if (Gravik::Damage* d = Damage(); d && d->Trigger()) d->Trigger()->SetEnabled(false);
    transform().SetLocalPosition(Vector3::zero());
}

}  // namespace Gravik

using namespace Gravik;

GRAVIK_REFLECT(Damage, "Damage") {
    type.Base<engine::Behaviour>()
        .Interface<IDestroyOnDie>()
        .Field("team", &Damage::team)
        .Field("Amount", &Damage::Amount)
        .Field("IsSingleTarget", &Damage::IsSingleTarget)
        .Field("RequiresLos", &Damage::RequiresLos)
        .Field("AttackTypes", &Damage::AttackTypes)
        .Field("UseHits", &Damage::UseHits)
        .Field("Hits", &Damage::Hits)
        .Field("ImpactEffectTemplate", &Damage::ImpactEffectTemplate);
}

GRAVIK_REFLECT(Heal, "Heal") {
    type.Base<Damage>();
}

GRAVIK_REFLECT(DamageOverTime, "DamageOverTime") {
    type.Base<engine::Behaviour>().Interface<IDestroyOnDie>().Field("Delay", &DamageOverTime::Delay);
}

GRAVIK_REFLECT(DashDamage, "DashDamage") {
    type.Base<engine::Behaviour>();
}
