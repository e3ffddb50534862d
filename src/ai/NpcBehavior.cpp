/*
 * The states an Npc can be in: idling, patrolling, following and acting. They do not move the
 * character themselves but write shared variables for its behaviour tree, along with settings on
 * its colliders, avoidance and health layer. The Npc calls Init once, then pairs each
 * StartBehavior with a StopBehavior that takes back the temporary changes. An alert or a finished
 * act passes control back to the Npc through a destination, which may start another state.
 */
#include "ai/NpcBehavior.h"

#include <limits>

#include "ai/AIVariables.h"
#include "ai/Alertable.h"
#include "ai/GravikRVOLayer.h"
#include "ai/Npc.h"
#include "audio/DialogueEventManager.h"
#include "combat/Health.h"
#include "core/scene/ComponentX.h"
#include "core/scene/SceneObjectX.h"
#include "engine/base/Log.h"
#include "engine/path/Avoidance.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "scripting/InteractTrigger.h"
#include "scripting/PushButton2D.h"
#include "shared/EntityManager.h"

namespace Gravik {

namespace {

// One mask serves both ends of acting: StartBehavior clears these bits and StopBehavior sets them,
// so the two stay matched.
constexpr uint32_t kHeroAndTowers =
    static_cast<uint32_t>(GravikRVOLayer::Hero) | static_cast<uint32_t>(GravikRVOLayer::Tower);

void SetWallCollider(const engine::SceneObject* actor, bool on) {
    if (!actor) return;
    // A character without a collider of this name is left as it is.
    if (auto* wall =
            EntityManager::Get<engine::CircleCollider2D>(*actor, std::nullopt, "DynamicWallCollider"))
        wall->SetEnabled(on);
}

}  // namespace

// The variables and the actor are empty when the Npc has no character child, which is why the
// states check them before use.
void NpcBehavior::Init(Npc& owner) {
    npc = &owner;
    aiVariables = owner.aiVariables();
    actorObject = owner.ActorObject();
}

// Moves the health object to layer 0 and remembers its own layer. It must be paired with
// RestoreHealthLayer: a second call in between would record 0 as the layer to go back to.
void NpcBehavior::ShieldHealth() {
    const engine::SceneObject* actor = actorObject.get();
    Health* h = actor ? EntityManager::Get<Health>(*actor) : nullptr;
    if (!h) return;
    shielded = h;
    originalHealthLayer = h->sceneObject().layer();
    h->sceneObject().SetLayer(0);
}

void NpcBehavior::RestoreHealthLayer() {
    // -1 marks that no layer is saved, so states that never shielded can call this on every stop.
    if (Health* h = shielded.get(); h && originalHealthLayer >= 0)
        h->sceneObject().SetLayer(originalHealthLayer);
    shielded = nullptr;
    originalHealthLayer = -1;
}

void NpcBehavior::AlertTo(const NpcBehaviorDestination& next, const MachineActionSlot& onAlert) {
    // DoNothing also skips the action, not just the change of state.
    if (next.Type == NpcBehaviorType::DoNothing) return;
    if (Npc* n = npc.get()) n->StartBehavior(next);
    // The action runs after the new state has started, so a change of state made by the action has
    // the last word.
    if (MachineActionSlot action = onAlert) action->DoAction();
}

// Null until the first interactable start has fetched the button.
PushButton2D* IdleBehavior::button() const {
    engine::SceneObject* object = pushButtonGO.get();
    return object ? object->GetComponent<PushButton2D>() : nullptr;
}

void IdleBehavior::StartBehavior() {
    if (Interactable && npc) {
        pushButtonGO = &npc->GetInteractButton();
        if (PushButton2D* b = button()) {
            // The Npc has one button for all its idle states, so each start writes its own
            // settings over those of the state before. This also puts back a reset delay that a
            // conversation had stretched.
            b->Requirement = Requirement;
            b->ResetSettings.InteractMode = InteractMode;
            b->ResetSettings.MaxUses = MaxUses;
            b->ResetSettings.ResetDelay = resetDelay;
            b->OnPush = OnInteract;
        }
        if (auto* prompt = pushButtonGO->GetComponent<InteractTrigger>()) prompt->SetOffsetY(OffsetY);
        // Shown only once its settings are complete.
        pushButtonGO->SetActive(true);
        DialogueEventManager::ConversationStarted.Add(this, &IdleBehavior::OnConversationStarted);
        DialogueEventManager::ConversationEnded.Add(this, &IdleBehavior::OnConversationEnded);
    }
    AIVariables* v = aiVariables.get();
    if (!v) return;
    // The tree needs a real direction, so None becomes Down, and the field keeps that value.
    if (Facing == Direction::None) Facing = Direction::Down;
    v->SetSharedVariableValue("IsIdle", true);
    v->SetSharedVariableValue("IdleFacing", DirectionX::ToVector2Int(Facing));
    v->SetSharedVariableValue("IsIdleAlertable", IsAlertable());
    v->SetSharedVariableValue("PatrollerGO", engine::Handle<engine::SceneObject>(&npc->sceneObject()));
    // Undone by RestoreHealthLayer in StopBehavior.
    if (!IsAttackable) ShieldHealth();
}

void IdleBehavior::StopBehavior() {
    // Tests the same flag as the start, so Interactable has to keep its value while the state runs
    // for the subscriptions to balance.
    if (Interactable) {
        if (engine::SceneObject* b = pushButtonGO.get()) b->SetActive(false);
        DialogueEventManager::ConversationStarted.Remove(this, &IdleBehavior::OnConversationStarted);
        DialogueEventManager::ConversationEnded.Remove(this, &IdleBehavior::OnConversationEnded);
    }
    // Clearing IsIdle is enough to leave idling; the other idle variables keep their values and
    // are written again on the next start.
    if (AIVariables* v = aiVariables.get()) v->SetSharedVariableValue("IsIdle", false);
    RestoreHealthLayer();
}

// A button re-arming when a conversation starts stays used until a second after it ends.
void IdleBehavior::OnConversationStarted(engine::Transform*) {
    PushButton2D* b = button();
    // A button that is not re-arming needs no holding back, so its delay stays as it is.
    if (!b || !b->ResetSettings.IsResetting()) return;
    // The largest float is in effect an endless delay; OnConversationEnded replaces it with the
    // normal one.
    b->ResetSettings.ResetDelay = std::numeric_limits<float>::max();
    // The callback holds a handle rather than the raw pointer, since the button may be destroyed
    // before the delay runs out.
    b->ResetSettings.StartResetDelay(*b, [b = engine::Handle<PushButton2D>(b)] {
        if (PushButton2D* button = b.get()) button->ResetIsPushedImmediate();
    });
}

void IdleBehavior::OnConversationEnded(engine::Transform*) {
    PushButton2D* b = button();
    if (!b || !b->ResetSettings.IsResetting()) return;
    b->ResetSettings.ResetDelay = resetDelay;
    // The restart counts the normal delay from the end of the conversation, not from the push.
    b->ResetSettings.RestartResetDelay();
}

// Returns false before writing any variable, so a caller can treat failure as "no patrol started".
// A missing "Path" child is logged; missing variables are not.
bool WritePatrol(engine::SceneObject& owner, AIVariables* vars, bool randomize, float loiterDuration) {
    engine::Transform* path = SceneObjectX::FindChild(owner, "Path");
    if (!path) {
        engine::Log::Error("Patroller needs to have a child transform \"Path\".", &owner);
        return false;
    }
    if (!vars) return false;
    AIVariables& v = *vars;
    // The nodes keep the child order of "Path", so reordering the children changes the route. A
    // "Path" without children still succeeds, with an empty list.
    AIObjectList nodes;
    for (int i = 0; i < path->childCount(); ++i) nodes.emplace_back(&path->GetChild(i)->sceneObject());
    v.SetSharedVariableValue("IsPatrol", true);
    v.SetSharedVariableValue("IsPatrolRandom", randomize);
    v.SetSharedVariableValue("PatrolLoiterDuration", loiterDuration);
    v.SetSharedVariableValue("PatrolPath", nodes);
    v.SetSharedVariableValue("PatrollerGO", engine::Handle<engine::SceneObject>(&owner));
    return true;
}

void PatrollerBehavior::StartBehavior() {
    AIVariables* v = aiVariables.get();
    // Without a patrol the health is not shielded either.
    if (!npc || !WritePatrol(npc->sceneObject(), v, RandomizePath, LoiterDuration)) return;
    if (IsNotAttackable) ShieldHealth();
}

void PatrollerBehavior::StopBehavior() {
    // The path and loiter values stay behind; the next patrol writes them again.
    if (AIVariables* v = aiVariables.get()) v->SetSharedVariableValue("IsPatrol", false);
    RestoreHealthLayer();
}

void FollowBehavior::StartBehavior() {
    AIVariables* v = aiVariables.get();
    if (!v) return;
    // The hero is also the fallback when an Npc is asked for but none is set. An Npc that is set
    // but has no character gives a null target instead.
    engine::SceneObject* target = TargetType == FollowTargetType::Npc && FollowTarget
                                      ? FollowTarget->ActorObject()
                                      : ComponentX::GetByName(this, "Hero");
    v->SetSeekTarget(target);
    v->SetSharedVariableValue("SeekArriveDistance", seekArriveDistance);
    SetWallCollider(actorObject.get(), false);
}

void FollowBehavior::StopBehavior() {
    if (AIVariables* v = aiVariables.get()) {
        // Both values are shared with other seeking, so the target and the arrive distance are
        // cleared when following ends.
        v->SetSeekTarget(nullptr);
        v->SetSharedVariableValue("SeekArriveDistance", 0.0f);
    }
    SetWallCollider(actorObject.get(), true);
}

void ActorBehavior::StartBehavior() {
    Npc* n = npc.get();
    AIVariables* v = aiVariables.get();
    if (!n || !v) return;
    // Saved as a path of names, which Npc::Start can resolve to an object again when it resumes
    // the walk. With no target, the saved path is not touched.
    if (engine::SceneObject* target = ActorTargetPosition.get())
        n->SaveCurrentActorTargetPath = SceneObjectX::GetPath(*target);
    n->SaveCurrentActorSpeed = MoveSpeedFactor;
    SetWallCollider(actorObject.get(), false);
    // Only the hero and tower bits are cleared, so avoidance of other layers goes on.
    if (auto* rvo = v->GetComponent<engine::AvoidanceAgent>()) rvo->collidesWith &= ~kHeroAndTowers;
    v->SetSharedVariableValue("ActorTargetPosition", ActorTargetPosition);
    v->SetSharedVariableValue("IsActing", true);
    // The factor scales HalfSpeed: 2.0 with a factor of 1.5 gives 3.0, and a factor of 1 gives
    // HalfSpeed itself.
    v->SetSharedVariableValue("ActorSpeed", v->GetFloat("HalfSpeed") * MoveSpeedFactor);
    v->SetSharedVariableValue("PatrollerGO", engine::Handle<engine::SceneObject>(&n->sceneObject()));
    ShieldHealth();
}

void ActorBehavior::StopBehavior() {
    Npc* n = npc.get();
    AIVariables* v = aiVariables.get();
    if (n) {
        // An empty path and -1 are the defaults of the save fields, so a stopped act leaves no
        // walk behind to resume.
        n->SaveCurrentActorTargetPath.clear();
        n->SaveCurrentActorSpeed = -1.0f;
    }
    SetWallCollider(actorObject.get(), true);
    if (v) {
        // Both bits are set whether or not they were set before the act began.
        if (auto* rvo = v->GetComponent<engine::AvoidanceAgent>()) rvo->collidesWith |= kHeroAndTowers;
        v->SetSharedVariableValue("IsActing", false);
        v->SetSharedVariableValue("ActorSpeed", v->GetFloat("HalfSpeed"));
    }
    RestoreHealthLayer();
}

void ActorBehavior::FinishActing() {
    // Taken before the change of state, so that no member of this state is read once StartBehavior
    // has returned.
    const MachineActionSlot done = OnDoneActing;
    if (Npc* n = npc.get()) n->StartBehavior(OnDoneActingNextBehavior);
    // As in AlertTo, the action comes after the next state has started. With DoNothing as
    // destination the act keeps running, yet the action still runs.
    if (done) done->DoAction();
}

}  // namespace Gravik

