/*
 * Builds the World's list of combat rules from the names set in the scene and puts each hit to
 * them. The list belongs to the World and not to the manager, which is why the static query works
 * without one. Start fills and sorts it; a hit then walks it from the top until a rule gives a
 * final answer.
 */
#include "combat/CombatRuleManager.h"

#include <algorithm>

#include "combat/CombatRules.h"
#include "combat/Damage.h"
#include "combat/Health.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/World.h"

using namespace engine;

namespace Gravik {

namespace {

struct RuleList {
    std::vector<std::unique_ptr<ICombatRule>> rules;
};

std::vector<std::unique_ptr<ICombatRule>>& WorldRules() {
    return WorldState<RuleList>().rules;
}

// One common bit is enough. A rule whose flags equal All matches even when the other side has no
// flags set.
bool Shares(int ruleFlags, int flags) {
    return ruleFlags == static_cast<int>(AttackTypes::All) || (ruleFlags & flags) != 0;
}

}  // namespace

const std::vector<std::unique_ptr<ICombatRule>>& CombatRuleManager::Rules() {
    return WorldRules();
}

void CombatRuleManager::Start() {
    std::vector<std::unique_ptr<ICombatRule>>& rules = WorldRules();
    rules.clear();
    for (const std::string& name : TypeNames) {
        if (std::unique_ptr<ICombatRule> rule = CombatRules::Create(name)) {
            rules.push_back(std::move(rule));
        } else {
            Log::Warning(
                Format("COMBAT: {0}: no combat rule named '{1}'; skipped", sceneObject().name(), name));
        }
    }
    std::stable_sort(rules.begin(), rules.end(),
                     [](const auto& a, const auto& b) { return a->Priority() > b->Priority(); });
}

bool CombatRuleManager::TryHandleCombatCollision(Health& defender, Damage& offender) {
    // Without a World there is no rule list to ask, so the hit simply applies.
    if (!World::Current()) return true;
    const int defense = static_cast<int>(defender.DefenseTypes);
    const int attack = static_cast<int>(offender.AttackTypes);
    bool applyDamage = false;
    bool anyRan = false;
    for (const std::unique_ptr<ICombatRule>& rule : WorldRules()) {
        if (!Shares(static_cast<int>(rule->DefenseTypes()), defense)) continue;
        if (!Shares(static_cast<int>(rule->AttackTypes()), attack)) continue;
        anyRan = true;
        const CombatRuleResult result = rule->TryHandleCombatCollision(defender, offender);
        if (result.applyDamage) applyDamage = true;
        // With both rules listed, an arrow hitting a target that is Shielded and has
        // ArrowProtection stops at the shield rule (priority 80); the resistance rule (0) is not
        // asked.
        if (result.final) break;
    }
    return !anyRan || applyDamage;
}

}  // namespace Gravik

using namespace Gravik;

GRAVIK_REFLECT(CombatRuleManager, "CombatRuleManager") {
    type.Base<engine::Behaviour>().Field("TypeNames", &CombatRuleManager::TypeNames);
}
