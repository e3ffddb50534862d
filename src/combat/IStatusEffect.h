#pragma once

namespace Gravik {

// A status effect (slow, stun, poison, knockback) that a hit passes on. Not built yet: no component
// implements it, so a launcher has none to copy onto its projectiles.
class IStatusEffect {
public:
    virtual ~IStatusEffect() = default;
};

}  // namespace Gravik
