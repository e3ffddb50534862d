#pragma once
#include "ai/Movement.h"
#include "engine/base/Vector2.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Routine.h"

namespace engine {
class Rigidbody2D;
}

namespace Gravik {

// The hero's mover where outside forces pull it: its rigid body moves continuously toward the request
// at each physics step, plus a BonusDirection that others write (a boss's suction). A zero request
// stops it; a queued walk locks out requests for its length.
class FreeMovement : public Movement {
public:
    // Added to the hero's own motion, in speed units; cleared by a dash.
    engine::Vector2 BonusDirection{0, 0};
    engine::Handle<engine::Rigidbody2D> rigidbody2d;
    bool lockMovement = false;
    // The unit direction of the motion, zero when standing.
    engine::Vector2 direction{0, 0};

    void Dash(engine::Vector3 d) override;
    void QueueMove(engine::Vector3 d, int units) override;
    void Move(engine::Vector3 d) override;
    void CancelMove() override;

protected:
    void Begin() override;
    void FixedUpdate() override;
    void OnDashComplete() override;

private:
    void MoveOrDashInternal(engine::Vector3 d);
    void UpdateFacing();

    engine::RoutineHandle dashRoutine_;
};

}  // namespace Gravik
