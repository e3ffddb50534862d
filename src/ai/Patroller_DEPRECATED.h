#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "scripting/IMachineAction.h"

namespace engine {
class SceneObject;
}

namespace Gravik {

class AIVariables;

// The older patrol without an Npc, kept for the scenes that still place it: on the parent of a
// character, it writes the patrol of its "Path" child into the character's variables and shares
// the character's entity id. Alerted by the tree, it stops patrolling and runs OnAlert.
class Patroller_DEPRECATED : public engine::Behaviour {
public:
    bool RandomizePath = false;
    float LoiterDuration = 0.0f;
    MachineActionSlot OnAlert;

    void Alert();
    void Awake() override;

protected:
    // False (logged) when there is no character or no "Path".
    bool SetUp();
    AIVariables* aiVariables() const { return aiVariables_.get(); }

private:
    engine::Handle<AIVariables> aiVariables_;
};

// The older acting character: patrols as above without randomizing and, while IsActing, walks to
// ActorTargetPosition.
class Actor_DEPRECATED : public Patroller_DEPRECATED {
public:
    bool IsActing = true;
    engine::Handle<engine::SceneObject> ActorTargetPosition;

    void SetActing(bool isActing);
    void Awake() override;
};

}  // namespace Gravik
