/*
 * Keeps an entity's health and armor and turns contacts and direct calls into events. Contacts
 * pass from the trigger handlers through TryReceiveDamange to the Damage component, which is
 * handed this Health; TakeDamage spends armor, then health, and ends in Die at zero. Changes made
 * here go through the CurrentHealth and CurrentArmor setters, so the update events follow them.
 * Awake must run before contacts count, since it sets the accepted layer and finds the trigger
 * that Die switches off and Revive switches on.
 */
#include "combat/Health.h"

#include <algorithm>

#include "audio/SoundUtility.h"
#include "combat/Damage.h"
#include "combat/Tag.h"
#include "core/scene/ComponentX.h"
#include "core/scene/Layer.h"
#include "engine/base/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Time.h"
#include "scripting/IMachineAction.h"
#include "services/settings/GravikApplicationSettings.h"
#include "shared/EntityManager.h"
#include "shared/UIPopUpTextPool.h"

using namespace engine;

namespace Gravik {

namespace {

constexpr int kLayer(Layer layer) {
    return static_cast<int>(layer);
}

}  // namespace

// Stores before raising the event, so a listener that reads the health sees the new value. Nothing
// is clamped here, and TakeDamage may pass a negative value for a moment.
void Health::CurrentHealth(int32_t value) {
    currentHealth = value;
    HealthUpdated.Invoke(EntityId(), currentHealth, MaxHealth);
    OnUpdateHealth();
}

void Health::CurrentArmor(int32_t value) {
    currentArmor = value;
    ArmorUpdated.Invoke(EntityId(), currentArmor, MaxHealth);
    OnUpdateArmor();
}

void Health::IsInvincible(bool value) {
    isInvincible = value;
    if (!value) return;
    // Raised first because the setter below reports MaxHealth in its event. TakeDamage does not
    // read the flag, so hits still subtract from this large pool.
    MaxHealth = MaxHealthCapacity;
    CurrentHealth(MaxHealthCapacity);
}

float Health::TriggerRadius() const {
    const CircleCollider2D* circle = triggerCircle.get();
    return circle ? circle->radius() : 0.0f;
}

int32_t Health::EntityId() const {
    return EntityManager::GetID(*this);
}

void Health::Awake() {
    EntityManager::Register<Health>(this);
    InitializeHealth();
    InitializeLayers();
    trigger = GetComponent<Collider2D>();
    triggerCircle = dynamic_cast<CircleCollider2D*>(trigger.get());
}

void Health::Start() {
    // startDead is read a frame later, so a value set until then still counts. The kill is silent:
    // no DamageTaken, but Died is raised.
    ComponentX::DoNextFrame(this, [this](const CallArgs&) {
        if (startDead) SilentKill();
    });
}

void Health::OnDestroy() {
    EntityManager::Unregister<Health>(this);
}

// Starts at full health, replacing whatever currentHealth held. A maximum of 0 or less becomes 1,
// which also keeps HealthPerc from dividing by zero.
void Health::InitializeHealth() {
    if (MaxHealth <= 0) MaxHealth = 1;
    if (MaxHealth > MaxHealthCapacity) {
        MaxHealth = MaxHealthCapacity;
        CurrentHealth(MaxHealthCapacity);
        return;
    }
    if (isInvincible) MaxHealth = MaxHealthCapacity;
    CurrentHealth(MaxHealth);
}

void Health::InitializeLayers() {
    int layer;
    switch (Team) {
        case Gravik::Team::Hero:
            layer = kLayer(Layer::HeroHealth);
            damageLayer = kLayer(Layer::MonsterDamage);
            break;
        case Gravik::Team::Monster:
            layer = kLayer(Layer::MonsterHealth);
            damageLayer = kLayer(Layer::HeroDamage);
            break;
        case Gravik::Team::None:
            layer = kLayer(Layer::NuetralEntity);
            // Matches no object's layer, so TryReceiveDamange turns every contact away.
            damageLayer = -1;
            break;
        default:
            return;
    }
    // Only the object's own layer changes; damageLayer keeps the value from the switch.
    if (Tag::IsTower(*this) && GravikApplicationSettings::Instance().IsGravikClassicTD())
        layer = kLayer(Layer::Default);
    sceneObject().SetLayer(layer);
}

void Health::OnTriggerEnter2D(Collider2D& other) {
    if (enabled()) TryReceiveDamange(other);
}

// One timer for every trigger that stays, lowered once per physics step: when it has run out, each
// trigger staying in that step is checked. (Lowered per contact, as many times a step as triggers
// stay, the check would fall on the same trigger each time and starve the others.)
void Health::OnTriggerStay2D(Collider2D& other) {
    if (!enabled()) return;
    const float step = Time::fixedTime();
    if (step != stayStep) {
        stayStep = step;
        // With 0.02 s steps, a check sets the timer to 0.2, about ten steps lower it to 0, and the
        // step after that checks again. stayStep starts at -1 so that a step at time 0 counts as
        // new.
        checkingStays = stayCheckTimer <= 0.0f;
        if (checkingStays)
            stayCheckTimer = StayCheckFrequency;
        else
            stayCheckTimer -= Time::deltaTime();
    }
    if (checkingStays) TryReceiveDamange(other);
}

void Health::TryReceiveDamange(Collider2D& collider) {
    if (collider.sceneObject().layer() != damageLayer) return;
    Damage* damage = EntityManager::Get<Damage>(collider);
    if (!damage) {
        damage = collider.GetComponentInParent<Damage>(true);
        if (!damage) {
            Log::Error("Damage not found when expected.", &collider);
            return;
        }
        Log::Warning("Damage found in parent. Consider adding Entity component to parent.", &collider);
    }
    if (damage->enabled()) damage->TryDealDamage(*this, 1.0f);
}

void Health::TakeDamage(int32_t amount) {
    // Without this, a further hit on a dead entity would run Die again, and a negative amount
    // would bring it back to life.
    if (currentHealth <= 0) return;
    if (amount < 0) {
        Heal(-amount);
        return;
    }
    if (!UseNumHits && currentArmor > 0) {
        // With armor 30, a hit of 50 leaves armor 0 and amount 20, and ArmorLost reports 30. A hit
        // of 10 leaves armor 20 and amount 0.
        const int32_t oldArmor = currentArmor;
        if (amount > currentArmor) {
            CurrentArmor(0);
            amount -= oldArmor;
        } else {
            CurrentArmor(currentArmor - amount);
            amount = 0;
        }
        ArmorLost.Invoke(EntityId(), oldArmor - currentArmor);
        OnLoseArmor();
    }
    SoundUtility::PlaySound3DAtTransformAndForget(takeDamageSound, transform());
    // A hit fully absorbed by armor still comes here with amount 0, so DamageTaken and the
    // invulnerability window follow it as well. With health 5 and amount 8, HealthUpdated first
    // reports -3, then 0 from Die.
    CurrentHealth(currentHealth - amount);
    DamageTaken.Invoke(EntityId(), amount);
    OnTakeDamage();
    // Read again after the callbacks, so a listener that heals during DamageTaken averts the
    // death.
    if (currentHealth <= 0) {
        Die();
    } else if (InvulnerabilityDuration > 0.0f) {
        SetEnabled(false);
        StartRoutine(Invulnerable(InvulnerabilityDuration));
    }
}

// Runs on the Health itself: a host's routines carry on while it is disabled.
Routine Health::Invulnerable(float seconds) {
    co_await Seconds{seconds};
    SetEnabled(true);
}

// Strips armor even when hits are counted, and raises ArmorLost even when silent; silence drops
// only DamageTaken and OnTakeDamage.
void Health::Kill(bool silent) {
    if (currentHealth <= 0) return;
    if (currentArmor > 0) {
        const int32_t armor = currentArmor;
        CurrentArmor(0);
        ArmorLost.Invoke(EntityId(), armor);
        OnLoseArmor();
    }
    const int32_t left = currentHealth;
    CurrentHealth(0);
    if (!silent) {
        DamageTaken.Invoke(EntityId(), left);
        OnTakeDamage();
    }
    Die();
}

// Has no guard of its own: a direct call on a dead entity raises Died again. The layer and the
// trigger change before Died, so listeners find the entity already withdrawn from contacts.
void Health::Die() {
    // Brings an overkill value such as -3 back to 0, and covers direct calls.
    CurrentHealth(0);
    sceneObject().SetLayer(kLayer(Layer::Default));
    if (Collider2D* t = trigger.get()) t->SetEnabled(false);
    Died.Invoke(EntityId());
    OnDie();
    if (IMachineAction* action = OnDied.get()) action->DoAction();
}

void Health::Heal(int32_t amount) {
    // With a maximum of 100, 90 plus 20 gives 100. Health and amount both within the capacity sum
    // to at most 1999999998, which fits int32_t.
    CurrentHealth(amount > 0 ? std::min(currentHealth + amount, MaxHealth) : MaxHealth);
    Healed.Invoke();
    OnHeal();
    if (amount != 0) UIPopUpTextPool::ShowHealPopupText(transform());
}

// Sets rather than adds, so it can also lower: from 80, HealTo(30) gives 30.
void Health::HealTo(int32_t value) {
    CurrentHealth(value <= 0 || value > MaxHealth ? MaxHealth : value);
    Healed.Invoke();
    OnHeal();
}

void Health::ArmorUp(int32_t amount) {
    CurrentArmor(amount != 0 ? std::min(currentArmor + amount, MaxHealth) : MaxHealth);
}

// Undoes what Die did to health, layer and trigger before Revived is raised; armor is left as it
// is. Healing by 0 fills the health without a popup.
void Health::Revive() {
    Heal(0);
    InitializeLayers();
    if (Collider2D* t = trigger.get()) t->SetEnabled(true);
    Revived.Invoke(EntityId());
    OnRevive();
}

}  // namespace Gravik

