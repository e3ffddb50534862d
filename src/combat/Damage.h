#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "combat/AttackTypes.h"
#include "combat/Team.h"
#include "core/objects/IDestroyOnDie.h"
#include "core/objects/Pool.h"
#include "engine/base/Vector2.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"

namespace engine {
class Collider2D;
}

namespace Gravik {

class DamageImpactEffect;
enum class ImpactLocation : int;
class Health;
class Movement;

// The dealing end of a hit: while its trigger is enabled (a swing) it hurts the healths of the
// other side that touch it, each once per swing, through the combat rules. A swing ends when the
// trigger is switched off: the victims are forgotten and AttackHit tells whether any was reached.
class Damage : public engine::Behaviour, public IDestroyOnDie {
public:
    static constexpr int damageEffectPoolSize = 5;

    // Scene fields.
    Gravik::Team team = Gravik::Team::Hero;
    int32_t Amount = 0;
    // One victim per swing: the nearest of those touched when the swing is decided.
    bool IsSingleTarget = false;
    bool RequiresLos = false;
    Gravik::AttackTypes AttackTypes = Gravik::AttackTypes::Default;
    // Against a health that counts hits, a hit counts Hits (with UseHits) instead of 1.
    bool UseHits = false;
    int32_t Hits = 1;
    engine::Handle<engine::SceneObject> ImpactEffectTemplate;

    // The victim's entity id, after every hit applied.
    engine::Event<int32_t> DamageDealt;
    // When a swing ends: whether it reached any victim.
    engine::Event<bool> AttackHit;

    Gravik::Team Team() const { return team; }
    // Also moves the trigger to the team's damage layer.
    void Team(Gravik::Team value);
    engine::Collider2D* Trigger() const { return trigger.get(); }
    void Trigger(engine::Collider2D* value);
    const std::vector<engine::Handle<Health>>& Victims() const { return victims; }

    // A hit attempt; the hit may wait for the next frame (single target) or be refused by the rules.
    void TryDealDamage(Health& victim, float factor);
    // Applies the hit without asking the rules.
    void ForceDealDamage(Health& victim, float factor);
    virtual int32_t GetDamageAmount(const Health& victim, float factor) const;
    // Lets the same trigger hit the same healths again.
    void ClearVictims();
    // Takes another trigger's victims as its own, so that neither hits them again.
    void AddVictims(const Damage& other);
    void AddAttackType(int32_t flags);
    void RemoveAttackType(int32_t flags);

    // A pooled projectile's Damage: GoIdle is what destruction would run (unregistered, its
    // playing impact effects ended, its victims and every subscription to its events dropped);
    // Reuse is what waking runs again, on fields refilled from the template.
    void GoIdle();
    void Reuse();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

protected:
    virtual void InitializeLayer();

private:
    void DealDamageInternal(Health& victim, float factor);
    void PlayImpactEffect(const engine::Vector3& damagePosition, const engine::Vector3& defenderPosition);
    void OnImpactEffectDone(DamageImpactEffect* effect);
    Health* NearestVictim() const;
    ImpactLocation ImpactLocationOfTemplate() const;

    engine::Handle<engine::Collider2D> trigger;
    bool attacked = false;
    std::vector<engine::Handle<Health>> victims;
    bool triggerWasEnabled = false;
    std::unique_ptr<Pool<engine::Handle<DamageImpactEffect>>> impactEffectPool;
    bool idle = false;
};

// A damage trigger that heals its own side: it sits on the other side's damage layer and deals a
// negated amount (a dead health is not healed).
class Heal : public Damage {
public:
    int32_t GetDamageAmount(const Health& victim, float factor) const override;

protected:
    void InitializeLayer() override;
};

// Lets a trigger hit the same victims again: its victims are forgotten 0.1 s after creation and
// then every Delay seconds.
class DamageOverTime : public engine::Behaviour, public IDestroyOnDie {
public:
    float Delay = 0.0f;

    void Awake() override;
    void Update() override;

private:
    engine::Handle<Damage> damage;
    float currentTime = 0.1f;
};

// Turns the hero's dash into a hit: while dashing the hero takes no hits, and the trigger half a
// dash ahead of it hurts what it touches.
class DashDamage : public engine::Behaviour {
public:
    // The hero's damage trigger (the pickaxe upgrade adds a flag to it).
    Gravik::Damage* Damage();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnDashStarted(engine::Vector2 direction, engine::Vector2 facing);
    void OnDashEnded(engine::Vector2 direction, engine::Vector2 facing);

    engine::Handle<Gravik::Damage> damage;
    engine::Handle<Movement> movement;
    engine::Handle<Health> health;
};

}  // namespace Gravik
