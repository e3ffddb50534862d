/*
 * Answers casts and overlap tests by passing them to the current physics scene, and holds the
 * layer collision matrix. Without a scene each query gives an empty result. Most single forms take
 * the front of the list the scene returns, so they depend on its order. Zero-length linecasts and
 * 3D ray intersections are worked out here from point tests. The matrix is one static table shared
 * by all scenes and kept symmetric: each change writes both layers' rows, then tells the current
 * scene.
 */
#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsScene2D.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

// The scene to cast in, or nullptr when there is nothing to hit or the direction is unusable.
PhysicsScene2D* CastScene(Vector2 direction) {
    float length = direction.magnitude();
    // Written as a negated comparison so that a NaN length, for which every comparison is false,
    // is refused together with zero.
    if (!(length > 0.0f) || !std::isfinite(length)) {
        Log::Warning("PHYSICS: a cast needs a non-zero, finite direction");
        return nullptr;
    }
    return PhysicsScene2D::Current();
}

RaycastHit2D First(const std::vector<RaycastHit2D>& hits) {
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

Collider2D* First(const std::vector<Collider2D*>& colliders) {
    return colliders.empty() ? nullptr : colliders.front();
}

// Bit j of row i: layers i and j touch.
std::array<uint32_t, 32>& Matrix() {
    // Filled on first use, so a call made during static initialisation already finds every pair
    // touching.
    static std::array<uint32_t, 32> matrix = [] {
        std::array<uint32_t, 32> m;
        m.fill(~0u);
        return m;
    }();
    return matrix;
}

bool ValidLayer(int layer, const char* what) {
    // The callers return early on false, before the layer is used as an index or a shift count.
    return GRAVIK_ASSERT(layer >= 0 && layer < 32,
                         Format("PHYSICS: {0} got layer {1}, outside 0 to 31", what, layer));
}

void RefilterAll() {
    // With no current scene there is nobody to tell, but the matrix has changed all the same.
    if (PhysicsScene2D* scene = PhysicsScene2D::Current()) scene->LayerMatrixChanged();
}

}  // namespace

Rigidbody2D* RaycastHit2D::rigidbody() const {
    Collider2D* c = collider.get();
    return c ? c->attachedRigidbody() : nullptr;
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int32_t layerMask) {
    PhysicsScene2D* scene = CastScene(direction);
    return scene ? First(scene->Raycast(origin, direction, distance, layerMask, false)) : RaycastHit2D{};
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance,
                                                int32_t layerMask) {
    PhysicsScene2D* scene = CastScene(direction);
    if (!scene) return {};
    return scene->Raycast(origin, direction, distance, layerMask, true);
}

RaycastHit2D Physics2D::RaycastUntil(Vector2 origin, Vector2 direction, float distance, int32_t layerMask,
                                     const std::function<bool(const Collider2D&)>& stops, bool* anyHit) {
    // Cleared before the scene is looked up, so a refused direction or a missing scene leaves
    // false here and not the caller's old value.
    if (anyHit) *anyHit = false;
    PhysicsScene2D* scene = CastScene(direction);
    return scene ? scene->RaycastUntil(origin, direction, distance, layerMask, stops, anyHit)
                 : RaycastHit2D{};
}

RaycastHit2D Physics2D::RaycastUntil(Vector2 origin, Vector2 direction, float distance, int32_t layerMask,
                                     const std::function<bool(const Collider2D&)>& stops, bool* anyHit,
                                     int32_t onlyMask, const Transform& stoppersFrom) {
    if (anyHit) *anyHit = false;
    PhysicsScene2D* scene = CastScene(direction);
    return scene ? scene->RaycastUntil(origin, direction, distance, layerMask, stops, anyHit, onlyMask,
                                       stoppersFrom)
                 : RaycastHit2D{};
}

RaycastHit2D Physics2D::CircleCast(Vector2 origin, float radius, Vector2 direction, float distance,
                                   int32_t layerMask) {
    PhysicsScene2D* scene = CastScene(direction);
    return scene ? First(scene->CircleCast(origin, radius, direction, distance, layerMask, false))
                 : RaycastHit2D{};
}

