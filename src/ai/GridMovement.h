#pragma once
#include <deque>
#include <optional>

#include "ai/Movement.h"

namespace Gravik {

// The hero's normal mover: steps of Snap world units in eight directions over the level's path graph.
// A walking step needs nodes tagged None, a dash also starts toward Structure; diagonals slide along
// a blocked side, and a hero between two node rows passes when either is free. Dashes and scripted
// walks are queued steps.
class GridMovement : public Movement {
public:
    struct QueuedMove {
        engine::Vector3 direction;
        float speed = 0;
    };
    std::deque<QueuedMove> queuedMoved;
    bool dispatchMovedEvent = false;
    engine::Vector3 previousPosition{0, 0, 0};
    engine::Vector3 nextPosition{0, 0, 0};

    void Dash(engine::Vector3 direction) override;
    void QueueMove(engine::Vector3 direction, int units) override;
    void Move(engine::Vector3 direction) override;
    // Puts the hero on the end of the step in progress at once; the queue goes on.
    void CancelMove() override;

    // Appends units / Snap steps (rounded down); starts nothing itself.
    void QueueMoveInternal(engine::Vector3 direction, float speed, int units);
    // One request: turns the hero and, when it may, starts a step. A direction that rounds to zero is
    // no request. True when a step started.
    bool MoveInternal(engine::Vector3 direction, float speed);
    // Whether a step in CurrentDirection may start now; may turn a diagonal into the side it slides
    // along. Snaps the hero to the grid when it is between steps.
    bool CanMoveForward(bool dash);
    bool CanWalkForward() { return CanMoveForward(false); }
    bool CanDashForward() { return CanMoveForward(true); }
    bool isCurrentDirectionDiagonal() const { return CurrentDirection.magnitude() > 1; }

    // The node there exists, is walkable and is tagged None (a dash also takes Structure).
    static bool IsWalkable(const engine::Vector3& position);
    static bool IsDashable(const engine::Vector3& position);
    static bool IsTraversable(const engine::Vector3& position, bool dash);

protected:
    void Tick() override;
    void LateUpdate() override;

private:
    void MoveForward(float speed);
    void OnMoveComplete();
    void TakeQueued();
    // A dash step that cannot be taken ends the dash: its other steps are dropped.
    void EndRefusedDash();

    // A dash asked for during a step, started when that step ends.
    std::optional<engine::Vector3> pendingDash_;
};

}  // namespace Gravik
