#pragma once

namespace engine {
class BehaviorTree;
}

namespace Gravik {

class AttackTarget;

struct BehaviorTreeX {
    // The first running attack task that is attacking, in tree order; false and none without one.
    static bool IsAttacking(const engine::BehaviorTree& tree);
    static bool IsAttacking(const engine::BehaviorTree& tree, AttackTarget*& attackTarget);
    // Every attacking task of the tree attacks again on its next update.
    static void ResetAttackTimer(engine::BehaviorTree& tree);
};

}  // namespace Gravik
