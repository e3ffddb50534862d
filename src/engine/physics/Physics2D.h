#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/base/Mathf.h"
#include "engine/base/Ray.h"
#include "engine/base/Vector2.h"
#include "engine/scene/Handle.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class Transform;

// What a 2D cast met. An empty record (no collider) reads as false.
struct RaycastHit2D {
    Handle<Collider2D> collider;
    Vector2 point = Vector2::zero();
    Vector2 normal = Vector2::zero();
    // For circle casts: the circle's centre when it touched.
    Vector2 centroid = Vector2::zero();
    float distance = 0.0f;
    // The distance as a part of the cast's length (of the longest cast, for unlimited ones).
    float fraction = 0.0f;

    explicit operator bool() const { return static_cast<bool>(collider); }
    Rigidbody2D* rigidbody() const;
};

// Queries against the colliders of the current World, and the process-wide physics settings.
// Masks hold one bit per layer. Triggers are hit like any other collider. A cast that starts
// inside a collider hits it at distance 0, with the normal against the cast's direction. The
// "All" forms of casts list hits nearest first (ties in creation order); those of overlaps list
// colliders in the order they were created, and the single forms give the first of that list.
// Raw pointers are for the duration of the call.
class Physics2D {
public:
    static constexpr int32_t IgnoreRaycastLayer = 1 << 2;
    static constexpr int32_t DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int32_t AllLayers = ~0;
    // Unlimited casts are cut at this length, far beyond any level.
    static constexpr float MaxCastDistance = 100000.0f;

    // The direction need not be normalised; a zero one hits nothing, with a log line.
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = Mathf::Infinity,
                                int32_t layerMask = DefaultRaycastLayers);
    static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction,
                                                float distance = Mathf::Infinity,
                                                int32_t layerMask = DefaultRaycastLayers);
    // The first hit in RaycastAll's order whose collider `stops` accepts (hits it passes over are
    // skipped), or an empty hit; `anyHit`, when given, says whether the ray met anything in the
    // mask at all. Searches the ray only as far as that hit: a line of sight's question.
    static RaycastHit2D RaycastUntil(Vector2 origin, Vector2 direction, float distance, int32_t layerMask,
                                     const std::function<bool(const Collider2D&)>& stops,
                                     bool* anyHit = nullptr);
    // The same answer when `stops` accepts, on the layers of `onlyMask`, none but the colliders
    // of `stoppersFrom` and of its parents: those layers are searched for them alone, and whole
    // only when `anyHit` asks and the ray met nothing else.
    static RaycastHit2D RaycastUntil(Vector2 origin, Vector2 direction, float distance, int32_t layerMask,
                                     const std::function<bool(const Collider2D&)>& stops, bool* anyHit,
                                     int32_t onlyMask, const Transform& stoppersFrom);
    // A circle swept along the direction; `point` is where it first touches a collider.
    static RaycastHit2D CircleCast(Vector2 origin, float radius, Vector2 direction,
                                   float distance = Mathf::Infinity,
                                   int32_t layerMask = DefaultRaycastLayers);
    static std::vector<RaycastHit2D> CircleCastAll(Vector2 origin, float radius, Vector2 direction,
                                                   float distance = Mathf::Infinity,
                                                   int32_t layerMask = DefaultRaycastLayers);
    // A ray from start to end (start == end: a point test).
    static RaycastHit2D Linecast(Vector2 start, Vector2 end, int32_t layerMask = DefaultRaycastLayers);
    static std::vector<RaycastHit2D> LinecastAll(Vector2 start, Vector2 end,
                                                 int32_t layerMask = DefaultRaycastLayers);
    // Colliders met by a 3D ray (a camera's, through a screen point), nearest along the ray
    // first: each collider is taken where the ray crosses the plane of its object's z.
    static RaycastHit2D GetRayIntersection(const Ray& ray, float distance = Mathf::Infinity,
                                           int32_t layerMask = DefaultRaycastLayers);
    static std::vector<RaycastHit2D> GetRayIntersectionAll(const Ray& ray, float distance = Mathf::Infinity,
                                                           int32_t layerMask = DefaultRaycastLayers);

    static Collider2D* OverlapPoint(Vector2 point, int32_t layerMask = DefaultRaycastLayers);
    static std::vector<Collider2D*> OverlapPointAll(Vector2 point, int32_t layerMask = DefaultRaycastLayers);
    static Collider2D* OverlapCircle(Vector2 point, float radius, int32_t layerMask = DefaultRaycastLayers);
    static std::vector<Collider2D*> OverlapCircleAll(Vector2 point, float radius,
                                                     int32_t layerMask = DefaultRaycastLayers);
    // For each centre, 1 when a collider in the mask overlaps the circle there (as OverlapCircle
    // finds one), else 0. Many nearby circles, such as a row of grid cells, cost one broad query.
    static std::vector<uint8_t> OverlapCircleEach(const std::vector<Vector2>& centers, float radius,
                                                  int32_t layerMask = DefaultRaycastLayers);
    // A box of the size centred on the point, turned by the angle (degrees).
    static Collider2D* OverlapBox(Vector2 point, Vector2 size, float angle,
                                  int32_t layerMask = DefaultRaycastLayers);
    static std::vector<Collider2D*> OverlapBoxAll(Vector2 point, Vector2 size, float angle,
                                                  int32_t layerMask = DefaultRaycastLayers);

    // The layer collision matrix: which layers' colliders touch (and trigger) each other. Every
    // pair does until told otherwise. Applies to contacts, not to queries.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    // The layers the given one touches, one bit each.
    static int32_t GetLayerCollisionMask(int layer);
    static void SetLayerCollisionMask(int layer, int32_t mask);

    // Sets the matrix from the content file LayerCollisions.json (docs/layer-collisions.md); the
    // game reads it as it starts, before its first scene's physics step. A layer with an entry touches only
    // the layers it names and those whose entries name it; layers without one touch every layer that does not
    // shut them out. A missing file leaves every pair touching; a malformed one is reported naming the file
    // and the entry, and leaves every pair touching too. False when the file was there and could not be used.
    static bool LoadLayerCollisions();
    static constexpr const char* LayerCollisionsFile = "LayerCollisions.json";
};

}  // namespace engine
