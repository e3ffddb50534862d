#pragma once
#include <cstdint>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace Gravik {

class Die;
class FireProjectile;

// Fires a volley of Amount shots, needing no target, once the entity's die or recall animation has
// finished; the launcher's cap still applies to each shot.
class FireProjectileOnDie : public engine::Behaviour {
public:
    int32_t Amount = 1;

    void Start() override;
    void OnDestroy() override;

private:
    void OnDieOrRecallAnimationComplete(int32_t entityId);

    engine::Handle<FireProjectile> fireProjectile;
    engine::Handle<Die> die;
};

}  // namespace Gravik
