/*
 * Small independent movement pieces: two velocity helpers for physics bodies, three scene
 * components and one animator state that locks an avoidance agent. The turning component is the
 * one that spreads its work over several callbacks: Start records a position, Update derives a
 * rotation from the motion since then, and LateUpdate applies that rotation again.
 */
#include "ai/MovementHelpers.h"

#include <cmath>

#include "ai/Movement.h"
#include "engine/path/Avoidance.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "shared/EntityManager.h"

using engine::Time;
using engine::Vector2;
using engine::Vector3;
using namespace Gravik;

namespace Gravik {

void RigidBodyX::ChangeDirection(engine::Rigidbody2D& body, Vector2 direction) {
    // The speed is read before the velocity is replaced: (3, 4) turned to (0, 1) becomes (0, 5). A
    // body at rest stays at rest, and a direction that is not of unit length scales the speed.
    body.SetVelocity(direction * body.velocity().magnitude());
}

void RigidBodyX::CapSpeed(engine::Rigidbody2D& body, float speed) {
    const Vector2 velocity = body.velocity();
    const float length = velocity.magnitude();
    // The force is the excess speed, pointed backwards: at velocity (6, 8) and a cap of 4, the
    // length is 10 and the force (-3.6, -4.8).
    if (length > speed) body.AddForce(velocity.normalized() * -(length - speed));
}

void MoveDirection::Update() {
    transform().Translate(Vector3(Direction.x, Direction.y, 0) * Time::deltaTime());
}

void SetHeroMovementSpeed::Start() {
    // Tried once; with no Movement found here, the speed stays as it was.
    if (Movement* movement = EntityManager::Get<Movement>(0)) movement->Speed = Speed;
}

void RotateToMovementDirection::Start() {
    // Otherwise the first Update would measure motion from the world origin and turn the object by
    // it.
    previousPosition = transform().position();
}

void RotateToMovementDirection::Update() {
    const Vector3 position = transform().position();
    const Vector3 motion = position - previousPosition;
    // Shorter steps than about 0.00001 units keep the last rotation; atan2(0, 0) would snap a
    // resting object to angle 0.
    if (motion.sqrMagnitude() >= 1e-10f) {
        const float angle = std::atan2(motion.y, motion.x) * 57.29578f;
        transform().SetEulerAngles(Vector3(0, 0, angle));
        setRotation = transform().eulerAngles();
    }
    previousPosition = position;
}

void RotateToMovementDirection::LateUpdate() {
    // Overrides any turn made since Update. Until the first motion setRotation is still zero, so
    // the object is held at zero rotation.
    transform().SetEulerAngles(setRotation);
}

void StopMovingBehaviour::OnStateEnter(engine::Animator& animator, const engine::AnimStateInfo&, int) {
    Lock(animator, true);
}

void StopMovingBehaviour::OnStateUpdate(engine::Animator& animator, const engine::AnimStateInfo&, int) {
    // Locking again on each update holds the agent even if other code unlocks it during the state.
    Lock(animator, true);
}

void StopMovingBehaviour::OnStateExit(engine::Animator& animator, const engine::AnimStateInfo&, int) {
    Lock(animator, false);
}

void StopMovingBehaviour::Lock(engine::Animator& animator, bool locked) {
    // The flag is separate from the handle so that a failed lookup is not repeated on every
    // update.
    if (!looked_) {
        looked_ = true;
        rvoController_ = EntityManager::Get<engine::AvoidanceAgent>(animator.sceneObject());
    }
    if (rvoController_) rvoController_->locked = locked;
}

}  // namespace Gravik

GRAVIK_REFLECT(MoveDirection, "MoveDirection") {
    type.Base<engine::Behaviour>().Field("Direction", &MoveDirection::Direction);
}

GRAVIK_REFLECT(SetHeroMovementSpeed, "SetHeroMovementSpeed") {
    type.Base<engine::Behaviour>().Field("Speed", &SetHeroMovementSpeed::Speed);
}

GRAVIK_REFLECT(RotateToMovementDirection, "RotateToMovementDirection") {
    type.Base<engine::Behaviour>();
}

GRAVIK_REFLECT(StopMovingBehaviour, "StopMovingBehaviour") {
    type.Base<engine::StateBehaviour>();
}
