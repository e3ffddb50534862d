#pragma once
#include <memory>

namespace Gravik {

// Something a designer places in a machine-action slot of a scene component: it runs at once, on
// the caller's frame, when the slot fires, and reports nothing back.
class IMachineAction {
public:
    virtual ~IMachineAction() = default;
    virtual void DoAction() = 0;
};

// A slot of a scene component: any registered implementation with its own fields ("$type" names
// it in the scene file), or empty, when nothing runs.
using MachineActionSlot = std::shared_ptr<IMachineAction>;

}  // namespace Gravik
