#pragma once
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace Gravik {

// A change the spawn pooler applies to every pooled and every later spawned monster.
class ISpawnModifier {
public:
    virtual ~ISpawnModifier() = default;
};

// Scales the damage of spawned monsters.
class ModifySpawnDamage : public engine::Behaviour, public ISpawnModifier {
public:
    float DamageMultiplier = 1;
};

// Scales the maximum health of spawned monsters.
class ModifySpawnHealth : public engine::Behaviour, public ISpawnModifier {
public:
    float HealthMultiplier = 1;
};

// The pool of spawned monsters. Not built yet: it only keeps the modifiers it was given, in order,
// for the current World; there are no pooled monsters to apply them to.
class SpawnPooler {
public:
    static void AddSpawnModifier(ISpawnModifier* modifier);
    // Nothing happens for a modifier that was not added.
    static void RemoveSpawnModifier(ISpawnModifier* modifier);
    // The live ones, in the order added.
    static std::vector<ISpawnModifier*> SpawnModifiers();
};

}  // namespace Gravik