std::vector<RaycastHit2D> Physics2D::CircleCastAll(Vector2 origin, float radius, Vector2 direction,
                                                   float distance, int32_t layerMask) {
    PhysicsScene2D* scene = CastScene(direction);
    if (!scene) return {};
    return scene->CircleCast(origin, radius, direction, distance, layerMask, true);
}

std::vector<RaycastHit2D> Physics2D::LinecastAll(Vector2 start, Vector2 end, int32_t layerMask) {
    // Goes round CastScene, since a zero-length line is a valid question here and should not log a
    // warning.
    PhysicsScene2D* scene = PhysicsScene2D::Current();
    if (!scene) return {};
    Vector2 along = end - start;
    float length = along.magnitude();
    // The direction goes in unnormalised with its own length as the distance: from (0, 0) to (3,
    // 4) the scene gets direction (3, 4) and distance 5, so the cast ends at the end point.
    if (length > 0.0f) return scene->Raycast(start, along, length, layerMask, true);
    std::vector<RaycastHit2D> hits;
    for (Collider2D* c : scene->OverlapPoint(start, layerMask)) {
        // A point has no direction to set a normal against, so normal, distance and fraction keep
        // their zero defaults.
        RaycastHit2D hit;
        hit.collider = c;
        hit.point = hit.centroid = start;
        hits.push_back(hit);
    }
    return hits;
}

RaycastHit2D Physics2D::Linecast(Vector2 start, Vector2 end, int32_t layerMask) {
    return First(LinecastAll(start, end, layerMask));
}

std::vector<RaycastHit2D> Physics2D::GetRayIntersectionAll(const Ray& ray, float distance,
                                                           int32_t layerMask) {
    std::vector<RaycastHit2D> hits;
    PhysicsScene2D* scene = PhysicsScene2D::Current();
    // A ray almost parallel to the z planes would divide by nearly zero below.
    if (!scene || std::fabs(ray.direction.z) < 1e-6f) return hits;
    // A NaN distance has to stop here: t > distance would be false for it, and no hit would be cut
    // off.
    if (std::isnan(distance) || distance < 0.0f) return hits;
    // Candidates where the ray crosses z = 0, then each tested where it crosses its own plane.
    float t0 = -ray.origin.z / ray.direction.z;
    Vector3 p0 = ray.GetPoint(t0);
    for (Collider2D* c : scene->OverlapPoint({p0.x, p0.y}, layerMask)) {
        float z = c->transform().position().z;
        // Solves origin.z + t * direction.z = z. With the origin at z = -10, direction.z = 1 and
        // the object at z = 5, t is 15.
        float t = (z - ray.origin.z) / ray.direction.z;
        // A negative t means the object's plane lies behind the ray's origin.
        if (t < 0.0f || t > distance) continue;
        Vector3 p = ray.GetPoint(t);
        // A slanted ray has another x and y at this plane than at z = 0, so a candidate found
        // there may be missed here.
        if (!c->OverlapPoint({p.x, p.y})) continue;
        RaycastHit2D hit;
        hit.collider = c;
        hit.point = hit.centroid = {p.x, p.y};
        hit.normal = {0.0f, 0.0f};
        hit.distance = t;
        hits.push_back(hit);
    }
    // Colliders on the same plane share the same t, so the instance id settles their order and
    // with it which one GetRayIntersection returns.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.collider.InstanceId() < b.collider.InstanceId();
    });
    return hits;
}

RaycastHit2D Physics2D::GetRayIntersection(const Ray& ray, float distance, int32_t layerMask) {
    return First(GetRayIntersectionAll(ray, distance, layerMask));
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, int32_t layerMask) {
    PhysicsScene2D* scene = PhysicsScene2D::Current();
    // Unlike the circle and box forms, this asks the scene for a single collider, so no list is
    // built here.
    return scene ? scene->FirstOverlapPoint(point, layerMask) : nullptr;
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, int32_t layerMask) {
    PhysicsScene2D* scene = PhysicsScene2D::Current();
    if (!scene) return {};
    return scene->OverlapPoint(point, layerMask);
}

