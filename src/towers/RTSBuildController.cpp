/*
 * Carries a tower plan from click to construction, driven by events from the mover and Build.
 * TryPlanBuild subscribes and asks for movement; the first TargetUpdated confirms the plan and
 * fixes its tower, and DestinationReached tries to build it. A later TargetUpdated means the hero
 * was sent elsewhere and ends the plan, as do cancelled movement and too few green stones.
 * CancelPlan clears hasBuildPlanned and detaches the handlers together, so later movement is no
 * longer taken for part of a plan.
 */
#include "towers/RTSBuildController.h"

#include "ai/MovementControllers.h"
#include "engine/input/Input.h"
#include "engine/reflect/Reflect.h"
#include "services/input/InputManager.h"
#include "towers/Build.h"

using namespace engine;
using namespace Gravik;

namespace Gravik {

void RTSBuildController::Start() {
    build = GetComponent<Build>();
    moveController = GetComponent<RTSMovementController>();
}

void RTSBuildController::Update() {
    Build* b = build.get();
    if (!b) return;
    // The wheel is read ahead of the gameplay input check, so the selection can change while
    // clicks are ignored.
    if (const float scroll = Input::GetAxisRaw("Mouse ScrollWheel"); scroll != 0)
        b->TrySelectTower(scroll > 0 ? b->NextTower() : b->PreviousTower());
    if (!InputManager::IsGameplayInputEnabled()) return;
    const Vector3 cursor = InputManager::MouseWorldPosition();
    if (Input::GetMouseButtonDown(PlanButton)) TryPlanBuild(cursor);
    if (Input::GetMouseButtonDown(RecallButton)) b->TryRecallTowerAtPosition(cursor);
}

bool RTSBuildController::TryPlanBuild(Vector3 position) {
    Build* b = build.get();
    RTSMovementController* mover = moveController.get();
    if (!b || !mover || !b->CanBuildTowerAtPosition(position)) return false;
    // Reached only once the new spot is accepted, so a rejected click leaves a running plan alone.
    // Ending the old plan first also keeps the handlers from being added twice.
    CancelPlan();
    hasBuildPlanned = true;
    hasRequestedMovement = true;
    Subscribe();
    // The flags and handlers are in place before this call, so a TargetUpdated raised inside it is
    // already taken as this plan's own.
    mover->TryMoveTo(position);
    return true;
}

void RTSBuildController::CancelPlan() {
    if (!hasBuildPlanned) return;
    hasBuildPlanned = false;
    Unsubscribe();
    BuildCancelled.Invoke();
}

void RTSBuildController::OnTargetUpdated(Vector3 position) {
    if (!hasRequestedMovement) {
        CancelPlan();
        return;
    }
    hasRequestedMovement = false;
    // The slot is fixed here, so scrolling to another tower while the hero walks does not change
    // what gets built.
    towerToBuild = build ? build->SelectedTower() : -1;
    BuildPlanned.Invoke(towerToBuild, position);
}

void RTSBuildController::OnDestinationReached() {
    // Detaching first means that stone updates raised by the build itself cannot reach this plan.
    // CancelPlan leaves towerToBuild as it was, so the next line can still use it.
    CancelPlan();
    if (Build* b = build.get()) b->TryBuildTower(towerToBuild);
    BuildCompleted.Invoke();
}

void RTSBuildController::OnMovementCancelled() {
    CancelPlan();
}

void RTSBuildController::OnPowerStonesUpdated(int32_t) {
    const Build* b = build.get();
    // Yellow stones do not count here: only green ones are sure to be left when the hero arrives.
    if (b && towerToBuild >= 0 && towerToBuild < Build::NumTowers &&
        b->NumGreenPowerStones() < b->TowerCosts[towerToBuild])
        CancelPlan();
}

void RTSBuildController::Subscribe() {
    if (Build* b = build.get()) b->PowerStonesUpdated.Add(this, &RTSBuildController::OnPowerStonesUpdated);
    if (RTSMovementController* mover = moveController.get()) {
        mover->DestinationReached.Add(this, &RTSBuildController::OnDestinationReached);
        mover->TargetUpdated.Add(this, &RTSBuildController::OnTargetUpdated);
        mover->MovementCancelled.Add(this, &RTSBuildController::OnMovementCancelled);
    }
}

void RTSBuildController::Unsubscribe() {
    if (Build* b = build.get()) b->PowerStonesUpdated.Remove(this, &RTSBuildController::OnPowerStonesUpdated);
    if (RTSMovementController* mover = moveController.get()) {
        mover->DestinationReached.Remove(this, &RTSBuildController::OnDestinationReached);
        mover->TargetUpdated.Remove(this, &RTSBuildController::OnTargetUpdated);
        mover->MovementCancelled.Remove(this, &RTSBuildController::OnMovementCancelled);
    }
}

void RTSBuildController::OnDestroy() {
    // Detaches the handlers of a plan still under way without raising BuildCancelled.
    Unsubscribe();
}

}  // namespace Gravik

GRAVIK_REFLECT(Gravik::RTSBuildController, "RTSBuildController") {
    type.Base<engine::Behaviour>()
        .Field("towerToBuild", &RTSBuildController::towerToBuild)
        .Field("hasBuildPlanned", &RTSBuildController::hasBuildPlanned)
        .Field("hasRequestedMovement", &RTSBuildController::hasRequestedMovement);
}
