/*
 * Ties a list of event listeners to one action that runs a single time. Start hooks the listeners,
 * their events call Invoke, and firing or destruction unhooks them.
 */
#include "scripting/EventInvoker.h"

#include "engine/reflect/Reflect.h"

using namespace engine;

namespace Gravik {

void EventInvoker::Start() {
    if (invoked) return;
    subscribed = true;
    for (const EventListenerSlot& listener : Listeners)
        if (listener) listener->Subscribe(*this);
}

void EventInvoker::Invoke() {
    // An unmet requirement leaves the hooks in place, so a later event can still fire.
    if (!enabled() || invoked || !IsOptionalRequirementMet(Requirement)) return;
    // Set before the action runs, so an action that raises the same event does not run itself
    // again.
    invoked = true;
    if (OnEvent) OnEvent->DoAction();
    UnsubscribeAll();
}

void EventInvoker::OnDestroy() {
    UnsubscribeAll();
}

void EventInvoker::UnsubscribeAll() {
    if (!subscribed) return;
    subscribed = false;
    for (const EventListenerSlot& listener : Listeners)
        if (listener) listener->Unsubscribe(*this);
}

}  // namespace Gravik

using namespace Gravik;

GRAVIK_REFLECT(EventInvoker, "EventInvoker") {
    type.Base<Behaviour>()
        .Field("Listeners", &EventInvoker::Listeners)
        .Field("Requirement", &EventInvoker::Requirement)
        .Field("OnEvent", &EventInvoker::OnEvent)
        .Field("invoked", &EventInvoker::invoked)
        .Field("subscribed", &EventInvoker::subscribed);
}
