/*
 * Keeps the movement state that the hero's movers share: facing, speed, and the dash with its
 * cooldown and events. Awake registers the mover for entity 0 and Begin subscribes to building,
 * attacks and the input switch; OnDestroy undoes both. Each Update calls Tick, which runs the
 * cooldown down, while OnDashStarted and OnDashComplete have to bracket a dash, since the second
 * one restores the speed and starts that cooldown.
 */
#include "ai/Movement.h"

#include "audio/SoundUtility.h"
#include "combat/Attack.h"
#include "core/scene/ComponentX.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "services/input/InputManager.h"
#include "shared/EntityManager.h"
#include "towers/Build.h"

using engine::Time;
using engine::Vector2;
using engine::Vector3;
using namespace Gravik;

namespace Gravik {

// Compares the squared length, so the limit is a length of 0.00001: 0.001 squares to 1e-6 and
// passes, 0.000001 squares to 1e-12 and does not.
bool Movement::IsValidDirection(const Vector3& direction) {
    return direction.sqrMagnitude() >= 1e-10f;
}

void Movement::Awake() {
    EntityManager::Register<Movement>(0, this);
}

void Movement::Start() {
    Begin();
}

// Build and attack are optional. Every handler added here needs its counterpart in OnDestroy.
void Movement::Begin() {
    Facing = Vector3(0, -1, 0);
    build = sceneObject().GetComponent<Build>();
    if (build) build->TowerBuilt.Add(this, &Movement::OnTowerBuilt);
    attack = sceneObject().GetComponentInChildren<Attack>(true);
    if (attack) attack->Attacked.Add(this, &Movement::OnAttacked);
    InputManager::IsGameplayInputEnabledChanged.Add(this, &Movement::OnIsGameplayInputEnabledChanged);
}

void Movement::Update() {
    Tick();
}

void Movement::OnDestroy() {
    EntityManager::Unregister<Movement>(this, 0);
    if (build) build->TowerBuilt.Remove(this, &Movement::OnTowerBuilt);
    if (attack) attack->Attacked.Remove(this, &Movement::OnAttacked);
    // The event is static and can outlive this mover, so a handler left behind would point at a
    // destroyed object.
    InputManager::IsGameplayInputEnabledChanged.Remove(this, &Movement::OnIsGameplayInputEnabledChanged);
}

void Movement::Tick() {
    HandleDashCooldown();
}

// With 0.01 left and a frame of 0.016 the timer falls to -0.006, is set to 0 and raises
// DashRecharged once, as the next call returns at the top. DashChargeUpdated comes last, so
// listeners also get the final 0.
void Movement::HandleDashCooldown() {
    if (dashTimer <= 0) return;
    dashTimer -= Time::deltaTime();
    if (dashTimer <= 0) {
        dashTimer = 0;
        DashRecharged.Invoke();
        SoundUtility::PlaySound3DAtVector3AndForget("CharacterGravikDashRecharge", transform().position());
    }
    DashChargeUpdated.Invoke(dashTimer, DashCooldown, dashChargePercent());
}

// State and speed change before the event, so listeners already see the dash as running.
void Movement::OnDashStarted(Vector3 direction) {
    IsDashing = true;
    currentSpeed = DashSpeed;
    InvokeDashStarted(direction);
    SoundUtility::PlaySound3DAtVector3AndForget("CharacterGravikDash", transform().position());
}

void Movement::OnDashComplete() {
    IsDashing = false;
    currentSpeed = Speed;
    InvokeDashEnded();
    // The cooldown counts from the end of the dash, and is set after DashEnded has been raised.
    dashTimer = DashCooldown;
}

void Movement::InvokeMoved() {
    Moved.Invoke(Vector2(CurrentDirection.x, CurrentDirection.y), Vector2(Facing.x, Facing.y));
}

void Movement::InvokeDashStarted(Vector3 direction) {
    DashStarted.Invoke(Vector2(direction.x, direction.y), Vector2(Facing.x, Facing.y));
}

void Movement::InvokeDashEnded() {
    DashEnded.Invoke(Vector2(0, 0), Vector2(Facing.x, Facing.y));
}

void Movement::OnAttacked(Vector2 direction) {
    // An attack without a direction keeps the old facing.
    if (direction.sqrMagnitude() >= 1e-10f) Facing = Vector3(direction.x, direction.y, 0);
}

void Movement::OnIsGameplayInputEnabledChanged(bool enabled) {
    if (!enabled) CancelMove();
}

// Building holds the mover disabled for a delay of 0.5.
void Movement::OnTowerBuilt(int32_t, int32_t) {
    SetEnabled(false);
    ComponentX::DoIn(
        this, [this](const CallArgs&) { SetEnabled(true); }, 0.5f);
}

}  // namespace Gravik

GRAVIK_REFLECT(Movement, "Movement") {
    type.Base<engine::Behaviour>()
        .Interface<IDestroyOnDie>()
        .Field("Speed", &Movement::Speed)
        .Field("DashSpeed", &Movement::DashSpeed)
        .Field("DashLength", &Movement::DashLength)
        .Field("DashCooldown", &Movement::DashCooldown)
        .Field("Snap", &Movement::Snap)
        .Field("IsDashEnabled", &Movement::IsDashEnabled)
        .Field("PreviousDirection", &Movement::PreviousDirection)
        .Field("CurrentDirection", &Movement::CurrentDirection)
        .Field("Facing", &Movement::Facing)
        .Field("IsMoving", &Movement::IsMoving)
        .Field("IsDashing", &Movement::IsDashing)
        .Field("dashTimer", &Movement::dashTimer)
        .Field("currentSpeed", &Movement::currentSpeed);
}