using namespace Gravik;

GRAVIK_REFLECT(NpcBehaviorType, "NpcBehaviorType") {
    type.Values();
}

GRAVIK_REFLECT(FollowTargetType, "FollowTargetType") {
    type.Values();
}

GRAVIK_REFLECT(NpcBehaviorDestination, "NpcBehaviorDestination") {
    type.Field("Type", &NpcBehaviorDestination::Type)
        .Field("Name", &NpcBehaviorDestination::Name)
        .Field("Alertable", &NpcBehaviorDestination::Alertable);
}

GRAVIK_REFLECT(NpcBehavior, "NpcBehavior") {
    // Registered on the base, so the derived states below get the name through Base and do not
    // list it.
    type.Base<engine::Behaviour>().Field("BehaviorName", &NpcBehavior::BehaviorName);
}

GRAVIK_REFLECT(IdleBehavior, "IdleBehavior") {
    type.Base<NpcBehavior>()
        .Field("Facing", &IdleBehavior::Facing)
        .Field("OffsetY", &IdleBehavior::OffsetY)
        .Field("Interactable", &IdleBehavior::Interactable)
        .Field("Requirement", &IdleBehavior::Requirement)
        .Field("InteractMode", &IdleBehavior::InteractMode)
        .Field("MaxUses", &IdleBehavior::MaxUses)
        .Field("OnInteract", &IdleBehavior::OnInteract)
        .Field("OnAlertNextBehavior", &IdleBehavior::OnAlertNextBehavior)
        .Field("OnAlert", &IdleBehavior::OnAlert)
        .Field("IsAttackable", &IdleBehavior::IsAttackable);
}

