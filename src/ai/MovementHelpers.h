#pragma once
#include "engine/anim/Animator.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine {
class Rigidbody2D;
class AvoidanceAgent;
}  // namespace engine

namespace Gravik {

struct RigidBodyX {
    // The velocity turned to the unit direction, its speed kept.
    static void ChangeDirection(engine::Rigidbody2D& body, engine::Vector2 direction);
    // Brakes a body faster than `speed` toward it over the next steps (a force against its motion).
    static void CapSpeed(engine::Rigidbody2D& body, float speed);
};

// Moves its object by Direction (units per second) along its own axes each frame.
class MoveDirection : public engine::Behaviour {
public:
    engine::Vector2 Direction{0, 0};

protected:
    void Update() override;
};

// Sets the hero's walking speed for this level on its first frame.
class SetHeroMovementSpeed : public engine::Behaviour {
public:
    float Speed = 0;

protected:
    void Start() override;
};

// Turns its object so that its x axis points along its motion since the last frame.
class RotateToMovementDirection : public engine::Behaviour {
public:
    engine::Vector3 setRotation{0, 0, 0};
    engine::Vector3 previousPosition{0, 0, 0};

protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;
};

// On an animator state: holds the character's local-avoidance agent still while the state plays.
class StopMovingBehaviour : public engine::StateBehaviour {
public:
    void OnStateEnter(engine::Animator& animator, const engine::AnimStateInfo& state, int layer) override;
    void OnStateUpdate(engine::Animator& animator, const engine::AnimStateInfo& state, int layer) override;
    void OnStateExit(engine::Animator& animator, const engine::AnimStateInfo& state, int layer) override;

private:
    void Lock(engine::Animator& animator, bool locked);
    engine::Handle<engine::AvoidanceAgent> rvoController_;
    bool looked_ = false;
};

}  // namespace Gravik
