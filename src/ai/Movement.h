#pragma once
#include <cstdint>

#include "core/objects/IDestroyOnDie.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"

namespace Gravik {

class Attack;
class Build;

// The hero's mover, registered for entity 0: speeds, dash settings, directions, facing, the dash's
// start, end and cooldown, and the events the rest of the game follows the hero by. GridMovement and
// FreeMovement move the hero; this base moves nothing.
class Movement : public engine::Behaviour, public IDestroyOnDie {
public:
    float Speed = 0;
    float DashSpeed = 0;
    int32_t DashLength = 0;
    float DashCooldown = 0;
    // The grid step of the grid mover.
    float Snap = 0.5f;
    // Whether the controllers may ask for dashes (the dash upgrade sets it); Dash itself ignores it.
    bool IsDashEnabled = false;
    engine::Vector3 PreviousDirection{0, 0, 0};
    // The step in progress or just asked for; zero when standing.
    engine::Vector3 CurrentDirection{0, 0, 0};
    engine::Vector3 Facing{0, -1, 0};
    bool IsMoving = false;
    bool IsDashing = false;
    // Seconds of cooldown left; 0 is ready.
    float dashTimer = 0;
    engine::Handle<Build> build;
    float currentSpeed = 0;
    engine::Handle<Attack> attack;

    // (direction, facing), x and y.
    engine::Event<engine::Vector2, engine::Vector2> Moved;
    engine::Event<engine::Vector2, engine::Vector2> DashStarted;
    // Its direction is always zero.
    engine::Event<engine::Vector2, engine::Vector2> DashEnded;
    // (dashTimer, dashCooldown, dashChargePercent), each frame of the cooldown.
    engine::Event<float, float, float> DashChargeUpdated;
    engine::Event<> DashRecharged;

    float MoveDuration() const { return Speed > 0 ? 1.0f / Speed : 0.0f; }
    float DashDuration() const { return DashSpeed > 0 ? DashLength / DashSpeed : 0.0f; }
    bool canDash() const { return !IsDashing && dashTimer == 0; }
    float dashChargePercent() const { return DashCooldown > 0 ? 1 - dashTimer / DashCooldown : 1.0f; }

    // ---- Requests. A zero dash direction dashes the way the hero faces; a dash that cannot start now
    // is a move request. Move is the controllers' request of every frame, zero meaning none (the free
    // mover stops on it). QueueMove walks `units` world units at Speed.
    virtual void Dash(engine::Vector3 direction) { (void)direction; }
    virtual void QueueMove(engine::Vector3 direction, int units) { (void)direction, (void)units; }
    virtual void Move(engine::Vector3 direction) { (void)direction; }
    // Ends the motion in progress at once.
    virtual void CancelMove() {}
    void Dash() { Dash(Facing); }
    void NoMove() { Move(engine::Vector3(0, 0, 0)); }
    void MoveX(float d) { Move(engine::Vector3(d, 0, 0)); }
    void MoveY(float d) { Move(engine::Vector3(0, d, 0)); }

    static bool IsValidDirection(const engine::Vector3& direction);

    // ---- What the hero's other parts tell the mover.
    // A non-zero attack direction turns the hero that way; zero (an attack cancelled) does not.
    void OnAttacked(engine::Vector2 direction);
    void OnIsGameplayInputEnabledChanged(bool enabled);
    // Switches the mover off for half a second; each tower built starts its own delay.
    void OnTowerBuilt(int32_t entityID, int32_t towerIndex);

    void InvokeMoved();
    void InvokeDashStarted(engine::Vector3 direction);
    void InvokeDashEnded();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The first frame: facing down and the subscriptions.
    virtual void Begin();
    // Each frame while switched on: the dash cooldown.
    virtual void Tick();
    virtual void OnDashComplete();
    void OnDashStarted(engine::Vector3 direction);
    void HandleDashCooldown();
};

}  // namespace Gravik
