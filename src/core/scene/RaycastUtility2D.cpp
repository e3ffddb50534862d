/*
 * Finds the 2D colliders under a world point, a screen point or the mouse. Mouse calls read the
 * cursor and become screen calls, world and screen calls fix the point type, and Raycast and
 * RaycastAll both end in Cast. Cast turns the layer list into a mask, then uses HitsAlong when
 * there is a main camera, or HitsAt for a world point without one. Both return sorted hits, so
 * Raycast takes the front one. Nothing is kept between calls.
 */
#include "core/scene/RaycastUtility2D.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "core/values/NumberX.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"

using namespace engine;
using namespace Gravik;

namespace Gravik {

namespace {

// Direction components smaller than this count as zero, which guards the division by d.z and
// decides whether a ray is straight.
constexpr float kParallel = 1e-6f;

float DepthOf(const Collider2D* collider) {
    return collider->transform().position().z;
}

// Straight along the depth axis through every depth: what a camera looking along +z from far
// away meets at the point, the smallest z first.
std::vector<RaycastHit2D> HitsAt(Vector2 point, int32_t mask) {
    std::vector<Collider2D*> colliders = Physics2D::OverlapPointAll(point, mask);
    // The sort is stable, so colliders at equal depth keep the order the physics query gave them.
    std::stable_sort(colliders.begin(), colliders.end(),
                     [](const Collider2D* a, const Collider2D* b) { return DepthOf(a) < DepthOf(b); });
    std::vector<RaycastHit2D> hits;
    for (Collider2D* collider : colliders) {
        // The distance is left at its default, since there is no camera to measure from.
        RaycastHit2D hit;
        hit.collider = collider;
        hit.point = point;
        hits.push_back(hit);
    }
    return hits;
}

// Every collider the ray meets in the plane of its own z, in front of the ray's origin, nearest
// first. A ray parallel to the planes meets none.
std::vector<RaycastHit2D> HitsAlong(const Ray& ray, int32_t mask) {
    const Vector3& d = ray.direction;
    if (std::fabs(d.z) < kParallel) return {};
    // A straight ray has the same x and y at every depth, so one point query finds all its
    // colliders and the check per depth can be skipped.
    bool straight = std::fabs(d.x) < kParallel && std::fabs(d.y) < kParallel;
    Vector2 start = ray.origin;
    // A slanted ray crosses each depth at its own point, so every collider in reach is a candidate.
    std::vector<Collider2D*> candidates =
        straight ? Physics2D::OverlapPointAll(start, mask)
                 : Physics2D::OverlapCircleAll(start, Physics2D::MaxCastDistance, mask);
    // Caches the point query for each depth, so colliders sharing a z cost one query. The key is
    // the exact float, so even slightly different depths are queried apart.
    std::map<float, std::vector<Collider2D*>> atDepth;
    std::vector<RaycastHit2D> hits;
    for (Collider2D* collider : candidates) {
        float depth = DepthOf(collider);
        // Solves origin.z + distance * d.z = depth. From z -10 with direction (0.6, 0, 0.8), a
        // collider at z -2 gives 8 / 0.8 = 10, and the ray has moved 6 along x by then.
        float distance = (depth - ray.origin.z) / d.z;
        // A negative distance lies behind the origin; a collider exactly at the origin's depth is
        // kept.
        if (distance < 0.0f) continue;
        Vector2 point = ray.GetPoint(distance);
        if (straight) {
            point = start;
        } else {
            auto found = atDepth.find(depth);
            if (found == atDepth.end())
                found = atDepth.emplace(depth, Physics2D::OverlapPointAll(point, mask)).first;
            // The wide circle shows only that a collider is near. It counts as hit when the query
            // at the crossing point returns this same collider, since that query can also return
            // colliders of other depths.
            if (std::find(found->second.begin(), found->second.end(), collider) == found->second.end())
                continue;
        }
        RaycastHit2D hit;
        hit.collider = collider;
        hit.point = point;
        hit.distance = distance;
        hits.push_back(hit);
    }
    // Colliders are gathered in query order, not by distance, and callers rely on the nearest
    // being first. Ties keep their query order.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.distance < b.distance; });
    return hits;
}

std::vector<RaycastHit2D> Cast(Vector2 point, PointContext pointType, const std::vector<int>& layers) {
    int32_t mask = RaycastUtility2D::GetMask(layers);
    // With a camera even a world point goes through its ray, so under a slanted view colliders
    // away from z 0 are met at a different x and y than the point given.
    if (Camera::main()) return HitsAlong(RaycastUtility2D::GetRay(point, pointType), mask);
    if (pointType == PointContext::WorldPoint) return HitsAt(point, mask);
    Log::Warning("RaycastUtility2D: no main camera to cast a screen point from; nothing is hit");
    return {};
}

}  // namespace

int32_t RaycastUtility2D::GetMask(const std::vector<int>& layers) {
    // An empty list must not become an empty mask, which would match no layer.
    return layers.empty() ? Physics2D::DefaultRaycastLayers : NumberX::ToMask(layers);
}

Ray RaycastUtility2D::GetRay(Vector2 point, PointContext pointType) {
    Camera* camera = Camera::main();
    if (!camera) {
        Log::Warning("RaycastUtility2D::GetRay: no main camera; the ray runs along +z from the point");
        return Ray(Vector3(point), Vector3::forward());
    }
    // A world point is projected to the screen first, so both point types share the same
    // conversion to a ray.
    Vector3 screen = pointType == PointContext::WorldPoint ? camera->WorldToScreenPoint(Vector3(point))
                                                           : Vector3(point.x, point.y, 0.0f);
    return camera->ScreenPointToRay(screen);
}

bool RaycastUtility2D::Raycast(Vector2 point, PointContext pointType, const std::vector<int>& layers) {
    RaycastHit2D hit;
    return Raycast(point, pointType, hit, layers);
}

bool RaycastUtility2D::Raycast(Vector2 point, PointContext pointType, RaycastHit2D& hit,
                               const std::vector<int>& layers) {
    std::vector<RaycastHit2D> hits = Cast(point, pointType, layers);
    // The caller's hit is overwritten even on a miss, so no result of an earlier cast remains in
    // it.
    hit = hits.empty() ? RaycastHit2D{} : hits.front();
    return static_cast<bool>(hit);
}

bool RaycastUtility2D::RaycastAll(Vector2 point, PointContext pointType, const std::vector<int>& layers) {
    std::vector<RaycastHit2D> hits;
    return RaycastAll(point, pointType, hits, layers);
}

bool RaycastUtility2D::RaycastAll(Vector2 point, PointContext pointType, std::vector<RaycastHit2D>& hits,
                                  const std::vector<int>& layers) {
    // The list is replaced, not appended to, and ends up empty on a miss.
    hits = Cast(point, pointType, layers);
    return !hits.empty();
}

bool RaycastUtility2D::WorldPointRaycast(Vector2 point, const std::vector<int>& layers) {
    return Raycast(point, PointContext::WorldPoint, layers);
}

bool RaycastUtility2D::WorldPointRaycast(Vector2 point, RaycastHit2D& hit, const std::vector<int>& layers) {
    return Raycast(point, PointContext::WorldPoint, hit, layers);
}

bool RaycastUtility2D::WorldPointRaycastAll(Vector2 point, const std::vector<int>& layers) {
    return RaycastAll(point, PointContext::WorldPoint, layers);
}

bool RaycastUtility2D::WorldPointRaycastAll(Vector2 point, std::vector<RaycastHit2D>& hits,
                                            const std::vector<int>& layers) {
    return RaycastAll(point, PointContext::WorldPoint, hits, layers);
}

bool RaycastUtility2D::ScreenPointRaycast(Vector2 point, const std::vector<int>& layers) {
    return Raycast(point, PointContext::ScreenPoint, layers);
}

bool RaycastUtility2D::ScreenPointRaycast(Vector2 point, RaycastHit2D& hit, const std::vector<int>& layers) {
    return Raycast(point, PointContext::ScreenPoint, hit, layers);
}

bool RaycastUtility2D::ScreenPointRaycastAll(Vector2 point, const std::vector<int>& layers) {
    return RaycastAll(point, PointContext::ScreenPoint, layers);
}

bool RaycastUtility2D::ScreenPointRaycastAll(Vector2 point, std::vector<RaycastHit2D>& hits,
                                             const std::vector<int>& layers) {
    return RaycastAll(point, PointContext::ScreenPoint, hits, layers);
}

// The mouse position is read at the moment of the call, in screen pixels, so without a main camera
// the mouse calls find nothing.
bool RaycastUtility2D::MouseRaycast(const std::vector<int>& layers) {
    return ScreenPointRaycast(Input::mousePosition(), layers);
}

bool RaycastUtility2D::MouseRaycast(RaycastHit2D& hit, const std::vector<int>& layers) {
    return ScreenPointRaycast(Input::mousePosition(), hit, layers);
}

bool RaycastUtility2D::MouseRaycastAll(const std::vector<int>& layers) {
    return ScreenPointRaycastAll(Input::mousePosition(), layers);
}

bool RaycastUtility2D::MouseRaycastAll(std::vector<RaycastHit2D>& hits, const std::vector<int>& layers) {
    return ScreenPointRaycastAll(Input::mousePosition(), hits, layers);
}

}  // namespace Gravik

GRAVIK_REFLECT(PointContext, "PointContext") {
    type.Values();
}
