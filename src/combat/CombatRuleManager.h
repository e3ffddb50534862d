#pragma once

namespace Gravik {

class Damage;
class Health;

// Decides whether and how a hit applies. Not built yet: there are no combat rules, so every hit
// applies as it is.
struct CombatRuleManager {
    static bool TryHandleCombatCollision(Health& defender, Damage& offender) {
        (void)defender;
        (void)offender;
        return true;
    }
};

}  // namespace Gravik
