#pragma once
#include <limits>

#include "engine/base/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"

namespace Gravik {

// Leaves a trail: a copy of the template, under the Particles container, each time the object has
// moved `Spacing` from the last copy. The first frame always places one.
class InstantiateOverDistance : public engine::Behaviour {
public:
    float Spacing = 0.0f;
    engine::Handle<engine::SceneObject> Template;
    engine::Vector3 mostRecentPosition{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                                       0.0f};

    void Update() override;

private:
    bool reportedMissingTemplate_ = false;
};

}  // namespace Gravik
