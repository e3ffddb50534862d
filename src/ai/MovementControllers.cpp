/*
 * Turns player input into calls on the hero's Movement, from axes and buttons, an on-screen stick,
 * or a path to a chosen cell. The first two controllers look the mover up in Start, because it
 * registers itself in Awake, while the path walker takes the one on its own object. The path
 * walker goes from TryMoveTo through RequestPath, which waits for the path system, to FollowPath,
 * which steers point by point. MovementControllerManager enables either the axis controller or the
 * path walker, and movement input brings the first one back.
 */
#include "ai/MovementControllers.h"

#include "ai/AStarTag.h"
#include "core/scene/RaycastUtility2D.h"
#include "core/values/Vector3X.h"
#include "engine/input/InputSystem.h"
#include "engine/path/Path.h"
#include "engine/path/PathSystem.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/touch/VirtualJoystick.h"
#include "engine/ui/Image.h"
#include "services/input/InputConsts.h"
#include "services/input/InputManager.h"
#include "services/input/PlayerX.h"
#include "services/session/SaveFileManager.h"
#include "services/settings/ApplicationUtility.h"
#include "shared/EntityManager.h"

using engine::Vector2;
using engine::Vector3;
using namespace Gravik;

namespace Gravik {

void RPGMovementController::Awake() {
    EntityManager::Register<RPGMovementController>(0, this);
    player_ = engine::InputSystem::GetPlayer(0);
}

void RPGMovementController::Start() {
    movement = EntityManager::Get<Movement>(0);
    if (ApplicationUtility::IsMobilePlatform()) SetEnabled(false);
}

// Without a player the axis is zero and still goes to the mover, so releasing the keys is reported
// like any other input. Dash gets the same axis, which may be zero too.
void RPGMovementController::Update() {
    if (!movement) return;
    const Vector2 axis = player_ ? PlayerX::GetMovementAxis(*player_) : Vector2(0, 0);
    direction = Vector3(axis.x, axis.y, 0);
    if (movement->IsDashEnabled && player_ && player_->GetButtonDown(InputConsts::Action::Dash))
        movement->Dash(direction);
    else
        movement->Move(direction);
}

void RPGMovementController::OnDestroy() {
    EntityManager::Unregister<RPGMovementController>(this, 0);
}

void MobileMovementController::Awake() {
    EntityManager::Register<MobileMovementController>(0, this);
    joystick = sceneObject().GetComponent<engine::VirtualJoystick>();
    // Both lists grow together: imageColors[i] is the starting colour of images[i], and LateUpdate
    // relies on the shared index.
    for (engine::Image* image : sceneObject().GetComponentsInChildren<engine::Image>(true)) {
        images.emplace_back(image);
        imageColors.push_back(image->color);
    }
}

void MobileMovementController::Start() {
    movement = EntityManager::Get<Movement>(0);
    if (!ApplicationUtility::IsMobilePlatform()) SetEnabled(false);
    const SaveFile save = SaveFileManager::ReadOnlyState();
    // Read once, so a later change in the save does not reach this controller.
    isIntroLevel = save.CurrentChapter() == 1 && save.CurrentLevel() == 0;
}

void MobileMovementController::Update() {
    if (!movement) return;
    if (InputManager::IsGameplayInputEnabled() && joystick)
        movement->Move(Vector3(joystick->Horizontal(), joystick->Vertical(), 0));
    else
        movement->Move(Vector3(0, 0, 0));
}

// Writes the recorded colours back each frame of the intro level while gameplay input is on,
// overriding what other code set before. Images that are gone are skipped.
void MobileMovementController::LateUpdate() {
    if (!isIntroLevel || !InputManager::IsGameplayInputEnabled()) return;
    for (size_t i = 0; i < images.size(); ++i)
        if (images[i]) images[i]->color = imageColors[i];
}

// Keeps the mover from being left with the last stick value. The mover is null if this runs before
// Start.
void MobileMovementController::OnDisable() {
    if (movement) movement->Move(Vector3(0, 0, 0));
}

void MobileMovementController::OnDestroy() {
    EntityManager::Unregister<MobileMovementController>(this, 0);
}

void RTSMovementController::Awake() {
    movement = sceneObject().GetComponent<Movement>();
    // Copies a template under a new name and leaves it inactive until there is a target to mark. A
    // missing template gives an empty handle, which ShowIndicators skips.
    const auto make = [this](const engine::Handle<engine::SceneObject>& from, const char* name) {
        engine::SceneObject* made = from ? engine::Instantiate(*from) : nullptr;
        if (made) {
            made->SetName(name);
            made->SetActive(false);
        }
        return engine::Handle<engine::SceneObject>(made);
    };
    indicator = make(IndicatorTemplate, "Indicator");
    targetTile = make(TargetTileTemplate, "TargetTile");
}

// Works in whole cells with z dropped, so positions within one cell are the same request. Only a
// pending cell counts as a repeat: once RequestPath has taken it, the same cell can be asked for
// again.
void RTSMovementController::TryMoveTo(Vector3 position) {
    const Vector3 cell = Vector3X::Snap(Vector3(position.x, position.y, 0), 1.0f);
    if (newTarget && *newTarget == cell) return;
    if (cell == Vector3X::Snap(Vector3(transform().position().x, transform().position().y, 0), 1.0f)) return;
    // Walls (14, 27) and the interface (5).
    if (RaycastUtility2D::WorldPointRaycast(Vector2(cell.x, cell.y), {14, 27, 5})) return;
    newTarget = cell;
    // Has to follow the assignment, since the markers are placed at newTarget.
    ShowIndicators(true);
}

void RTSMovementController::Update() {
    // One request runs at a time, and a hero on a path finishes the step in progress first, so the
    // new path starts from where that step ends.
    if (newTarget && !requesting_ && !(isFollowingPath() && movement && movement->IsMoving))
        StartRoutine(RequestPath(*newTarget));
    // Runs during a request too, so the old path is walked until the new one replaces it.
    FollowPath();
}

// Takes the target by value, because the body resets newTarget, from which the caller passed it.
engine::Routine RTSMovementController::RequestPath(Vector3 target) {
    engine::PathSystem* paths = engine::PathSystem::active();
    // Leaves newTarget set, so Update tries again on a later frame.
    if (!paths) co_return;
    requesting_ = true;
    auto request = std::make_shared<engine::Path>();
    request->startPoint = transform().position();
    request->endPoint = target;
    // A bit mask with one bit per tag; only the bit for None is set.
    request->traversableTags = 1u << static_cast<uint32_t>(AStarTag::None);
    currentTarget = target;
    // Cleared before the wait, so a cell asked for meanwhile is kept as the next destination.
    newTarget.reset();
    paths->StartPath(request);
    const engine::Until answered{[request] { return request->IsDone(); }};
    co_await answered;
    requesting_ = false;
    // A failed search keeps the path being walked and is not repeated, as newTarget is already
    // cleared.
    if (request->error || request->vectorPath.empty()) co_return;
    path = request;
    TargetUpdated.Invoke(request->vectorPath.back());
    points_ = request->vectorPath;
    // Point 0 is where the search began, so walking starts at point 1. A path of one point leaves
    // nothing to follow.
    next_ = 1;
}

void RTSMovementController::FollowPath() {
    if (!movement) return;
    if (!isFollowingPath()) {
        movement->NoMove();
        return;
    }
    const Vector3 at = transform().position();
    const Vector3 to = points_[next_];
    movement->Move(Vector3(to.x - at.x, to.y - at.y, 0).normalized());
    // The index moves on only within 0.1 of the point, because && skips the increment otherwise.
    // With three points the hero heads for 1, then 2, and arrives when next_ becomes 3.
    if (Vector3::Distance(Vector3(at.x, at.y, 0), Vector3(to.x, to.y, 0)) < 0.1f &&
        ++next_ == points_.size()) {
        // Raised before DropPath, so listeners can still read the path; a newTarget set by one of
        // them is cleared right after.
        DestinationReached.Invoke();
        DropPath();
    }
}

void RTSMovementController::DropPath() {
    path.reset();
    points_.clear();
    // With no points, an index of 0 makes isFollowingPath false, and FollowPath then calls NoMove.
    next_ = 0;
    newTarget.reset();
    ShowIndicators(false);
}

void RTSMovementController::ClearPath(bool callback) {
    DropPath();
    if (callback) MovementCancelled.Invoke();
}

// Each marker is switched off first, so it is placed while inactive. Showing without a pending
// target only hides them.
void RTSMovementController::ShowIndicators(bool show) {
    for (const auto& marker : {indicator, targetTile}) {
        if (!marker) continue;
        marker->SetActive(false);
        if (show && newTarget) {
            marker->transform().SetPosition(*newTarget);
            marker->SetActive(true);
        }
    }
}

void MovementControllerManager::Start() {
    player_ = engine::InputSystem::GetPlayer(0);
    rpgController = sceneObject().GetComponent<RPGMovementController>();
    rtsController = sceneObject().GetComponent<RTSMovementController>();
    SwitchToRpg();
}

void MovementControllerManager::SwitchToRts() {
    state = 1;
    if (rpgController) rpgController->SetEnabled(false);
    if (rtsController) rtsController->SetEnabled(true);
}

void MovementControllerManager::Update() {
    // In state 1 the first movement input hands control back to the axes.
    if (state == 1 && CanSwitchToRpg()) SwitchToRpg();
}

void MovementControllerManager::SwitchToRpg() {
    state = 0;
    // The axis controller disables itself on a mobile platform, and enabling it here would undo
    // that.
    if (rpgController && !ApplicationUtility::IsMobilePlatform()) rpgController->SetEnabled(true);
    if (rtsController) rtsController->SetEnabled(false);
}

bool MovementControllerManager::CanSwitchToRpg() const {
    // Uses the same limit as Movement::IsValidDirection; without a player the answer is no.
    return player_ && PlayerX::GetMovementAxis(*player_).sqrMagnitude() >= 1e-10f;
}

}  // namespace Gravik

GRAVIK_REFLECT(RPGMovementController, "RPGMovementController") {
    type.Base<engine::Behaviour>().Interface<IDestroyOnDie>().Field("PlayerID",
                                                                    &RPGMovementController::PlayerID);
}

GRAVIK_REFLECT(MobileMovementController, "MobileMovementController") {
    type.Base<engine::Behaviour>().Field("isIntroLevel", &MobileMovementController::isIntroLevel);
}

GRAVIK_REFLECT(RTSMovementController, "RTSMovementController") {
    type.Base<engine::Behaviour>()
        .Interface<IDestroyOnDie>()
        .Field("IndicatorTemplate", &RTSMovementController::IndicatorTemplate)
        .Field("TargetTileTemplate", &RTSMovementController::TargetTileTemplate);
}

GRAVIK_REFLECT(MovementControllerManager, "MovementControllerManager") {
    type.Base<engine::Behaviour>().Field("state", &MovementControllerManager::state);
}
