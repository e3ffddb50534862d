/*
 * Runs a character as a machine of named states. Awake fills the name map and makes sure it holds
 * an acting and a following state; Start then initialises the states, subscribes to the
 * character's damage and enters the first one. Later changes go through StartBehavior, which stops
 * the old state before it enters the next. With no state current, the seek target in AIVariables
 * is what steers the character. Damage leads to Alert, which hands over to the current state, and
 * OnDestroy takes back the subscriptions.
 */
#include "ai/Npc.h"

#include "ai/AIVariables.h"
#include "ai/AlertUtility.h"
#include "ai/Alertable.h"
#include "combat/CharacterData.h"
#include "combat/DefaultLootTables.h"
#include "combat/Die.h"
#include "combat/DropLoot.h"
#include "combat/Health.h"
#include "core/scene/Layer.h"
#include "core/scene/PlacementComponents.h"
#include "engine/base/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "scripting/InteractTrigger.h"
#include "scripting/PushButton2D.h"
#include "shared/Entity.h"
#include "shared/EntityID.h"
#include "shared/EntityManager.h"
#include "towers/ScrapAnalyzer.h"

namespace Gravik {

namespace {

// An empty string counts as blank too, since the search then finds nothing.
bool Blank(const std::string& s) {
    return s.find_first_not_of(" \t\r\n") == std::string::npos;
}

}  // namespace

// Null means either an unknown name or an entry whose handle is empty. StartBehavior searches the
// map itself because it logs the two cases differently.
NpcBehavior* Npc::GetBehavior(std::string_view name) const {
    const auto found = behaviors.find(std::string(name));
    return found == behaviors.end() ? nullptr : found->second.get();
}

AIVariables* Npc::aiVariables() const {
    // A found component is cached; a failed search is not, so each later call searches and logs
    // again.
    if (!vars) {
        vars = GetComponentInChildren<AIVariables>(true);
        if (!vars) engine::Log::Error("Npc needs to have Character as a child.", this);
    }
    return vars.get();
}

// This is the object that carries the AIVariables, not the Npc's own object. Position, loot and
// health lookups go through it.
engine::SceneObject* Npc::ActorObject() const {
    AIVariables* v = aiVariables();
    return v ? &v->sceneObject() : nullptr;
}

// Writes the name back to the component, so map key and BehaviorName agree. A name already in the
// map is taken over by the newer component.
void Npc::Add(const std::string& name, NpcBehavior& behavior) {
    behavior.BehaviorName = name;
    behaviors[name] = &behavior;
}

void Npc::Awake() {
    if (Entity* entity = GetComponentInChildren<Entity>(true)) {
        EntityID* id = GetComponent<EntityID>();
        // The Npc's own object gets an EntityID tied to the Entity found among its children; one
        // that is already there is reused.
        if (!id) id = sceneObject().AddComponent<EntityID>();
        id->Init(*entity);
    }
    EntityManager::Register<Npc>(this);
    for (NpcBehavior* b : GetComponents<NpcBehavior>()) {
        // In single mode the first component is registered under the fixed name, whatever its
        // BehaviorName, and InitialBehavior is overwritten to match. The other components stay out
        // of the map.
        if (!MultipleBehaviors) {
            Add(defaultInitialBehaviorName, *b);
            InitialBehavior = defaultInitialBehaviorName;
            break;
        }
        // In multiple mode an unnamed component cannot be reached by name and is skipped. Of two
        // with the same name, the later one stays.
        if (!b->BehaviorName.empty()) Add(b->BehaviorName, *b);
    }
    // The actor state StartActing uses: the named one, the initial one, the first, or a new one.
    const auto isActor = [&](const std::string& n) { return GetBehavior<ActorBehavior>(n) != nullptr; };
    // A name that leads to another kind of state fails the cast in GetBehavior and counts as
    // missing, just like an unknown name.
    if (!isActor(DefaultActorBehavior)) {
        if (isActor(InitialBehavior)) {
            DefaultActorBehavior = InitialBehavior;
        } else {
            DefaultActorBehavior.clear();
            // The map is sorted, so "first" means first by name, not by component order: with
            // actors "Walk" and "Flee", "Flee" is chosen.
            for (const auto& [n, b] : behaviors)
                if (isActor(n)) {
                    DefaultActorBehavior = n;
                    break;
                }
        }
        if (DefaultActorBehavior.empty()) {
            DefaultActorBehavior = defaultActorBehaviorName;
            Add(DefaultActorBehavior, *sceneObject().AddComponent<ActorBehavior>());
        }
    }
    // Made on each Awake, and it replaces any scene state that uses this reserved name, so
    // StartFollowing has a state to enter.
    Add(defaultFollowBehaviorName, *sceneObject().AddComponent<FollowBehavior>());
}

void Npc::Start() {
    if (behaviors.empty()) {
        engine::Log::Error("No behaviors.", this);
        return;
    }
    // Each state must have its links to the Npc, the variables and the actor before any
    // StartBehavior call below, because the states read them there.
    for (auto& [name, b] : behaviors) {
        if (NpcBehavior* state = b.get())
            state->Init(*this);
        else
            engine::Log::Error("Behavior \"" + name + "\" is null.", this);
    }
    if (Blank(InitialBehavior)) InitialBehavior.clear();
    if (AIVariables* v = aiVariables()) {
        health = EntityManager::Get<Health>(v->sceneObject());
        if (Health* h = health.get()) {
            // The handle kept in health is what OnDestroy uses to remove this subscription.
            h->DamageTaken.Add(this, &Npc::OnDamageTaken);
            if (OverrideTeam) {
                // The team is changed first so that InitializeLayers runs with the new one.
                h->Team = Team;
                h->InitializeLayers();
            }
        }
        if (Die* die = v->GetComponentInChildren<Die>(true)) die->DestroyOnDie = true;
    }
    if (OverrideStartBehavior.empty()) {
        StartBehavior(InitialBehavior);
    } else {
        // The reserved name stands for whichever actor state Awake settled on. If that was "Walk",
        // an override of "__DefaultActorBehavior" looks up and starts "Walk".
        ActorBehavior* actor = OverrideStartBehavior == defaultActorBehaviorName
                                   ? GetBehavior<ActorBehavior>(DefaultActorBehavior)
                                   : GetBehavior<ActorBehavior>(OverrideStartBehavior);
        // Only an actor state needs its saved walk put back; an override that names another kind
        // of state goes straight to StartBehavior.
        if (actor) {
            engine::SceneObject* target = FindByHierarchyPath(SaveCurrentActorTargetPath);
            if (!target) {
                engine::Log::Error("Game object not found at: " + SaveCurrentActorTargetPath, this);
                return;
            }
            // Target and speed must be in place before StartBehavior, since ActorBehavior reads
            // both on entry and writes them to the save fields again.
            actor->ActorTargetPosition = target;
            actor->MoveSpeedFactor = SaveCurrentActorSpeed;
        }
        StartBehavior(OverrideStartBehavior == defaultActorBehaviorName ? DefaultActorBehavior
                                                                        : OverrideStartBehavior);
    }
    SetUpCharacter();
    hasStarted = true;
}

void Npc::SetUpCharacter() {
    const engine::SceneObject* actor = ActorObject();
    if (!actor) return;
    // Resolved once before the loop, because GetLootTable may fall back on the table of a drop
    // that the loop is about to overwrite. All drops of the character then share the result.
    const LootTableRef table = GetLootTable();
    for (DropLoot* drop : actor->GetComponentsInChildren<DropLoot>(true)) {
        drop->LootTable = table;
        drop->UseCustomMaxTries = true;
        drop->MaxTries = dropLootFindValidPositionMaxTries;
    }
}

LootTableRef Npc::GetLootTable() const {
    // The flag alone decides: a custom table that is null is returned as it is, with no fallback.
    if (HasCustomLootTable) return CustomLootTable;
    const engine::SceneObject* actor = ActorObject();
    if (!actor) return nullptr;
    auto& kinds = CombatCharacterUtility::Instance();
    // The kind is looked up by the character object's name, so renaming that object can change its
    // loot. An unknown kind, or a kind without a default table, falls through to the character's
    // own drop.
    if (kinds.HasType(actor->name()))
        if (LootTableRef table = DefaultLootTables::GetMonsterLootTable(kinds.GetType(actor->name())))
            return table;
    const DropLoot* drop = actor->GetComponentInChildren<DropLoot>(true);
    return drop ? drop->LootTable : nullptr;
}

float Npc::CountScrap() {
    return ScrapAnalyzer::CountScrap(GetLootTable());
}

engine::SceneObject& Npc::GetInteractButton() {
    if (engine::SceneObject* made = pushButtonGO.get()) return *made;
    engine::SceneObject* button = engine::SceneObject::Create("PushButton", &transform());
    button->transform().SetLocalPosition(engine::Vector3::zero());
    button->SetLayer(static_cast<int>(Layer::HeroTrigger));
    // Stays hidden until an interactable IdleBehavior has written its settings and activates it.
    button->SetActive(false);
    auto* trigger = button->AddComponent<engine::CircleCollider2D>();
    trigger->SetRadius(interactRadius);
    trigger->SetIsTrigger(true);
    button->AddComponent<PushButton2D>();
    button->AddComponent<InteractTrigger>()->TryInit();
    // The button is a child of the Npc, while the character is a separate transform below it, so
    // the button has to follow the character explicitly.
    if (engine::SceneObject* actor = ActorObject())
        button->AddComponent<FollowTransform>()->Follow(&actor->transform(), true, false, nullptr);
    pushButtonGO = button;
    return *button;
}

void Npc::StartBehavior(const std::string& name) {
    // While disabled, even the running state is left alone; this return comes before the stop.
    if (!enabled()) return;
    if (NpcBehavior* previous = current.get()) previous->StopBehavior();
    // Whatever follows, the stopped state is no longer current: an alert or a finished act must
    // not reach a state that is not running.
    current = nullptr;
    currentBehaviorName.clear();
    if (Blank(name)) return;
    const auto found = behaviors.find(name);
    if (found == behaviors.end()) {
        engine::Log::Error("State \"" + name + "\" not found.", this);
        return;
    }
    NpcBehavior* next = found->second.get();
    if (!next) {
        engine::Log::Error("State \"" + name + "\" is null.", this);
        return;
    }
    // Set before the state is entered, so that code called from its StartBehavior already sees it
    // as current, and a further change of state made there can stop it.
    current = next;
    currentBehaviorName = name;
    next->StartBehavior();
}

void Npc::StartBehavior(const NpcBehaviorDestination& destination) {
    switch (destination.Type) {
        case NpcBehaviorType::Initial:
            StartInitialBehavior();
            break;
        case NpcBehaviorType::SeekHero:
            StartSeekHeroBehavior();
            break;
        case NpcBehaviorType::SeekAlertable:
            // An alertable that is gone or already alerted offers no alert to wait for, so the
            // hero becomes the goal at once.
            if (Alertable* alertable = destination.Alertable.get(); alertable && !alertable->IsAlerted())
                StartSeekAlertableBehavior(alertable);
            else
                StartSeekHeroBehavior();
            break;
        case NpcBehaviorType::Custom:
            StartBehavior(destination.Name);
            break;
        // Keeps the running state. This differs from Custom with an empty name, which stops it and
        // leaves none.
        case NpcBehaviorType::DoNothing:
            break;
    }
}

void Npc::StartSeekHeroBehavior() {
    if (AIVariables* v = aiVariables()) v->SetSeekTarget(nullptr);
    StartBehavior(std::string());
}

void Npc::StartSeekAlertableBehavior(Alertable* alertable) {
    // The old subscription must go first: OnAlertableAlerted does not check who raised the event,
    // so a late alert from the old one would clear the new target.
    ForgetAlertable();
    currentAlertable = alertable;
    if (alertable) alertable->Alerted.Add(this, &Npc::OnAlertableAlerted);
    if (AIVariables* v = aiVariables()) v->SetSeekTarget(alertable ? &alertable->sceneObject() : nullptr);
    StartBehavior(std::string());
}

void Npc::OnAlertableAlerted(int32_t) {
    // The subscription serves for one alert. Clearing the seek target afterwards sends the tree
    // back to the hero.
    ForgetAlertable();
    if (AIVariables* v = aiVariables()) v->SetSeekTarget(nullptr);
}

void Npc::ForgetAlertable() {
    // Does nothing when no alertable is held, so callers need not check.
    if (Alertable* old = currentAlertable.get()) old->Alerted.Remove(this, &Npc::OnAlertableAlerted);
    currentAlertable = nullptr;
}

void Npc::StartActing(engine::Transform* target, float moveSpeedFactor) {
    if (!target) {
        engine::Log::Error("Transform cannot be null", this);
        return;
    }
    if (ActorBehavior* actor = GetBehavior<ActorBehavior>(DefaultActorBehavior)) {
        // Both fields are set before StartBehavior because the state reads them on entry. If it is
        // already acting, it is stopped and entered again with the new target.
        actor->MoveSpeedFactor = moveSpeedFactor;
        actor->ActorTargetPosition = &target->sceneObject();
    }
    StartBehavior(DefaultActorBehavior);
}

void Npc::StartFollowing(FollowTargetType type, Npc* target) {
    if (FollowBehavior* follow = GetBehavior<FollowBehavior>(defaultFollowBehaviorName)) {
        follow->TargetType = type;
        follow->FollowTarget = target;
    }
    StartBehavior(std::string(defaultFollowBehaviorName));
}

void Npc::Alert() {
    NpcBehavior* state = current.get();
    // With no state current, as when seeking the hero, there is nothing to alert. IsAlerted is
    // also a reflected field, so an Npc that starts with it set does not raise the alarm again.
    if (!state || !state->IsAlertable() || IsAlerted) return;
    // Set before the event and the handover, so a call back into Alert from a listener or from the
    // state ends at the check above.
    IsAlerted = true;
    Alerted.Invoke(EntityManager::GetID(*this));
    state->Alert();
    if (const engine::SceneObject* actor = ActorObject())
        AlertUtility::AlertNearbyEnemiesInRadius(actor->transform().position(), alertRadius);
}

void Npc::OnDamageTaken(int32_t, int32_t) {
    // The amount of damage does not matter; each event counts as a reason for alarm, and Alert
    // drops the repeats.
    Alert();
}

engine::SceneObject* Npc::FindByHierarchyPath(std::string_view path) {
    // Only names of scene objects are read: "/Root/Child/Grandchild".
    if (path.empty() || path.front() != '/') return nullptr;
    path.remove_prefix(1);
    const size_t slash = path.find('/');
    // "/Level/Guards/Post" gives the root "Level" and leaves "Guards/Post" for the search below
    // it. Without a second slash, substr takes the whole rest as the root name.
    engine::SceneObject* root = engine::SceneObject::Find(path.substr(0, slash));
    // The search by name may return a nested object, and a path has to begin at a real root.
    if (!root || root->transform().parent()) return nullptr;
    if (slash == std::string_view::npos) return root;
    engine::Transform* found = root->transform().Find(path.substr(slash + 1));
    return found ? &found->sceneObject() : nullptr;
}

void Npc::OnDestroy() {
    EntityManager::Unregister<Npc>(this);
    if (Health* h = health.get()) h->DamageTaken.Remove(this, &Npc::OnDamageTaken);
    // Stopped directly, because StartBehavior with an empty name would return early on a disabled
    // Npc and leave the state's changes in place.
    if (NpcBehavior* state = current.get()) state->StopBehavior();
    ForgetAlertable();
}

}  // namespace Gravik

using namespace Gravik;

GRAVIK_REFLECT(Npc, "Npc") {
    // The state map, the current state and the component handles are not listed; Awake and Start
    // build them anew from these fields and the components.
    type.Base<engine::Behaviour>()
        .Field("MultipleBehaviors", &Npc::MultipleBehaviors)
        .Field("InitialBehavior", &Npc::InitialBehavior)
        .Field("OverrideStartBehavior", &Npc::OverrideStartBehavior)
        .Field("DefaultActorBehavior", &Npc::DefaultActorBehavior)
        .Field("HasCustomLootTable", &Npc::HasCustomLootTable)
        .Field("CustomLootTable", &Npc::CustomLootTable)
        .Field("OverrideTeam", &Npc::OverrideTeam)
        .Field("Team", &Npc::Team)
        .Field("SaveCurrentActorTargetPath", &Npc::SaveCurrentActorTargetPath)
        .Field("SaveCurrentActorSpeed", &Npc::SaveCurrentActorSpeed)
        .Field("IsAlerted", &Npc::IsAlerted);
}
