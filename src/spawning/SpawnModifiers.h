#pragma once
#include <cstdint>
#include <map>

#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"

namespace Gravik {

// A change to a monster while it is in play: Modify when it enters, Unmodify when it leaves.
class ISpawnModifier {
public:
    virtual ~ISpawnModifier() = default;
    virtual void Modify(engine::SceneObject& spawn) = 0;
    virtual void Unmodify(engine::SceneObject& spawn) = 0;
};

// Scales a monster's damage. Not built yet: monsters carry no damage component until the fight
// lands, so there is nothing to scale.
class ModifySpawnDamage : public engine::Behaviour, public ISpawnModifier {
public:
    float DamageMultiplier = 1;
    void Modify(engine::SceneObject& spawn) override;
    void Unmodify(engine::SceneObject& spawn) override;
};

// Scales a monster's maximum health (truncated) and heals it to full, on and off. Taking it off
// gives back the exact maximum it had, however often the monster was lent: dividing back would
// wear it down by the truncation. When something else changed the maximum meanwhile, it divides.
class ModifySpawnHealth : public engine::Behaviour, public ISpawnModifier {
public:
    float HealthMultiplier = 1;
    void Modify(engine::SceneObject& spawn) override;
    void Unmodify(engine::SceneObject& spawn) override;

private:
    struct Applied {
        int32_t before;
        int32_t after;
    };
    std::map<uint32_t, Applied> applied_;  // by the monster object's instance id
};

}  // namespace Gravik
