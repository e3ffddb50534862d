#pragma once
#include <cstdint>
#include <string>

#include "combat/AttackTypes.h"
#include "combat/Team.h"
#include "core/objects/IDestroyOnDie.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"

namespace engine {
class CircleCollider2D;
class Collider2D;
}  // namespace engine

namespace Gravik {

class IMachineAction;

// An entity's hit points and armor, and the receiving end of every hit: it sits on the object of
// the entity's health trigger, puts that object on its team's layer and takes hits only from damage
// triggers on the opposing team's layer. Armor goes before health; at zero the entity dies.
class Health : public engine::Behaviour, public IDestroyOnDie {
public:
    static constexpr int32_t MaxHealthCapacity = 999999999;
    // Seconds between two damage checks of a trigger that stays inside.
    static constexpr float StayCheckFrequency = 0.2f;

    // Scene fields.
    bool startDead = false;
    Gravik::Team Team = Gravik::Team::Hero;
    int32_t MaxHealth = 100;
    Gravik::DefenseTypes DefenseTypes = Gravik::DefenseTypes::Default;
    // Hits are counted instead of damage points, and armor is bypassed.
    bool UseNumHits = false;
    bool isInvincible = false;
    // After a hit that does not kill, contacts are ignored this long (direct hits still apply).
    float InvulnerabilityDuration = 0.0f;
    engine::Handle<IMachineAction> OnDied;
    std::string takeDamageSound;
    // The current health and armor, as saves and copies keep them; written through CurrentHealth
    // and CurrentArmor, which raise the update events.
    int32_t currentHealth = 0;
    int32_t currentArmor = 0;

    // The entity id, the current health and the maximum.
    engine::Event<int32_t, int32_t, int32_t> HealthUpdated;
    // The entity id, the current armor and the maximum health.
    engine::Event<int32_t, int32_t, int32_t> ArmorUpdated;
    // The entity id and the damage left after armor.
    engine::Event<int32_t, int32_t> DamageTaken;
    // The entity id and the armor lost.
    engine::Event<int32_t, int32_t> ArmorLost;
    engine::Event<int32_t> Died;
    engine::Event<int32_t> Revived;
    engine::Event<> Healed;

    bool StartDead() const { return startDead; }
    void StartDead(bool value) { startDead = value; }
    int32_t CurrentHealth() const { return currentHealth; }
    // Raises HealthUpdated, then OnUpdateHealth.
    void CurrentHealth(int32_t value);
    int32_t CurrentArmor() const { return currentArmor; }
    // Raises ArmorUpdated, then OnUpdateArmor.
    void CurrentArmor(int32_t value);
    int32_t MaximumHealth() const { return MaxHealth; }
    void MaximumHealth(int32_t value) { MaxHealth = value; }
    bool IsInvincible() const { return isInvincible; }
    // Fills the health to the capacity. Clearing it only clears the flag: nothing else does.
    void IsInvincible(bool value);

    bool IsDead() const { return currentHealth <= 0; }
    bool IsAlive() const { return currentHealth > 0; }
    bool HasArmor() const { return currentArmor > 0; }
    float HealthPerc() const { return static_cast<float>(currentHealth) / static_cast<float>(MaxHealth); }
    float TriggerRadius() const;
    engine::Collider2D* Trigger() const { return trigger.get(); }
    // The only layer whose damage triggers are accepted; -1 for none.
    int DamageLayer() const { return damageLayer; }

    // A hit: armor first (unless hits are counted), then health; a negative amount heals.
    void TakeDamage(int32_t amount);
    // Adds health up to the maximum; 0 or less heals to full. Also on a dead entity: revival uses it.
    void Heal(int32_t amount = 0);
    // Values of 0 or less, or above the maximum, give the maximum.
    void HealTo(int32_t value);
    // Adds armor up to the maximum health; 0 gives armor equal to the maximum health.
    void ArmorUp(int32_t amount);
    void Kill() { Kill(false); }
    void SilentKill() { Kill(true); }
    void Kill(bool silent);
    void Die();
    void Revive();
    void InitializeHealth();
    void InitializeLayers();
    // The contact check: a damage trigger on the accepted layer is asked to hit this health.
    void TryReceiveDamange(engine::Collider2D& collider);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerStay2D(engine::Collider2D& other) override;

protected:
    virtual void OnUpdateHealth() {}
    virtual void OnUpdateArmor() {}
    virtual void OnTakeDamage() {}
    virtual void OnLoseArmor() {}
    virtual void OnDie() {}
    virtual void OnRevive() {}
    virtual void OnHeal() {}

private:
    engine::Routine Invulnerable(float seconds);
    int32_t EntityId() const;

    engine::Handle<engine::Collider2D> trigger;
    // The trigger when it is a circle, found once: target searches ask for its radius many times a
    // step.
    engine::Handle<engine::CircleCollider2D> triggerCircle;
    int damageLayer = -1;
    float stayCheckTimer = 0.0f;
    float stayStep = -1.0f;  // the physics step of the last stay contact
    bool checkingStays = false;
};

// The status-effect resistances of a character: the fraction by which each effect is weakened.
struct Resistance {
    float Slow = 0.0f;
    float Stun = 0.0f;
    float Knockback = 0.0f;
    float Poison = 0.0f;
};

// A hook for scene events: Kill does nothing.
class Killable : public engine::Behaviour {
public:
    virtual void Kill() {}
};

}  // namespace Gravik
