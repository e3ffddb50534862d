#pragma once
#include <string>

#include "combat/Team.h"
#include "core/values/Direction.h"
#include "engine/base/Enum.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine {
class AvoidanceAgent;
class SceneObject;
}  // namespace engine

namespace Gravik {

class AIVariables;
class Health;
class Npc;

GRAVIK_ENUM(NpcBehaviorType, int32_t, (Initial, 0), (SeekHero, 1), (Custom, 2), (DoNothing, 3),
            (SeekAlertable, 4));
GRAVIK_ENUM(FollowTargetType, int32_t, (Hero, 0), (Npc, 1));

// Where a state goes next.
struct NpcBehaviorDestination {
    NpcBehaviorType Type = NpcBehaviorType::DoNothing;
    std::string Name;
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
    void AlertTo(const NpcBehaviorDestination& next);

    engine::Handle<Npc> npc;
    engine::Handle<AIVariables> aiVariables;
    engine::Handle<engine::SceneObject> actorObject;

private:
    engine::Handle<Health> shielded;
    int originalHealthLayer = -1;
};

// Stands facing Facing (None faces down); alertable when OnAlertNextBehavior goes anywhere.
class IdleBehavior : public NpcBehavior {
public:
    Direction Facing = Direction::None;
    bool IsAttackable = false;
    NpcBehaviorDestination OnAlertNextBehavior;

    void StartBehavior() override;
    void StopBehavior() override;
    bool IsAlertable() const override { return OnAlertNextBehavior.Type != NpcBehaviorType::DoNothing; }
    void Alert() override { AlertTo(OnAlertNextBehavior); }
};

// Walks the children of the Npc's "Path" child in order (or at random); seeks the hero when alerted.
class PatrollerBehavior : public NpcBehavior {
public:
    bool RandomizePath = false;
    float LoiterDuration = 0.0f;
    bool IsNotAttackable = false;
    NpcBehaviorDestination OnAlertNextBehavior{NpcBehaviorType::SeekHero, ""};

    void StartBehavior() override;
    void StopBehavior() override;
    bool IsAlertable() const override { return true; }
    void Alert() override { AlertTo(OnAlertNextBehavior); }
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
    NpcBehaviorDestination OnDoneActingNextBehavior{NpcBehaviorType::Initial, ""};

    void StartBehavior() override;
    void StopBehavior() override;
};

}  // namespace Gravik
