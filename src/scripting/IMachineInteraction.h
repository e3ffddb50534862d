#pragma once
#include <memory>

namespace engine {
class SceneObject;
}

namespace Gravik {

// An action that is told what set its sensing part off: the player for buttons and switches, the
// entering object for sensors, the hero for hero triggers. The interactor may be null.
class IMachineInteraction {
public:
    virtual ~IMachineInteraction() = default;
    virtual void DoAction(engine::SceneObject* interactor) = 0;
};

using MachineInteractionSlot = std::shared_ptr<IMachineInteraction>;

}  // namespace Gravik
