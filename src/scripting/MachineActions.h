#pragma once
#include <vector>

#include "engine/scene/Event.h"
#include "scripting/IInteractionRequirement.h"
#include "scripting/IMachineAction.h"
#include "scripting/IMachineInteraction.h"

namespace Gravik {

// The bridges and composites that join machine actions. All are plain slot values, their fields
// set in the scene; an empty inner slot runs nothing. Only DelayedAction catches what an inner
// action throws: the others let it reach their caller.

// Lets an action stand where an interaction is expected; the interactor is dropped.
class MachineActionAdapter : public IMachineInteraction {
public:
    MachineActionSlot Action;
    void DoAction(engine::SceneObject* interactor) override;
};

// Runs the action, then tells code listeners, also when the action is empty.
class MachineActionEvent : public IMachineAction {
public:
    MachineActionSlot Action;
    engine::Event<> ActionInvoked;
    void DoAction() override;
};

class MachineInteractionEvent : public IMachineInteraction {
public:
    MachineInteractionSlot Action;
    engine::Event<engine::SceneObject*> ActionInvoked;
    void DoAction(engine::SceneObject* interactor) override;
};

// Runs its entries in order, skipping empty ones. The list is read again after each entry, so an
// entry that replaces the list is honoured (the running entry lives until it returns).
class ActionGroup : public IMachineAction {
public:
    std::vector<MachineActionSlot> Actions;
    void DoAction() override;
};

class InteractionGroup : public IMachineInteraction {
public:
    std::vector<MachineInteractionSlot> Actions;
    void DoAction(engine::SceneObject* interactor) override;
};

// If-else on a requirement, evaluated once per call. Scenes always set Condition; without one the
// else branch runs.
class ConditionalAction : public IMachineAction {
public:
    InteractionRequirementSlot Condition;
    MachineActionSlot IfAction;
    MachineActionSlot ElseAction;
    void DoAction() override;
};

// Runs its action later on the routine manager: at the end of this frame with NextFrame (Delay and
// UseRealtime are then ignored), else after Delay seconds of real time (UseRealtime, so it runs while
// the game is paused) or of game time. Every call is its own run; disabling the component that fired
// it cancels nothing, a screen change cancels every pending run. What the action throws is logged as
// two errors (the message, then where it came from) and goes no further.
class DelayedAction : public IMachineAction {
public:
    float Delay = 0;
    bool UseRealtime = false;
    bool NextFrame = false;
    MachineActionSlot Action;
    void DoAction() override;
};

}  // namespace Gravik
