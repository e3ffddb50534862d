/*
 * Changes monsters as they enter play and undoes it when they leave, each modifier through Modify
 * and Unmodify. Damage and health are scaled in place, with ExactScale remembering the old value
 * per monster; aggro and speed are AI variables and go back to the monster's defaults. The
 * ClassicTD modifiers set fixed values from the monster's kind or a named target and undo nothing.
 * ModifySpawnSetTarget alone keeps event subscriptions, on its monsters and on the target, and has
 * to release them before it goes.
 */
#include "spawning/SpawnModifiers.h"

#include "ai/AIVariables.h"
#include "ai/Npc.h"
#include "combat/CharacterData.h"
#include "combat/Damage.h"
#include "combat/Health.h"
#include "core/scene/ComponentX.h"
#include "engine/reflect/Reflect.h"
#include "shared/EntityManager.h"
#include "towers/FireProjectile.h"

using namespace engine;

namespace Gravik {

// One record is kept per monster, so a second Apply without an Undo between replaces the first. 15
// times 1.5 is 22.5, stored as 22 with the record {15, 22}.
void ExactScale::Apply(uint32_t monster, int32_t& value, float multiplier) {
    int32_t before = value;
    value = static_cast<int32_t>(static_cast<float>(value) * multiplier);
    applied_[monster] = {before, value};
}

void ExactScale::Undo(uint32_t monster, int32_t& value, float multiplier) {
    auto it = applied_.find(monster);
    // The record is used only while the value is still the one Apply left. In the example 22 goes
    // back to 15, where dividing by 1.5 would give 14. This also brings a value back from a
    // multiplier of 0, which could not be divided out.
    if (it != applied_.end() && it->second.after == value)
        value = it->second.before;
    else if (multiplier != 0)
        value = static_cast<int32_t>(static_cast<float>(value) / multiplier);
    // The record is spent either way; kept, it could match by chance on a later Undo.
    if (it != applied_.end()) applied_.erase(it);
}

namespace {
// Looks on the monster itself first, so a part there wins over one on a child.
template <typename T>
T* PartOf(SceneObject& spawn) {
    if (T* own = spawn.GetComponent<T>()) return own;
    return spawn.GetComponentInChildren<T>(true);
}
}  // namespace

void ModifySpawnDamage::Modify(SceneObject& spawn) {
    if (Damage* damage = PartOf<Damage>(spawn))
        scale_.Apply(spawn.InstanceId(), damage->Amount, DamageMultiplier);
    // The launcher has its own ExactScale because both records are keyed by the same instance id;
    // in a shared one the second Apply would overwrite the first. A monster may have either part,
    // both or neither.
    if (FireProjectile* launcher = PartOf<FireProjectile>(spawn))
        launcherScale_.Apply(spawn.InstanceId(), launcher->Damage, DamageMultiplier);
}

void ModifySpawnDamage::Unmodify(SceneObject& spawn) {
    if (Damage* damage = PartOf<Damage>(spawn))
        scale_.Undo(spawn.InstanceId(), damage->Amount, DamageMultiplier);
    if (FireProjectile* launcher = PartOf<FireProjectile>(spawn))
        launcherScale_.Undo(spawn.InstanceId(), launcher->Damage, DamageMultiplier);
}

void ModifySpawnHealth::Modify(SceneObject& spawn) {
    Health* health = PartOf<Health>(spawn);
    if (!health) return;
    scale_.Apply(spawn.InstanceId(), health->MaxHealth, HealthMultiplier);
    // Runs after the maximum has changed, so the monster is filled to the new value and not the
    // old.
    health->Heal(0);
}

void ModifySpawnHealth::Unmodify(SceneObject& spawn) {
    Health* health = PartOf<Health>(spawn);
    if (!health) return;
    scale_.Undo(spawn.InstanceId(), health->MaxHealth, HealthMultiplier);
    health->Heal(0);
}

void ModifySpawnAggro::Modify(engine::SceneObject& spawn) {
    if (AIVariables* vars = spawn.GetComponent<AIVariables>()) vars->SetSharedVariableValue("Aggro", Aggro);
}

void ModifySpawnAggro::Unmodify(engine::SceneObject& spawn) {
    if (AIVariables* vars = spawn.GetComponent<AIVariables>())
        vars->SetSharedVariableValueToDefaultValue("Aggro");
}

// Works from the default and not the current speed, so repeated calls do not add up: default 2
// with factor 1.5 gives 3 each time. Two such modifiers therefore do not multiply; the last one
// called decides, and a factor of 1 restores the default.
void ModifySpawnMovementSpeed::SetSpeed(engine::SceneObject& spawn, float factor) {
    AIVariables* vars = spawn.GetComponent<AIVariables>();
    if (!vars) return;
    const float speed = vars->GetDefaultFloat("Speed") * factor;
    vars->SetSharedVariableValue("StartSpeed", speed);
    vars->SetSharedVariableValue("Speed", speed);
}

void ModifySpawnMovementSpeed::Modify(engine::SceneObject& spawn) {
    SetSpeed(spawn, MovementSpeedFactor);
}

void ModifySpawnMovementSpeed::Unmodify(engine::SceneObject& spawn) {
    SetSpeed(spawn, 1.0f);
}

namespace {
// Finds the monster's kind through its entity id, and gives null when that id has no kind.
const CombatCharacterData* DataOf(const SceneObject& spawn) {
    const int32_t id = EntityManager::GetID(spawn);
    CombatCharacterUtility& kinds = CombatCharacterUtility::Instance();
    return kinds.HasType(id) ? kinds.GetData(kinds.GetType(id)) : nullptr;
}
}  // namespace

// Sets the kind's value outright instead of scaling, so applying it again to a pooled monster
// gives the same maximum.
void ModifySpawnSetClassicTDHealth::Modify(SceneObject& spawn) {
    const CombatCharacterData* data = DataOf(spawn);
    Health* health = PartOf<Health>(spawn);
    if (!data || !health) return;
    health->MaxHealth = data->ClassicTDHealth;
    health->Heal(0);
}

void ModifySpawnSetClassicTDSpeed::Modify(SceneObject& spawn) {
    const CombatCharacterData* data = DataOf(spawn);
    AIVariables* vars = spawn.GetComponent<AIVariables>();
    if (!data || !vars) return;
    vars->SetSharedVariableValue("StartSpeed", data->ClassicTDSpeed);
    vars->SetSharedVariableValue("Speed", data->ClassicTDSpeed);
    // A kind without a ClassicTD speed keeps its search interval rather than an endless one.
    if (data->ClassicTDSpeed > 0)
        vars->SetSharedVariableValue("CheckDistanceDelay", data->ClassicTDRepathRate());
}

void ModifySpawnSetClassicTDTarget::Modify(SceneObject& spawn) {
    if (AIVariables* vars = spawn.GetComponent<AIVariables>())
        vars->SetSharedVariableValue("Hero",
                                     Handle<SceneObject>(ComponentX::GetByName(this, "ClassicTDTarget")));
}

namespace {
// The AI variable "Hero" holds whatever the monster hunts, which need not be the hero.
void Hunt(SceneObject& monster, SceneObject* target) {
    if (AIVariables* vars = monster.GetComponent<AIVariables>())
        vars->SetSharedVariableValue("Hero", Handle<SceneObject>(target));
}
}  // namespace

void ModifySpawnSetTarget::Modify(SceneObject& spawn) {
    SceneObject* target = Target.get();
    // A disabled modifier or a lost target leaves the monster's present quarry alone.
    if (!enabled() || !target) return;
    if (Health* health = PartOf<Health>(spawn)) {
        const int32_t id = EntityManager::GetID(spawn);
        // Subscribes once per monster, so one that is lent again without having died does not get
        // a second handler.
        if (!monsters_.contains(id)) health->Died.Add(this, &ModifySpawnSetTarget::OnMonsterDied);
        monsters_[id] = Handle<Health>(health);
    }
    if (const Npc* npc = target->GetComponent<Npc>()) {
        // An Npc is hunted through its actor, and the actor's health is the one watched. Without
        // an actor the Npc object itself stays the target.
        if (SceneObject* actor = npc->ActorObject()) target = actor;
        Health* health = EntityManager::Get<Health>(*target);
        // When the actor's health is a different one from last time, the watch moves over, so the
        // death of an earlier actor no longer calls monsters off.
        if (health && health != targetHealth_.get()) {
            if (Health* before = targetHealth_.get())
                before->Died.Remove(this, &ModifySpawnSetTarget::OnTargetDied);
            health->Died.Add(this, &ModifySpawnSetTarget::OnTargetDied);
            targetHealth_ = Handle<Health>(health);
        }
    }
    Hunt(spawn, target);
}

// The entry in monsters_ stays until the monster or the target dies, which is what lets Modify
// skip subscribing again.
void ModifySpawnSetTarget::Unmodify(SceneObject& spawn) {
    Hunt(spawn, ComponentX::GetByName(this, "Hero"));
}

// Forgetting the dead monster keeps OnTargetDied from redirecting it, and its next Modify
// subscribes afresh.
void ModifySpawnSetTarget::OnMonsterDied(int32_t entityId) {
    auto it = monsters_.find(entityId);
    if (it == monsters_.end()) return;
    if (Health* health = it->second.get()) health->Died.Remove(this, &ModifySpawnSetTarget::OnMonsterDied);
    monsters_.erase(it);
}

void ModifySpawnSetTarget::OnTargetDied(int32_t) {
    if (Health* health = targetHealth_.get()) health->Died.Remove(this, &ModifySpawnSetTarget::OnTargetDied);
    // Cleared so that a later Modify can watch a new health, even when it is the same one again.
    targetHealth_ = {};
    SceneObject* hero = ComponentX::GetByName(this, "Hero");
    for (auto& [id, monster] : monsters_)
        if (Health* health = monster.get()) Hunt(health->sceneObject(), hero);
    // Comes after the loop, which needs the list to reach the monsters.
    ForgetMonsters();
}

// Handlers are removed before the list is cleared, as the handles in it are the only way back to
// those events.
void ModifySpawnSetTarget::ForgetMonsters() {
    for (auto& [id, monster] : monsters_)
        if (Health* health = monster.get()) health->Died.Remove(this, &ModifySpawnSetTarget::OnMonsterDied);
    monsters_.clear();
}

// The events belong to other objects that may outlive this one and would go on calling it.
void ModifySpawnSetTarget::OnDestroy() {
    if (Health* health = targetHealth_.get()) health->Died.Remove(this, &ModifySpawnSetTarget::OnTargetDied);
    ForgetMonsters();
}

}  // namespace Gravik

