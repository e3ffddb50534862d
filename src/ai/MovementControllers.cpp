#include "ai/MovementControllers.h"

#include "engine/input/InputSystem.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneObject.h"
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
    EntityManager::Unregister<RPGMovementController>(0);
}

void MobileMovementController::Awake() {
    EntityManager::Register<MobileMovementController>(0, this);
    joystick = sceneObject().GetComponent<engine::VirtualJoystick>();
    for (engine::Image* image : sceneObject().GetComponentsInChildren<engine::Image>(true)) {
        images.emplace_back(image);
        imageColors.push_back(image->color);
    }
}

void MobileMovementController::Start() {
    movement = EntityManager::Get<Movement>(0);
    if (!ApplicationUtility::IsMobilePlatform()) SetEnabled(false);
    const SaveFile save = SaveFileManager::ReadOnlyState();
    isIntroLevel = save.CurrentChapter() == 1 && save.CurrentLevel() == 0;
}

void MobileMovementController::Update() {
    if (!movement) return;
    if (InputManager::IsGameplayInputEnabled() && joystick)
        movement->Move(Vector3(joystick->Horizontal(), joystick->Vertical(), 0));
    else
        movement->Move(Vector3(0, 0, 0));
}

void MobileMovementController::LateUpdate() {
    if (!isIntroLevel || !InputManager::IsGameplayInputEnabled()) return;
    for (size_t i = 0; i < images.size(); ++i)
        if (images[i]) images[i]->color = imageColors[i];
}

void MobileMovementController::OnDisable() {
    if (movement) movement->Move(Vector3(0, 0, 0));
}

void MobileMovementController::OnDestroy() {
    EntityManager::Unregister<MobileMovementController>(0);
}

void MovementControllerManager::Start() {
    player_ = engine::InputSystem::GetPlayer(0);
    rpgController = sceneObject().GetComponent<RPGMovementController>();
    SwitchToRpg();
}

void MovementControllerManager::Update() {
    if (state == 1 && CanSwitchToRpg()) SwitchToRpg();
}

void MovementControllerManager::SwitchToRpg() {
    state = 0;
    if (rpgController && !ApplicationUtility::IsMobilePlatform()) rpgController->SetEnabled(true);
}

bool MovementControllerManager::CanSwitchToRpg() const {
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

GRAVIK_REFLECT(MovementControllerManager, "MovementControllerManager") {
    type.Base<engine::Behaviour>().Field("state", &MovementControllerManager::state);
}
