#pragma once
#include "engine/base/Vector3.h"
#include "engine/scene/Behaviour.h"

namespace Gravik {

// The hero's movement, registered for entity 0. Not built yet: the state other subsystems read; the
// dash itself moves nothing.
class Movement : public engine::Behaviour {
public:
    // A dash is allowed now.
    bool IsDashEnabled = true;
    // The direction the hero faces.
    engine::Vector3 Facing{0, -1, 0};

    virtual void Dash(engine::Vector3 direction) { (void)direction; }
};

}  // namespace Gravik