using namespace Gravik;

// The modifiers below declare this interface next to Behaviour; SpawnPooler finds the ones among
// its children by it.
GRAVIK_REFLECT_INTERFACE(ISpawnModifier, "ISpawnModifier");

GRAVIK_REFLECT(ModifySpawnDamage, "ModifySpawnDamage") {
    type.Base<Behaviour>().Interface<ISpawnModifier>().Field("DamageMultiplier",
                                                             &ModifySpawnDamage::DamageMultiplier);
}

GRAVIK_REFLECT(ModifySpawnHealth, "ModifySpawnHealth") {
    type.Base<Behaviour>().Interface<ISpawnModifier>().Field("HealthMultiplier",
                                                             &ModifySpawnHealth::HealthMultiplier);
}

GRAVIK_REFLECT(ModifySpawnAggro, "ModifySpawnAggro") {
    type.Base<Behaviour>().Interface<ISpawnModifier>().Field("Aggro", &ModifySpawnAggro::Aggro);
}

GRAVIK_REFLECT(ModifySpawnMovementSpeed, "ModifySpawnMovementSpeed") {
    type.Base<Behaviour>().Interface<ISpawnModifier>().Field("MovementSpeedFactor",
                                                             &ModifySpawnMovementSpeed::MovementSpeedFactor);
}

// The ClassicTD modifiers have no fields: their values come from the monster's kind or from the
// scene.
GRAVIK_REFLECT(ModifySpawnSetClassicTDHealth, "ModifySpawnSetClassicTDHealth") {
    type.Base<Behaviour>().Interface<ISpawnModifier>();
}

GRAVIK_REFLECT(ModifySpawnSetClassicTDSpeed, "ModifySpawnSetClassicTDSpeed") {
    type.Base<Behaviour>().Interface<ISpawnModifier>();
}

GRAVIK_REFLECT(ModifySpawnSetClassicTDTarget, "ModifySpawnSetClassicTDTarget") {
    type.Base<Behaviour>().Interface<ISpawnModifier>();
}

GRAVIK_REFLECT(ModifySpawnSetTarget, "ModifySpawnSetTarget") {
    type.Base<Behaviour>().Interface<ISpawnModifier>().Field("Target", &ModifySpawnSetTarget::Target);
}
