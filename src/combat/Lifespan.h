#pragma once
#include <cstdint>

#include "core/objects/IDestroyOnDie.h"
#include "engine/reflect/ReflectFriend.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"

namespace Gravik {

class Health;

// A limited lifetime (the floor traps): counts down each frame and kills its entity at zero.
class Lifespan : public engine::Behaviour, public IDestroyOnDie {
public:
    static constexpr float infiniteLifespan = 999999.0f;

    float MaxLifespan = 0.0f;

    // The entity id, the remaining and the maximum lifespan.
    engine::Event<int32_t, float, float> LifespanUpdated;

    float RemainingLifespan() const { return remainingLifespan; }
    // Raises LifespanUpdated.
    void RemainingLifespan(float value);
    // ClassicTD lives for ever; a lifespan of 0 or less lasts 1 s.
    void InitializeLifespan();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    GRAVIK_REFLECT_FRIEND;
    float remainingLifespan = 0.0f;
    engine::Handle<Health> health;
};

}  // namespace Gravik
