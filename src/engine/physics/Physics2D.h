#pragma once
#include <cstdint>
#include <vector>

#include "engine/base/Mathf.h"
#include "engine/base/Vector2.h"
#include "engine/scene/Handle.h"

namespace engine {

class Collider2D;

// What a 2D cast met. An empty record (no collider) reads as false.
struct RaycastHit2D {
    Handle<Collider2D> collider;
    Vector2 point = Vector2::zero();
    Vector2 normal = Vector2::zero();
    float distance = 0.0f;
    // The distance as a part of the cast's length (of the longest cast, for unlimited ones).
    float fraction = 0.0f;

    explicit operator bool() const { return static_cast<bool>(collider); }
};

// Queries against the colliders of the current World. Masks hold one bit per layer. Triggers are
// hit like any other collider. A cast that starts inside a collider hits it at distance 0, with
// the normal against the cast's direction.
class Physics2D {
public:
    static constexpr int32_t IgnoreRaycastLayer = 1 << 2;
    static constexpr int32_t DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int32_t AllLayers = ~0;
    // Unlimited casts are cut at this length, far beyond any level.
    static constexpr float MaxCastDistance = 100000.0f;

    // The nearest hit along the ray (the direction need not be normalised; a zero one hits
    // nothing, with a log line).
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = Mathf::Infinity,
                                int32_t layerMask = DefaultRaycastLayers);
    // Every collider along the ray, nearest first.
    static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction,
                                                float distance = Mathf::Infinity,
                                                int32_t layerMask = DefaultRaycastLayers);

    // Colliders containing the point, or within the circle; the "All" forms list them in the
    // order the colliders were created, the single forms give the first of that list. Raw
    // pointers are for the duration of the call.
    static Collider2D* OverlapPoint(Vector2 point, int32_t layerMask = DefaultRaycastLayers);
    static std::vector<Collider2D*> OverlapPointAll(Vector2 point, int32_t layerMask = DefaultRaycastLayers);
    static Collider2D* OverlapCircle(Vector2 point, float radius, int32_t layerMask = DefaultRaycastLayers);
    static std::vector<Collider2D*> OverlapCircleAll(Vector2 point, float radius,
                                                     int32_t layerMask = DefaultRaycastLayers);
};

}  // namespace engine
