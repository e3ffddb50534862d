#pragma once
#include <cstdint>
#include <vector>

#include "engine/base/Vector2.h"
#include "engine/physics/Physics2D.h"

// How a ray-cast point is given.
enum class PointContext : int32_t { WorldPoint = 0, ScreenPoint = 1 };

// What lies at a point of the game plane: the camera's ray through a world point, which looks
// along the depth axis, meets the 2D colliders that contain the point. A layer list restricts
// the colliders; an empty list means every layer but IgnoreRaycast.
class RaycastUtility2D {
public:
    // The mask a layer list stands for.
    static int32_t GetMask(const std::vector<int>& layers);

    static bool WorldPointRaycast(engine::Vector2 point, const std::vector<int>& layers = {});
    // The hit of the collider nearest the camera (the smallest z), at the point itself; its
    // normal is zero because the ray runs along the depth axis.
    static bool WorldPointRaycast(engine::Vector2 point, engine::RaycastHit2D& hit,
                                  const std::vector<int>& layers = {});
    static bool WorldPointRaycastAll(engine::Vector2 point, const std::vector<int>& layers = {});
    // Every collider at the point, nearest the camera first; empty when none.
    static bool WorldPointRaycastAll(engine::Vector2 point, std::vector<engine::RaycastHit2D>& hits,
                                     const std::vector<int>& layers = {});
};
