#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "combat/AttackTypes.h"

namespace engine {
class Transform;
}

namespace Gravik {

class Damage;
class Health;

// A rule's answer for one hit: whether the caller applies it, and whether later rules are asked.
struct CombatRuleResult {
    bool applyDamage = false;
    bool final = false;
};

// Matches a kind of hit against a kind of target and refuses it, lets it through, or applies it
// itself (through ForceDealDamage, answering applyDamage false so the hit lands once).
class ICombatRule {
public:
    virtual ~ICombatRule() = default;
    virtual int Priority() const = 0;
    virtual Gravik::AttackTypes AttackTypes() const = 0;
    virtual Gravik::DefenseTypes DefenseTypes() const = 0;
    virtual CombatRuleResult TryHandleCombatCollision(Health& defender, Damage& offender) = 0;
};

// ---- The rules. Each is final: the first matching rule in priority order decides the hit.

class DontHurtHeroRule : public ICombatRule {
public:
    int Priority() const override { return 1000; }
    Gravik::AttackTypes AttackTypes() const override { return AttackTypes::DontHurtHero; }
    Gravik::DefenseTypes DefenseTypes() const override { return DefenseTypes::Hero; }
    CombatRuleResult TryHandleCombatCollision(Health&, Damage&) override { return {false, true}; }
};

class TurretDestroyerRule : public ICombatRule {
public:
    static constexpr float damageFactor = 1000.0f;
    int Priority() const override { return 100; }
    Gravik::AttackTypes AttackTypes() const override { return AttackTypes::TurretDestroyer; }
    Gravik::DefenseTypes DefenseTypes() const override { return DefenseTypes::Turret; }
    CombatRuleResult TryHandleCombatCollision(Health& defender, Damage& offender) override;
};

class FlyingIgnoresFloorTrapsRule : public ICombatRule {
public:
    int Priority() const override { return 100; }
    Gravik::AttackTypes AttackTypes() const override { return AttackTypes::FloorTrap; }
    Gravik::DefenseTypes DefenseTypes() const override { return DefenseTypes::Flying; }
    CombatRuleResult TryHandleCombatCollision(Health&, Damage&) override { return {false, true}; }
};

class PickaxeBreaksCrystalRule : public ICombatRule {
public:
    int Priority() const override { return 100; }
    Gravik::AttackTypes AttackTypes() const override { return AttackTypes::All; }
    Gravik::DefenseTypes DefenseTypes() const override { return DefenseTypes::Crystal; }
    CombatRuleResult TryHandleCombatCollision(Health& defender, Damage& offender) override;
};

class ShieldBlocksArrowsRule : public ICombatRule {
public:
    static constexpr float flyInAirYMin = 1.0f;
    static constexpr float flyInAirYMax = 1.5f;
    static constexpr float minFallDistance = 1.0f;
    static constexpr float maxFallDistance = 3.0f;
    static constexpr float minScaleSize = 0.3f;
    static constexpr float maxScaleSize = 0.7f;
    static constexpr float fallDuration = 0.8f;
    static constexpr float rotateDuration = 0.5f;

    int Priority() const override { return 80; }
    Gravik::AttackTypes AttackTypes() const override { return AttackTypes::Arrow; }
    Gravik::DefenseTypes DefenseTypes() const override { return DefenseTypes::Shielded; }
    CombatRuleResult TryHandleCombatCollision(Health& defender, Damage& offender) override;

    // Stops the arrow and knocks it off in a spinning, shrinking, fading arc, then shuts it down.
    static void BlockArrow(engine::Transform& defender, engine::Transform& offender);
};

class ShieldBlocksHarpoonRule : public ICombatRule {
public:
    int Priority() const override { return 80; }
    Gravik::AttackTypes AttackTypes() const override { return AttackTypes::Harpoon; }
    Gravik::DefenseTypes DefenseTypes() const override { return DefenseTypes::Shielded; }
    CombatRuleResult TryHandleCombatCollision(Health& defender, Damage& offender) override;
};

class ShieldDeflectsChakramRule : public ICombatRule {
public:
    int Priority() const override { return 80; }
    Gravik::AttackTypes AttackTypes() const override { return AttackTypes::Chakram; }
    Gravik::DefenseTypes DefenseTypes() const override { return DefenseTypes::Shielded; }
    CombatRuleResult TryHandleCombatCollision(Health& defender, Damage& offender) override;

    // Sends the offender's wall-bouncing disc back.
    static void DeflectChakram(engine::Transform& defender, engine::Transform& offender);
};

class ZappedImmunityRule : public ICombatRule {
public:
    int Priority() const override { return 60; }
    Gravik::AttackTypes AttackTypes() const override { return AttackTypes::Electricity; }
    Gravik::DefenseTypes DefenseTypes() const override { return DefenseTypes::All; }
    CombatRuleResult TryHandleCombatCollision(Health& defender, Damage& offender) override;
};

// Applies the hit itself: critChance of critMultiplier with "Crit!", else factor 1.
class CritChanceRule : public ICombatRule {
public:
    CombatRuleResult TryHandleCombatCollision(Health& defender, Damage& offender) override;

protected:
    virtual float CritChance() const = 0;
    virtual float CritMultiplier() const = 0;
};

class MajorCritChanceRule : public CritChanceRule {
public:
    static constexpr float critChance = 0.3f;
    static constexpr float critMultiplier = 1.5f;
    int Priority() const override { return 10; }
    Gravik::AttackTypes AttackTypes() const override { return AttackTypes::MajorCrit; }
    Gravik::DefenseTypes DefenseTypes() const override { return DefenseTypes::All; }

protected:
    float CritChance() const override { return critChance; }
    float CritMultiplier() const override { return critMultiplier; }
};

class MinorCritChanceRule : public CritChanceRule {
public:
    static constexpr float critChance = 0.15f;
    static constexpr float critMultiplier = 1.5f;
    int Priority() const override { return 0; }
    Gravik::AttackTypes AttackTypes() const override { return AttackTypes::MinorCrit; }
    Gravik::DefenseTypes DefenseTypes() const override { return DefenseTypes::All; }

protected:
    float CritChance() const override { return critChance; }
    float CritMultiplier() const override { return critMultiplier; }
};

class ProjectileResistanceRule : public ICombatRule {
public:
    static constexpr float damageFactor = 0.5f;
    int Priority() const override { return 0; }
    Gravik::AttackTypes AttackTypes() const override { return AttackTypes::Arrow; }
    Gravik::DefenseTypes DefenseTypes() const override { return DefenseTypes::ArrowProtection; }
    CombatRuleResult TryHandleCombatCollision(Health& defender, Damage& offender) override;
};

// The closed set of rules a scene may name.
struct CombatRules {
    // The rule of that class name, or nullptr when there is none.
    static std::unique_ptr<ICombatRule> Create(std::string_view name);
    // Every rule's class name, in the table's order.
    static std::vector<std::string_view> Names();
};

}  // namespace Gravik
