#pragma once
#include <vector>

#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Behaviour.h"

namespace Gravik {

// A rectangle that local avoidance steers around, in its object's local x-y plane; it follows
// its object as it moves, turns or scales.
class RVOBoxObstacle : public engine::Behaviour {
public:
    float height = 1.0f;
    engine::Vector2 size{1.0f, 1.0f};
    engine::Vector2 center{0.0f, 0.0f};

    // The four corners (1, -1), (1, 1), (-1, 1), (-1, -1) scaled by half the size (negative
    // values taken as positive) about the centre, in local coordinates.
    std::vector<engine::Vector3> CreateObstacles() const;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void Place();
    void Remove();

    int obstacle = 0;
    std::vector<engine::Vector2> placed;
};

}  // namespace Gravik
