#pragma once
#include <memory>

namespace engine {
class SceneObject;
}

namespace Gravik {

// A condition, evaluated anew on every call, with no side effects.
class IInteractionRequirement {
public:
    virtual ~IInteractionRequirement() = default;
    virtual bool IsRequirementMet() = 0;
};

// A condition on the object that sets a sensor off.
class IInteractorRequirement {
public:
    virtual ~IInteractorRequirement() = default;
    virtual bool IsRequirementMet(engine::SceneObject* interactor) = 0;
};

using InteractionRequirementSlot = std::shared_ptr<IInteractionRequirement>;
using InteractorRequirementSlot = std::shared_ptr<IInteractorRequirement>;

// An optional requirement that is missing counts as met.
inline bool IsOptionalRequirementMet(const InteractionRequirementSlot& requirement) {
    return !requirement || requirement->IsRequirementMet();
}

}  // namespace Gravik
