#include "ai/NpcBehavior.h"

#include "ai/AIVariables.h"
#include "ai/GravikRVOLayer.h"
#include "ai/Npc.h"
#include "combat/Health.h"
#include "core/scene/ComponentX.h"
#include "core/scene/SceneObjectX.h"
#include "engine/base/Log.h"
#include "engine/path/Avoidance.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "shared/EntityManager.h"

namespace Gravik {

namespace {

constexpr uint32_t kHeroAndTowers =
    static_cast<uint32_t>(GravikRVOLayer::Hero) | static_cast<uint32_t>(GravikRVOLayer::Tower);

void SetWallCollider(const engine::SceneObject* actor, bool on) {
    if (!actor) return;
    if (auto* wall =
            EntityManager::Get<engine::CircleCollider2D>(*actor, std::nullopt, "DynamicWallCollider"))
        wall->SetEnabled(on);
}

}  // namespace

void NpcBehavior::Init(Npc& owner) {
    npc = &owner;
    aiVariables = owner.aiVariables();
    actorObject = owner.ActorObject();
}

void NpcBehavior::ShieldHealth() {
    const engine::SceneObject* actor = actorObject.get();
    Health* h = actor ? EntityManager::Get<Health>(*actor) : nullptr;
    if (!h) return;
    shielded = h;
    originalHealthLayer = h->sceneObject().layer();
    h->sceneObject().SetLayer(0);
}

void NpcBehavior::RestoreHealthLayer() {
    if (Health* h = shielded.get(); h && originalHealthLayer >= 0)
        h->sceneObject().SetLayer(originalHealthLayer);
    shielded = nullptr;
    originalHealthLayer = -1;
}

void NpcBehavior::AlertTo(const NpcBehaviorDestination& next) {
    if (next.Type == NpcBehaviorType::DoNothing) return;
    if (Npc* n = npc.get()) n->StartBehavior(next);
}

void IdleBehavior::StartBehavior() {
    AIVariables* v = aiVariables.get();
    if (!v) return;
    if (Facing == Direction::None) Facing = Direction::Down;
    v->SetSharedVariableValue("IsIdle", true);
    v->SetSharedVariableValue("IdleFacing", DirectionX::ToVector2Int(Facing));
    v->SetSharedVariableValue("IsIdleAlertable", IsAlertable());
    v->SetSharedVariableValue("PatrollerGO", engine::Handle<engine::SceneObject>(&npc->sceneObject()));
    if (!IsAttackable) ShieldHealth();
}

void IdleBehavior::StopBehavior() {
    if (AIVariables* v = aiVariables.get()) v->SetSharedVariableValue("IsIdle", false);
    RestoreHealthLayer();
}

void PatrollerBehavior::StartBehavior() {
    AIVariables* v = aiVariables.get();
    engine::Transform* path = npc ? SceneObjectX::FindChild(npc->sceneObject(), "Path") : nullptr;
    if (!path) {
        engine::Log::Error("Patroller needs to have a child transform \"Path\".", npc.get());
        return;
    }
    if (!v) return;
    AIObjectList nodes;
    for (int i = 0; i < path->childCount(); ++i) nodes.emplace_back(&path->GetChild(i)->sceneObject());
    v->SetSharedVariableValue("IsPatrol", true);
    v->SetSharedVariableValue("IsPatrolRandom", RandomizePath);
    v->SetSharedVariableValue("PatrolLoiterDuration", LoiterDuration);
    v->SetSharedVariableValue("PatrolPath", nodes);
    v->SetSharedVariableValue("PatrollerGO", engine::Handle<engine::SceneObject>(&npc->sceneObject()));
    if (IsNotAttackable) ShieldHealth();
}

void PatrollerBehavior::StopBehavior() {
    if (AIVariables* v = aiVariables.get()) v->SetSharedVariableValue("IsPatrol", false);
    RestoreHealthLayer();
}

void FollowBehavior::StartBehavior() {
    AIVariables* v = aiVariables.get();
    if (!v) return;
    engine::SceneObject* target = TargetType == FollowTargetType::Npc && FollowTarget
                                      ? FollowTarget->ActorObject()
                                      : ComponentX::GetByName(this, "Hero");
    v->SetSeekTarget(target);
    v->SetSharedVariableValue("SeekArriveDistance", seekArriveDistance);
    SetWallCollider(actorObject.get(), false);
}

void FollowBehavior::StopBehavior() {
    if (AIVariables* v = aiVariables.get()) {
        v->SetSeekTarget(nullptr);
        v->SetSharedVariableValue("SeekArriveDistance", 0.0f);
    }
    SetWallCollider(actorObject.get(), true);
}

void ActorBehavior::StartBehavior() {
    Npc* n = npc.get();
    AIVariables* v = aiVariables.get();
    if (!n || !v) return;
    if (engine::SceneObject* target = ActorTargetPosition.get())
        n->SaveCurrentActorTargetPath = SceneObjectX::GetPath(*target);
    n->SaveCurrentActorSpeed = MoveSpeedFactor;
    SetWallCollider(actorObject.get(), false);
    if (auto* rvo = v->GetComponent<engine::AvoidanceAgent>()) rvo->collidesWith &= ~kHeroAndTowers;
    v->SetSharedVariableValue("ActorTargetPosition", ActorTargetPosition);
    v->SetSharedVariableValue("IsActing", true);
    v->SetSharedVariableValue("ActorSpeed", v->GetFloat("HalfSpeed") * MoveSpeedFactor);
    v->SetSharedVariableValue("PatrollerGO", engine::Handle<engine::SceneObject>(&n->sceneObject()));
    ShieldHealth();
}

void ActorBehavior::StopBehavior() {
    Npc* n = npc.get();
    AIVariables* v = aiVariables.get();
    if (n) {
        n->SaveCurrentActorTargetPath.clear();
        n->SaveCurrentActorSpeed = -1.0f;
    }
    SetWallCollider(actorObject.get(), true);
    if (v) {
        if (auto* rvo = v->GetComponent<engine::AvoidanceAgent>()) rvo->collidesWith |= kHeroAndTowers;
        v->SetSharedVariableValue("IsActing", false);
        v->SetSharedVariableValue("ActorSpeed", v->GetFloat("HalfSpeed"));
    }
    RestoreHealthLayer();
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
    type.Field("Type", &NpcBehaviorDestination::Type).Field("Name", &NpcBehaviorDestination::Name);
}

GRAVIK_REFLECT(NpcBehavior, "NpcBehavior") {
    type.Base<engine::Behaviour>().Field("BehaviorName", &NpcBehavior::BehaviorName);
}

GRAVIK_REFLECT(IdleBehavior, "IdleBehavior") {
    type.Base<NpcBehavior>()
        .Field("Facing", &IdleBehavior::Facing)
        .Field("IsAttackable", &IdleBehavior::IsAttackable)
        .Field("OnAlertNextBehavior", &IdleBehavior::OnAlertNextBehavior);
}

GRAVIK_REFLECT(PatrollerBehavior, "PatrollerBehavior") {
    type.Base<NpcBehavior>()
        .Field("RandomizePath", &PatrollerBehavior::RandomizePath)
        .Field("LoiterDuration", &PatrollerBehavior::LoiterDuration)
        .Field("IsNotAttackable", &PatrollerBehavior::IsNotAttackable)
        .Field("OnAlertNextBehavior", &PatrollerBehavior::OnAlertNextBehavior);
}

GRAVIK_REFLECT(FollowBehavior, "FollowBehavior") {
    type.Base<NpcBehavior>()
        .Field("TargetType", &FollowBehavior::TargetType)
        .Field("FollowTarget", &FollowBehavior::FollowTarget);
}

GRAVIK_REFLECT(ActorBehavior, "ActorBehavior") {
    type.Base<NpcBehavior>()
        .Field("ActorTargetPosition", &ActorBehavior::ActorTargetPosition)
        .Field("MoveSpeedFactor", &ActorBehavior::MoveSpeedFactor)
        .Field("OnDoneActingNextBehavior", &ActorBehavior::OnDoneActingNextBehavior);
}
