#pragma once
#include <cstdint>

#include "engine/base/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"

namespace Gravik {

class Build;
class RTSMovementController;

// Building at the pointer: the wheel steps through the slots, a left click on a cell where the
// selected tower can stand plans it there and sends the hero with the point-and-click mover, and the
// tower is built when the hero arrives; a right click recalls the tower on the cell. Clicks count
// only while gameplay input is on. Acts only while enabled.
class RTSBuildController : public engine::Behaviour {
public:
    static constexpr int PlanButton = 0;
    static constexpr int RecallButton = 1;

    int32_t towerToBuild = -1;
    bool hasBuildPlanned = false;
    bool hasRequestedMovement = false;

    // ---- Events.
    // The slot and the found path's last point.
    engine::Event<int32_t, engine::Vector3> BuildPlanned;
    // After the hero arrived and the build was tried.
    engine::Event<> BuildCompleted;
    // Whenever a plan ends, arrival included (then just before BuildCompleted).
    engine::Event<> BuildCancelled;

    // Plans the selected slot's tower on the position's cell when it can stand there; false when not.
    bool TryPlanBuild(engine::Vector3 position);
    // Ends a plan in progress; nothing without one.
    void CancelPlan();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnPowerStonesUpdated(int32_t numPowerStones);
    void OnTargetUpdated(engine::Vector3 position);
    void OnDestinationReached();
    void OnMovementCancelled();
    void Subscribe();
    void Unsubscribe();

    engine::Handle<Build> build;
    engine::Handle<RTSMovementController> moveController;
};

}  // namespace Gravik
