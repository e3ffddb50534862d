#pragma once
#include <vector>

#include "engine/reflect/ReflectFriend.h"
#include "engine/scene/Behaviour.h"
#include "scripting/IEventListener.h"
#include "scripting/IInteractionRequirement.h"
#include "scripting/IMachineAction.h"

namespace Gravik {

// Runs a machine action once when one of its listeners hears its game event: the listeners are
// hooked on the first frame and unhooked when it fires or is destroyed.
class EventInvoker : public engine::Behaviour {
public:
    std::vector<EventListenerSlot> Listeners;
    InteractionRequirementSlot Requirement;
    MachineActionSlot OnEvent;

    // While enabled, not yet invoked and its requirement met: marks itself invoked, runs OnEvent and
    // unhooks its listeners. Otherwise nothing.
    virtual void Invoke();
    bool IsInvoked() const { return invoked; }

    void Start() override;
    void OnDestroy() override;

private:
    GRAVIK_REFLECT_FRIEND;
    void UnsubscribeAll();
    bool invoked = false;
    bool subscribed = false;
};

}  // namespace Gravik
