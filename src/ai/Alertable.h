#pragma once
#include <cstdint>

#include "engine/reflect/ReflectFriend.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Event.h"
#include "scripting/IMachineAction.h"

namespace Gravik {

// Something that can be alerted once (a bell, a watched post): calm until Alert, then it runs
// OnAlert, raises Alerted with its entity id and calls OnAlerted. Its flag is saved; one restored
// as alerted replays its alarm on its first frame unless IgnoreCallbacksOnStart.
class Alertable : public engine::Behaviour {
public:
    MachineActionSlot OnAlert;
    bool IgnoreCallbacksOnStart = false;
    engine::Event<int32_t> Alerted;

    bool IsAlerted() const { return isAlerted; }
    // Only a change does anything; going calm runs nothing.
    void IsAlerted(bool value);
    // Nothing while disabled or once alerted.
    void Alert();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

protected:
    virtual void OnAlerted() {}

private:
    GRAVIK_REFLECT_FRIEND;
    void RunAlertCallbacks();

    bool isAlerted = false;
    bool hasStarted = false;
};

}  // namespace Gravik
