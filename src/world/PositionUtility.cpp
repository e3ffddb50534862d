/*
 * Answers placement questions by flattening world positions to x and y and testing them against 2D
 * physics layers. The shorter overloads forward to the fullest one with throwaway outputs, so the
 * rules live in one place. Random placement draws points in a ring and filters them through
 * IsPositionValid, and the nearby-position search falls back on it once the hero and turrets run
 * out. Pit queries share PitColliderAt, and the detailed one goes on to read the tile under the
 * point for its kind and biome. The class holds no state of its own, but results depend on the
 * physics scene and the registered entities at the time of the call.
 */
#include "world/PositionUtility.h"

#include <cmath>

#include "core/scene/RaycastUtility2D.h"
#include "core/scene/TransformX.h"
#include "core/values/Vector3X.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tilemap/Tilemap.h"
#include "services/data/TowerData.h"
#include "shared/EntityManager.h"
#include "towers/Build.h"
#include "world/BaseTile.h"
#include "world/TilemapUtility.h"

using engine::Collider2D;
using engine::Physics2D;
using engine::RaycastHit2D;
using engine::Vector2;
using engine::Vector3;

namespace Gravik {

namespace {

// Dropping z keeps depth out of the distances and physics queries made here.
Vector2 Flat(const Vector3& v) {
    return {v.x, v.y};
}

float Distance2D(const Vector3& a, const Vector3& b) {
    return (Flat(a) - Flat(b)).magnitude();
}

// A radius of zero or less means a point test, the same convention IsPositionValid uses.
Collider2D* PitColliderAt(const Vector3& position, float radius) {
    return radius <= 0.0f ? Physics2D::OverlapPoint(Flat(position), PositionUtility::pitMask)
                          : Physics2D::OverlapCircle(Flat(position), radius, PositionUtility::pitMask);
}

}  // namespace

bool PositionUtility::IsWithinDistance(const Vector3& position, const Vector3& other, float minDistance,
                                       float maxDistance) {
    const float d = Distance2D(position, other);
    // Both bounds are exclusive: with minDistance 0, two positions with the same x and y do not
    // count as within distance.
    return minDistance < d && d < maxDistance;
}

bool PositionUtility::IsPositionValid(const Vector3& position, float radius, bool isPitValid) {
    engine::SceneObject* hit = nullptr;
    return IsPositionValid(position, hit, radius, isPitValid);
}

bool PositionUtility::IsPositionValid(const Vector3& position, engine::SceneObject*& hit, float radius,
                                      bool isPitValid) {
    // Cleared first so a valid position never leaves the caller with an object from an earlier
    // query.
    hit = nullptr;
    Collider2D* collider = nullptr;
    if (radius <= 0.0f) {
        RaycastHit2D found;
        // The same layers as blockingPitsAllowedMask, listed by number because this raycast takes
        // a list; layer 15, the pits, completes blockingMask. Keep the list and the masks in step,
        // or point and circle tests will disagree.
        std::vector<int> layers = {14, 27, 3};
        if (!isPitValid) layers.push_back(15);
        if (RaycastUtility2D::WorldPointRaycast(Flat(position), found, layers))
            collider = found.collider.get();
    } else {
        collider = Physics2D::OverlapCircle(Flat(position), radius,
                                            isPitValid ? blockingPitsAllowedMask : blockingMask);
    }
    if (collider) hit = &collider->sceneObject();
    return collider == nullptr;
}

bool PositionUtility::TryGetRandomValidPositionNear(const Vector3& position, float checkRadius,
                                                    float minRadius, float maxRadius, Vector3& result,
                                                    int maxTries) {
    // Zero is kept as a real limit: no candidate is drawn, and result stays as the caller passed
    // it.
    const int limit = maxTries >= 0 ? maxTries : defaultRandomValidPositionNearMaxTries;
    // Every candidate drawn may be taken, the last one too.
    for (int i = 1; i <= limit; ++i) {
        result = TransformX::GetOffset(position, minRadius, maxRadius);
        // Pits are rejected here too, so an accepted point is clear of walls, bosses and pits.
        if (IsPositionValid(result, checkRadius, false)) return true;
    }
    return false;
}

// The hero, entity 0, comes first, then its placed turrets in the order of PlacedTowerIDs, not by
// distance. Without a hero the list is empty, since the turrets are reached through it. The
// returned pointers are not owned by the caller.
std::vector<engine::Transform*> PositionUtility::GetNearbyHeroAndTurretTransforms(const Vector3& position,
                                                                                  int amount,
                                                                                  float minDistance,
                                                                                  float maxDistance) {
    std::vector<engine::Transform*> out;
    Build* hero = EntityManager::Get<Build>(0);
    if (hero && IsWithinDistance(hero->transform().position(), position, minDistance, maxDistance))
        out.push_back(&hero->transform());
    // A hero out of range does not end the search; its turrets are still tested against the same
    // distances.
    if (amount <= 1 || !hero) return out;
    for (int32_t id : hero->PlacedTowerIDs()) {
        if (!TowerUtility::Instance().IsTurret(id)) continue;
        engine::SceneObject* tower = EntityManager::Get(id);
        if (tower && IsWithinDistance(tower->transform().position(), position, minDistance, maxDistance))
            out.push_back(&tower->transform());
        // Counts the hero as well: with amount 3 and the hero in range, the loop stops after two
        // turrets.
        if (static_cast<int>(out.size()) >= amount) break;
    }
    return out;
}

std::vector<Vector3> PositionUtility::GetNearbyHeroAndTurretPositions(const Vector3& position, int amount,
                                                                      float checkRadius, float minDistance,
                                                                      float maxDistance, int checkTries) {
    std::vector<Vector3> out;
    for (engine::Transform* t :
         GetNearbyHeroAndTurretTransforms(position, amount, minDistance, maxDistance)) {
        // The transform search adds a hero in range before it looks at amount, so the cap is
        // applied again here for an amount of zero or less.
        if (static_cast<int>(out.size()) >= amount) break;
        out.push_back(t->position());
    }
    // Fills the remaining places with random free spots from the same ring. The first failed
    // search ends the filling, so the result can be shorter than amount.
    while (static_cast<int>(out.size()) < amount) {
        Vector3 spot;
        if (!TryGetRandomValidPositionNear(position, checkRadius, minDistance, maxDistance, spot, checkTries))
            break;
        out.push_back(spot);
    }
    return out;
}

Vector3 PositionUtility::GetValidPositionInDirection(const Vector3& position, const Vector3& direction,
                                                     float magnitude, bool pitIsInvalid, float radius) {
    bool hitWall = false;
    return GetValidPositionInDirection(position, direction, magnitude, pitIsInvalid, hitWall, radius);
}

Vector3 PositionUtility::GetValidPositionInDirection(const Vector3& position, const Vector3& direction,
                                                     float magnitude, bool pitIsInvalid, bool& hitWall,
                                                     float radius) {
    RaycastHit2D hit;
    return GetValidPositionInDirection(position, direction, magnitude, pitIsInvalid, hitWall, hit, radius);
}

// Casts a ray, or a circle when radius is positive, and returns the point where the move stops.
// hitWall is also set when a pit stopped it, if pitIsInvalid put pits in the mask.
Vector3 PositionUtility::GetValidPositionInDirection(const Vector3& position, const Vector3& direction,
                                                     float magnitude, bool pitIsInvalid, bool& hitWall,
                                                     RaycastHit2D& hit, float radius) {
    const int32_t mask = wallMask | (pitIsInvalid ? pitMask : 0);
    hitWall = false;
    const Vector2 dir = Flat(direction);
    if (radius > 0.0f) {
        hit = Physics2D::CircleCast(Flat(position), radius, dir, magnitude, mask);
        // A circle that starts inside a collider touches it at once: step back, then forward.
        if (hit && hit.fraction == 0.0f) {
            // The shift scales with direction, so it is 0.05 units for a unit vector.
            hit = Physics2D::CircleCast(Flat(position - direction * circleCastPadding), radius, dir,
                                        magnitude, mask);
            // The forward cast runs only if the backward one also starts in contact; the last cast
            // made supplies hit and the reach below.
            if (hit && hit.fraction == 0.0f)
                hit = Physics2D::CircleCast(Flat(position + direction * circleCastPadding), radius, dir,
                                            magnitude, mask);
        }
    } else {
        hit = Physics2D::Raycast(Flat(position), dir, magnitude, mask);
    }
    const Vector2 unit = dir.normalized();
    // With magnitude 4, a hit at fraction 0.25 gives a reach of 1 and no hit gives the full 4. The
    // normalized direction keeps its own length from scaling the move.
    const float reach = hit ? hit.fraction * magnitude : magnitude;
    hitWall = static_cast<bool>(hit);
    return {position.x + unit.x * reach, position.y + unit.y * reach, 0.0f};
}

bool PositionUtility::IsOverPit(const Vector3& position, float radius) {
    return PitColliderAt(position, radius) != nullptr;
}

// Stricter than the plain overload: a pit collider without a Tilemap, or without a tile near the
// position, returns false. The outputs are reset first, so they read None on every false return.
bool PositionUtility::IsOverPit(const Vector3& position, PitType& pitType, Gravik::Biome& biome,
                                float radius) {
    pitType = PitType::None;
    biome = Gravik::Biome::None;
    Collider2D* collider = PitColliderAt(position, radius);
    if (!collider) return false;
    auto* tilemap = collider->sceneObject().GetComponent<engine::Tilemap>();
    if (!tilemap) return false;
    BaseTile* tile = TilemapX::GetBaseTileNearPosition(*tilemap, position);
    if (!tile) {
        engine::Log::Error(engine::Format("Base tile {0} is null at position: {1}. THIS SHOULD NOT HAPPEN!",
                                          "", position.ToString()));
        return false;
    }
    pitType = tile->GetPitType();
    biome = tile->Biome;
    // Callers never receive Water without a biome: Forest is substituted, the error is logged
    // against the tile, and the call still succeeds.
    if (pitType == PitType::Water && biome == Gravik::Biome::None) {
        biome = Gravik::Biome::Forest;
        engine::Log::Error("Pit type 'Water' must have a biome type (cannot be 'None')", tile);
    }
    return true;
}

// Walks from pit edge to pit edge, probing a little beyond each one. With padding 0.5, magnitude 5
// and an edge 2 units away along a unit direction, the probe lies at 2.5; if that is over a pit
// the search ends, otherwise the next cast starts there with magnitude 3. The output pit is
// written even when the result is false, so rely on it only after true.
bool PositionUtility::IsPitInDirection(const Vector3& position, const Vector3& direction, float magnitude,
                                       Vector3& pit, float padding) {
    Vector3 from = position;
    // Each round moves past one pit edge, so a finite level ends the walk; the bound guards a
    // padding of 0 on a cast that starts on an edge.
    for (int round = 0; round < 10000; ++round) {
        magnitude = std::max(magnitude, 0.0f);
        // Too little length is left to step past an edge by the full padding, so the end point
        // itself decides.
        if (padding > magnitude) {
            pit = from + direction * magnitude;
            return IsOverPit(pit);
        }
        const RaycastHit2D hit = Physics2D::Raycast(Flat(from), Flat(direction), magnitude, pitMask);
        if (!hit) {
            pit = from + direction;
            return false;
        }
        // The padding moves the probe off the edge, where an overlap test could go either way.
        pit = Vector3(hit.point.x, hit.point.y, 0.0f) + direction * padding;
        if (IsOverPit(pit)) return true;
        // Such a hit would leave both the start and the remaining length as they are, and the next
        // round would repeat the same cast.
        if (padding <= 0.0f && hit.distance <= 0.0f) return false;
        magnitude -= hit.distance;
        from = pit;
    }
    return false;
}

bool PositionUtility::DoesEntityExistAtPosition(const std::vector<int32_t>& entityIDs,
                                                const Vector3& position) {
    // Only the asked position is snapped, with step 1; entities are compared where they stand, and
    // ids that resolve to no object are skipped.
    const Vector3 snapped = Vector3X::Snap(position, 1.0f);
    for (int32_t id : entityIDs)
        if (engine::SceneObject* entity = EntityManager::Get(id))
            if (entity->transform().position() == snapped) return true;
    return false;
}

// The eight neighbours one unit away, clockwise from straight up with y pointing up; z is kept and
// none is checked for validity.
std::vector<Vector3> PositionUtility::GetAdjacentPositions(const Vector3& p) {
    return {p + Vector3(0, 1, 0),  p + Vector3(1, 1, 0),   p + Vector3(1, 0, 0),  p + Vector3(1, -1, 0),
            p + Vector3(0, -1, 0), p + Vector3(-1, -1, 0), p + Vector3(-1, 0, 0), p + Vector3(-1, 1, 0)};
}

}  // namespace Gravik
