/*
 * Keeps a saved alert flag and runs the callbacks when it turns on. Before Start a change only
 * sets the flag, and Start then runs the callbacks once for it.
 */
#include "ai/Alertable.h"

#include "engine/reflect/Reflect.h"
#include "shared/EntityManager.h"

namespace Gravik {

void Alertable::IsAlerted(bool value) {
    if (value == isAlerted) return;
    isAlerted = value;
    if (hasStarted) RunAlertCallbacks();
}

void Alertable::Alert() {
    if (!enabled() || isAlerted) return;
    // Set before the callbacks, so one that calls Alert again returns at once instead of
    // recursing.
    isAlerted = true;
    if (hasStarted) RunAlertCallbacks();
}

void Alertable::RunAlertCallbacks() {
    if (!isAlerted) return;
    if (MachineActionSlot action = OnAlert) action->DoAction();
    Alerted.Invoke(EntityManager::GetID(*this));
    OnAlerted();
}

void Alertable::Awake() {
    EntityManager::Register(*this, this);
}

void Alertable::Start() {
    // With IgnoreCallbacksOnStart set, an alert raised while hasStarted was still false stays
    // silent: the flag is kept, but nothing runs for it.
    if (!IgnoreCallbacksOnStart) RunAlertCallbacks();
    hasStarted = true;
}

void Alertable::OnDestroy() {
    EntityManager::Unregister(*this, engine::TypeRegistry::OfObject(*this));
}

}  // namespace Gravik

using namespace Gravik;

GRAVIK_REFLECT(Alertable, "Alertable") {
    type.Base<engine::Behaviour>()
        .Field("OnAlert", &Alertable::OnAlert)
        .Field("IgnoreCallbacksOnStart", &Alertable::IgnoreCallbacksOnStart)
        .Field("IsAlerted", &Alertable::isAlerted)
        .Field("hasStarted", &Alertable::hasStarted);
}
