#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Vector2.h"
#include "engine/physics/Physics2D.h"

namespace engine {

class Collider2D;
class World;

// The colliders of one World and the physics world that answers queries about them. Created
// when the first collider of a World is enabled and dropped when its last one goes, so it never
// outlives the objects it describes. Engine use: game code goes through Physics2D.
class PhysicsScene2D {
public:
    ~PhysicsScene2D();
    PhysicsScene2D(const PhysicsScene2D&) = delete;
    PhysicsScene2D& operator=(const PhysicsScene2D&) = delete;

    // The scene of the current World, or nullptr when it has no enabled collider.
    static PhysicsScene2D* Current();

    static void Register(Collider2D& collider);
    static void Unregister(Collider2D& collider);
    int colliderCount() const;

    // Queries; each first brings every shape up to date with its transform.
    std::vector<RaycastHit2D> Raycast(Vector2 origin, Vector2 direction, float distance, int32_t layerMask,
                                      bool all);
    std::vector<Collider2D*> OverlapPoint(Vector2 point, int32_t layerMask);
    std::vector<Collider2D*> OverlapCircle(Vector2 center, float radius, int32_t layerMask);

private:
    PhysicsScene2D();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
