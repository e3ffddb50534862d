#pragma once
#include <string>

#include "combat/Team.h"
#include "core/values/Direction.h"
#include "engine/base/Enum.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "scripting/IInteractionRequirement.h"
#include "scripting/IMachineAction.h"
#include "scripting/IMachineInteraction.h"
#include "scripting/ResetSettings.h"

namespace engine {
class AvoidanceAgent;
class SceneObject;
class Transform;
}  // namespace engine

namespace Gravik {

class AIVariables;
class Alertable;
class Health;
class Npc;
class PushButton2D;

GRAVIK_ENUM(NpcBehaviorType, int32_t, (Initial, 0), (SeekHero, 1), (Custom, 2), (DoNothing, 3),
            (SeekAlertable, 4));
GRAVIK_ENUM(FollowTargetType, int32_t, (Hero, 0), (Npc, 1));

// Where a state goes next: Name for Custom, Alertable for SeekAlertable.
struct NpcBehaviorDestination {
    NpcBehaviorType Type = NpcBehaviorType::DoNothing;
    std::string Name;
    engine::Handle<Gravik::Alertable> Alertable;
};

// One state of a non-player character, a component beside its Npc named by BehaviorName: started,
// it writes the AI variables that make the character's tree stand, patrol, follow or walk; stopped,
// it undoes every change its start made.
class NpcBehavior : public engine::Behaviour {
public:
    std::string BehaviorName;

    void Init(Npc& owner);
    virtual void StartBehavior() {}
    virtual void StopBehavior() {}
    // Alertable states hand over to their follow-up state; the others ignore alerts.
    virtual bool IsAlertable() const { return false; }
    virtual void Alert() {}

protected:
    // The character's health goes to layer 0 (nothing hurts it) until RestoreHealthLayer.
    void ShieldHealth();
    void RestoreHealthLayer();
    // Starts the follow-up state, then runs the alert action; nothing for DoNothing.
    void AlertTo(const NpcBehaviorDestination& next, const MachineActionSlot& onAlert);

    engine::Handle<Npc> npc;
    engine::Handle<AIVariables> aiVariables;
    engine::Handle<engine::SceneObject> actorObject;

private:
    engine::Handle<Health> shielded;
    int originalHealthLayer = -1;
};

// Stands facing Facing (None faces down); alertable when OnAlertNextBehavior goes anywhere. When
// Interactable it shows the Npc's interact button, its prompt OffsetY high, which re-arms by its mode a
// second after a use, and not before a conversation that started meanwhile has ended.
class IdleBehavior : public NpcBehavior {
public:
    static constexpr float resetDelay = 1.0f;

    Direction Facing = Direction::None;
    float OffsetY = 0.75f;
    bool Interactable = false;
    InteractionRequirementSlot Requirement;
    Gravik::InteractMode InteractMode = Gravik::InteractMode::Once;
    int32_t MaxUses = 1;
    MachineInteractionSlot OnInteract;
    NpcBehaviorDestination OnAlertNextBehavior;
    MachineActionSlot OnAlert;
    bool IsAttackable = false;

    void StartBehavior() override;
    void StopBehavior() override;
    bool IsAlertable() const override { return OnAlertNextBehavior.Type != NpcBehaviorType::DoNothing; }
    void Alert() override { AlertTo(OnAlertNextBehavior, OnAlert); }

private:
    void OnConversationStarted(engine::Transform* actor);
    void OnConversationEnded(engine::Transform* actor);
    PushButton2D* button() const;

    engine::Handle<engine::SceneObject> pushButtonGO;
};

// Writes the patrol of the children of `owner`'s "Path" child into the variables; logs and writes
// nothing when there is no "Path", writes nothing without variables.
bool WritePatrol(engine::SceneObject& owner, AIVariables* vars, bool randomize, float loiterDuration);

// Walks the children of the Npc's "Path" child in order (or at random); seeks the hero when alerted.
class PatrollerBehavior : public NpcBehavior {
public:
    bool RandomizePath = false;
    float LoiterDuration = 0.0f;
    bool IsNotAttackable = false;
    NpcBehaviorDestination OnAlertNextBehavior{NpcBehaviorType::SeekHero, "", {}};
    MachineActionSlot OnAlert;

    void StartBehavior() override;
    void StopBehavior() override;
    bool IsAlertable() const override { return true; }
    void Alert() override { AlertTo(OnAlertNextBehavior, OnAlert); }
};

// Follows the hero or another character; its wall collider is off meanwhile.
class FollowBehavior : public NpcBehavior {
public:
    static constexpr float seekArriveDistance = 1.0f;
    FollowTargetType TargetType = FollowTargetType::Hero;
    engine::Handle<Npc> FollowTarget;

    void StartBehavior() override;
    void StopBehavior() override;
};

// Walks to ActorTargetPosition at MoveSpeedFactor of its half speed, unhurt and not avoiding the hero
// or towers, until its tree finishes acting.
class ActorBehavior : public NpcBehavior {
public:
    engine::Handle<engine::SceneObject> ActorTargetPosition;
    float MoveSpeedFactor = 1.0f;
    NpcBehaviorDestination OnDoneActingNextBehavior{NpcBehaviorType::Initial, "", {}};
    MachineActionSlot OnDoneActing;

    void StartBehavior() override;
    void StopBehavior() override;
    // The tree reached the target: the next state, then OnDoneActing.
    void FinishActing();
};

}  // namespace Gravik
