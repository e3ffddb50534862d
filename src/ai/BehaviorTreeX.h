#pragma once

namespace engine {
class BehaviorTree;
}

namespace Gravik {

struct BehaviorTreeX {
    // Restarts the attack timers of the tree's running attack tasks. Not built yet: no attack task
    // keeps a timer, so there is nothing to restart.
    static void ResetAttackTimer(engine::BehaviorTree& tree) { (void)tree; }
};

}  // namespace Gravik
