#pragma once

namespace Gravik {

// Something a designer places in a machine-action slot of a scene component: it runs when the slot
// fires.
class IMachineAction {
public:
    virtual ~IMachineAction() = default;
    virtual void DoAction() = 0;
};

}  // namespace Gravik
