/*
 * Building blocks that combine machine actions and interactions: adapters, groups, a condition, a
 * delay, and wrappers that raise an event. They hold their targets in shared slots, skip empty
 * ones and run nested actions on the caller's stack. DelayedAction differs: it hands a coroutine
 * to RoutineManager, and failures there are logged instead of reaching the caller.
 */
#include "scripting/MachineActions.h"

#include <exception>
#include <string>

#include "engine/base/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Routine.h"
#include "services/screens/RoutineManager.h"

using namespace engine;

namespace Gravik {

namespace {

std::string ActionTypeName(const IMachineAction& action) {
    const TypeInfo* type = TypeRegistry::OfObject(action);
    return type ? type->Name() : std::string("an unregistered action");
}

void LogFailure(const std::string& message, const std::string& where) {
    Log::Error("MACHINE: " + message);
    Log::Error("MACHINE: at " + where);
}

// The catch in DelayedAction::DoAction covers starting the routine; what the action itself throws
// after the wait is caught here and logged with its type name.
void RunDelayed(const MachineActionSlot& action) {
    if (!action) return;
    try {
        action->DoAction();
    } catch (const std::exception& e) {
        LogFailure(e.what(), "the delayed " + ActionTypeName(*action));
    } catch (...) {
        LogFailure("an unknown exception", "the delayed " + ActionTypeName(*action));
    }
}

// Holds its own reference to the action, so a run outlives the slot that started it.
Routine DelayedRun(MachineActionSlot action, float delay, bool realtime, bool nextFrame) {
    // NextFrame wins over the other two settings: with NextFrame set and a Delay of 5, the 5 is
    // ignored.
    if (nextFrame)
        co_await EndOfFrame{};
    else if (realtime)
        co_await RealSeconds{delay};
    else
        co_await Seconds{delay};
    RunDelayed(action);
}

}  // namespace

void MachineActionAdapter::DoAction(SceneObject*) {
    // The local copy keeps the action alive while it runs, even if it empties or replaces this
    // slot. The other slots here are run the same way.
    if (MachineActionSlot action = Action) action->DoAction();
}

void MachineActionEvent::DoAction() {
    if (MachineActionSlot action = Action) action->DoAction();
    // Raised after the action, and also when the slot is empty; an action that throws prevents it.
    ActionInvoked.Invoke();
}

void MachineInteractionEvent::DoAction(SceneObject* interactor) {
    if (MachineInteractionSlot action = Action) action->DoAction(interactor);
    ActionInvoked.Invoke(interactor);
}

void ActionGroup::DoAction() {
    // Indexing and rereading the size let an action change the list while it runs: if the last of
    // three appends a fourth, that one runs in the same pass.
    for (size_t i = 0; i < Actions.size(); ++i)
        if (MachineActionSlot action = Actions[i]) action->DoAction();
}

void InteractionGroup::DoAction(SceneObject* interactor) {
    for (size_t i = 0; i < Actions.size(); ++i)
        if (MachineInteractionSlot action = Actions[i]) action->DoAction(interactor);
}

void ConditionalAction::DoAction() {
    // A missing condition counts as not met here, unlike in IsOptionalRequirementMet, so
    // ElseAction runs.
    bool met = Condition && Condition->IsRequirementMet();
    if (MachineActionSlot chosen = met ? IfAction : ElseAction) chosen->DoAction();
}

void DelayedAction::DoAction() {
    try {
        // The settings are copied into the routine, so later changes to the fields do not affect a
        // pending run, and calling twice starts two separate runs.
        RoutineManager::Begin(DelayedRun(Action, Delay, UseRealtime, NextFrame));
    } catch (const std::exception& e) {
        LogFailure(e.what(), "the start of a DelayedAction");
    }
}

}  // namespace Gravik

using namespace Gravik;

GRAVIK_REFLECT(MachineActionAdapter, "MachineActionAdapter") {
    type.Interface<IMachineInteraction>().Field("Action", &MachineActionAdapter::Action);
}

GRAVIK_REFLECT(MachineActionEvent, "MachineActionEvent") {
    // ActionInvoked is not registered as a field, so its subscribers are added from code.
    type.Interface<IMachineAction>().Field("Action", &MachineActionEvent::Action);
}

GRAVIK_REFLECT(MachineInteractionEvent, "MachineInteractionEvent") {
    type.Interface<IMachineInteraction>().Field("Action", &MachineInteractionEvent::Action);
}

GRAVIK_REFLECT(ActionGroup, "ActionGroup") {
    type.Interface<IMachineAction>().Field("Actions", &ActionGroup::Actions);
}

GRAVIK_REFLECT(InteractionGroup, "InteractionGroup") {
    type.Interface<IMachineInteraction>().Field("Actions", &InteractionGroup::Actions);
}

GRAVIK_REFLECT(ConditionalAction, "ConditionalAction") {
    type.Interface<IMachineAction>()
        .Field("Condition", &ConditionalAction::Condition)
        .Field("IfAction", &ConditionalAction::IfAction)
        .Field("ElseAction", &ConditionalAction::ElseAction);
}

GRAVIK_REFLECT(DelayedAction, "DelayedAction") {
    type.Interface<IMachineAction>()
        .Field("Delay", &DelayedAction::Delay)
        .Field("UseRealtime", &DelayedAction::UseRealtime)
        .Field("NextFrame", &DelayedAction::NextFrame)
        .Field("Action", &DelayedAction::Action);
}