GRAVIK_REFLECT(PatrollerBehavior, "PatrollerBehavior") {
    type.Base<NpcBehavior>()
        .Field("RandomizePath", &PatrollerBehavior::RandomizePath)
        .Field("LoiterDuration", &PatrollerBehavior::LoiterDuration)
        .Field("IsNotAttackable", &PatrollerBehavior::IsNotAttackable)
        .Field("OnAlertNextBehavior", &PatrollerBehavior::OnAlertNextBehavior)
        .Field("OnAlert", &PatrollerBehavior::OnAlert);
}

GRAVIK_REFLECT(FollowBehavior, "FollowBehavior") {
    type.Base<NpcBehavior>()
        .Field("TargetType", &FollowBehavior::TargetType)
        .Field("FollowTarget", &FollowBehavior::FollowTarget);
}

GRAVIK_REFLECT(ActorBehavior, "ActorBehavior") {
    // The target and the speed factor are only starting values: StartActing, or a resumed walk in
    // Npc::Start, overwrites them before the state is entered.
    type.Base<NpcBehavior>()
        .Field("ActorTargetPosition", &ActorBehavior::ActorTargetPosition)
        .Field("MoveSpeedFactor", &ActorBehavior::MoveSpeedFactor)
        .Field("OnDoneActingNextBehavior", &ActorBehavior::OnDoneActingNextBehavior)
        .Field("OnDoneActing", &ActorBehavior::OnDoneActing);
}
