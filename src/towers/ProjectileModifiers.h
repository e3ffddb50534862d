#pragma once
#include <cstdint>
#include <vector>

#include "combat/AttackMod.h"
#include "shared/EffectsStats.h"
#include "towers/IProjectileModifier.h"

namespace Gravik::ProjectileModifiers {

// Each modifier acts in one phase and does nothing in the other; one that only fits a kind of
// projectile leaves every other kind alone. "Relative" adds the value to the current one, else
// the value replaces it.

// Sets, adds to or multiplies the numbers of the knockback and slow the projectile carries; with
// IgnoreZero a stat of 0 in EffectsStats leaves that number alone. A missing effect is skipped.
class EffectMod : public IProjectileModifier {
public:
    Gravik::EffectsStats EffectsStats;
    Gravik::EffectsStats::ModificationType Modification = Gravik::EffectsStats::ModificationType::Set;
    bool IgnoreZero = false;
    int GetPriority() const override { return 0; }
    void ModifyProjectile_BeforeSetup(BaseProjectile&) override {}
    void ModifyProjectile_AfterSetup(BaseProjectile& projectile) override;
};

// A chained beam's bounce count.
class BounceCountMod : public IProjectileModifier {
public:
    int32_t Bounces = 0;
    bool Relative = false;
    int GetPriority() const override { return 0; }
    void ModifyProjectile_BeforeSetup(BaseProjectile& projectile) override;
    void ModifyProjectile_AfterSetup(BaseProjectile&) override {}
};

// The firing launcher's single-target flag, kept for its later shots too.
class IsSingleTargetMod : public IProjectileModifier {
public:
    bool IsSingleTarget = false;
    int GetPriority() const override { return 0; }
    void ModifyProjectile_BeforeSetup(BaseProjectile& projectile) override;
    void ModifyProjectile_AfterSetup(BaseProjectile&) override {}
};

// A lightning beam's lifespan after its last link.
class LifespanMod : public IProjectileModifier {
public:
    float Lifespan = 0.0f;
    bool Relative = false;
    int GetPriority() const override { return 0; }
    void ModifyProjectile_BeforeSetup(BaseProjectile& projectile) override;
    void ModifyProjectile_AfterSetup(BaseProjectile&) override {}
};

class SpeedMod : public IProjectileModifier {
public:
    float TravelSpeed = 0.0f;
    bool Relative = false;
    int GetPriority() const override { return 1; }
    void ModifyProjectile_BeforeSetup(BaseProjectile& projectile) override;
    void ModifyProjectile_AfterSetup(BaseProjectile&) override {}
};

// Adds or removes attack types on the projectile's Damage.
class AttackTypeMod : public IProjectileModifier {
public:
    std::vector<AttackMod> AttackMods;
    AttackTypeMod() = default;
    explicit AttackTypeMod(std::vector<AttackMod> mods) : AttackMods(std::move(mods)) {}
    int GetPriority() const override { return 2; }
    void ModifyProjectile_BeforeSetup(BaseProjectile&) override {}
    void ModifyProjectile_AfterSetup(BaseProjectile& projectile) override;
};

// Makes a straight projectile pierce PierceCount victims (-1: without end).
class PiercingMod : public IProjectileModifier {
public:
    int32_t PierceCount = -1;
    int GetPriority() const override { return 2; }
    void ModifyProjectile_BeforeSetup(BaseProjectile& projectile) override;
    void ModifyProjectile_AfterSetup(BaseProjectile&) override {}
};

// A spread's child count (and its launcher's cap) and fan width. IgnoreZero keeps a spread's own
// value where that is 0.
class SpreadMod : public IProjectileModifier {
public:
    int32_t NumProjectiles = 0;
    bool NumProjectilesRelative = false;
    float SpreadAngle = 0.0f;
    bool SpreadAngleRelative = false;
    bool IgnoreZero = false;
    int GetPriority() const override { return 3; }
    void ModifyProjectile_BeforeSetup(BaseProjectile& projectile) override;
    void ModifyProjectile_AfterSetup(BaseProjectile&) override {}
};

class RangeMod : public IProjectileModifier {
public:
    float Range = 0.0f;
    bool Relative = false;
    int GetPriority() const override { return 3; }
    void ModifyProjectile_BeforeSetup(BaseProjectile& projectile) override;
    void ModifyProjectile_AfterSetup(BaseProjectile&) override {}
};

// Grows a flame cone: its polygon's far edge, and the particles of its "Fire" child.
class ConeMod : public IProjectileModifier {
public:
    float ConeWidthAdd = 0.0f;
    float ConeLengthAdd = 0.0f;
    float ParticleLifetimeAdd = 0.0f;
    float ParticleAngleAdd = 0.0f;
    float ParticleEmitAdd = 0.0f;
    int GetPriority() const override { return 3; }
    void ModifyProjectile_BeforeSetup(BaseProjectile& projectile) override;
    void ModifyProjectile_AfterSetup(BaseProjectile&) override {}
};

}  // namespace Gravik::ProjectileModifiers
