/*
 * Moves a character over the path grid in steps of Snap. A request turns the character,
 * CanMoveForward tests the nodes ahead and MoveForward fixes nextPosition; Tick then slides toward
 * it and CancelMove lands exactly on it. Landing starts the next entry of queuedMoved or, with the
 * queue empty, ends a dash and takes up a waiting one. Dashes and queued walks share that queue,
 * and dash steps are told apart by their speed. LateUpdate raises a moved event that was put off
 * during the frame.
 */
#include "ai/GridMovement.h"

#include <cmath>

#include "ai/AStarTag.h"
#include "ai/PathGraphUtility.h"
#include "core/scene/TransformX.h"
#include "core/values/Vector3X.h"
#include "engine/path/GridGraph.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

using engine::Time;
using engine::Vector3;
using namespace Gravik;

namespace Gravik {

namespace {

// The comparison is exact, which suits coordinates that have been snapped beforehand.
bool IsWhole(float v) {
    return std::fmod(v, 1.0f) == 0.0f;
}

// Each component -1, 0 or 1, halves away from zero; z dropped.
Vector3 SnapDirection(const Vector3& direction) {
    const Vector3 snapped = Vector3X::Snap(Vector3(direction.x, direction.y, 0), 1.0f);
    // Longer input is cut to one step per axis: (3, 0.4) rounds to (3, 0) and becomes (1, 0).
    return {std::clamp(snapped.x, -1.0f, 1.0f), std::clamp(snapped.y, -1.0f, 1.0f), 0};
}

bool NodeTagged(const Vector3& position, bool orStructure) {
    const engine::GridNode* node = PathGraphUtility::GetNode(position);
    // A position without a node, or on an unwalkable one, is refused whatever its tag.
    if (!node || !node->walkable) return false;
    return node->tag == static_cast<uint32_t>(AStarTag::None) ||
           (orStructure && node->tag == static_cast<uint32_t>(AStarTag::Structure));
}

}  // namespace

bool GridMovement::IsWalkable(const Vector3& position) {
    return NodeTagged(position, false);
}

bool GridMovement::IsDashable(const Vector3& position) {
    return NodeTagged(position, true);
}

bool GridMovement::IsTraversable(const Vector3& position, bool dash) {
    return dash ? IsDashable(position) : IsWalkable(position);
}

void GridMovement::Move(Vector3 direction) {
    MoveInternal(direction, Speed);
}

void GridMovement::QueueMove(Vector3 direction, int units) {
    QueueMoveInternal(direction, Speed, units);
}

void GridMovement::QueueMoveInternal(Vector3 direction, float speed, int units) {
    if (Snap <= 0) return;
    // Units become whole steps and a remainder is dropped: with Snap 0.5, 3 units give 6 steps and
    // 1.2 units give 2.
    const int steps = static_cast<int>(std::floor(static_cast<float>(units) / Snap));
    for (int i = 0; i < steps; ++i) queuedMoved.push_back({direction, speed});
}

// Returns whether a step began. The character turns and the moved event is raised even when the
// way is blocked or a step is under way; that step keeps its nextPosition.
bool GridMovement::MoveInternal(Vector3 direction, float speed) {
    if (!enabled() || !IsValidDirection(direction)) return false;
    const Vector3 snapped = SnapDirection(direction);
    // Analog input below a half in both axes: a turn to face nowhere would leave building and
    // attacks without a direction.
    if (!IsValidDirection(snapped)) return false;
    PreviousDirection = CurrentDirection;
    CurrentDirection = Facing = snapped;
    const bool step = CanMoveForward(false);
    if (step) MoveForward(speed);
    // The event is raised right here, so one still waiting for LateUpdate is dropped.
    dispatchMovedEvent = false;
    InvokeMoved();
    return step;
}

// Tests the step along CurrentDirection, and may straighten a blocked diagonal by changing
// CurrentDirection and Facing.
bool GridMovement::CanMoveForward(bool dash) {
    if (IsMoving) return false;
    const float s = Snap;
    const Vector3 p = TransformX::SnapPosition(transform(), s);
    const auto ok = [dash](const Vector3& at) { return IsTraversable(at, dash); };
    float dx = CurrentDirection.x, dy = CurrentDirection.y;
    if (isCurrentDirectionDiagonal()) {
        // Looks ahead to the next whole coordinate on each axis. With Snap 0.5, from (2, 3) going
        // up and right, the tests are b (3, 3), c (2, 4), the corner d (3, 4) and the landing
        // point a (2.5, 3.5); from x 2.5 the offset is only 0.5, again reaching 3.
        const float ox = IsWhole(p.x) ? 2 * s : s;
        const float oy = IsWhole(p.y) ? 2 * s : s;
        const Vector3 a = p + CurrentDirection * s;
        const Vector3 d(p.x + ox * dx, p.y + oy * dy, p.z);
        const Vector3 b(p.x + ox * dx, p.y, p.z);
        const Vector3 c(p.x, p.y + oy * dy, p.z);
        const bool okB = ok(b), okC = ok(c);
        // Both sides must be open as well as the corner, so a diagonal never cuts past a blocked
        // cell.
        if (okB && okC && ok(a) && ok(d)) return true;
        // Slides along the open side instead; when both sides are open but the corner is not, x
        // wins.
        if (okB) {
            dy = 0;
        } else if (okC) {
            dx = 0;
        } else {
            return false;
        }
        CurrentDirection = Facing = Vector3(dx, dy, 0);
    }
    const Vector3 t = p + CurrentDirection * s;
    // On a whole coordinate across the motion one point decides. Halfway between two rows either
    // may carry the step: from (2, 3.5) going right with Snap 0.5, (2.5, 3) or (2.5, 4) is enough.
    if ((dx != 0 && IsWhole(p.y)) || (dy != 0 && IsWhole(p.x))) return ok(t);
    if (dx != 0) return ok(t - Vector3(0, s, 0)) || ok(t + Vector3(0, s, 0));
    return ok(t - Vector3(s, 0, 0)) || ok(t + Vector3(s, 0, 0));
}

void GridMovement::MoveForward(float speed) {
    currentSpeed = speed;
    previousPosition = transform().position();
    nextPosition = previousPosition + CurrentDirection * Snap;
    IsMoving = true;
}

void GridMovement::Dash(Vector3 direction) {
    if (!enabled()) return;
    if (!canDash()) {
        Move(direction);
        return;
    }
    if (!IsValidDirection(SnapDirection(direction))) direction = Facing;
    if (IsMoving) {
        // Taken when the step ends: while walking the hero is between steps only one frame in several.
        pendingDash_ = direction;
        Move(direction);
        return;
    }
    PreviousDirection = CurrentDirection;
    CurrentDirection = Facing = SnapDirection(direction);
    // Tested before OnDashStarted, so a dash blocked from the outset never starts, though the
    // character has turned.
    if (!CanMoveForward(true)) return;
    OnDashStarted(direction);
    QueueMoveInternal(direction, DashSpeed, DashLength);
}

void GridMovement::CancelMove() {
    if (!IsMoving) return;
    // Stopping finishes the step rather than breaking it off, which keeps the character from
    // resting between grid positions. IsMoving must be false before OnMoveComplete, or the next
    // step would be refused.
    transform().SetPosition(nextPosition);
    IsMoving = false;
    OnMoveComplete();
}

void GridMovement::OnMoveComplete() {
    if (queuedMoved.empty()) {
        CurrentDirection = Vector3(0, 0, 0);
        // The finished dash is closed before a waiting one starts.
        if (IsDashing) OnDashComplete();
        if (pendingDash_) {
            const Vector3 direction = *pendingDash_;
            pendingDash_.reset();
            Dash(direction);
        }
    } else {
        TakeQueued();
    }
    dispatchMovedEvent = true;
}

void GridMovement::TakeQueued() {
    // A copy, because pop_front destroys the entry.
    const QueuedMove next = queuedMoved.front();
    queuedMoved.pop_front();
    const bool stepped = MoveInternal(next.direction, next.speed);
    if (IsDashing && next.speed != DashSpeed) {
        // A walk queued behind a dash ends the dash as it starts.
        OnDashComplete();
    } else if (IsDashing && !stepped && !IsMoving) {
        // A dash step that was refused ends the dash at the obstacle.
        EndRefusedDash();
    }
}

void GridMovement::EndRefusedDash() {
    while (!queuedMoved.empty() && queuedMoved.front().speed == DashSpeed) queuedMoved.pop_front();
    OnDashComplete();
}

void GridMovement::Tick() {
    if (IsMoving) {
        transform().SetPosition(
            Vector3::MoveTowards(transform().position(), nextPosition, currentSpeed * Time::deltaTime()));
        // The small tolerance counts as arrival, and CancelMove then sets the exact position.
        if (Vector3::Distance(transform().position(), nextPosition) < 0.001f) CancelMove();
    }
    // Starts a queue filled while standing; after a landing, CancelMove has normally begun the
    // next step already.
    if (!IsMoving && !queuedMoved.empty()) TakeQueued();
    Movement::Tick();
}

void GridMovement::LateUpdate() {
    // After a turn without a step the direction goes back to zero, while Facing keeps the turn.
    if (!IsMoving && IsValidDirection(CurrentDirection) && queuedMoved.empty()) {
        CurrentDirection = Vector3(0, 0, 0);
        dispatchMovedEvent = true;
    }
    if (dispatchMovedEvent) {
        dispatchMovedEvent = false;
        InvokeMoved();
    }
}

}  // namespace Gravik

GRAVIK_REFLECT(GridMovement, "GridMovement") {
    type.Base<Movement>()
        .Field("dispatchMovedEvent", &GridMovement::dispatchMovedEvent)
        .Field("previousPosition", &GridMovement::previousPosition)
        .Field("nextPosition", &GridMovement::nextPosition);
}
