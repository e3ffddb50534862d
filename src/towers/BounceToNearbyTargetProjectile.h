#pragma once
#include <memory>
#include <vector>

#include "engine/scene/Handle.h"
#include "towers/Projectile.h"

namespace Gravik {

// A straight shot that, stopping in a victim, sends a copy of itself on to the nearest enemy the
// chain has not struck, BounceCount times at most; the chain shares its list of struck objects and
// its victims, so it never strikes one twice.
class BounceToNearbyTargetProjectile : public Projectile {
public:
    using StruckList = std::vector<engine::Handle<engine::SceneObject>>;

    // Scene fields.
    int32_t BounceCount = 2;
    bool CustomBounceDistance = false;
    float CustomMaxDistance = 5.0f;
    bool InitialProjectile = true;

    float BounceDistance() const { return CustomBounceDistance ? CustomMaxDistance : MaxDistance; }
    const StruckList& Targets() const { return *targets; }

protected:
    bool Init(engine::Transform* target, int32_t ownerId) override;
    void OnCollided(engine::SceneObject* target) override;

private:
    std::shared_ptr<StruckList> targets = std::make_shared<StruckList>();
};

}  // namespace Gravik
