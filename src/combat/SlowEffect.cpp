/*
 * Applies a slow or a stun to whatever the neighbouring damage component hits, and undoes it when
 * time runs out. A hit passes resistance and existing-effect checks, changes the victim's
 * movement, records a timer and registers the effect with the victim's StatusEffects. Update
 * counts the timers down and hands expired victims to RemoveVictim, which asks StatusEffects for
 * the removal. The EffectRemoved event then leads to ResetVictimState, the single place where the
 * changes are rolled back. OnDestroy takes the same route with the time still left.
 */
#include "combat/SlowEffect.h"

#include <memory>
#include <vector>

#include "ai/AIVariables.h"
#include "ai/GravikRVOLayer.h"
#include "combat/CharacterData.h"
#include "combat/Damage.h"
#include "combat/Hit.h"
#include "combat/StatusEffects.h"
#include "engine/bt/BehaviorTree.h"
#include "engine/path/Avoidance.h"
#include "engine/path/PathAgent.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "shared/EntityManager.h"

namespace Gravik {

namespace {

// The parts of a character that a slow or stun reaches; any may be missing.
struct Victim {
    explicit Victim(int32_t id) {
        vars = EntityManager::Get<AIVariables>(id);
        // Without AIVariables the entity's own object supplies the components, so such a victim
        // can still be stunned.
        engine::SceneObject* body = vars ? &vars->sceneObject() : EntityManager::Get(id);
        if (!body) return;
        agent = body->GetComponent<engine::PathAgent>();
        rvo = body->GetComponent<engine::AvoidanceAgent>();
        tree = body->GetComponent<engine::BehaviorTree>();
        hit = EntityManager::Get<Hit>(id);
    }
    AIVariables* vars = nullptr;
    engine::PathAgent* agent = nullptr;
    engine::AvoidanceAgent* rvo = nullptr;
    engine::BehaviorTree* tree = nullptr;
    Hit* hit = nullptr;
};

bool IsSlowOrStun(const IStatusEffect* effect) {
    return effect &&
           (effect->EffectType() == EffectType::Slow || effect->EffectType() == EffectType::Stunned);
}

// Resets the victim once, on the next removal of a slow or a stun (another effect ending leaves a
// stunned victim stunned).
void ResetOnNextSlowOrStunRemoval(StatusEffects& status, int32_t victimId) {
    // Add returns the token only after the lambda exists, so both share it through a pointer that
    // is filled in afterwards.
    auto token = std::make_shared<engine::EventToken>();
    // The callback depends on the victim's id and handle, not on the SlowEffect, which may be
    // destroyed before the removal happens.
    engine::Handle<StatusEffects> holder(&status);
    *token = status.EffectRemoved.Add(&status, [token, holder, victimId](int32_t, IStatusEffect* effect) {
        if (!IsSlowOrStun(effect)) return;
        if (StatusEffects* s = holder.get()) s->EffectRemoved.Remove(*token);
        SlowEffect::ResetVictimState(victimId);
    });
}

}  // namespace

void SlowEffect::ResetVictimState(int32_t victimId) {
    const Victim v(victimId);
    if (v.vars) {
        // The default is restored first because maxSpeed is then read back from the same variable.
        v.vars->SetSharedVariableValueToDefaultValue("Speed");
        if (v.agent) v.agent->maxSpeed = v.vars->GetFloat("Speed");
    }
    if (v.agent) v.agent->canMove = true;
    if (v.rvo) {
        v.rvo->locked = false;
        const CombatCharacterData* data = CombatCharacterUtility::Instance().GetData(victimId);
        // A victim without character data is put on the melee layer.
        v.rvo->layer = static_cast<uint32_t>(data && data->IsRanged ? GravikRVOLayer::RangedEnemy
                                                                    : GravikRVOLayer::MeleeEnemy);
    }
    if (v.tree && v.tree->IsPaused()) v.tree->EnableBehavior();
    if (v.hit) {
        v.hit->DoNotFlash = false;
        v.hit->DoNotPunchScale = false;
    }
}

void SlowEffect::OnDamageDealt(int32_t victimId) {
    StatusEffects* status = EntityManager::Get<StatusEffects>(victimId);
    if (!status) return;
    float amount = Amount;
    float duration = Duration;
    if (!isStun()) {
        // Resistance weakens a slow but shortens a stun: Amount 0.5 against Slow resistance 0.2
        // gives 0.4, while Duration 2 against Stun resistance 0.25 gives 1.5 s.
        amount = Amount * (1.0f - status->Resistance.Slow);
        // HasEffect is also true during immunity, so a slow is refused for the second after a stun
        // too.
        if (amount <= 0.0f || status->HasEffect(EffectType::Stunned)) return;
        // The old effect must go before the new state is written, since its removal can trigger
        // ResetVictimState, which would undo the new slow.
        if (status->HasEffect(EffectType::Slow)) status->ForceRemoveEffect(EffectType::Slow, 0.0f);
    } else {
        duration = Duration * (1.0f - status->Resistance.Stun);
        if (duration <= 0.0f) return;
        if (status->HasEffect(EffectType::Stunned)) {
            // Without ForceApply the running stun keeps its remaining time, and a stun arriving
            // during immunity is dropped.
            if (!ForceApply) return;
            status->ForceRemoveEffect(EffectType::Stunned, 0.0f);
        } else if (status->HasEffect(EffectType::Slow)) {
            status->ForceRemoveEffect(EffectType::Slow, 0.0f);
        }
        // A full amount makes the speed computed below exactly zero.
        amount = 1.0f;
    }
    const Victim v(victimId);
    if (isStun()) {
        if (v.agent) v.agent->canMove = false;
        if (v.rvo) {
            v.rvo->locked = true;
            v.rvo->layer = 0;
        }
        if (v.tree) v.tree->DisableBehavior(true);
    }
    if (v.vars) {
        // Starting from StartSpeed rather than the current Speed keeps repeated slows from
        // compounding: 4 with amount 0.4 gives 2.4 each time.
        const float speed = v.vars->GetFloat("StartSpeed");
        const float slowed = speed - amount * speed;
        if (v.agent) v.agent->maxSpeed = slowed;
        v.vars->SetSharedVariableValue("Speed", slowed);
    }
    victims[victimId] = v.agent;
    // A new hit overwrites the timer, so durations do not add up.
    victimTimers[victimId] = duration;
    if (isStun() && v.hit) {
        v.hit->DoNotFlash = true;
        v.hit->DoNotPunchScale = true;
    }
    status->AddEffect(EffectType(), EntityManager::GetID(*this), this);
    status->EffectRemoved.Add(this, &SlowEffect::OnEffectRemoved);
}

void SlowEffect::RemoveVictim(int32_t victimId) {
    const auto timer = victimTimers.find(victimId);
    // An expired timer is zero or below and removes the effect at once; a destroyed component
    // passes on the seconds left.
    const float delay = timer != victimTimers.end() ? timer->second : 0.0f;
    victims.erase(victimId);
    victimTimers.erase(victimId);
    if (StatusEffects* status = EntityManager::Get<StatusEffects>(victimId)) {
        // The one-shot reset replaces this component's own listener, and must be in place before
        // RemoveEffectDelayed, which may remove immediately.
        status->EffectRemoved.Remove(this, &SlowEffect::OnEffectRemoved);
        ResetOnNextSlowOrStunRemoval(*status, victimId);
        status->RemoveEffectDelayed(delay, EffectType(), EntityManager::GetID(*this),
                                    isStun() ? stunImmunity : 0.0f);
    }
}

void SlowEffect::OnEffectRemoved(int32_t victimId, IStatusEffect* effect) {
    // The event reports every effect leaving the victim, so others are filtered out by identity.
    if (effect != this) return;
    victims.erase(victimId);
    victimTimers.erase(victimId);
    if (StatusEffects* status = EntityManager::Get<StatusEffects>(victimId))
        status->EffectRemoved.Remove(this, &SlowEffect::OnEffectRemoved);
    ResetVictimState(victimId);
}

void SlowEffect::Awake() {
    EntityManager::Register<SlowEffect>(this);
}

void SlowEffect::Start() {
    damage = GetComponent<Damage>();
    if (Damage* d = damage.get()) d->DamageDealt.Add(this, &SlowEffect::OnDamageDealt);
}

void SlowEffect::Update() {
    if (victimTimers.empty()) return;
    // Ids are collected first because RemoveVictim erases from victimTimers, which would
    // invalidate the loop's iterator.
    std::vector<int32_t> done;
    for (auto& [id, timer] : victimTimers) {
        timer -= engine::Time::deltaTime();
        if (timer <= 0.0f) done.push_back(id);
    }
    for (int32_t id : done) RemoveVictim(id);
}

void SlowEffect::OnDestroy() {
    EntityManager::Unregister<SlowEffect>(this);
    if (Damage* d = damage.get()) d->DamageDealt.Remove(this, &SlowEffect::OnDamageDealt);
    // Copied for the same reason as in Update; each victim keeps its effect for the time
    // remaining.
    std::vector<int32_t> ids;
    for (const auto& [id, timer] : victimTimers) ids.push_back(id);
    for (int32_t id : ids) RemoveVictim(id);
}

}  // namespace Gravik

using namespace Gravik;

// Amount also selects the kind of effect, so editing it to exactly 1 turns the slow into a stun.
GRAVIK_REFLECT(SlowEffect, "SlowEffect") {
    type.Base<engine::Behaviour>()
        .Interface<IDestroyOnDie>()
        .Interface<IStatusEffect>()
        .Field("Amount", &SlowEffect::Amount)
        .Field("Duration", &SlowEffect::Duration)
        .Field("ForceApply", &SlowEffect::ForceApply);
}
