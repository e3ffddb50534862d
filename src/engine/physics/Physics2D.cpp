#include "engine/physics/Physics2D.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/physics/PhysicsScene2D.h"

namespace engine {
namespace {

// The scene to cast in, or nullptr when there is nothing to hit or the direction is unusable.
PhysicsScene2D* CastScene(Vector2 direction) {
    float length = direction.magnitude();
    if (!(length > 0.0f) || !std::isfinite(length)) {
        Log::Warning("Physics2D: a raycast needs a non-zero, finite direction");
        return nullptr;
    }
    return PhysicsScene2D::Current();
}

}  // namespace

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int32_t layerMask) {
    PhysicsScene2D* scene = CastScene(direction);
    if (!scene) return {};
    std::vector<RaycastHit2D> hits = scene->Raycast(origin, direction, distance, layerMask, false);
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance,
                                                int32_t layerMask) {
    PhysicsScene2D* scene = CastScene(direction);
    if (!scene) return {};
    return scene->Raycast(origin, direction, distance, layerMask, true);
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, int32_t layerMask) {
    std::vector<Collider2D*> all = OverlapPointAll(point, layerMask);
    return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, int32_t layerMask) {
    PhysicsScene2D* scene = PhysicsScene2D::Current();
    if (!scene) return {};
    return scene->OverlapPoint(point, layerMask);
}

Collider2D* Physics2D::OverlapCircle(Vector2 point, float radius, int32_t layerMask) {
    std::vector<Collider2D*> all = OverlapCircleAll(point, radius, layerMask);
    return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 point, float radius, int32_t layerMask) {
    PhysicsScene2D* scene = PhysicsScene2D::Current();
    if (!scene) return {};
    return scene->OverlapCircle(point, radius, layerMask);
}

}  // namespace engine
