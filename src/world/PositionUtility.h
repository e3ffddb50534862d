#pragma once
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/base/Vector3.h"
#include "world/TileEnums.h"

namespace engine {
class SceneObject;
class Transform;
struct RaycastHit2D;
}  // namespace engine

namespace Gravik {

// Placement and terrain questions about world positions, answered by 2D physics on the game's
// wall, boss and pit layers (and the tile under a pit for its kind).
class PositionUtility {
public:
    static constexpr int defaultRandomValidPositionNearMaxTries = 20;
    static constexpr float defaultIsPitInDirectionPadding = 0.5f;
    static constexpr float circleCastPadding = 0.05f;
    // StaticWall 14, DynamicWall 27, BossCollider 3; with Pit 15.
    static constexpr int32_t blockingPitsAllowedMask = 0x8004008;
    static constexpr int32_t blockingMask = 0x800C008;
    static constexpr int32_t wallMask = 0x8004000;
    static constexpr int32_t pitMask = 0x8000;

    static bool IsWithinDistance(const engine::Vector3& position, const engine::Vector3& other,
                                 float minDistance, float maxDistance);

    static bool IsPositionValid(const engine::Vector3& position, float radius = 0.0f,
                                bool isPitValid = false);
    static bool IsPositionValid(const engine::Vector3& position, engine::SceneObject*& hit,
                                float radius = 0.0f, bool isPitValid = false);

    // Up to maxTries (20 when negative) random points in the ring, the first free one taken;
    // `result` keeps the last candidate when none is.
    static bool TryGetRandomValidPositionNear(const engine::Vector3& position, float checkRadius,
                                              float minRadius, float maxRadius, engine::Vector3& result,
                                              int maxTries = defaultRandomValidPositionNearMaxTries);

    static std::vector<engine::Transform*> GetNearbyHeroAndTurretTransforms(
        const engine::Vector3& position, int amount, float minDistance = 0.0f,
        float maxDistance = std::numeric_limits<float>::max());
    static std::vector<engine::Vector3> GetNearbyHeroAndTurretPositions(
        const engine::Vector3& position, int amount, float checkRadius = 0.0f, float minDistance = 0.0f,
        float maxDistance = std::numeric_limits<float>::max(),
        int checkTries = defaultRandomValidPositionNearMaxTries);

    // How far a move along the direction gets before a wall (or a pit), z 0.
    static engine::Vector3 GetValidPositionInDirection(const engine::Vector3& position,
                                                       const engine::Vector3& direction, float magnitude,
                                                       bool pitIsInvalid, float radius = 0.0f);
    static engine::Vector3 GetValidPositionInDirection(const engine::Vector3& position,
                                                       const engine::Vector3& direction, float magnitude,
                                                       bool pitIsInvalid, bool& hitWall, float radius = 0.0f);
    static engine::Vector3 GetValidPositionInDirection(const engine::Vector3& position,
                                                       const engine::Vector3& direction, float magnitude,
                                                       bool pitIsInvalid, bool& hitWall,
                                                       engine::RaycastHit2D& hit, float radius = 0.0f);

    static bool IsOverPit(const engine::Vector3& position, float radius = 0.0f);
    static bool IsOverPit(const engine::Vector3& position, PitType& pitType, Gravik::Biome& biome,
                          float radius = 0.0f);
    static bool IsPitInDirection(const engine::Vector3& position, const engine::Vector3& direction,
                                 float magnitude, engine::Vector3& pit,
                                 float padding = defaultIsPitInDirectionPadding);

    static bool DoesEntityExistAtPosition(const std::vector<int32_t>& entityIDs,
                                          const engine::Vector3& position);
    static std::vector<engine::Vector3> GetAdjacentPositions(const engine::Vector3& position);
};

}  // namespace Gravik
