#pragma once
#include "engine/base/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Event.h"

namespace Gravik {

// The hero's movement, registered for entity 0. Not built yet: the state other subsystems read and
// the dash events they hear; the dash itself moves nothing, so neither event is raised in play.
class Movement : public engine::Behaviour {
public:
    // A dash is allowed now.
    bool IsDashEnabled = true;
    // The direction the hero faces.
    engine::Vector3 Facing{0, -1, 0};

    // The dash direction.
    engine::Event<engine::Vector3> DashStarted;
    engine::Event<> DashEnded;

    virtual void Dash(engine::Vector3 direction) { (void)direction; }

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Gravik
