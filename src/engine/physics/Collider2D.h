#pragma once
#include <cstdint>
#include <vector>

#include "engine/base/Bounds.h"
#include "engine/base/Enum.h"
#include "engine/base/Vector2.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine {

struct ColliderEntry;
class PhysicsMaterial2D;
class PhysicsScene2D;
class Rigidbody2D;

// One convex piece of a collider, in the collider object's local space (before its scale).
struct ColliderShape {
    GRAVIK_NESTED_ENUM(Kind, int, (Polygon, 0), (Circle, 1), (Edge, 2));
    Kind kind = Kind::Polygon;
    // Polygon: the corners of a convex polygon (3 to 8, any winding). Edge: an open line.
    std::vector<Vector2> points;
    // Circle.
    Vector2 center = Vector2::zero();
    float radius = 0.0f;

    static ColliderShape Box(Vector2 center, Vector2 size, float angleDegrees = 0.0f);
    static ColliderShape Circle(Vector2 center, float radius);
};

// Where a collider writes its shapes when physics (re)builds it. Shapes go in parts: a part can
// later be replaced on its own (see Collider2D::RebuildPart), which is how a tile map's collider
// changes one cell without touching the rest.
class ColliderShapeSink {
public:
    virtual ~ColliderShapeSink() = default;
    virtual void Add(uint64_t part, const ColliderShape& shape) = 0;
};

// A 2D shape that physics simulates and queries find. A collider belongs to the nearest enabled
// Rigidbody2D on its object or above it; without one it is static and follows its transform.
// Its layer is its object's layer. Only enabled colliders on active objects count.
//
// Shape settings go through setters, which rebuild the shape; transforms moved by game code are
// noticed through their change stamps, so queries cost nothing extra when nothing moved.
class Collider2D : public Behaviour {
public:
    ~Collider2D() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool isTrigger);
    // The shape's centre relative to the object, in local units.
    Vector2 offset() const { return offset_; }
    void SetOffset(Vector2 offset);
    // The material for contacts; when unset, the rigidbody's, else the defaults.
    PhysicsMaterial2D* sharedMaterial() const { return sharedMaterial_.get(); }
    void SetSharedMaterial(PhysicsMaterial2D* material);
    // Merged into the CompositeCollider2D of its rigidbody: contacts and queries then report the
    // composite.
    bool usedByComposite() const { return usedByComposite_; }
    void SetUsedByComposite(bool used);

    // The rigidbody it belongs to, or nullptr when static (or not enabled).
    Rigidbody2D* attachedRigidbody() const;
    // The world box around its shapes; empty (size 0 at the object) when not enabled.
    Bounds bounds() const;
    // Whether the world point lies in one of its shapes.
    bool OverlapPoint(Vector2 point) const;

    void OnEnable() override;
    void OnDisable() override;

    // Writes its shapes (engine use: physics calls it when it builds the collider).
    virtual void BuildShapes(ColliderShapeSink& sink) const = 0;

protected:
    Collider2D() = default;
    // The shapes changed: physics rebuilds them before the next step or query.
    void ShapeChanged();
    // Replaces one part's shapes at once (an empty list removes the part).
    void RebuildPart(uint64_t part, const std::vector<ColliderShape>& shapes);

private:
    friend class PhysicsScene2D;
    PhysicsScene2D* scene_ = nullptr;
    ColliderEntry* entry_ = nullptr;  // the scene's record of it while registered
    bool isTrigger_ = false;
    bool usedByComposite_ = false;
    Vector2 offset_ = Vector2::zero();
    Handle<PhysicsMaterial2D> sharedMaterial_;
};

class BoxCollider2D : public Collider2D {
public:
    Vector2 size() const { return size_; }
    void SetSize(Vector2 size);
    void BuildShapes(ColliderShapeSink& sink) const override;

private:
    Vector2 size_ = Vector2::one();
};

class CircleCollider2D : public Collider2D {
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);
    void BuildShapes(ColliderShapeSink& sink) const override;

private:
    float radius_ = 0.5f;
};

GRAVIK_ENUM(CapsuleDirection2D, int32_t, (Vertical, 0), (Horizontal, 1));

// A box with round ends: `size` is the whole extent, the ends round along `direction`.
class CapsuleCollider2D : public Collider2D {
public:
    Vector2 size() const { return size_; }
    void SetSize(Vector2 size);
    CapsuleDirection2D direction() const { return direction_; }
    void SetDirection(CapsuleDirection2D direction);
    void BuildShapes(ColliderShapeSink& sink) const override;

private:
    Vector2 size_{0.5f, 1.0f};
    CapsuleDirection2D direction_ = CapsuleDirection2D::Vertical;
};

// Closed outlines (paths) of any simple polygon, convex or not; each path is split into convex
// pieces. Paths with fewer than 3 points, or that cross themselves, are skipped with a log line.
class PolygonCollider2D : public Collider2D {
public:
    PolygonCollider2D();
    int pathCount() const { return static_cast<int>(paths_.size()); }
    void SetPathCount(int count);
    // The path's points, empty for an index out of range.
    std::vector<Vector2> GetPath(int index) const;
    // An index beyond the count grows it.
    void SetPath(int index, std::vector<Vector2> points);
    // All paths as one list each (for saving and loading).
    const std::vector<std::vector<Vector2>>& paths() const { return paths_; }
    void SetPaths(std::vector<std::vector<Vector2>> paths);
    void BuildShapes(ColliderShapeSink& sink) const override;

private:
    std::vector<std::vector<Vector2>> paths_;
};

// An open line through its points (at least 2).
class EdgeCollider2D : public Collider2D {
public:
    const std::vector<Vector2>& points() const { return points_; }
    void SetPoints(std::vector<Vector2> points);
    void BuildShapes(ColliderShapeSink& sink) const override;

private:
    std::vector<Vector2> points_{{-0.5f, 0.0f}, {0.5f, 0.0f}};
};

// Stands for the colliders of its rigidbody that are used by a composite: they keep their shapes,
// but contacts and queries report the composite, with its trigger flag and its object's layer.
// Needs a Rigidbody2D on its own object.
class CompositeCollider2D : public Collider2D {
public:
    void BuildShapes(ColliderShapeSink& sink) const override { (void)sink; }
};

}  // namespace engine
