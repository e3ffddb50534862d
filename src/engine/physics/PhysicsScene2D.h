#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Vector2.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"

namespace engine {

class Rigidbody2D;
class Transform;
class World;

// The bodies and colliders of one World and the physics world that simulates and answers queries
// about them. Created when the first collider or rigidbody of a World is enabled and dropped when
// the last one goes, so it never outlives the objects it describes; while it exists it steps in
// the World's physics phase. Engine use: game code goes through Physics2D and the components.
class PhysicsScene2D {
public:
    ~PhysicsScene2D();
    PhysicsScene2D(const PhysicsScene2D&) = delete;
    PhysicsScene2D& operator=(const PhysicsScene2D&) = delete;

    // The scene of the current World, or nullptr when it has no enabled collider or rigidbody.
    static PhysicsScene2D* Current();

    static void Register(Collider2D& collider);
    static void Unregister(Collider2D& collider);
    static void Register(Rigidbody2D& body);
    static void Unregister(Rigidbody2D& body);
    // What switching a component off does: a rigidbody whose object goes inactive is parked (its
    // body kept, switched off, with its colliders' fixtures) and Register brings it back as it
    // was; anything else is unregistered.
    static void Park(Collider2D& collider);
    static void Park(Rigidbody2D& body);
    int colliderCount() const;

    // One fixed step: bring bodies up to date with moved transforms, simulate, write bodies back
    // to their transforms, then call the trigger and collision callbacks.
    void Step(float deltaTime);

    // Queries; each first brings the bodies whose transforms moved up to date.
    std::vector<RaycastHit2D> Raycast(Vector2 origin, Vector2 direction, float distance, int32_t layerMask,
                                      bool all);
    // The first hit in Raycast's order whose collider `stops` accepts, or an empty hit; `anyHit`
    // says whether the ray met anything in the mask. The ray is searched only that far.
    RaycastHit2D RaycastUntil(Vector2 origin, Vector2 direction, float distance, int32_t layerMask,
                              const std::function<bool(const Collider2D&)>& stops, bool* anyHit);
    RaycastHit2D RaycastUntil(Vector2 origin, Vector2 direction, float distance, int32_t layerMask,
                              const std::function<bool(const Collider2D&)>& stops, bool* anyHit,
                              int32_t onlyMask, const Transform& stoppersFrom);
    std::vector<RaycastHit2D> CircleCast(Vector2 origin, float radius, Vector2 direction, float distance,
                                         int32_t layerMask, bool all);
    std::vector<Collider2D*> OverlapPoint(Vector2 point, int32_t layerMask);
    // The first of OverlapPoint's answer, or nullptr, without building it.
    Collider2D* FirstOverlapPoint(Vector2 point, int32_t layerMask);
    std::vector<Collider2D*> OverlapCircle(Vector2 center, float radius, int32_t layerMask);
    // The same into `out`, cleared first.
    void OverlapCircle(Vector2 center, float radius, int32_t layerMask, std::vector<Collider2D*>& out);
    std::vector<uint8_t> OverlapCircleEach(const std::vector<Vector2>& centers, float radius,
                                           int32_t layerMask);
    std::vector<Collider2D*> OverlapBox(Vector2 center, Vector2 size, float angle, int32_t layerMask);

    // Contacts already made are checked again against the layer collision matrix.
    void LayerMatrixChanged();

    // Counts for tests and benchmarks: shapes built since the scene was made, and bodies brought
    // up to date with their transforms.
    uint64_t shapesBuilt() const;
    uint64_t bodiesSynced() const;
    // Shapes the physics world holds now (broad-phase entries).
    int shapeCount() const;

    struct Impl;  // engine/physics internals

private:
    friend class Collider2D;
    friend class Rigidbody2D;
    friend class Physics2D;
    explicit PhysicsScene2D(World& world);
    static PhysicsScene2D& For(World& world);
    static void DropIfEmpty(PhysicsScene2D* scene);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
