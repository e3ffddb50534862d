/*
 * Runs an attack clock between OnStart and OnEnd. OnStart gathers the character's components,
 * locks its avoidance agent and stops the range timer; OnEnd undoes these. In between, each
 * OnUpdate turns to the target and raises either LookedAt or Attacked, and it keeps returning
 * Running, so the task does not end itself.
 */
#include "ai/AttackTarget.h"

#include "ai/AIVariables.h"
#include "ai/GravikRVOLayer.h"
#include "combat/EntityAnimator.h"
#include "core/values/Vector3X.h"
#include "engine/bt/SharedVariableCodec.h"
#include "engine/path/Avoidance.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "fx/LookAt2D.h"
#include "shared/EntityManager.h"

namespace Gravik {

namespace {

constexpr auto kRanged = static_cast<uint32_t>(GravikRVOLayer::RangedEnemy);

}  // namespace

void AttackTarget::ResetAttackTimer() {
    // Moves the last attack back by one delay. After an attack at 10 with a delay of 2, a reset at
    // 10.5 makes it 8, and 2.5 elapsed seconds are enough.
    attackTime -= AttackDelay.Get();
}

void AttackTarget::Lock(bool locked) {
    if (engine::AvoidanceAgent* agent = rvo.get()) agent->locked = locked;
}

void AttackTarget::OnStart() {
    if (engine::SceneObject* target = Target.Get().get()) targetTransform = &target->transform();
    const engine::SceneObject& self = gameObject();
    lookAt = EntityManager::Get<LookAt2D>(self);
    rvo = self.GetComponent<engine::AvoidanceAgent>();
    animator = EntityManager::Get<EntityAnimator>(self);
    aiVariables = EntityManager::Get<AIVariables>(self);
    isAttacking = true;
    Lock(true);
    // Layer 0 also serves as the mark by which OnEnd knows to put the ranged layer back.
    if (engine::AvoidanceAgent* agent = rvo.get(); agent && agent->layer == kRanged) agent->layer = 0;
    if (AIVariables* vars = aiVariables.get()) vars->StopResetRangeTimer();
}

engine::TaskStatus AttackTarget::OnUpdate() {
    // Repeated on each update, so the lock holds even if something else released it meanwhile.
    Lock(true);
    engine::SceneObject* target = Target.Get().get();
    if (target) targetTransform = &target->transform();
    if (LookAt2D* look = lookAt.get(); look && target) look->LookAtTarget(target->transform());
    const float now = engine::Time::time();
    // The clock runs on across restarts: with a delay of 2, a task that attacked at 10 and starts
    // again at 11 waits until 12.
    if (!firstAttack && now - attackTime < AttackDelay.Get()) {
        // Between attacks listeners get the direction of the last attack, even if the target has
        // moved since.
        LookedAt.Invoke(attackDirection);
        return engine::TaskStatus::Running;
    }
    firstAttack = false;
    attackTime = now;
    engine::Vector2 direction = engine::Vector2::zero();
    // Height is dropped before snapping. Without a target the attack goes the way the character
    // faces.
    if (target) {
        const engine::Vector3 to = target->transform().position() - transform().position();
        direction = Vector3X::SnapDirection(engine::Vector3(to.x, to.y, 0.0f));
    } else if (const EntityAnimator* a = animator.get()) {
        direction = a->GetFacing();
    }
    attackDirection = direction;
    Attacked.Invoke(direction);
    return engine::TaskStatus::Running;
}

void AttackTarget::OnEnd() {
    isAttacking = false;
    Lock(false);
    if (engine::AvoidanceAgent* agent = rvo.get(); agent && agent->layer == 0) agent->layer = kRanged;
    if (AIVariables* vars = aiVariables.get()) vars->RestartResetRangeTimer();
    // The end goes out through the same event as the attacks, with a zero direction.
    Attacked.Invoke(engine::Vector2::zero());
}

}  // namespace Gravik

using namespace Gravik;

GRAVIK_REFLECT(GravikRVOLayer, "GravikRVOLayer") {
    type.Flags().Values();
}

GRAVIK_REFLECT(AttackTarget, "AttackTarget") {
    type.Base<engine::Action>()
        .Field("AttackDelay", &AttackTarget::AttackDelay)
        .Field("Target", &AttackTarget::Target);
}