using namespace Gravik;

GRAVIK_REFLECT(Health, "Health") {
    // StartDead is overloaded, so each cast picks out the getter or the setter.
    type.Base<engine::Behaviour>()
        .Interface<IDestroyOnDie>()
        .Property("StartDead", static_cast<bool (Health::*)() const>(&Health::StartDead),
                  static_cast<void (Health::*)(bool)>(&Health::StartDead), engine::Access::Public, true)
        .Field("Team", &Health::Team)
        .Field("MaxHealth", &Health::MaxHealth)
        .Field("DefenseTypes", &Health::DefenseTypes)
        .Field("UseNumHits", &Health::UseNumHits)
        .Field("isInvincible", &Health::isInvincible)
        .Field("InvulnerabilityDuration", &Health::InvulnerabilityDuration)
        .Field("OnDied", &Health::OnDied)
        .Field("takeDamageSound", &Health::takeDamageSound)
        .Field("currentHealth", &Health::currentHealth)
        .Field("currentArmor", &Health::currentArmor);
}

GRAVIK_REFLECT(Resistance, "Resistance") {
    type.Field("Slow", &Resistance::Slow)
        .Field("Stun", &Resistance::Stun)
        .Field("Knockback", &Resistance::Knockback)
        .Field("Poison", &Resistance::Poison);
}

GRAVIK_REFLECT(Killable, "Killable") {
    type.Base<engine::Behaviour>();
}
