/*
 * Finds the 2D colliders that contain a point and reports them as ray hits, nearest the camera
 * first. All four raycast methods end in HitsAt, which builds the mask, queries physics and sorts
 * by depth; the single-hit forms then take the front entry. The overloads without an output
 * argument pass a local one and keep only the yes or no.
 */
#include "core/RaycastUtility2D.h"

#include <algorithm>

#include "core/NumberX.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Transform.h"

using namespace engine;

namespace {

std::vector<RaycastHit2D> HitsAt(Vector2 point, const std::vector<int>& layers) {
    std::vector<Collider2D*> colliders = Physics2D::OverlapPointAll(point, RaycastUtility2D::GetMask(layers));
    // The camera looks toward +z, so what it meets first is what lies nearest, the smallest z.
    std::stable_sort(colliders.begin(), colliders.end(), [](const Collider2D* a, const Collider2D* b) {
        // Positions of -2, 0 and 5 come out in that order; the stable sort leaves colliders of
        // equal z as the query returned them.
        return a->transform().position().z < b->transform().position().z;
    });
    std::vector<RaycastHit2D> hits;
    for (Collider2D* collider : colliders) {
        // Only the collider and point are filled in; the remaining members keep their defaults.
        RaycastHit2D hit;
        hit.collider = collider;
        hit.point = point;
        hits.push_back(hit);
    }
    return hits;
}

}  // namespace

int32_t RaycastUtility2D::GetMask(const std::vector<int>& layers) {
    return layers.empty() ? Physics2D::DefaultRaycastLayers : NumberX::ToMask(layers);
}

bool RaycastUtility2D::WorldPointRaycast(Vector2 point, const std::vector<int>& layers) {
    RaycastHit2D hit;
    return WorldPointRaycast(point, hit, layers);
}

bool RaycastUtility2D::WorldPointRaycast(Vector2 point, RaycastHit2D& hit, const std::vector<int>& layers) {
    std::vector<RaycastHit2D> hits = HitsAt(point, layers);
    // The caller's hit is overwritten on a miss too, so no result of an earlier query survives in
    // it.
    hit = hits.empty() ? RaycastHit2D{} : hits.front();
    return static_cast<bool>(hit);
}

bool RaycastUtility2D::WorldPointRaycastAll(Vector2 point, const std::vector<int>& layers) {
    std::vector<RaycastHit2D> hits;
    return WorldPointRaycastAll(point, hits, layers);
}

bool RaycastUtility2D::WorldPointRaycastAll(Vector2 point, std::vector<RaycastHit2D>& hits,
                                            const std::vector<int>& layers) {
    // Replaces whatever the caller's vector held rather than appending to it.
    hits = HitsAt(point, layers);
    return !hits.empty();
}

GRAVIK_REFLECT(PointContext, "PointContext") {
    type.Values({{"WorldPoint", PointContext::WorldPoint}, {"ScreenPoint", PointContext::ScreenPoint}});
}
