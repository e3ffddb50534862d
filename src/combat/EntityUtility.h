#pragma once
#include <functional>
#include <vector>

#include "combat/Team.h"
#include "engine/base/Vector3.h"

namespace engine {
class Collider2D;
class SceneObject;
class Transform;
}  // namespace engine

namespace Gravik {

// Queries over entities.
struct EntityUtility {
    using ColliderFilter = std::function<bool(engine::Collider2D&)>;

    // Whether the object's path seeker may cross pits.
    static bool IsFlying(const engine::SceneObject& object);
    // Whether a projectile launcher is registered for the object's entity.
    static bool IsRanged(const engine::SceneObject& object);

    // The transforms of the target team's health colliders within the distance that pass every
    // filter and can be seen from the position, in the order the physics query gives them.
    static std::vector<engine::Transform*> GetNearbyEntities(Team targetTeam, const engine::Vector3& position,
                                                             float distance,
                                                             const std::vector<ColliderFilter>& filters = {});
    static std::vector<engine::Transform*> GetNearbyEntities(Team targetTeam, const engine::Transform& source,
                                                             float distance,
                                                             const std::vector<ColliderFilter>& filters = {});
};

}  // namespace Gravik
