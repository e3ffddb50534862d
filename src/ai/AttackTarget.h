#pragma once
#include "engine/base/Vector2.h"
#include "engine/bt/SharedVariable.h"
#include "engine/bt/Task.h"
#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"

namespace engine {
class AvoidanceAgent;
class SceneObject;
}  // namespace engine

namespace Gravik {

class AIVariables;
class EntityAnimator;
class LookAt2D;

// Holds the character where it stands and times its attacks on Target: every AttackDelay seconds
// of game time it raises Attacked with the way to the target snapped to an axis, and LookedAt in
// between. Only the first attack in the life of the task is immediate; the tree ends the task. While
// it runs the character's avoidance agent is locked, and a ranged one leaves its avoidance layer.
class AttackTarget : public engine::Action {
public:
    engine::Shared<float> AttackDelay = 1.0f;
    engine::Shared<engine::Handle<engine::SceneObject>> Target;

    engine::Event<engine::Vector2> Attacked;
    engine::Event<engine::Vector2> LookedAt;

    engine::Transform* TargetTransform() const { return targetTransform.get(); }
    bool IsAttacking() const { return isAttacking; }
    engine::Vector2 AttackDirection() const { return attackDirection; }
    // The next update attacks.
    void ResetAttackTimer();

    void OnStart() override;
    engine::TaskStatus OnUpdate() override;
    void OnEnd() override;

private:
    void Lock(bool locked);

    engine::Handle<engine::Transform> targetTransform;
    engine::Handle<LookAt2D> lookAt;
    engine::Handle<engine::AvoidanceAgent> rvo;
    engine::Handle<EntityAnimator> animator;
    engine::Handle<AIVariables> aiVariables;
    engine::Vector2 attackDirection = engine::Vector2::zero();
    float attackTime = 0.0f;
    bool isAttacking = false;
    bool firstAttack = true;
};

}  // namespace Gravik
