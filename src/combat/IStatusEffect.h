#pragma once
#include <cstdint>

#include "engine/base/Enum.h"

namespace Gravik {

// The lasting consequences of a hit; also the bit index of each in StatusEffects.
GRAVIK_ENUM(EffectType, int32_t, (None, 0), (Knockback, 1), (Slow, 2), (Stunned, 3), (Poison, 4));

// What applied a status effect (slow, stun, poison, knockback). A launcher copies every component
// that implements it onto the projectiles it fires.
class IStatusEffect {
public:
    virtual ~IStatusEffect() = default;
    virtual Gravik::EffectType EffectType() const = 0;
};

// Stands for an effect whose applying object is not known.
class ProxyEffect : public IStatusEffect {
public:
    explicit ProxyEffect(Gravik::EffectType type) : type_(type) {}
    Gravik::EffectType EffectType() const override { return type_; }

private:
    Gravik::EffectType type_;
};

}  // namespace Gravik
