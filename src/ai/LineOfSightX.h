#pragma once
#include <cstdint>
#include <vector>

#include "engine/base/Enum.h"
#include "engine/base/Vector3.h"

namespace engine {
class Component;
class SceneObject;
class Transform;
}  // namespace engine

namespace Gravik {

GRAVIK_ENUM(LineOfSightStatus, int, (None, 0), (Partial, 1), (Full, 2), (PartialPivot, 5), (FullPivot, 10));

// The outcome of one sight test.
struct LineOfSightResult {
    LineOfSightStatus Status = LineOfSightStatus::None;
    // The outcome comes from an aim turned by LineOfSightX::pivotAmount.
    bool Pivoted = false;
    bool LeftLos = false;
    bool RightLos = false;
    // For a pivoted outcome, the turned aim from the origin at full length; zero otherwise.
    engine::Vector3 Direction = engine::Vector3::zero();

    static LineOfSightResult Full(bool pivoted);
    static LineOfSightResult Left(bool pivoted);
    static LineOfSightResult Right(bool pivoted);
    static LineOfSightResult None();
};

// Whether one thing sees another: two rays along the edges of a band of the given width and,
// where they disagree, one along its centre, against walls, sight obstacles, the target's layer
// (other targets in front block nothing; a wall does) and any extra layers. Shields never block.
// An object as origin looks from its position plus its entity's line-of-sight offset.
struct LineOfSightX {
    // Degrees by which a test may turn its aim to either side.
    static constexpr float pivotAmount = 5.0f;

    // A target layer of 0 or less means none: then only rays that hit nothing count as reaching.
    static bool HasLineOfSight(const engine::Vector3& origin, const engine::Transform& target,
                               int targetLayer, float width, bool fullyVisible, bool allowPivot,
                               const std::vector<int>* obstacleLayers = nullptr);
    static bool HasLineOfSight(const engine::Component& origin, const engine::Transform& target,
                               int targetLayer, float width, bool fullyVisible, bool allowPivot,
                               const std::vector<int>* obstacleLayers = nullptr);
    static bool HasLineOfSight(const engine::SceneObject& origin, const engine::Transform& target,
                               int targetLayer, float width, bool fullyVisible, bool allowPivot,
                               const std::vector<int>* obstacleLayers = nullptr);

    static LineOfSightStatus GetLineOfSight(const engine::Vector3& origin, const engine::Transform& target,
                                            int targetLayer, float width, bool fullyVisible, bool allowPivot,
                                            const std::vector<int>* obstacleLayers = nullptr);
    static LineOfSightStatus GetLineOfSight(const engine::Component& origin, const engine::Transform& target,
                                            int targetLayer, float width, bool fullyVisible, bool allowPivot,
                                            const std::vector<int>* obstacleLayers = nullptr);

    static LineOfSightResult GetLineOfSightResult(const engine::Vector3& origin,
                                                  const engine::Transform& target, int targetLayer,
                                                  float width, bool fullyVisible, bool allowPivot,
                                                  const std::vector<int>* obstacleLayers = nullptr);
    static LineOfSightResult GetLineOfSightResult(const engine::Component& origin,
                                                  const engine::Transform& target, int targetLayer,
                                                  float width, bool fullyVisible, bool allowPivot,
                                                  const std::vector<int>* obstacleLayers = nullptr);
    static LineOfSightResult GetLineOfSightResult(const engine::SceneObject& origin,
                                                  const engine::Transform& target, int targetLayer,
                                                  float width, bool fullyVisible, bool allowPivot,
                                                  const std::vector<int>* obstacleLayers = nullptr);

    // The offset of the line-of-sight offset registered for the object's entity, or zero.
    static engine::Vector3 GetLineOfSightOffset(const engine::Component& object);
    static engine::Vector3 GetLineOfSightOffset(const engine::SceneObject& object);
    // The transform's position plus that offset.
    static engine::Vector3 GetLineOfSightPosition(const engine::Transform& transform);
};

}  // namespace Gravik
