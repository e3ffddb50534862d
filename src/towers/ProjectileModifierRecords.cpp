// The launchers' modifiers as records a scene sets (the upgrade actions carry them): each under its
// own name, with the fields it is tuned by.
#include "engine/reflect/Reflect.h"
#include "towers/IProjectileModifier.h"
#include "towers/ProjectileModifiers.h"

using namespace Gravik;
using namespace Gravik::ProjectileModifiers;

GRAVIK_REFLECT_INTERFACE(IProjectileModifier, "IProjectileModifier");

GRAVIK_REFLECT(EffectMod, "ProjectileModifiers.EffectMod") {
    type.Interface<IProjectileModifier>();
}

// At its defaults (Bounces 0, Relative false) this replaces the count with 0; to change nothing it
// takes 0 with Relative true.
GRAVIK_REFLECT(BounceCountMod, "ProjectileModifiers.BounceCountMod") {
    type.Interface<IProjectileModifier>()
        .Field("Bounces", &BounceCountMod::Bounces)
        .Field("Relative", &BounceCountMod::Relative);
}

// The default is false, so a record left at it switches the launcher's flag off.
GRAVIK_REFLECT(IsSingleTargetMod, "ProjectileModifiers.IsSingleTargetMod") {
    type.Interface<IProjectileModifier>().Field("IsSingleTarget", &IsSingleTargetMod::IsSingleTarget);
}

GRAVIK_REFLECT(LifespanMod, "ProjectileModifiers.LifespanMod") {
    type.Interface<IProjectileModifier>()
        .Field("Lifespan", &LifespanMod::Lifespan)
        .Field("Relative", &LifespanMod::Relative);
}

// A negative TravelSpeed with Relative slows the shot: -3 on a speed of 10 gives 7.
GRAVIK_REFLECT(SpeedMod, "ProjectileModifiers.SpeedMod") {
    type.Interface<IProjectileModifier>()
        .Field("TravelSpeed", &SpeedMod::TravelSpeed)
        .Field("Relative", &SpeedMod::Relative);
}

GRAVIK_REFLECT(AttackTypeMod, "ProjectileModifiers.AttackTypeMod") {
    type.Interface<IProjectileModifier>().Field("AttackMods", &AttackTypeMod::AttackMods);
}

// There is no Relative here: the count is replaced. A PierceCount of 0 stops the shot in its first
// victim, because CanPierce needs a count other than 0.
GRAVIK_REFLECT(PiercingMod, "ProjectileModifiers.PiercingMod") {
    type.Interface<IProjectileModifier>().Field("PierceCount", &PiercingMod::PierceCount);
}

// Count and angle each have their own Relative flag, so one can be added while the other is
// replaced. IgnoreZero is shared by both, but is tested against each of the spread's values
// separately.
GRAVIK_REFLECT(SpreadMod, "ProjectileModifiers.SpreadMod") {
    type.Interface<IProjectileModifier>()
        .Field("NumProjectiles", &SpreadMod::NumProjectiles)
        .Field("NumProjectilesRelative", &SpreadMod::NumProjectilesRelative)
        .Field("SpreadAngle", &SpreadMod::SpreadAngle)
        .Field("SpreadAngleRelative", &SpreadMod::SpreadAngleRelative)
        .Field("IgnoreZero", &SpreadMod::IgnoreZero);
}

// Range goes to the projectile's MaxDistance, the distance after which a straight shot ends.
GRAVIK_REFLECT(RangeMod, "ProjectileModifiers.RangeMod") {
    type.Interface<IProjectileModifier>()
        .Field("Range", &RangeMod::Range)
        .Field("Relative", &RangeMod::Relative);
}

// All five values are added, with no way to replace; 0 leaves that measure as it is and a negative
// value shrinks it.
GRAVIK_REFLECT(ConeMod, "ProjectileModifiers.ConeMod") {
    type.Interface<IProjectileModifier>()
        .Field("ConeWidthAdd", &ConeMod::ConeWidthAdd)
        .Field("ConeLengthAdd", &ConeMod::ConeLengthAdd)
        .Field("ParticleLifetimeAdd", &ConeMod::ParticleLifetimeAdd)
        .Field("ParticleAngleAdd", &ConeMod::ParticleAngleAdd)
        .Field("ParticleEmitAdd", &ConeMod::ParticleEmitAdd);
}
