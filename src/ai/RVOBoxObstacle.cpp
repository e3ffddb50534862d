/*
 * Keeps at most one obstacle in the avoidance simulator, matching the box in world space. Place
 * compares the current corners with those last given and swaps the obstacle when they differ. An
 * obstacle of 0 means that none is registered.
 */
#include "ai/RVOBoxObstacle.h"

#include <cmath>

#include "engine/path/Avoidance.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Transform.h"

using namespace engine;
using namespace Gravik;

GRAVIK_REFLECT(RVOBoxObstacle, "RVOBoxObstacle") {
    type.Base<Behaviour>()
        .Field("height", &RVOBoxObstacle::height)
        .Field("size", &RVOBoxObstacle::size)
        .Field("center", &RVOBoxObstacle::center);
}

namespace Gravik {

std::vector<Vector3> RVOBoxObstacle::CreateObstacles() const {
    // Size (-4, 2) about (1, 0) gives half (2, 1) and corners (3, -1), (3, 1), (-1, 1), (-1, -1).
    // Dropping the sign keeps them counter-clockwise.
    const Vector2 half(std::abs(size.x) * 0.5f, std::abs(size.y) * 0.5f);
    std::vector<Vector3> corners;
    for (const Vector2 corner : {Vector2(1, -1), Vector2(1, 1), Vector2(-1, 1), Vector2(-1, -1)})
        corners.emplace_back(corner.x * half.x + center.x, corner.y * half.y + center.y, 0.0f);
    return corners;
}

void RVOBoxObstacle::OnEnable() {
    Place();
}

void RVOBoxObstacle::OnDisable() {
    Remove();
}

void RVOBoxObstacle::LateUpdate() {
    Place();
}

// Given to the simulator again only when its corners moved.
void RVOBoxObstacle::Place() {
    std::vector<Vector2> world;
    for (const Vector3& corner : CreateObstacles()) {
        const Vector3 p = transform().TransformPoint(corner);
        world.emplace_back(p.x, p.y);
    }
    // Remove leaves placed filled, so the obstacle test is what adds the box again when it is
    // enabled at the same spot.
    if (obstacle && world == placed) return;
    Remove();
    placed = world;
    obstacle = AvoidanceSimulator::Current().AddObstacle(placed);
}

void RVOBoxObstacle::Remove() {
    if (!obstacle) return;
    AvoidanceSimulator::Current().RemoveObstacle(obstacle);
    obstacle = 0;
}

}  // namespace Gravik
