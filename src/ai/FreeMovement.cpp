/*
 * Moves a rigid body continuously instead of from cell to cell. Move and Dash only record the
 * wanted direction and state; FixedUpdate turns them into motion at each physics step, adding
 * BonusDirection. Two timed routines end what was begun: one completes a dash, the other cancels a
 * queued walk and lifts lockMovement. Two directions are kept side by side, the exact unit
 * direction for motion and the snapped CurrentDirection for facing.
 */
#include "ai/FreeMovement.h"

#include <cmath>

#include "core/scene/ComponentX.h"
#include "core/values/Vector3X.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"

using engine::Time;
using engine::Vector2;
using engine::Vector3;
using namespace Gravik;

namespace Gravik {

void FreeMovement::Begin() {
    Movement::Begin();
    rigidbody2d = sceneObject().GetComponent<engine::Rigidbody2D>();
}

void FreeMovement::FixedUpdate() {
    if (IsDashing) BonusDirection = Vector2(0, 0);
    if (!rigidbody2d) return;
    // BonusDirection is multiplied by currentSpeed as well: a bonus of (0.5, 0) at speed 4 pulls 2
    // units per second, even when direction is zero.
    const Vector2 motion = (direction + BonusDirection) * (currentSpeed * Time::fixedDeltaTime());
    rigidbody2d->MovePosition(rigidbody2d->position() + motion);
}

void FreeMovement::MoveOrDashInternal(Vector3 d) {
    const Vector2 flat(d.x, d.y);
    direction = flat.sqrMagnitude() > 0 ? flat.normalized() : Vector2(0, 0);
    PreviousDirection = CurrentDirection;
    CurrentDirection = Vector3X::SnapDirection(Vector3(d.x, d.y, 0));
    if (IsValidDirection(CurrentDirection)) UpdateFacing();
    IsMoving = IsValidDirection(d);
}

void FreeMovement::UpdateFacing() {
    if (direction.sqrMagnitude() == 0) return;
    // Facing takes one axis only, the longer one, and an exact diagonal faces up or down.
    Facing = std::fabs(direction.x) > std::fabs(direction.y) ? Vector3(CurrentDirection.x, 0, 0)
                                                             : Vector3(0, CurrentDirection.y, 0);
}

void FreeMovement::Move(Vector3 d) {
    if (!enabled() || IsDashing || lockMovement) return;
    currentSpeed = Speed;
    MoveOrDashInternal(d);
    InvokeMoved();
}

void FreeMovement::Dash(Vector3 d) {
    if (!enabled() || lockMovement) return;
    if (!canDash()) {
        Move(d);
        return;
    }
    // A dash without a direction goes where the character faces.
    if (!IsValidDirection(d)) d = Facing;
    OnDashStarted(d);
    MoveOrDashInternal(d);
    dashRoutine_ = ComponentX::DoIn(
        this, [this](const CallArgs&) { OnDashComplete(); }, DashDuration());
    InvokeMoved();
}

void FreeMovement::OnDashComplete() {
    // Stops the timer too when the dash ends before it fires, so that it cannot cut a later dash
    // short.
    if (dashRoutine_) StopRoutine(dashRoutine_);
    dashRoutine_ = {};
    direction = Vector2(0, 0);
    BonusDirection = Vector2(0, 0);
    Movement::OnDashComplete();
}

void FreeMovement::QueueMove(Vector3 d, int units) {
    // The request must come before the lock, since Move returns at once while lockMovement is set.
    // Six units at Speed 3 hold the lock for 2 seconds.
    Move(d);
    lockMovement = true;
    const float seconds = Speed > 0 ? static_cast<float>(units) / Speed : 0.0f;
    ComponentX::DoIn(
        this,
        [this](const CallArgs&) {
            CancelMove();
            lockMovement = false;
        },
        seconds);
}

void FreeMovement::CancelMove() {
    if (!IsMoving) return;
    IsMoving = false;
    // Must run before the two directions are cleared, because it reads both; Facing thus outlives
    // the stop.
    UpdateFacing();
    CurrentDirection = Vector3(0, 0, 0);
    direction = Vector2(0, 0);
    InvokeMoved();
}

}  // namespace Gravik

GRAVIK_REFLECT(FreeMovement, "FreeMovement") {
    type.Base<Movement>()
        .Field("BonusDirection", &FreeMovement::BonusDirection)
        .Field("lockMovement", &FreeMovement::lockMovement)
        .Field("direction", &FreeMovement::direction);
}
