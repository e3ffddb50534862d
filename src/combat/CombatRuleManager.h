#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/objects/SingletonBehaviour.h"

namespace Gravik {

class Damage;
class Health;
class ICombatRule;

// The level's combat rules, asked in priority order before every hit applies. The scene names
// the rules in TypeNames; on its first frame the manager replaces the World's rules with those,
// so a level never keeps an earlier level's rules nor counts its own twice.
class CombatRuleManager : public SingletonBehaviour<CombatRuleManager> {
public:
    // Scene field: class names of the rules (CombatRules::Names); an unknown name is logged and
    // skipped.
    std::vector<std::string> TypeNames;

    // Whether the caller applies the hit: true when no rule matched, else whether any rule asked
    // answered so. Rules that apply the hit themselves answer false. Needs no manager.
    static bool TryHandleCombatCollision(Health& defender, Damage& offender);
    // The World's rules, highest priority first (equal priorities in TypeNames order).
    static const std::vector<std::unique_ptr<ICombatRule>>& Rules();

    void Start() override;
};

}  // namespace Gravik
