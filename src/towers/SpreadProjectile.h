#pragma once
#include <memory>
#include <vector>

#include "ai/TargetProvider.h"
#include "engine/base/Enum.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Routine.h"
#include "towers/BaseProjectile.h"

namespace Gravik {

class FireProjectile;

// A carrier that stands where it was fired and fires a fan of children through the launcher
// nested in it, all at once or one after another; it removes itself once every child is gone.
class SpreadProjectile : public BaseProjectile {
public:
    GRAVIK_NESTED_ENUM(SpreadMode, int, (Immediate, 0), (InOrder, 1), (Random, 2));

    // Scene fields.
    engine::Handle<FireProjectile> ChildFireProjectile;
    engine::Handle<engine::SceneObject> ProjectileTemplate;
    int32_t NumProjectiles = 0;
    // The fan's width in degrees; 360 is a full circle.
    float SpreadAngle = 0.0f;
    float RandomVariance = 0.0f;
    SpreadMode Mode = SpreadMode::Immediate;
    float FireDelay = 0.0f;
    // Hands each child a target of its own, while it has any; none leaves the children to aim as
    // they would.
    std::shared_ptr<Gravik::TargetProvider> TargetProvider;

    bool isDoneFiring() const { return doneFiring; }
    // The children's angles from the spread's facing, before any random variance: an open fan
    // from -SpreadAngle/2 to +SpreadAngle/2 with both ends used (a single child flies straight),
    // a full circle split into equal parts from -180.
    static std::vector<float> Angles(int32_t count, float spreadAngle);

    void CancelFire() override;

protected:
    void Initialize() override;
    bool Init(engine::Transform* target, int32_t ownerId) override;

private:
    void FireProjectiles();
    void FireChildProjectile(float angle);
    engine::Routine FireAndWatch();
    engine::Routine FireInOrder(std::vector<float> angles);

    engine::Handle<FireProjectile> ownerFireProjectile;
    bool doneFiring = false;
    engine::RoutineHandle fireRoutine;
    engine::RoutineHandle watchRoutine;
};

}  // namespace Gravik
