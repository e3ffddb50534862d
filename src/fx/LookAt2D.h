#pragma once
#include "core/objects/IDestroyOnDie.h"
#include "engine/base/Enum.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine {
class Transform;
}

namespace Gravik {

// Turns its transform about z towards a target transform or point, at most Speed degrees per
// second of game time (at once when Instant).
class LookAt2D : public engine::Behaviour, public IDestroyOnDie {
public:
    float Speed = 360.0f;
    bool Instant = false;

    // Follows the transform from now on, turning one step towards it at once.
    void LookAtTarget(engine::Transform& target);
    // Turns towards the point from now on (a point beside a target, such as a pivoted aim).
    void LookAtPosition(const engine::Vector3& point);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    GRAVIK_NESTED_ENUM(Mode, int, (None, 0), (Position, 1), (Target, 2));
    void Step();

    Mode mode_ = Mode::None;
    engine::Handle<engine::Transform> target_;
    engine::Vector3 point_ = engine::Vector3::zero();
};

}  // namespace Gravik