Collider2D* Physics2D::OverlapCircle(Vector2 point, float radius, int32_t layerMask) {
    return First(OverlapCircleAll(point, radius, layerMask));
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 point, float radius, int32_t layerMask) {
    PhysicsScene2D* scene = PhysicsScene2D::Current();
    if (!scene) return {};
    return scene->OverlapCircle(point, radius, layerMask);
}

std::vector<uint8_t> Physics2D::OverlapCircleEach(const std::vector<Vector2>& centers, float radius,
                                                  int32_t layerMask) {
    PhysicsScene2D* scene = PhysicsScene2D::Current();
    // One zero for each centre, so the caller can index the result by centre even when there is no
    // scene.
    if (!scene) return std::vector<uint8_t>(centers.size(), 0);
    return scene->OverlapCircleEach(centers, radius, layerMask);
}

Collider2D* Physics2D::OverlapBox(Vector2 point, Vector2 size, float angle, int32_t layerMask) {
    return First(OverlapBoxAll(point, size, angle, layerMask));
}

std::vector<Collider2D*> Physics2D::OverlapBoxAll(Vector2 point, Vector2 size, float angle,
                                                  int32_t layerMask) {
    PhysicsScene2D* scene = PhysicsScene2D::Current();
    if (!scene) return {};
    return scene->OverlapBox(point, size, angle, layerMask);
}

void Physics2D::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    // Both layers are checked before anything is written, so a bad one leaves the matrix
    // untouched; shifting by a negative count or by 32 and more is undefined.
    if (!ValidLayer(layer1, "IgnoreLayerCollision") || !ValidLayer(layer2, "IgnoreLayerCollision")) return;
    auto& m = Matrix();
    uint32_t bit1 = 1u << layer1, bit2 = 1u << layer2;
    if (ignore) {
        // Both halves change together: ignoring layers 3 and 5 clears bit 5 of row 3 and bit 3 of
        // row 5. For a layer paired with itself the two lines clear the same bit.
        m[layer1] &= ~bit2;
        m[layer2] &= ~bit1;
    } else {
        m[layer1] |= bit2;
        m[layer2] |= bit1;
    }
    RefilterAll();
}

bool Physics2D::GetIgnoreLayerCollision(int layer1, int layer2) {
    // A layer out of range quietly reads as not ignored, with no assertion as in the other matrix
    // methods.
    if (layer1 < 0 || layer1 >= 32 || layer2 < 0 || layer2 >= 32) return false;
    return (Matrix()[layer1] & (1u << layer2)) == 0;
}

int32_t Physics2D::GetLayerCollisionMask(int layer) {
    if (!ValidLayer(layer, "GetLayerCollisionMask")) return 0;
    // Layer 31 lands in the sign bit, so a row that touches everything comes back as -1; cast to
    // uint32_t before shifting or scanning the bits.
    return static_cast<int32_t>(Matrix()[layer]);
}

void Physics2D::SetLayerCollisionMask(int layer, int32_t mask) {
    if (!ValidLayer(layer, "SetLayerCollisionMask")) return;
    // Replaces the whole row and mirrors it into every other one. Mask 0b101 for layer 4 sets bit
    // 4 in rows 0 and 2 and clears it in all the rest, row 4 included, so a later call can undo
    // pairs that an earlier call set for another layer.
    for (int other = 0; other < 32; ++other) {
        bool on = (static_cast<uint32_t>(mask) & (1u << other)) != 0;
        auto& m = Matrix();
        if (on) {
            m[layer] |= 1u << other;
            m[other] |= 1u << layer;
        } else {
            m[layer] &= ~(1u << other);
            m[other] &= ~(1u << layer);
        }
    }
    // Told once after the loop, when both halves of the matrix agree, and not for each of the 32
    // layers.
    RefilterAll();
}

}  // namespace engine
