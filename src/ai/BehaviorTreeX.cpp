/*
 * Searches a tree's active tasks for attack tasks that are between their OnStart and OnEnd, either
 * to report the first or to reset the clock of each.
 */
#include "ai/BehaviorTreeX.h"

#include "ai/AttackTarget.h"
#include "engine/bt/BehaviorTree.h"

namespace Gravik {

bool BehaviorTreeX::IsAttacking(const engine::BehaviorTree& tree) {
    AttackTarget* ignored = nullptr;
    return IsAttacking(tree, ignored);
}

bool BehaviorTreeX::IsAttacking(const engine::BehaviorTree& tree, AttackTarget*& attackTarget) {
    for (engine::Task* task : tree.GetActiveTasks())
        if (auto* attack = dynamic_cast<AttackTarget*>(task); attack && attack->IsAttacking()) {
            attackTarget = attack;
            return true;
        }
    attackTarget = nullptr;
    return false;
}

// Raises no attack itself: it only moves the clocks back, and each task attacks in its own
// OnUpdate.
void BehaviorTreeX::ResetAttackTimer(engine::BehaviorTree& tree) {
    for (engine::Task* task : tree.GetActiveTasks())
        if (auto* attack = dynamic_cast<AttackTarget*>(task); attack && attack->IsAttacking())
            attack->ResetAttackTimer();
}

}  // namespace Gravik
